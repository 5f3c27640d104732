// Feeds arbitrary bytes to the built VST3 module as a host's saved component state: what
// the VST3 wrapper reads first (its private data at the end) and then hands to our
// loader. After every input: no crash, hang or sanitizer report, the component saves a
// well-framed state, and a good state still loads.

#include <pluginterfaces/base/ibstream.h>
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

    bool sameIid (const TUID a, const TUID b)
    {
        return std::memcmp (a, b, sizeof (TUID)) == 0;
    }

    /** A host's stream over bytes in memory: read from, or written to. */
    class MemoryStream : public IBStream, public ISizeableStream
    {
    public:
        MemoryStream() = default;
        MemoryStream (const uint8_t* data, size_t size) : bytes (data, data + size) {}

        tresult PLUGIN_API queryInterface (const TUID iid, void** object) override
        {
            *object = nullptr;

            if (sameIid (iid, FUnknown_iid) || sameIid (iid, IBStream_iid))
                *object = static_cast<IBStream*> (this);
            else if (sameIid (iid, ISizeableStream_iid))
                *object = static_cast<ISizeableStream*> (this);

            if (*object == nullptr)
                return kNoInterface;

            addRef();
            return kResultOk;
        }

        // Owned by the fuzzer, on its stack: counting is all that is asked of it.
        uint32 PLUGIN_API addRef() override   { return ++references; }
        uint32 PLUGIN_API release() override  { return --references; }

        tresult PLUGIN_API read (void* buffer, int32 numBytes, int32* numBytesRead) override
        {
            const auto count = (size_t) std::clamp<int64> ((int64) bytes.size() - position, 0, std::max (numBytes, 0));
            std::copy_n (bytes.begin() + position, count, static_cast<uint8_t*> (buffer));
            position += (int64) count;

            if (numBytesRead != nullptr)
                *numBytesRead = (int32) count;

            return kResultOk;
        }

        tresult PLUGIN_API write (void* buffer, int32 numBytes, int32* numBytesWritten) override
        {
            const auto* source = static_cast<const uint8_t*> (buffer);
            bytes.resize (std::max (bytes.size(), (size_t) position + (size_t) numBytes));
            std::copy (source, source + numBytes, bytes.begin() + position);
            position += numBytes;

            if (numBytesWritten != nullptr)
                *numBytesWritten = numBytes;

            return kResultOk;
        }

        tresult PLUGIN_API seek (int64 pos, int32 mode, int64* result) override
        {
            const auto origin = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? position : (int64) bytes.size();
            position = std::clamp<int64> (origin + pos, 0, (int64) bytes.size());

            if (result != nullptr)
                *result = position;

            return kResultTrue;
        }

        tresult PLUGIN_API tell (int64* pos) override
        {
            *pos = position;
            return kResultOk;
        }

        tresult PLUGIN_API getStreamSize (int64& size) override
        {
            size = (int64) bytes.size();
            return kResultOk;
        }

        tresult PLUGIN_API setStreamSize (int64) override { return kResultFalse; }

        std::vector<uint8_t> bytes;

    private:
        int64 position = 0;
        uint32 references = 1;
    };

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
        MemoryStream saved;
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
    MemoryStream input (data, size);
    component().setState (&input);
    savedDocument();

    MemoryStream good (goodState().data(), goodState().size());
    check (component().setState (&good) == kResultTrue, "a good state was refused");
    const auto text = savedDocument();
    check (text.find (" drive1=\"0.2500\"") != std::string::npos && text.find (" note=\"n\"") != std::string::npos,
           "a good state did not load after this input");
    return 0;
}
