#pragma once

// Loading the VST3 module the way a host of the platform does, for the tests of this
// folder. Only the VST3 SDK's interface declarations are used: no JUCE in these programs.

#include <gtest/gtest.h>

#include <pluginterfaces/base/ipluginbase.h>

#include "ModuleLibrary.h"

#include <array>
#include <cstring>
#include <string>

namespace zentrov::moduletests
{
    using namespace Steinberg;

    using ClassId = std::array<unsigned char, 16>;

    /** A class ID as the SDK lays out its four words. On Linux and macOS each word is
        big-endian. On Windows the layout is COM's: the first word little-endian, the
        second as two 16-bit halves, each little-endian, the third and fourth big-endian. */
    inline ClassId classIdFromWords (uint32 w1, uint32 w2, uint32 w3, uint32 w4)
    {
        ClassId id {};
        const uint32 words[] = { w1, w2, w3, w4 };

        for (size_t word = 0; word < 4; ++word)
            for (size_t byte = 0; byte < 4; ++byte)
                id[word * 4 + byte] = (unsigned char) (words[word] >> (24 - 8 * byte));

       #if _WIN32
        const ClassId bigEndian = id;
        const size_t comOrder[] = { 3, 2, 1, 0, 5, 4, 7, 6 };

        for (size_t i = 0; i < 8; ++i)
            id[i] = bigEndian[comOrder[i]];
       #endif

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
    inline const ClassId compatibilityClass = productClassId (0xABCDEF01, 0xC0DEF00D);

    /** An ID in the form the SDK's interfaces take as a TUID. */
    inline const char* tuidOf (const ClassId& id)
    {
        return reinterpret_cast<const char*> (id.data());
    }

    using GetFactoryProc = IPluginFactory* (PLUGIN_API*)();

    // How hosts of the platform start and stop the module once it is loaded.
   #if _WIN32
    constexpr const char* moduleEntryName = "InitDll";
    constexpr const char* moduleExitName = "ExitDll";

    inline bool enterModule (void* module)
    {
        auto entry = reinterpret_cast<bool (*)()> (moduletest::findExport (module, moduleEntryName));
        return entry != nullptr && entry();
    }
   #else
    constexpr const char* moduleEntryName = "ModuleEntry";
    constexpr const char* moduleExitName = "ModuleExit";

    inline bool enterModule (void* module)
    {
        auto entry = reinterpret_cast<bool (*) (void*)> (moduletest::findExport (module, moduleEntryName));
        return entry != nullptr && entry (module);
    }
   #endif

    inline bool exitModule (void* module)
    {
        auto exit = reinterpret_cast<bool (*)()> (moduletest::findExport (module, moduleExitName));
        return exit != nullptr && exit();
    }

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

    /** Loads the module the way a VST3 host of the platform does: the library, then its
        entry (ModuleEntry on Linux, InitDll on Windows). */
    class Vst3Module : public ::testing::Test
    {
    protected:
        // A failure here would only skip the tests: SetUp reports it instead.
        static void SetUpTestSuite()
        {
            handle = moduletest::openModule (ZENTROV_MODULE_PATH, loadError);
            entered = handle != nullptr && enterModule (handle);
        }

        static void TearDownTestSuite()
        {
            if (handle == nullptr)
                return;

            exitModule (handle);
            moduletest::closeModule (handle);
            handle = nullptr;
        }

        void SetUp() override
        {
            ASSERT_NE (handle, nullptr) << loadError;
            ASSERT_TRUE (entered) << moduleEntryName << " missing or failed";
            auto getFactory = reinterpret_cast<GetFactoryProc> (moduletest::findExport (handle, "GetPluginFactory"));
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
            return createObject<Interface> (*factory, cid, iid);
        }

        template <typename Interface>
        static Interface* createObject (IPluginFactory& source, const ClassId& cid, const TUID iid)
        {
            void* object = nullptr;

            if (source.createInstance (reinterpret_cast<FIDString> (cid.data()),
                                       reinterpret_cast<FIDString> (iid), &object) != kResultOk)
                return nullptr;

            return static_cast<Interface*> (object);
        }

        static IPluginFactory* callGetPluginFactory()
        {
            return reinterpret_cast<GetFactoryProc> (moduletest::findExport (handle, "GetPluginFactory"))();
        }

        static inline void* handle = nullptr;
        static inline std::string loadError;
        static inline bool entered = false;
        IPluginFactory* factory = nullptr;
    };
}
