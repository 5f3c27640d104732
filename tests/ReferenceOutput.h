#pragma once

// The product's output for one fixed input under a handful of settings, and a comparison
// with the committed copy of it (tests/data/reference-output.bin) that names the first
// sample that differs and by how much.
//
// Header-only and built on juce::AudioProcessor alone, so that every program that can
// host the product includes it: the unit tests (the product itself), the hosted VST3 and
// VST2 tests and the 32-bit module tests (the built modules).
//
// After a deliberate change of the sound, rewrite the file and commit it:
//     cmake --build build/test --target update_reference_output

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace referenceoutput
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int numFrames = 4 * blockSize;

    /** The product's parameters as hosts number them (registration order). */
    namespace parameterIndex
    {
        constexpr int enable = 0;
        constexpr int lowCut = 1;
        constexpr int highCut = 2;
        constexpr int internalGain = 3;

        // Bands are numbered 1 to 4; each has six parameters in this order.
        constexpr int level (int band) { return 4 + 6 * (band - 1); }
        constexpr int drive (int band) { return level (band) + 1; }
        constexpr int frequency (int band) { return level (band) + 2; }
        constexpr int bandwidth (int band) { return level (band) + 3; }
        constexpr int mode (int band) { return level (band) + 4; }
        constexpr int solo (int band) { return level (band) + 5; }
    }

    /** The normalised value of a mode parameter that selects choice index i (of 10 steps). */
    constexpr float modeValue (int index) { return (float) index / 9.0f; }

    struct Setting
    {
        const char* name;
        std::vector<std::pair<int, float>> values;   // parameter index, normalised value
    };

    /** Every setting starts from a new processor's defaults. */
    inline std::vector<Setting> settings()
    {
        using namespace parameterIndex;

        // All four bands in one mode, with a different level, frequency and bandwidth each.
        const auto allBands = [] (const char* name, int modeIndex, float driveValue)
        {
            Setting s { name, {} };

            for (int b = 1; b <= 4; ++b)
            {
                s.values.push_back ({ mode (b), modeValue (modeIndex) });
                s.values.push_back ({ drive (b), driveValue });
                s.values.push_back ({ level (b), 0.2f * (float) b });
                s.values.push_back ({ frequency (b), 0.15f + 0.2f * (float) b });
                s.values.push_back ({ bandwidth (b), 0.9f - 0.2f * (float) b });
            }

            return s;
        };

        return {
            { "defaults", {} },
            allBands ("Transistor driven", 0, 0.8f),
            allBands ("Tube driven", 1, 0.6f),
            allBands ("Comp. fast driven", 2, 0.9f),
            allBands ("Comp. slow driven", 3, 0.5f),
            { "one mode per band, two bands soloed",
              { { mode (1), modeValue (0) }, { mode (2), modeValue (1) }, { mode (3), modeValue (2) },
                { mode (4), modeValue (3) }, { drive (1), 0.2f }, { drive (2), 0.4f }, { drive (3), 0.6f },
                { drive (4), 0.8f }, { solo (2), 1.0f }, { solo (3), 1.0f } } },
            { "cuts, gain ramp, filter limits, unnamed mode",
              { { lowCut, 0.7f }, { highCut, 0.15f }, { internalGain, 0.9f },
                { level (1), 1.0f },                          // +12 dB: the level filter drops out
                { bandwidth (2), 1.0f },                      // the sinh argument at its limit
                { frequency (4), 1.0f }, { level (4), 0.0f }, // w0 at its limit
                { mode (3), modeValue (7) }, { drive (3), 1.0f } } },
            { "disabled", { { enable, 0.0f }, { drive (1), 1.0f }, { mode (1), modeValue (0) } } },
        };
    }

    /** True for a setting that switches the plug-in off: its output is the limited input. */
    inline bool isDisabled (const Setting& setting)
    {
        for (const auto& [index, value] : setting.values)
            if (index == parameterIndex::enable && value < 0.5f)
                return true;

        return false;
    }

    inline std::uint32_t hashOf (std::uint32_t x)
    {
        x ^= x >> 16;
        x *= 0x7feb352du;
        x ^= x >> 15;
        x *= 0x846ca68bu;
        x ^= x >> 16;
        return x;
    }

    /** The input: noise whose level changes every block over a 120 Hz triangle, and a few
        samples beyond the input limits. Integer arithmetic and exact float operations only,
        so that every platform and libm feeds the same floats. */
    inline float inputSample (int channel, int frame)
    {
        switch (channel * numFrames + frame)
        {
            case 700:                 return 25.0f;     // above +20
            case 701:                 return -35.0f;    // below the left bound of -30
            case 1300:                return 1.0e30f;
            case numFrames + 702:     return -25.0f;    // below the right bound of -20
            default:                  break;
        }

        const float noiseLevels[] = { 0.02f, 0.3f, 1.5f, 0.05f };
        const auto noise = (float) (std::int32_t) hashOf ((std::uint32_t) (2 * frame + channel)) * 0x1p-31f;
        const auto phase = (frame + 100 * channel) % 400;
        const auto triangle = (float) (phase < 200 ? phase : 400 - phase) / 100.0f - 1.0f;
        return noiseLevels[frame / blockSize] * noise + 0.2f * triangle;
    }

    /** One setting through a processor that has not processed audio yet: the left channel's
        frames, then the right's. The parameters are set as a host sets them, before playback. */
    inline std::vector<float> render (juce::AudioProcessor& processor, const Setting& setting)
    {
        const auto& parameters = processor.getParameters();

        for (const auto& [index, value] : setting.values)
            parameters[index]->setValue (value);

        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);

        std::vector<float> output ((size_t) (2 * numFrames));
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (int start = 0; start < numFrames; start += blockSize)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, inputSample (channel, start + i));

            processor.processBlock (buffer, midi);

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    output[(size_t) (channel * numFrames + start + i)] = buffer.getSample (channel, i);
        }

        processor.releaseResources();
        return output;
    }

    //==============================================================================
    // The file: "ZVEQREF1", the number of settings and of frames (32-bit little-endian),
    // then each setting's rendering as 32-bit little-endian float bit patterns.

    constexpr char magic[] = "ZVEQREF1";

    inline std::uint32_t bitsOf (float value)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &value, sizeof (bits));
        return bits;
    }

    inline float floatOf (std::uint32_t bits)
    {
        float value;
        std::memcpy (&value, &bits, sizeof (value));
        return value;
    }

    inline bool writeFile (const std::string& path, const std::vector<std::vector<float>>& renderings)
    {
        std::ofstream out (path, std::ios::binary);
        std::vector<char> bytes (magic, magic + 8);

        const auto append = [&bytes] (std::uint32_t word)
        {
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back ((char) ((word >> shift) & 0xffu));
        };

        append ((std::uint32_t) renderings.size());
        append ((std::uint32_t) numFrames);

        for (const auto& rendering : renderings)
            for (auto sample : rendering)
                append (bitsOf (sample));

        out.write (bytes.data(), (std::streamsize) bytes.size());
        return out.good();
    }

    /** The renderings stored in the file, or an empty list with `error` saying why. */
    inline std::vector<std::vector<float>> readFile (const std::string& path, std::string& error)
    {
        std::ifstream in (path, std::ios::binary);
        const std::vector<unsigned char> bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
        const auto regenerate = " (rewrite it with: cmake --build <tree> --target update_reference_output)";

        const auto word = [&bytes] (size_t offset)
        {
            return (std::uint32_t) bytes[offset] | (std::uint32_t) bytes[offset + 1] << 8
                 | (std::uint32_t) bytes[offset + 2] << 16 | (std::uint32_t) bytes[offset + 3] << 24;
        };

        if (bytes.size() < 16 || std::memcmp (bytes.data(), magic, 8) != 0)
        {
            error = "no reference output in " + path + regenerate;
            return {};
        }

        const auto numSettings = (size_t) word (8);
        const auto frames = (size_t) word (12);
        const auto expectedSettings = settings().size();

        if (numSettings != expectedSettings || frames != (size_t) numFrames
            || bytes.size() != 16 + numSettings * frames * 2 * 4)
        {
            error = path + " holds " + std::to_string (numSettings) + " settings of " + std::to_string (frames)
                  + " frames in " + std::to_string (bytes.size()) + " bytes; the tests render "
                  + std::to_string (expectedSettings) + " of " + std::to_string (numFrames) + regenerate;
            return {};
        }

        std::vector<std::vector<float>> renderings (numSettings, std::vector<float> (frames * 2));
        auto offset = (size_t) 16;

        for (auto& rendering : renderings)
            for (auto& sample : rendering)
            {
                sample = floatOf (word (offset));
                offset += 4;
            }

        return renderings;
    }

    //==============================================================================
    inline std::string describe (float value)
    {
        char text[64];
        std::snprintf (text, sizeof (text), "%.9g (bits %08x)", (double) value, (unsigned) bitsOf (value));
        return text;
    }

    inline std::string where (size_t sample)
    {
        return std::string (sample < (size_t) numFrames ? "left" : "right") + " channel, frame "
             + std::to_string (sample % (size_t) numFrames);
    }

    /** How many float steps apart two finite floats of the same sign are, as a text. */
    inline std::string stepsApart (float a, float b)
    {
        if (! std::isfinite (a) || ! std::isfinite (b) || std::signbit (a) != std::signbit (b))
            return "";

        return " (" + std::to_string (std::abs ((std::int64_t) bitsOf (a) - (std::int64_t) bitsOf (b))) + " float steps)";
    }

    inline std::string number (double value)
    {
        char text[32];
        std::snprintf (text, sizeof (text), "%.3g", value);
        return text;
    }

    /** Empty when `actual` matches `expected` for the setting; otherwise a report of the first
        sample that differs (channel, frame, both values and the difference), how many do and
        the largest difference. A tolerance of 0 asks for the same bits; a positive tolerance
        allows a difference up to that fraction of the expected sample's magnitude, or of the
        setting's RMS level where the sample is quieter than that. */
    inline std::string compare (const Setting& setting, const std::vector<float>& actual,
                                const std::vector<float>& expected, double tolerance = 0.0)
    {
        const auto prefix = std::string ("setting \"") + setting.name + "\": ";

        if (actual.size() != expected.size())
            return prefix + std::to_string (actual.size()) + " samples rendered, " + std::to_string (expected.size())
                 + " expected";

        double sumOfSquares = 0.0;

        for (auto x : expected)
            sumOfSquares += (double) x * (double) x;

        const auto rms = std::sqrt (sumOfSquares / (double) expected.size());
        const auto differenceAt = [&] (size_t i) { return std::abs ((double) actual[i] - (double) expected[i]); };
        const auto outside = [&] (size_t i)
        {
            if (tolerance == 0.0)
                return bitsOf (actual[i]) != bitsOf (expected[i]);

            return ! (differenceAt (i) <= tolerance * std::fmax (std::abs ((double) expected[i]), rms));
        };

        size_t count = 0, first = 0, largestAt = 0;
        double largest = 0.0;

        for (size_t i = 0; i < expected.size(); ++i)
        {
            if (! outside (i))
                continue;

            if (count++ == 0)
                first = i;

            if (! (differenceAt (i) <= largest))
            {
                largest = differenceAt (i);
                largestAt = i;
            }
        }

        if (count == 0)
            return {};

        const auto asked = tolerance == 0.0 ? std::string ("bit for bit")
                                            : "within " + number (tolerance) + " x the sample, or x the RMS level "
                                                  + number (rms) + " where the sample is quieter";

        return prefix + std::to_string (count) + " of " + std::to_string (expected.size())
             + " samples differ from the reference (asked: " + asked + "). First at " + where (first)
             + ": expected " + describe (expected[first]) + ", got " + describe (actual[first]) + ", difference "
             + number (differenceAt (first)) + stepsApart (actual[first], expected[first]) + ". Largest difference "
             + number (largest) + " at " + where (largestAt) + ".";
    }

    //==============================================================================
    /** Renders every setting through a new processor from `create` and compares it with the
        rendering stored in the file, allowing `toleranceFor` the setting (see compare). One
        report per setting that differs, or the reason the file could not be read; empty when
        everything matches. */
    /** The tolerance (see compare) for a build whose C maths library is not the one that
        rendered the reference, x86_64 glibc's: i386 glibc's and the Windows C run-time's
        sin, cos, atan, pow, exp and sinh round differently in the last bit or two for some
        arguments. Such a difference enters the chain at about 1e-16 of a value; it reaches
        the float output as an occasional one-step rounding flip, and in the compressor modes
        through the single-precision gains (largest seen: 7.5e-9 at an RMS level near 1).
        1e-6 leaves a hundredfold margin and still fails any change of a formula or constant.
        With the chain disabled no such function runs, and the output must be the same bits;
        so must every output of a build on x86_64 glibc. */
    inline double toleranceForThisBuild (const Setting& setting)
    {
       #if defined (__x86_64__) && defined (__GLIBC__)
        const auto sameMathsLibrary = true;
       #else
        const auto sameMathsLibrary = false;
       #endif

        return sameMathsLibrary || isDisabled (setting) ? 0.0 : 1.0e-6;
    }

    inline std::vector<std::string> differencesFromFile (
        const std::string& path, const std::function<std::unique_ptr<juce::AudioProcessor>()>& create,
        const std::function<double (const Setting&)>& toleranceFor = [] (const Setting&) { return 0.0; })
    {
        std::string error;
        const auto reference = readFile (path, error);

        if (! error.empty())
            return { error };

        const auto list = settings();
        std::vector<std::string> reports;

        for (size_t s = 0; s < list.size(); ++s)
        {
            const auto processor = create();

            if (processor == nullptr)
                return { "no processor to render with" };

            auto report = compare (list[s], render (*processor, list[s]), reference[s], toleranceFor (list[s]));

            if (! report.empty())
                reports.push_back (std::move (report));
        }

        return reports;
    }
}
