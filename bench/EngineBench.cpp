// Cost of the equaliser per stereo frame at 48 kHz in blocks of 512, next to a bare
// cascade of eight double-precision biquads per channel as the yardstick.

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "eq/VorantisEqAudioProcessor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    /** Two channels of noise-like test audio at about -10 dBFS. */
    struct TestBlock
    {
        TestBlock()
        {
            juce::Random random (1);

            for (auto* channel : { &left, &right })
                for (auto& x : *channel)
                    x = 0.3f * (random.nextFloat() * 2.0f - 1.0f);
        }

        std::vector<float> left = std::vector<float> (blockSize), right = std::vector<float> (blockSize);
    };

    /** Reports the time per stereo frame (shown with an SI prefix, e.g. "25n" for 25 ns). */
    void countFrames (benchmark::State& state)
    {
        const auto frames = (double) state.iterations() * blockSize;
        state.SetItemsProcessed ((int64_t) frames);
        state.counters["perFrame"] = benchmark::Counter (frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    void processProduct (benchmark::State& state, const std::function<void (VorantisEqAudioProcessor&)>& setUp)
    {
        VorantisEqAudioProcessor processor;
        setUp (processor);
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);

        const TestBlock input;
        std::vector<float> left (blockSize), right (blockSize);
        float* channels[] = { left.data(), right.data() };
        juce::AudioBuffer<float> buffer (channels, 2, blockSize);
        juce::MidiBuffer midi;

        for (auto _ : state)
        {
            std::copy (input.left.begin(), input.left.end(), left.begin());
            std::copy (input.right.begin(), input.right.end(), right.begin());
            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (left.data());
            benchmark::ClobberMemory();
        }

        countFrames (state);
    }

    void setAllBands (VorantisEqAudioProcessor& p, int mode, float drive)
    {
        for (size_t b = 0; b < 4; ++b)
        {
            p.modeParams[b]->setValueNotifyingHost ((float) mode / 9.0f);
            p.driveParams[b]->setValueNotifyingHost (drive);
        }
    }

    /** The yardstick: eight normalised biquads per channel in double, direct form I. */
    struct BiquadCascade
    {
        struct Stage
        {
            double b0, b1, b2, a1, a2;
            double x1[2] {}, x2[2] {}, y1[2] {}, y2[2] {};
        };

        BiquadCascade()
        {
            for (int i = 0; i < 8; ++i)
            {
                const auto w0 = 6.283185307179586 * 100.0 * std::pow (2.0, i) / sampleRate;
                const auto a = std::pow (10.0, (i % 2 == 0 ? 6.0 : -6.0) / 40.0);
                const auto alpha = std::sin (w0) * 0.5;
                const auto a0 = 1.0 + alpha / a;
                stages[i] = { (1.0 + alpha * a) / a0, -2.0 * std::cos (w0) / a0, (1.0 - alpha * a) / a0,
                              -2.0 * std::cos (w0) / a0, (1.0 - alpha / a) / a0 };
            }
        }

        void process (float* left, float* right, int n)
        {
            for (int i = 0; i < n; ++i)
            {
                double x[2] = { left[i], right[i] };

                for (auto& s : stages)
                {
                    for (int c = 0; c < 2; ++c)
                    {
                        const auto y = s.b0 * x[c] + s.b1 * s.x1[c] + s.b2 * s.x2[c] - s.a1 * s.y1[c] - s.a2 * s.y2[c];
                        s.x2[c] = s.x1[c];
                        s.x1[c] = x[c];
                        s.y2[c] = s.y1[c];
                        s.y1[c] = y;
                        x[c] = y;
                    }
                }

                left[i] = (float) x[0];
                right[i] = (float) x[1];
            }
        }

        Stage stages[8];
    };
}

static void bareBiquadCascade (benchmark::State& state)
{
    BiquadCascade cascade;
    const TestBlock input;
    std::vector<float> left (blockSize), right (blockSize);

    for (auto _ : state)
    {
        std::copy (input.left.begin(), input.left.end(), left.begin());
        std::copy (input.right.begin(), input.right.end(), right.begin());
        cascade.process (left.data(), right.data(), blockSize);
        benchmark::DoNotOptimize (left.data());
        benchmark::ClobberMemory();
    }

    countFrames (state);
}

static void productDefaults (benchmark::State& state)
{
    processProduct (state, [] (VorantisEqAudioProcessor&) {});
}

static void productAllBandsInMode (benchmark::State& state)
{
    const auto mode = (int) state.range (0);
    state.SetLabel (std::array<const char*, 4> { "Transistor", "Tube", "Comp. fast", "Comp. slow" }[(size_t) mode]);
    processProduct (state, [mode] (VorantisEqAudioProcessor& p) { setAllBands (p, mode, 0.7f); });
}

// On a shared machine the fastest of several repetitions is the steadiest figure:
// run with --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true.
static double fastest (const std::vector<double>& v) { return *std::min_element (v.begin(), v.end()); }

BENCHMARK (bareBiquadCascade)->ComputeStatistics ("min", fastest);
BENCHMARK (productDefaults)->ComputeStatistics ("min", fastest);
BENCHMARK (productAllBandsInMode)->DenseRange (0, 3)->ComputeStatistics ("min", fastest);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
