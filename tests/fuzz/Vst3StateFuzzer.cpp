// Feeds arbitrary bytes to the built VST3 module as a host's saved component state: what
// the VST3 wrapper reads first (its private data at the end) and then hands to our
// loader. After every input: no crash, hang or sanitizer report, the component saves a
// well-framed state, and a good state still loads.

#include "Vst3MemoryStream.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace Steinberg;
using zentrov::moduletests::Vst3MemoryStream;

namespace
{
    void check (bool condition, const char* what)
    {
        if (! condition)
        {
            std::fprintf (stderr, "VST3 state fuzzer: %s\n", what);
            std::abort();
        }
    }

    /** The module's audio component, loaded once as a Linux host loads it. */
    Vst::IComponent& component()
    {
        static Vst::IComponent* instance = []
        {
            auto* handle = dlopen (ZENTROV_VST3_MODULE, RTLD_NOW | RTLD_LOCAL);
            check (handle != nullptr, dlerror());

            auto entry = reinterpret_cast<bool (*) (void*)> (dlsym (handle, "ModuleEntry"));
            check (entry != nullptr && entry (handle), "ModuleEntry failed");

            auto getFactory = reinterpret_cast<IPluginFactory* (PLUGIN_API*)()> (dlsym (handle, "GetPluginFactory"));
            auto* factory = getFactory != nullptr ? getFactory() : nullptr;
            check (factory != nullptr, "no factory");

            for (int32 i = 0; i < factory->countClasses(); ++i)
            {
                PClassInfo info {};
                void* object = nullptr;

                if (factory->getClassInfo (i, &info) == kResultOk
                     && std::strcmp (info.category, kVstAudioEffectClass) == 0
                     && factory->createInstance (info.cid, Vst::IComponent_iid, &object) == kResultOk)
                {
                    auto* created = static_cast<Vst::IComponent*> (object);
                    check (created->initialize (nullptr) == kResultOk, "component did not initialise");
                    factory->release(); // each GetPluginFactory call makes a factory of its own
                    return created;
                }
            }

            check (false, "no audio module class");
            return static_cast<Vst::IComponent*> (nullptr);
        }();

        return *instance;
    }

    /** The state the component saves now, as text from our block's document on. */
    std::string savedDocument()
    {
        Vst3MemoryStream saved;
        check (component().getState (&saved) == kResultOk, "getState failed");

        const auto& bytes = saved.bytes;
        check (bytes.size() > 9 && std::memcmp (bytes.data(), "VC2!", 4) == 0, "saved state does not start with our block");

        const auto length = (size_t) bytes[4] | ((size_t) bytes[5] << 8) | ((size_t) bytes[6] << 16) | ((size_t) bytes[7] << 24);
        check (9 + length <= bytes.size() && bytes[8 + length] == 0, "saved block is not framed");

        const std::string text (bytes.begin() + 8, bytes.begin() + 8 + (long) length);
        check (text.rfind ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <settings ", 0) == 0
                   && text.compare (text.size() - 2, 2, "/>") == 0,
               "saved document is not one settings element");
        return text;
    }

    const std::vector<uint8_t>& goodState()
    {
        static const auto state = []
        {
            const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <settings drive1=\"0.25\" note=\"n\"/>";
            std::vector<uint8_t> bytes { 'V', 'C', '2', '!', (uint8_t) text.size(), 0, 0, 0 };
            bytes.insert (bytes.end(), text.begin(), text.end());
            bytes.push_back (0);
            return bytes;
        }();

        return state;
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

// The module is loaded before the first input, so that the fuzzer sees its coverage.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    component();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    Vst3MemoryStream input (data, size);
    component().setState (&input);
    savedDocument();

    Vst3MemoryStream good (goodState().data(), goodState().size());
    check (component().setState (&good) == kResultTrue, "a good state was refused");
    const auto text = savedDocument();
    check (text.find (" drive1=\"0.2500\"") != std::string::npos && text.find (" note=\"n\"") != std::string::npos,
           "a good state did not load after this input");
    return 0;
}
