// The band chain through the whole product: measured responses, solo, modes, gain staging,
// the sample-rate fallback, the drive meters and hostile input.

#include <gtest/gtest.h>

#include "EngineTestSupport.h"

#include <limits>

using namespace enginetest;

namespace
{
    constexpr double rate = 48000.0;

    /** The product's transfer function at one frequency, measured with a steady sine. */
    Complex measure (Processor& p, double frequency)
    {
        const auto input = sine (frequency, rate, 48000);
        auto left = input, right = input;
        process (p, left, right);
        EXPECT_EQ (left, right);
        return fitSinusoid (left, 24000, 24000, frequency, rate) / fitSinusoid (input, 24000, 24000, frequency, rate);
    }

    double bandCentre (Processor& p, size_t b)
    {
        return p.frequencyParams[b]->convertFrom0to1 (p.frequencyParams[b]->get());
    }

    double bandOctaves (Processor& p, size_t b)
    {
        return p.bandwidthParams[b]->convertFrom0to1 (p.bandwidthParams[b]->get());
    }

    Complex lowCutAt (Processor& p, double frequency)
    {
        return analyticLowCut (rate, p.lowCutParam->convertFrom0to1 (p.lowCutParam->get()), twoPi * frequency / rate);
    }

    Complex emphasisAt (Processor& p, size_t b, double frequency)
    {
        return analyticPeak (rate, bandCentre (p, b), 12.0, bandOctaves (p, b), twoPi * frequency / rate);
    }

    void setAllBands (Processor& p, const char* word, float value)
    {
        for (int b = 1; b <= 4; ++b)
            set (p, word + juce::String (b), value);
    }

    std::vector<float> testSignal (int length, double amplitude = 0.3)
    {
        std::vector<float> signal ((size_t) length);

        for (int i = 0; i < length; ++i)
            signal[(size_t) i] = (float) (amplitude * (0.5 * std::sin (0.013 * i) + 0.3 * std::sin (0.21 * i + 1.0)
                                                       + 0.2 * std::sin (1.7 * i)));
        return signal;
    }

    /** Output of a fresh product with the given settings for the test signal (left; right is delayed). */
    std::vector<float> render (const std::function<void (Processor&)>& setUp, int length = 8192)
    {
        Processor p;
        setUp (p);
        prepare (p, rate);
        auto left = testSignal (length);
        auto right = testSignal (length + 50);
        right.erase (right.begin(), right.begin() + 50);
        process (p, left, right);
        left.insert (left.end(), right.begin(), right.end());
        return left;
    }

    double peakOf (const std::vector<float>& signal)
    {
        double peak = 0;

        for (auto x : signal)
            peak = std::max (peak, (double) std::abs (x));

        return peak;
    }

    double largestDifference (const std::vector<float>& a, const std::vector<float>& b)
    {
        double largest = 0;

        for (size_t i = 0; i < a.size(); ++i)
            largest = std::max (largest, (double) std::abs (a[i] - b[i]));

        return largest;
    }

    void processOneFrame (Processor& p, float left, float right)
    {
        std::vector<float> l { left }, r { right };
        process (p, l, r);
    }
}

// With default settings the measured response must match the analytic low cut alone, within 1e-4
// absolute.
TEST (BandChain, DefaultSettingsAreFlatApartFromTheLowCut)
{
    Processor p;
    prepare (p, rate);

    for (const auto frequency : { 20.0, 69.3, 324.0, 1417.7, 6708.2, 15000.0 })
    {
        const auto measured = measure (p, frequency);
        EXPECT_LT (std::abs (measured - lowCutAt (p, frequency)), 1e-4) << frequency << " Hz";
    }
}

TEST (BandChain, LevelIsTheGainAtTheBandCentreAndPlusTwelveLeavesTheLevelFilterOut)
{
    for (size_t b = 0; b < 4; ++b)
    {
        for (const auto levelDb : { -12.0, -5.0, 7.0, 12.0 })
        {
            SCOPED_TRACE ("band " + std::to_string (b + 1) + ", level " + std::to_string (levelDb));
            Processor p;
            // Maps dB to the normalised value (levelDb + 12)/24; for example, −5 dB gives 7/24 ≈
            // 0.292.
            set (p, "level" + juce::String (b + 1), (float) (levelDb + 12.0) / 24.0f);
            set (p, "bandw" + juce::String (b + 1), 0.5f);
            prepare (p, rate);

            const auto centre = bandCentre (p, b);
            const auto w = [] (double f) { return twoPi * f / rate; };

            for (const auto frequency : { centre, centre * 0.5, centre * 1.7 })
            {
                // The expected response is the product of three stages: low cut, the fixed +12 dB
                // emphasis, and a level filter of levelDb − 12.
                const auto expected = lowCutAt (p, frequency) * emphasisAt (p, b, frequency)
                                      * analyticPeak (rate, centre, levelDb - 12.0, bandOctaves (p, b), w (frequency));
                EXPECT_LT (std::abs (measure (p, frequency) / expected - 1.0), 1e-4) << frequency << " Hz";
            }

            // Dividing out the low cut leaves emphasis times level filter, which at the centre
            // equals the level itself; for example, −12 dB gives about 0.251.
            EXPECT_NEAR (std::abs (measure (p, centre) / lowCutAt (p, centre)), std::pow (10.0, levelDb / 20.0), 1e-3);
            EXPECT_EQ (p.levelFilters[b]->active, levelDb != 12.0);

            if (levelDb == 12.0)
            {
                // A filter that never ran keeps its zero history.
                EXPECT_EQ (p.levelFilters[b]->y1Left, 0.0) << "an inactive level filter never ran";
            }
        }
    }
}

TEST (BandChain, SoloOutputsTheScaledSumOfTheSoloedContributionsOnly)
{
    for (const auto& soloed : { std::vector<size_t> { 2 }, std::vector<size_t> { 0, 2 } })
    {
        Processor p;

        for (auto b : soloed)
            set (p, "solo" + juce::String (b + 1), 1.0f);

        // Neither the cut filters nor the dry path reach a soloed output.
        set (p, "lowcut", 1.0f);
        set (p, "highcut", 0.0f);
        // A non-default internal gain checks that the input gain and its compensation cancel on
        // the solo path too.
        set (p, "int.gain", 0.9f);
        prepare (p, rate);

        for (const auto frequency : { 69.3, 324.0, 1417.7, 3000.0 })
        {
            Complex contributions;

            for (auto b : soloed)
                contributions += emphasisAt (p, b, frequency) - 1.0;

            const auto expected = 0.31619998812675476 * contributions;
            // The tolerance is relative, with a small absolute floor for frequencies where the
            // contributions nearly cancel.
            EXPECT_LT (std::abs (measure (p, frequency) - expected), 1e-4 * std::abs (expected) + 1e-6)
                << soloed.size() << " soloed, " << frequency << " Hz";
        }
    }
}

// With drive 0 every band's contribution is linear, so the input gain and its compensation cancel
// and quiet and loud internal gains give the same output to within 1e-6 of the peak.
TEST (BandChain, AtDriveZeroEveryModeIsLinearInTheInternalGain)
{
    for (int mode = 0; mode < 10; ++mode)
    {
        const auto withGain = [mode] (float gain)
        {
            return render ([=] (Processor& p)
            {
                setAllBands (p, "mode", modeValue (mode));
                setAllBands (p, "level", 0.8f);
                set (p, "int.gain", gain);
            });
        };

        const auto quiet = withGain (0.1f), loud = withGain (1.0f);
        EXPECT_LT (largestDifference (quiet, loud), 1e-6 * peakOf (quiet)) << "mode " << mode;
    }
}

TEST (BandChain, UnnamedModesApplyNoShapingWhateverTheDrive)
{
    for (int mode = 0; mode < 10; ++mode)
    {
        const auto withDrive = [mode] (float drive)
        {
            return render ([=] (Processor& p)
            {
                setAllBands (p, "mode", modeValue (mode));
                setAllBands (p, "drive", drive);
            });
        };

        const auto clean = withDrive (0.0f), driven = withDrive (1.0f);
        const auto difference = largestDifference (clean, driven);

        // Unnamed indices must ignore the drive entirely, while modes 0 to 3 must differ by more
        // than 1% of the peak.
        if (mode >= 4)
            EXPECT_LT (difference, 1e-6 * peakOf (clean)) << "mode " << mode;
        else
            EXPECT_GT (difference, 1e-2 * peakOf (clean)) << "mode " << mode;
    }
}

TEST (BandChain, DisabledPassesTheInputBitForBitAndFreezesTheChain)
{
    const auto input = testSignal (4000);
    const auto setUp = [] (Processor& p)
    {
        setAllBands (p, "drive", 0.6f);
        set (p, "mode2", modeValue (2));
        set (p, "mode3", modeValue (3));
        prepare (p, rate);
        // Put the ramp mid-way so a frozen ramp can be told apart from a finished one.
        p.internalGainParam->smoothedValue = 0.0f;   // a ramp in progress
    };

    Processor frozen, reference;
    setUp (frozen);
    setUp (reference);

    auto a = input, b = input;
    auto c = input, d = input;
    process (frozen, a, b);
    process (reference, c, d);

    // Switch off and feed something else; nothing may move.
    set (frozen, "enable", 0.0f);
    requestUpdate (frozen);
    // The request must stay pending while disabled, because the disabled path touches no state.
    frozen.meterResetRequest = true;
    const auto count = frozen.meterSampleCount.load();
    const auto smoothed = frozen.internalGainParam->smoothedValue;
    const auto sums = std::array<float, 4> { frozen.meterAccumulators[0].load(), frozen.meterAccumulators[1].load(),
                                             frozen.meterAccumulators[2].load(), frozen.meterAccumulators[3].load() };
    auto junkLeft = testSignal (3000, 5.0), junkRight = testSignal (3000, 0.01);
    const auto junkInLeft = junkLeft, junkInRight = junkRight;
    process (frozen, junkLeft, junkRight);

    EXPECT_EQ (junkLeft, junkInLeft);
    EXPECT_EQ (junkRight, junkInRight);
    EXPECT_EQ (frozen.meterSampleCount.load(), count);
    EXPECT_TRUE (frozen.meterResetRequest.load());
    EXPECT_EQ (frozen.internalGainParam->smoothedValue, smoothed);

    for (size_t band = 0; band < 4; ++band)
        EXPECT_EQ (frozen.meterAccumulators[band].load(), sums[band]);

    // Switched on again it continues exactly where it stopped.
    set (frozen, "enable", 1.0f);
    requestUpdate (frozen);
    // Clears the pending request so frozen matches reference, which never received one; otherwise
    // the sums would restart on the first enabled frame.
    frozen.meterResetRequest = false;
    // The reference gets the same update, so both run the same coefficient recomputation.
    requestUpdate (reference);
    a = b = c = d = input;
    process (frozen, a, b);
    process (reference, c, d);
    EXPECT_EQ (a, c);
    EXPECT_EQ (b, d);
}

TEST (BandChain, RatesOutsideTheAcceptedRangeKeepThePreviousRate)
{
    struct Case { std::vector<double> hostRates; double expected; };

    // Cases at the range edges: 999 is rejected, 999.5 accepted; 10000000001 is rejected,
    // 10000000000 accepted. The default of 96000 holds until a valid rate arrives, and a later bad
    // rate keeps the previous one.
    for (const auto& c : { Case { { 0.0 }, 96000.0 },          Case { { 999.0 }, 96000.0 },
                           Case { { 999.5 }, 999.5 },          Case { { 44100.0 }, 44100.0 },
                           Case { { 10000000001.0 }, 96000.0 }, Case { { 10000000000.0 }, 10000000000.0 },
                           Case { { 48000.0, 0.0 }, 48000.0 },  Case { { 48000.0, -44100.0 }, 48000.0 } })
    {
        Processor p;

        for (const auto hostRate : c.hostRates)
        {
            p.setRateAndBufferSizeDetails (hostRate, 512);
            p.prepareToPlay (hostRate, 512);
            processOneFrame (p, 0.1f, 0.1f);
        }

        EXPECT_EQ (p.dspSampleRate, c.expected) << c.hostRates.back();
        // Checks the rate cached inside band 4's emphasis filter, not only the processor's own
        // rate.
        EXPECT_EQ (p.emphasisFilters[3]->cachedSampleRate, c.expected);
    }
}

TEST (BandChain, MeterSumsRestartOnRequestAndTheCountFollowsOneFrameBehind)
{
    // "every" resets before each frame, so its sums are each single frame's term.
    Processor p, every;

    for (auto* q : { &p, &every })
    {
        setAllBands (*q, "drive", 0.9f);
        prepare (*q, rate);
    }

    const auto signal = sine (150.0, rate, 8);
    std::array<float, 4> previous {};

    for (size_t i = 0; i < signal.size(); ++i)
    {
        // Reading the levels at frame 5 requests a reset, which the next frame performs.
        if (i == 5)
            p.getMeterLevels();

        every.meterResetRequest = true;
        processOneFrame (p, signal[i], signal[i]);
        processOneFrame (every, signal[i], signal[i]);

        // The count equals the frames since the last reset minus one, because the reset frame is
        // not counted.
        const auto sinceReset = i < 5 ? i : i - 5;
        EXPECT_EQ (p.meterSampleCount.load(), sinceReset) << "frame " << i;
        EXPECT_FALSE (p.meterResetRequest.load());

        for (size_t b = 0; b < 4; ++b)
        {
            const auto sum = p.meterAccumulators[b].load();
            const auto term = every.meterAccumulators[b].load();

            // On a reset frame the sum must equal the single-frame term; otherwise it must be the
            // previous sum plus this frame's term.
            if (sinceReset == 0)
                EXPECT_EQ (sum, term) << "frame " << i << ", band " << b;
            else
                EXPECT_NEAR (sum, previous[b] + term, 1e-6f * sum) << "frame " << i << ", band " << b;

            previous[b] = sum;
        }
    }

    EXPECT_GT (previous[0], 0.0f);

    const auto levels = p.getMeterLevels();
    EXPECT_TRUE (p.meterResetRequest.load());

    for (size_t b = 0; b < 4; ++b)
        EXPECT_FLOAT_EQ (levels[b], std::sqrt (previous[b] / 2.0f));
}

TEST (BandChain, MeterSumsStopGrowingAtTenMillionFramesWhileTheCountGoesOn)
{
    Processor p;
    setAllBands (p, "drive", 0.9f);
    prepare (p, rate);
    processOneFrame (p, 0.3f, 0.3f);

    const auto sumAfter = [&p] (float x)
    {
        processOneFrame (p, x, -x);
        return p.meterAccumulators[0].load();
    };

    // A count of 9999999 is still under the limit, so this frame adds its term and the count
    // becomes 10,000,000. The next frame adds nothing.
    p.meterSampleCount = 9999999u;
    const auto before = p.meterAccumulators[0].load();
    const auto atLimit = sumAfter (0.5f);
    EXPECT_GT (atLimit, before);
    EXPECT_EQ (p.meterSampleCount.load(), 10000000u);
    EXPECT_EQ (sumAfter (0.5f), atLimit);
    EXPECT_EQ (p.meterSampleCount.load(), 10000001u);

    // At the largest count the sum does not grow. The increment wraps to 0, and from then on the
    // sums grow again.
    p.meterSampleCount = 0xffffffffu;
    EXPECT_EQ (sumAfter (0.5f), atLimit);
    EXPECT_EQ (p.meterSampleCount.load(), 0u) << "the count wraps";
    EXPECT_GT (sumAfter (0.5f), atLimit);
}

TEST (BandChain, CompressorMakeUpFollowsTheDriveAtTheNextFrameTheRestAtTheNextUpdate)
{
    for (const auto mode : { 0, 1, 2, 3 })
    {
        Processor moved, still;

        for (auto* p : { &moved, &still })
        {
            set (*p, "mode1", modeValue (mode));
            set (*p, "drive1", 0.5f);
            prepare (*p, rate);
            auto left = sine (80.0, rate, 2000, 0.5), right = left;
            process (*p, left, right);
        }

        // Only the value changes. driveSquared keeps 0.25 until an update, but the compressor
        // modes read the drive on the next frame.
        set (moved, "drive1", 0.9f);   // host automation: no update request
        std::vector<float> a { 0.4f }, b { 0.4f }, c { 0.4f }, d { 0.4f };
        process (moved, a, b);
        process (still, c, d);

        EXPECT_EQ (moved.driveSquared[0], 0.25);
        // Only modes 2 and 3 respond before the update, through their make-up factor.
        EXPECT_EQ (a[0] != c[0], mode >= 2) << "mode " << mode;

        requestUpdate (moved);
        a = b = c = d = { 0.4f };
        process (moved, a, b);
        process (still, c, d);
        EXPECT_NE (a[0], c[0]) << "mode " << mode;
        EXPECT_EQ (moved.driveSquared[0], (double) 0.9f * (double) 0.9f);
    }
}

TEST (BandChain, NonFiniteAndHugeInputNeverReachesTheOutputNorLingers)
{
    const float hostile[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), 1.0e30f, -1.0e30f,
                              std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min() };

    for (int mode = 0; mode < 4; ++mode)
    {
        SCOPED_TRACE ("mode " + std::to_string (mode));
        Processor attacked, calm;

        for (auto* p : { &attacked, &calm })
        {
            setAllBands (*p, "mode", modeValue (mode));
            setAllBands (*p, "drive", 0.8f);
            setAllBands (*p, "level", 1.0f);
            set (*p, "int.gain", 1.0f);
            prepare (*p, rate);
        }

        auto burstLeft = std::vector<float> (700), burstRight = burstLeft;

        for (size_t i = 0; i < burstLeft.size(); ++i)
        {
            // Left and right cycle through the hostile values at different offsets, so each
            // channel sees a different pairing.
            burstLeft[i] = hostile[i % std::size (hostile)];
            burstRight[i] = hostile[(i + 3) % std::size (hostile)];
        }

        auto silence = std::vector<float> (700), silenceRight = silence;
        process (attacked, burstLeft, burstRight);
        process (calm, silence, silenceRight);

        const auto allFinite = [] (const std::vector<float>& v)
        { return std::all_of (v.begin(), v.end(), [] (float x) { return std::isfinite (x); }); };

        EXPECT_TRUE (allFinite (burstLeft));
        EXPECT_TRUE (allFinite (burstRight));

        auto afterLeft = sine (440.0, rate, 96000), afterRight = afterLeft;
        auto calmLeft = afterLeft, calmRight = afterLeft;
        process (attacked, afterLeft, afterRight);
        process (calm, calmLeft, calmRight);
        EXPECT_TRUE (allFinite (afterLeft));
        EXPECT_TRUE (allFinite (afterRight));

        // The filters forget the burst; the compressors' gains recover more slowly.
        const std::vector<float> tail (afterLeft.end() - 4800, afterLeft.end());
        const std::vector<float> calmTail (calmLeft.end() - 4800, calmLeft.end());

        // Modes 0 and 1 must end within 1e-5 of the calm output. The compressor modes only need to
        // recover above 10% of the calm peak, since their gains return slowly.
        if (mode < 2)
            EXPECT_LT (largestDifference (tail, calmTail), 1e-5 * peakOf (calmTail));
        else
            EXPECT_GT (peakOf (tail), 0.1 * peakOf (calmTail));
    }
}

TEST (BandChain, ParameterValuesThatAreNotNumbersFallBackToTheirDefaults)
{
    // JUCE's 0..1 clamp lets a NaN from a misbehaving host through to the parameter.
    Processor hostile, reference;

    for (auto* p : { &hostile, &reference })
    {
        setAllBands (*p, "mode", modeValue (2));
        setAllBands (*p, "drive", 0.0f);
        prepare (*p, rate);
    }

    const auto nan = std::numeric_limits<float>::quiet_NaN();

    for (const auto* id : { "lowcut", "highcut", "level1", "drive2", "freq3", "bandw4", "mode1" })
        set (hostile, id, nan);

    // The reference uses mode index 1 on band 1, so a NaN mode there must act as index 1, while
    // the other NaN values must act as the reference's settings.
    set (reference, "mode1", modeValue (1));

    auto left = sine (440.0, rate, 4800), right = left;
    auto referenceLeft = left, referenceRight = right;
    process (hostile, left, right);
    process (reference, referenceLeft, referenceRight);

    EXPECT_EQ (left, referenceLeft);
    EXPECT_EQ (right, referenceRight);
}
