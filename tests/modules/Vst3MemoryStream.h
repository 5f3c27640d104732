/*
 * Keeps a byte vector and one read/write position that read, write, seek and tell all share, so a
 * test can hand the stream to a component's setState or getState and then inspect the bytes.
 * StreamBehaviour caps how many bytes each read returns. It also decides whether queryInterface
 * offers the ISizeableStream face, so tests can mimic hosts that do or do not tell their size.
 * Writes grow the vector past its end, seeks are clamped to its current length, and the reference
 * count is tracked but never frees the object.
 */
#pragma once

// A host's stream over bytes in memory, read from or written to, as VST3 hosts hand one
// to a component's setState and getState. Declared by the VST3 SDK's headers only.

#include <pluginterfaces/base/ibstream.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zentrov::moduletests
{
    /** How a host's stream reads: at most this many bytes a read (the interface lets a
        read return fewer than asked), and whether it tells its size. */
    struct StreamBehaviour
    {
        // INT32_MAX means no cap, because read takes the smaller of this and the request; a value
        // of 1 makes every read return a single byte.
        Steinberg::int32 maxBytesPerRead = INT32_MAX;
        // When false, queryInterface answers kNoInterface for ISizeableStream, as a host stream
        // that cannot tell its size would.
        bool sizeable = true;
    };

    class Vst3MemoryStream : public Steinberg::IBStream, public Steinberg::ISizeableStream
    {
    public:
        using int32 = Steinberg::int32;
        using int64 = Steinberg::int64;
        using tresult = Steinberg::tresult;

        Vst3MemoryStream() = default;

        // Copies the bytes and starts at position 0; the default constructor gives an empty stream
        // for getState to write into.
        Vst3MemoryStream (const uint8_t* data, size_t size, StreamBehaviour behaviourToUse = {})
            : bytes (data, data + size), behaviour (behaviourToUse)
        {
        }

        tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
        {
            using namespace Steinberg;
            *object = nullptr;

            // FUnknown is answered through the IBStream base, so asking for either interface
            // yields the same pointer.
            if (sameIid (iid, FUnknown_iid) || sameIid (iid, IBStream_iid))
                *object = static_cast<IBStream*> (this);
            else if (behaviour.sizeable && sameIid (iid, ISizeableStream_iid))
                *object = static_cast<ISizeableStream*> (this);

            if (*object == nullptr)
                return kNoInterface;

            // On success the caller receives a counted reference; nothing is counted when
            // kNoInterface is returned.
            addRef();
            return kResultOk;
        }

        // Owned by the test, on its stack: counting is all that is asked of it.
        Steinberg::uint32 PLUGIN_API addRef() override   { return ++references; }
        Steinberg::uint32 PLUGIN_API release() override  { return --references; }

        tresult PLUGIN_API read (void* buffer, int32 numBytes, int32* numBytesRead) override
        {
            // Negative requests become 0. For example, numBytes 4096 with maxBytesPerRead 100
            // gives wanted 100.
            const auto wanted = std::min (std::max (numBytes, 0), behaviour.maxBytesPerRead);
            // The bytes left bound the count. At or past the end it is 0 and the call still
            // returns kResultOk, so readers learn of the end only from numBytesRead. For example,
            // size 700, position 650 and wanted 100 give 50.
            const auto count = (size_t) std::clamp<int64> ((int64) bytes.size() - position, 0, wanted);
            std::copy_n (bytes.begin() + position, count, static_cast<uint8_t*> (buffer));
            position += (int64) count;

            if (numBytesRead != nullptr)
                *numBytesRead = (int32) count;

            return Steinberg::kResultOk;
        }

        tresult PLUGIN_API write (void* buffer, int32 numBytes, int32* numBytesWritten) override
        {
            const auto* source = static_cast<const uint8_t*> (buffer);
            // Writing past the end extends the vector and writing inside it overwrites without
            // shrinking. For example, size 10, position 4 and 8 bytes give size 12.
            bytes.resize (std::max (bytes.size(), (size_t) position + (size_t) numBytes));
            std::copy (source, source + numBytes, bytes.begin() + position);
            position += numBytes;

            if (numBytesWritten != nullptr)
                *numBytesWritten = numBytes;

            return Steinberg::kResultOk;
        }

        tresult PLUGIN_API seek (int64 pos, int32 mode, int64* result) override
        {
            // Any mode other than set or current counts from the end of the bytes.
            const auto origin = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? position : (int64) bytes.size();
            // Out-of-range targets land on 0 or the end instead of failing, so the position never
            // exceeds the vector's size.
            position = std::clamp<int64> (origin + pos, 0, (int64) bytes.size());

            if (result != nullptr)
                *result = position;

            return Steinberg::kResultTrue;
        }

        tresult PLUGIN_API tell (int64* pos) override
        {
            *pos = position;
            return Steinberg::kResultOk;
        }

        tresult PLUGIN_API getStreamSize (int64& size) override
        {
            size = (int64) bytes.size();
            return Steinberg::kResultOk;
        }

        // The size changes only through write.
        tresult PLUGIN_API setStreamSize (int64) override { return Steinberg::kResultFalse; }

        // Public so a test can read what getState wrote.
        std::vector<uint8_t> bytes;

    private:
        static bool sameIid (const Steinberg::TUID a, const Steinberg::TUID b)
        {
            // TUIDs are compared as 16 raw bytes.
            return std::memcmp (a, b, sizeof (Steinberg::TUID)) == 0;
        }

        StreamBehaviour behaviour;
        // The one cursor that read, write, seek and tell all move or report.
        int64 position = 0;
        // Starts at 1 for the owning test.
        Steinberg::uint32 references = 1;
    };
}
