// Cost of the equaliser per stereo frame at 48 kHz in blocks of 512 (noise at about -10 dBFS),
// next to yardsticks measured in the same run: a bare cascade of eight double-precision
// biquads per channel, and that cascade with the eight sin or atan calls per frame that the
// Transistor and Tube modes make (two per band).
//
//     build/test/bench/engine_bench
//
// runs every case in 5 interleaved rounds and ends with a table of medians and ratios.
// Further Google Benchmark flags may follow (e.g. --benchmark_filter=Tube).

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "eq/VorantisEqAudioProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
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

    /** Runs `process` on a fresh copy of the test block per iteration. */
    template <typename Process>
    void runBlocks (benchmark::State& state, Process&& process)
    {
        const TestBlock input;
        std::vector<float> left (blockSize), right (blockSize);

        for (auto _ : state)
        {
            std::copy (input.left.begin(), input.left.end(), left.begin());
            std::copy (input.right.begin(), input.right.end(), right.begin());
            process (left.data(), right.data());
            benchmark::DoNotOptimize (left.data());
            benchmark::ClobberMemory();
        }

        countFrames (state);
    }

    //==============================================================================
    enum class Curve { none, sine, arctangent };

    /** The yardstick: eight normalised biquads per channel in double, direct form I, optionally
        with a saturation curve on each channel after every second stage (eight calls a frame). */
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

        // The arguments stay mostly within the sine's clamp limits: a call is only needed there
        // (at the limits the product knows the result), and glibc's cost depends on the argument.
        template <Curve curve>
        static double shape (double x)
        {
            constexpr double halfPi = 1.5707963267949;

            if constexpr (curve == Curve::sine)
                return 0.9 * x + 0.1 * std::sin (std::clamp (2.0 * x, -halfPi, halfPi));
            else
                return 0.9 * x + 0.1 * std::atan (10.0 * x - 1.0);
        }

        template <Curve curve>
        void process (float* left, float* right, int n)
        {
            for (int i = 0; i < n; ++i)
            {
                double x[2] = { left[i], right[i] };

                for (int stage = 0; stage < 8; ++stage)
                {
                    auto& s = stages[stage];

                    for (int c = 0; c < 2; ++c)
                    {
                        const auto y = s.b0 * x[c] + s.b1 * s.x1[c] + s.b2 * s.x2[c] - s.a1 * s.y1[c] - s.a2 * s.y2[c];
                        s.x2[c] = s.x1[c];
                        s.x1[c] = x[c];
                        s.y2[c] = s.y1[c];
                        s.y1[c] = y;
                        x[c] = y;

                        if constexpr (curve != Curve::none)
                            if (stage % 2 == 1)
                                x[c] = shape<curve> (y);
                    }
                }

                left[i] = (float) x[0];
                right[i] = (float) x[1];
            }
        }

        Stage stages[8];
    };

    template <Curve curve>
    void cascade (benchmark::State& state)
    {
        BiquadCascade filters;
        runBlocks (state, [&filters] (float* left, float* right) { filters.process<curve> (left, right, blockSize); });
    }

    //==============================================================================
    void product (benchmark::State& state, int mode, float drive)
    {
        VorantisEqAudioProcessor processor;

        for (size_t b = 0; b < 4 && mode >= 0; ++b)
        {
            processor.modeParams[b]->setValueNotifyingHost ((float) mode / 9.0f);
            processor.driveParams[b]->setValueNotifyingHost (drive);
        }

        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);

        juce::MidiBuffer midi;

        // The meters are read after every block, as an open editor reads them: unread, their
        // sums stop counting after 10,000,000 frames, partway through a case.
        runBlocks (state, [&] (float* left, float* right)
        {
            float* channels[] = { left, right };
            juce::AudioBuffer<float> buffer (channels, 2, blockSize);
            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (processor.getMeterLevels());
        });
    }

    //==============================================================================
    struct Case
    {
        std::string name;
        std::function<void (benchmark::State&)> run;
        std::string yardstick;   // the case it is measured against
        double goal;             // at most this ratio to the yardstick
    };

    const std::string bare = "cascade, 8 biquads", withSin = "cascade + 8 sin", withAtan = "cascade + 8 atan";

    std::vector<Case> cases()
    {
        std::vector<Case> list {
            { bare, cascade<Curve::none>, "", 0.0 },
            { withSin, cascade<Curve::sine>, "", 0.0 },
            { withAtan, cascade<Curve::arctangent>, "", 0.0 },
            { "defaults", [] (benchmark::State& s) { product (s, -1, 0.0f); }, bare, 1.0 },
        };

        const char* modeNames[] = { "Transistor", "Tube", "Comp. fast", "Comp. slow" };
        const std::string yardsticks[] = { withSin, withAtan, bare, bare };
        const double goals[] = { 1.1, 1.1, 2.0, 2.0 };

        for (int mode = 0; mode < 4; ++mode)
            for (const auto drive : { 0.5f, 1.0f })
                list.push_back ({ std::string (modeNames[mode]) + ", drive " + (drive < 1.0f ? "0.5" : "1"),
                                  [mode, drive] (benchmark::State& s) { product (s, mode, drive); },
                                  yardsticks[mode], goals[mode] });

        return list;
    }

    /** The console output, then a table of each case's median time per frame and its ratio to
        its yardstick. */
    class SummaryReporter : public benchmark::ConsoleReporter
    {
    public:
        explicit SummaryReporter (std::vector<Case> c) : list (std::move (c)) {}

        void ReportRuns (const std::vector<Run>& runs) override
        {
            ConsoleReporter::ReportRuns (runs);

            for (const auto& run : runs)
                if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                    medians[run.run_name.function_name] = run.counters.at ("perFrame").value * 1.0e9;
        }

        void Finalize() override
        {
            ConsoleReporter::Finalize();
            std::printf ("\n%-24s %12s %-18s %8s %6s\n", "case", "ns / frame", "against", "ratio", "goal");

            for (const auto& c : list)
            {
                if (medians.count (c.name) == 0)
                    continue;

                if (c.yardstick.empty() || medians.count (c.yardstick) == 0)
                {
                    std::printf ("%-24s %12.1f\n", c.name.c_str(), medians[c.name]);
                    continue;
                }

                const auto ratio = medians[c.name] / medians[c.yardstick];
                std::printf ("%-24s %12.1f %-18s %7.2fx %5.1fx%s\n", c.name.c_str(), medians[c.name],
                             c.yardstick.c_str(), ratio, c.goal, ratio <= c.goal ? "" : "  over");
            }
        }

    private:
        std::vector<Case> list;
        std::map<std::string, double> medians;
    };
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    // Five interleaved rounds of every case by default; flags given on the command line win.
    std::vector<char*> arguments { argv[0] };
    std::string defaults[] = { "--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true",
                               "--benchmark_report_aggregates_only=true" };

    for (auto& flag : defaults)
        arguments.push_back (flag.data());

    arguments.insert (arguments.end(), argv + 1, argv + argc);
    auto count = (int) arguments.size();
    benchmark::Initialize (&count, arguments.data());

    const auto list = cases();

    for (const auto& c : list)
        benchmark::RegisterBenchmark (c.name.c_str(), c.run);

    SummaryReporter reporter (list);
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
