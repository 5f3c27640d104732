// The audio thread never allocates: this executable replaces the global allocation
// functions with counting ones and watches processBlock of the whole product.

#include <gtest/gtest.h>

#include "EngineTestSupport.h"

#include <atomic>
#include <cstdlib>
#include <new>

using namespace enginetest;

namespace
{
    // While false, the replaced functions still allocate but leave the count alone. Only code run
    // between switching it on and off is counted.
    std::atomic<bool> counting { false };
    // Counts allocations and releases alike.
    std::atomic<long> allocatorCalls { 0 };

    void note() noexcept
    {
        if (counting.load (std::memory_order_relaxed))
            allocatorCalls.fetch_add (1, std::memory_order_relaxed);
    }

    void* allocate (std::size_t size)
    {
        note();

        // malloc (0) may return null, so a zero-size request asks for 1 byte. That lets operator
        // new return a non-null pointer instead of throwing.
        if (auto* p = std::malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        note();
        // Outside Windows the size is rounded up to a multiple of the alignment, e.g. 100 bytes at
        // 64 becomes 128.
        const auto a = (std::size_t) alignment;

       #if _WIN32
        // The Windows C library has no aligned_alloc; its aligned blocks need _aligned_free.
        if (auto* p = _aligned_malloc (size == 0 ? 1 : size, a))
       #else
        if (auto* p = std::aligned_alloc (a, (size + a - 1) / a * a))
       #endif
            return p;

        throw std::bad_alloc();
    }

    void release (void* p) noexcept
    {
        // Deleting a null pointer releases nothing, so it is not counted.
        if (p != nullptr)
            note();

        std::free (p);
    }

    void releaseAligned (void* p) noexcept
    {
       #if _WIN32
        if (p != nullptr)
            note();

        _aligned_free (p);
       #else
        // Outside Windows, aligned_alloc blocks are freed with plain free, so the ordinary release
        // path serves them.
        release (p);
       #endif
    }
}

// clang declares the sized forms only with -fsized-deallocation; replacing them is still right.
#if defined (__clang__)
 #pragma clang diagnostic ignored "-Wmissing-prototypes"
#endif

// Every replaceable global new/delete form routes through the counters. The sized deletes ignore
// their size.
void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
// The nothrow forms return null on failure instead of throwing.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { note(); return std::malloc (size == 0 ? 1 : size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { note(); return std::malloc (size == 0 ? 1 : size); }
void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { releaseAligned (p); }

#if defined (__GLIBC__) && ! defined (__SANITIZE_ADDRESS__) && ! defined (__SANITIZE_THREAD__)
// The C allocator too (JUCE's buffers use it), forwarded to glibc's own entry points.
extern "C"
{
    // glibc's own entry points. The replacements below call them, so they do not call back into
    // themselves.
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void __libc_free (void*);

    void* malloc (std::size_t size) { note(); return __libc_malloc (size); }
    void* calloc (std::size_t n, std::size_t size) { note(); return __libc_calloc (n, size); }
    void* realloc (void* p, std::size_t size) { note(); return __libc_realloc (p, size); }
    // As with delete, free of null is not counted.
    void free (void* p) { if (p != nullptr) note(); __libc_free (p); }
}
#endif

namespace
{
    /** Allocator calls made by processBlock over a number of blocks, the very first one included:
        the first frame runs the first coefficient update. */
    long allocatorCallsWhileProcessing (Processor& p, int blocks, const std::function<void (int)>& betweenBlocks)
    {
        std::vector<float> left (512), right (512);
        // The buffer refers to these two vectors, so rewriting them each block changes what
        // processBlock reads. Both were allocated before counting starts.
        float* channels[] = { left.data(), right.data() };
        juce::AudioBuffer<float> buffer (channels, 2, 512);
        juce::MidiBuffer midi;
        long calls = 0;

        for (int block = 0; block < blocks; ++block)
        {
            betweenBlocks (block);

            for (int i = 0; i < 512; ++i)
            {
                // Two sines at 0.05 and 0.07 rad per sample. block × 512 + i keeps them continuous
                // across blocks.
                left[(size_t) i] = (float) std::sin (0.05 * (block * 512 + i));
                right[(size_t) i] = (float) std::sin (0.07 * (block * 512 + i));
            }

            // The counter is reset per block and switched on only around processBlock. Filling the
            // buffers and the betweenBlocks work are therefore not counted.
            allocatorCalls = 0;
            counting = true;
            p.processBlock (buffer, midi);
            counting = false;
            calls += allocatorCalls.load();
        }

        return calls;
    }
}

TEST (Allocation, CountingAllocatorSeesAllocations)
{
    allocatorCalls = 0;
    counting = true;
    // At least new and delete for the vector object and for its element buffer count: 4 calls. On
    // glibc the malloc/free pair adds more, hence GE rather than EQ.
    auto* p = new std::vector<int> (100);
    delete p;
    std::free (std::malloc (16));
    counting = false;
    EXPECT_GE (allocatorCalls.load(), 4);
}

TEST (Allocation, ProcessBlockAllocatesNothingInAnySetting)
{
    struct Setting { const char* what; std::function<void (Processor&)> apply; };

    // One default setting, ten mode settings, solo and disabled: 13 settings, each run on a fresh
    // Processor.
    std::vector<Setting> settings { { "defaults", [] (Processor&) {} } };

    for (int mode = 0; mode < 10; ++mode)
        settings.push_back ({ "mode", [mode] (Processor& p)
        {
            for (int b = 1; b <= 4; ++b)
            {
                // All four bands share the same mode, with drive at 0.7.
                set (p, "mode" + juce::String (b), modeValue (mode));
                set (p, "drive" + juce::String (b), 0.7f);
            }
        } });

    settings.push_back ({ "solo", [] (Processor& p) { set (p, "solo2", 1.0f); set (p, "solo4", 1.0f); } });
    settings.push_back ({ "disabled", [] (Processor& p) { set (p, "enable", 0.0f); } });

    for (const auto& setting : settings)
    {
        Processor p;
        setting.apply (p);
        // 48 kHz and 512-sample blocks, matching the buffer in allocatorCallsWhileProcessing.
        prepare (p, 48000.0, 512);
        p.internalGainParam->smoothedValue = 0.0f;

        // Automation, update requests and the forced update at 65,536 frames all happen meanwhile.
        const auto calls = allocatorCallsWhileProcessing (p, 140, [&p] (int block)
        {
            // Over 140 blocks (71,680 frames, past 65,536) int.gain ramps from 0.3 to 0.578,
            // drive1 from 0.5 to 0.917 and freq3 from 0 to 0.556.
            set (p, "int.gain", 0.3f + 0.002f * (float) block);
            set (p, "drive1", 0.5f + 0.003f * (float) block);
            set (p, "freq3", 0.004f * (float) block);

            // Update requests at blocks 0, 10 ... 130, 14 in all.
            if (block % 10 == 0)
                requestUpdate (p);

            // Meter levels are read every third block, 47 times.
            if (block % 3 == 0)
                p.getMeterLevels();
        });

        // The setting's name is appended to the failure message.
        EXPECT_EQ (calls, 0) << setting.what;
    }
}
