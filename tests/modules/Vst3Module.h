#pragma once

// Loading the VST3 module the way a Linux host does, for the tests of this folder.
// Only the VST3 SDK's interface declarations are used: no JUCE in these programs.

#include <gtest/gtest.h>

#include <pluginterfaces/base/ipluginbase.h>

#include <dlfcn.h>

#include <array>
#include <cstring>
#include <string>

namespace zentrov::moduletests
{
    using namespace Steinberg;

    using ClassId = std::array<unsigned char, 16>;

    // A class ID as the SDK lays out its four words on Linux and macOS: each word big-endian.
    inline ClassId classIdFromWords (uint32 w1, uint32 w2, uint32 w3, uint32 w4)
    {
        ClassId id {};
        const uint32 words[] = { w1, w2, w3, w4 };

        for (size_t word = 0; word < 4; ++word)
            for (size_t byte = 0; byte < 4; ++byte)
                id[word * 4 + byte] = (unsigned char) (words[word] >> (24 - 8 * byte));

        return id;
    }

    inline ClassId classIdOf (const TUID tuid)
    {
        ClassId id;
        std::memcpy (id.data(), tuid, id.size());
        return id;
    }

    constexpr uint32 manufacturerCode = 0x4B7A766D; // "Kzvm"
    constexpr uint32 pluginCode = 0x56716C78;       // "Vqlx"

    inline ClassId productClassId (uint32 firstWord, uint32 secondWord)
    {
        return classIdFromWords (firstWord, secondWord, manufacturerCode, pluginCode);
    }

    inline const ClassId audioModuleClass = productClassId (0xABCDEF01, 0x9182FAEB);
    inline const ClassId controllerClass = productClassId (0xABCDEF01, 0x1234ABCD);

    using GetFactoryProc = IPluginFactory* (PLUGIN_API*)();
    using ModuleEntryProc = bool (*) (void*);
    using ModuleExitProc = bool (*)();

    template <typename Interface>
    Interface* queryInterface (FUnknown* object, const TUID iid)
    {
        void* result = nullptr;

        if (object->queryInterface (iid, &result) != kResultOk)
            return nullptr;

        return static_cast<Interface*> (result);
    }

    inline std::string fromUtf16 (const char16* text)
    {
        std::string result;

        for (; *text != 0; ++text)
            result += *text < 0x80 ? (char) *text : '?';

        return result;
    }

    /** Loads the module the way a Linux VST3 host does: dlopen, then ModuleEntry. */
    class Vst3Module : public ::testing::Test
    {
    protected:
        // A failure here would only skip the tests: SetUp reports it instead.
        static void SetUpTestSuite()
        {
            handle = dlopen (ZENTROV_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);

            if (handle == nullptr)
            {
                loadError = dlerror();
                return;
            }

            auto entry = reinterpret_cast<ModuleEntryProc> (dlsym (handle, "ModuleEntry"));
            entered = entry != nullptr && entry (handle);
        }

        static void TearDownTestSuite()
        {
            if (handle == nullptr)
                return;

            if (auto exit = reinterpret_cast<ModuleExitProc> (dlsym (handle, "ModuleExit")))
                exit();

            dlclose (handle);
            handle = nullptr;
        }

        void SetUp() override
        {
            ASSERT_NE (handle, nullptr) << loadError;
            ASSERT_TRUE (entered) << "ModuleEntry missing or failed";
            auto getFactory = reinterpret_cast<GetFactoryProc> (dlsym (handle, "GetPluginFactory"));
            ASSERT_NE (getFactory, nullptr);

            factory = getFactory();
            ASSERT_NE (factory, nullptr);
        }

        void TearDown() override
        {
            if (factory != nullptr)
                factory->release();
        }

        /** A new object of the given class, asked for the given interface (owned by the caller). */
        template <typename Interface>
        Interface* createObject (const ClassId& cid, const TUID iid)
        {
            void* object = nullptr;

            if (factory->createInstance (reinterpret_cast<FIDString> (cid.data()),
                                         reinterpret_cast<FIDString> (iid), &object) != kResultOk)
                return nullptr;

            return static_cast<Interface*> (object);
        }

        static IPluginFactory* callGetPluginFactory()
        {
            return reinterpret_cast<GetFactoryProc> (dlsym (handle, "GetPluginFactory"))();
        }

        static inline void* handle = nullptr;
        static inline std::string loadError;
        static inline bool entered = false;
        IPluginFactory* factory = nullptr;
    };
}
