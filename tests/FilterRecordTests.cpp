// The equaliser's filter and compressor records, measured against their analytic responses
// and probed at the edges of their configuration.

#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace enginetest;

namespace
{
    // Impulse responses are summed over 65536 samples. The tolerances below rely on each tested
    // record having decayed within that length.
    constexpr int impulseLength = 1 << 16;

    /** One-pole low-pass y = a x + (1 - a) y1 with a = 4 fc / fs, limited to 1. */
    Complex analyticHighCut (double rate, double cutoff, double w)
    {
        // For example, 3000 Hz at 48 kHz gives a = 0.25. 12000 Hz or more gives a = 1, which
        // passes the input unchanged.
        const auto a = std::min (4.0 * cutoff / rate, 1.0);
        // H(z) = a / (1 - (1 - a) z^-1), evaluated at z = e^{jw}.
        return a / (1.0 - (1.0 - a) * std::polar (1.0, -w));
    }

    PeakFilter peak (double rate, double centre, double gainDb, double octaves)
    {
        PeakFilter filter;
        filter.setParameters (rate, centre, gainDb, octaves);
        return filter;
    }

    double analyticPeakMagnitude (double rate, double centre, double gainDb, double octaves, double w)
    {
        return std::abs (analyticPeak (rate, centre, gainDb, octaves, w));
    }

    // responseOf takes the filter by value, so the measurement runs on a copy and leaves this
    // filter's history untouched. The cached rate converts hertz to radians per sample.
    double peakMagnitudeAt (const PeakFilter& filter, double frequency)
    {
        return std::abs (responseOf (filter, twoPi * frequency / filter.cachedSampleRate, impulseLength));
    }

    // All six coefficients in one array, so two configurations can be compared for exact equality.
    std::array<double, 6> coefficientsOf (const PeakFilter& f) { return { f.b0, f.b1, f.b2, f.a0, f.a1, f.a2 }; }
}

// Each case is compared from DC up to four times the centre. The last two cases exercise the
// filter's two internal limits.
TEST (PeakFilterRecord, MeasuredResponseMatchesTheCookbookPeakingFilter)
{
    struct Case { double rate, centre, gainDb, octaves; };

    for (const auto c : { Case { 48000, 1000, 12, 1 },    Case { 48000, 100, -24, 0.3 },
                          Case { 96000, 40, -12, 0.5 },    Case { 44100, 30000, 6, 1 },     // w0 limited to 3.12
                          Case { 48000, 5000, 12, 3 },     Case { 48000, 15000, -6, 0.1 } }) // sinh argument limited
    {
        const auto filter = peak (c.rate, c.centre, c.gainDb, c.octaves);

        for (const auto ratio : { 0.0, 0.25, 0.5, 0.9, 1.0, 1.1, 2.0, 4.0 })
        {
            // The angle is capped at 3.14, just below pi. For example, 30 kHz at 44.1 kHz times 4
            // would otherwise pass Nyquist.
            const auto w = std::min (twoPi * c.centre * ratio / c.rate, 3.14);
            const auto measured = std::abs (responseOf (filter, w, impulseLength));
            EXPECT_NEAR (measured, analyticPeakMagnitude (c.rate, c.centre, c.gainDb, c.octaves, w), 1e-9)
                << c.centre << " Hz, " << c.gainDb << " dB, " << c.octaves << " oct, at " << ratio;
        }
    }
}

TEST (PeakFilterRecord, PeaksAtTheCentreAndSpansItsBandwidthInOctavesAtHalfTheGain)
{
    for (const auto octaves : { 0.5, 1.0, 2.0 })
    {
        const auto filter = peak (48000.0, 1000.0, 12.0, octaves);
        // At the centre the gain is the full 12 dB, about 3.98 in magnitude.
        EXPECT_NEAR (peakMagnitudeAt (filter, 1000.0), std::pow (10.0, 12.0 / 20.0), 1e-9);

        // The two frequencies where the gain in dB is half the peak's.
        const auto halfGainFrequency = [&] (double low, double high)
        {
            // Below the centre the magnitude rises toward the peak and above it the magnitude
            // falls. This decides which end moves when the midpoint is above 6 dB.
            const auto rising = peakMagnitudeAt (filter, high) > peakMagnitudeAt (filter, low);

            for (int i = 0; i < 40; ++i)
            {
                // Bisection on a log scale, by geometric mean, because bandwidth is measured in
                // octaves. Forty halvings leave the interval far narrower than the 0.01-octave
                // tolerance.
                const auto middle = std::sqrt (low * high);
                const auto above = juce::Decibels::gainToDecibels (peakMagnitudeAt (filter, middle)) > 6.0;
                (above == rising ? high : low) = middle;
            }

            return std::sqrt (low * high);
        };

        const auto lower = halfGainFrequency (100.0, 1000.0);
        const auto upper = halfGainFrequency (1000.0, 10000.0);
        EXPECT_NEAR (std::log2 (upper / lower), octaves, 0.01) << octaves;
    }
}

TEST (PeakFilterRecord, GainWithinTheDeadZonePassesTheInputBitForBit)
{
    const std::vector<double> inputs { 0.123456789, -3.0e-7, 1.0, -17.25, 0.0 };

    // The boundary is the float 0.02f widened to double, tested with both signs, along with values
    // just inside and just outside it.
    for (const auto gainDb : { (double) 0.02f, -(double) 0.02f, 0.0, 0.0199, 0.021, -0.021, 12.0 })
    {
        auto filter = peak (48000.0, 1000.0, gainDb, 1.0);
        const auto passes = std::abs (gainDb) <= (double) 0.02f;
        EXPECT_EQ (filter.active, ! passes) << gainDb;

        auto identical = true;

        for (const auto x : inputs)
        {
            const auto y = filter.processFrame (x, -x);
            // Equality is exact, checked on both channels, with the right channel given the
            // negated input.
            identical = identical && y.left == x && y.right == -x;
        }

        EXPECT_EQ (identical, passes) << gainDb;

        if (passes)
        {
            // A filter in the dead zone does not advance its history, so its history stays at the
            // initial zero.
            EXPECT_EQ (filter.x1Left, 0.0) << "an inactive filter keeps its history";
        }
    }
}

TEST (PeakFilterRecord, RecomputesOnlyWhenAnInputChangesOrWhileInactive)
{
    PeakFilter fresh;
    EXPECT_FALSE (fresh.active);
    EXPECT_EQ (fresh.cachedSampleRate, -1.0);
    EXPECT_EQ (fresh.b0, 0.0);

    // The first call computes even for arguments that equal the initial cache.
    fresh.setParameters (-1.0, -1.0, -1.0, -1.0);
    EXPECT_TRUE (fresh.active);
    EXPECT_NE (fresh.b0, 0.0);

    auto active = peak (48000.0, 1000.0, 6.0, 1.0);
    auto inactive = peak (48000.0, 1000.0, 0.01, 1.0);
    const auto expectedInactive = inactive.b0;
    // The marker 123 shows whether a later call recomputed the coefficients or kept them.
    active.b0 = inactive.b0 = 123.0;

    active.setParameters (48000.0, 1000.0, 6.0, 1.0);
    inactive.setParameters (48000.0, 1000.0, 0.01, 1.0);
    EXPECT_EQ (active.b0, 123.0) << "unchanged inputs keep the coefficients";
    EXPECT_EQ (inactive.b0, expectedInactive) << "a filter in the dead zone recomputes on every call";

    active.setParameters (48000.0, 1000.0, 6.0, 1.5);
    EXPECT_NE (active.b0, 123.0);
}

TEST (PeakFilterRecord, CentreAndSinhArgumentSaturate)
{
    // w0 stops at 3.12 rad: about 0.4966 of the sample rate.
    EXPECT_EQ (coefficientsOf (peak (44100.0, 30000.0, 6.0, 1.0)), coefficientsOf (peak (44100.0, 22000.0, 6.0, 1.0)));
    EXPECT_NE (coefficientsOf (peak (44100.0, 21800.0, 6.0, 1.0)), coefficientsOf (peak (44100.0, 22000.0, 6.0, 1.0)));

    // At 5 kHz / 48 kHz the sinh argument reaches 0.99 from about 2.65 octaves on.
    const auto saturated = peak (48000.0, 5000.0, 6.0, 3.0);
    EXPECT_EQ (coefficientsOf (peak (48000.0, 5000.0, 6.0, 2.8)), coefficientsOf (saturated));
    EXPECT_NE (coefficientsOf (peak (48000.0, 5000.0, 6.0, 2.5)), coefficientsOf (saturated));

    const auto s = std::sin (twoPi * 5000.0 / 48000.0);
    // With the sinh argument at 0.99, b0 = 1 + sin w0 · sinh (0.99) · A, where A = 10^(6/40). The
    // expected value has no division by a0.
    EXPECT_NEAR (saturated.b0, 1.0 + std::sinh (0.99) * s * std::pow (10.0, 6.0 / 40.0), 1e-12);
}

TEST (CutFilterRecords, MeasuredResponsesMatchTheirTransferFunctions)
{
    for (const auto& [rate, cutoff] : { std::pair { 48000.0, 5.0f }, { 48000.0, 500.0f }, { 44100.0, 100.0f } })
    {
        LowCutFilter lowCut;
        lowCut.setCutoff (rate, cutoff);

        for (const auto w : { 0.0, 0.0005, 0.002, 0.01, 0.1, 1.0, 3.0 })
        {
            const auto expected = analyticLowCut (rate, cutoff, w);
            // The tolerance is relative to the expected magnitude, with a floor of 1e-3, because
            // the low cut's response approaches zero near DC.
            EXPECT_LT (std::abs (responseOf (lowCut, w, impulseLength) - expected), 1e-6 * std::max (std::abs (expected), 1e-3))
                << "low cut " << cutoff << " Hz at w " << w;
        }
    }

    // 30 kHz at 96 kHz gives 4·fc/fs = 1.25, which is limited to 1, so the filter passes the
    // input.
    for (const auto& [rate, cutoff] : { std::pair { 48000.0, 1000.0f }, { 48000.0, 3000.0f }, { 96000.0, 30000.0f } })
    {
        HighCutFilter highCut;
        highCut.setCutoff (rate, cutoff);

        for (const auto w : { 0.0, 0.01, 0.1, 0.5, 1.0, 3.0 })
            EXPECT_LT (std::abs (responseOf (highCut, w, 4096) - analyticHighCut (rate, cutoff, w)), 1e-9)
                << "high cut " << cutoff << " Hz at w " << w;
    }
}

// An unconfigured low cut outputs zero for every input, while an unconfigured high cut passes it.
// At 48 kHz, 12000 Hz is the lowest cutoff whose weight reaches 1, and 11999 Hz gives a weight
// just under 1.
TEST (CutFilterRecords, UnconfiguredAndWideOpenStates)
{
    LowCutFilter lowCut;
    HighCutFilter unconfigured;
    HighCutFilter wide, wider, justBelow;
    wide.setCutoff (48000.0, 12000.0f);
    wider.setCutoff (48000.0, 30000.0f);
    justBelow.setCutoff (48000.0, 11999.0f);
    auto belowPasses = true;

    for (const auto x : { 0.5, -1.25, 3.0e-9, 17.0, -0.3 })
    {
        const auto y = lowCut.processFrame (x, -x);
        EXPECT_EQ (y.left, 0.0);
        EXPECT_EQ (y.right, 0.0);

        for (auto* passing : { &unconfigured, &wide, &wider })
        {
            const auto z = passing->processFrame (x, -x);
            EXPECT_EQ (z.left, x);
            EXPECT_EQ (z.right, -x);
        }

        belowPasses = belowPasses && justBelow.processFrame (x, -x).left == x;
    }

    EXPECT_EQ (wide.inputWeight, 1.0);
    EXPECT_EQ (wide.feedbackWeight, 0.0);
    EXPECT_FALSE (belowPasses);
}

TEST (FilterRecords, HistoryFieldsHoldEachChannelsOwnValues)
{
    // Two frames with different inputs on the two channels; every history field must hold its
    // own channel's value (the records move both channels at once).
    const auto expectPair = [] (double left, double right, double expectedLeft, double expectedRight, const char* what)
    {
        EXPECT_EQ (left, expectedLeft) << what << "Left";
        EXPECT_EQ (right, expectedRight) << what << "Right";
    };

    auto peakFilter = peak (48000.0, 1000.0, 6.0, 1.0);
    const auto firstPeak = peakFilter.processFrame (0.25, -0.5);
    const auto secondPeak = peakFilter.processFrame (0.75, 0.125);
    expectPair (peakFilter.x0Left, peakFilter.x0Right, 0.75, 0.125, "x0");
    expectPair (peakFilter.x1Left, peakFilter.x1Right, 0.75, 0.125, "x1");
    expectPair (peakFilter.x2Left, peakFilter.x2Right, 0.25, -0.5, "x2");
    expectPair (peakFilter.y1Left, peakFilter.y1Right, secondPeak.left, secondPeak.right, "y1");
    expectPair (peakFilter.y2Left, peakFilter.y2Right, firstPeak.left, firstPeak.right, "y2");
    EXPECT_NE (secondPeak.left, secondPeak.right);

    LowCutFilter lowCut;
    lowCut.setCutoff (48000.0, 100.0f);
    lowCut.processFrame (0.25, -0.5);
    const auto lowCutOut = lowCut.processFrame (0.75, 0.125);
    expectPair (lowCut.x1Left, lowCut.x1Right, 0.75, 0.125, "low cut x1");
    expectPair (lowCut.x2Left, lowCut.x2Right, 0.25, -0.5, "low cut x2");
    expectPair (lowCut.y1Left, lowCut.y1Right, lowCutOut.left, lowCutOut.right, "low cut y1");

    HighCutFilter highCut;
    highCut.setCutoff (48000.0, 3000.0f);
    highCut.processFrame (0.25, -0.5);
    const auto highCutOut = highCut.processFrame (0.75, 0.125);
    expectPair (highCut.x1Left, highCut.x1Right, 0.75, 0.125, "high cut x1");
    expectPair (highCut.y1Left, highCut.y1Right, highCutOut.left, highCutOut.right, "high cut y1");
    // With a = 0.25, the first frame leaves y1 = 0.25 · -0.5 on the right. The second gives 0.25 ·
    // 0.125 + 0.75 · y1, which uses only the right channel's own values.
    EXPECT_EQ (highCutOut.right, 0.25 * 0.125 + 0.75 * (0.25 * -0.5)) << "each channel's own history";
}

// Until configured, the gains start at 0.5 with scale 0.75 and offset 0.5. Configuring sets scale
// 1, offset 0 and output scale 5, but leaves both gains as they were.
TEST (BandCompressorRecord, StartsHalfOpenAndConfigureKeepsTheGains)
{
    BandCompressor compressor;
    EXPECT_EQ (compressor.gainLeft, 0.5f);
    EXPECT_EQ (compressor.gainRight, 0.5f);
    EXPECT_EQ (compressor.gainScale, 0.75f);
    EXPECT_EQ (compressor.gainOffset, 0.5f);
    EXPECT_EQ (compressor.outputScale, 1.0f);
    EXPECT_EQ (compressor.threshold, 1.0f);
    EXPECT_EQ (compressor.attack, 1.0f);
    EXPECT_EQ (compressor.release, 1.0f);

    compressor.gainLeft = 0.3f;
    compressor.configure (0.1f, 0.002f, 0.003f);
    EXPECT_EQ (compressor.gainLeft, 0.3f);
    EXPECT_EQ (compressor.gainRight, 0.5f);
    EXPECT_EQ (compressor.gainScale, 1.0f);
    EXPECT_EQ (compressor.gainOffset, 0.0f);
    EXPECT_EQ (compressor.outputScale, 5.0f);
}

TEST (BandCompressorRecord, SilenceOpensTheGainsGeometricallyTowardOne)
{
    BandCompressor compressor;
    const auto release = 0.01f;
    compressor.configure (0.1f, 0.001f, release);

    for (int n = 1; n <= 300; ++n)
    {
        auto left = 0.0f, right = 0.0f;
        compressor.compressorStep (left, right);
        // Each release step sets 1 - g to (1 - r)(1 - g). From g = 0.5 this gives g = 1 - 0.5 (1 -
        // r)^n, while silence still outputs 0.
        const auto expected = 1.0 - 0.5 * std::pow (1.0 - release, n);
        ASSERT_NEAR (compressor.gainLeft, expected, 1e-5) << n;
        ASSERT_EQ (compressor.gainRight, compressor.gainLeft);
        ASSERT_EQ (left, 0.0f);
    }
}

TEST (BandCompressorRecord, LevelAtTheThresholdReleasesAndTheGainNeverPassesOne)
{
    BandCompressor compressor;
    compressor.configure (0.25f, 0.5f, 0.3f);

    // Left: |x g| = 0.25 exactly, the release branch. Right: just above, the attack branch.
    auto left = 0.5f, right = std::nextafter (0.5f, 1.0f);
    compressor.compressorStep (left, right);
    EXPECT_FLOAT_EQ (compressor.gainLeft, 0.65f);
    EXPECT_FLOAT_EQ (left, 0.65f * 0.5f * 5.0f);
    EXPECT_NEAR (compressor.gainRight, 0.25f, 1e-6f);

    compressor.configure (0.25f, 0.5f, 3.0f);
    compressor.gainLeft = 0.9f;
    left = 0.1f;
    // Release 3 from a gain of 0.9 gives 0.1 · 3 + 0.9 = 1.2, which is clamped to 1. The output is
    // then 1 · 0.1 · 5 = 0.5.
    compressor.compressorStep (left, right);
    EXPECT_EQ (compressor.gainLeft, 1.0f);
    EXPECT_FLOAT_EQ (left, 0.5f);
}

TEST (BandCompressorRecord, LoudInputPullsTheGainToTheThresholdAndChannelsStayIndependent)
{
    BandCompressor compressor;
    compressor.configure (0.1f, 0.05f, 0.0001f);

    for (int n = 0; n < 200; ++n)
    {
        auto left = 1.0f, right = 0.0f;
        compressor.compressorStep (left, right);
    }

    // Each attack step divides the gain by 1 + |x / threshold| * attack = 1.5.
    EXPECT_GT (compressor.gainLeft, 0.1f / 1.5f);
    // With a release of 0.0001, the gain only creeps above the threshold between attacks. One
    // attack from just over 0.1 cannot fall below 0.1 / 1.5.
    EXPECT_LT (compressor.gainLeft, 0.1f * 1.001f);
    EXPECT_GT (compressor.gainRight, 0.5f);
}

TEST (BandCompressorRecord, StepIsTheSinglePrecisionFormulaInEveryBranchConfiguredOrNot)
{
    // The formula, one channel at a time, exactly as written.
    const auto formula = [] (const BandCompressor& c, float& x, float& g)
    {
        // The assignment inside the condition updates g before the comparison with 1, matching the
        // order a single-precision result depends on.
        if (std::abs (x * g) > c.threshold)
            g = g / (std::abs (x / c.threshold) * c.attack + 1.0f);
        else if ((g = (1.0f - g) * c.release + g) > 1.0f)
            g = 1.0f;

        x = ((c.gainScale * g + c.gainOffset) * x) * c.outputScale;
    };

    const float inputs[] = { 0.0f, -0.0f, 0.03f, -0.7f, 2.5f, -40.0f, 1.0e-30f, 0.2f };

    for (const auto configured : { false, true })
    {
        // The unconfigured record uses release 3, so its release steps overshoot 1 and reach the
        // clamp. The configured record covers the normal branches.
        BandCompressor record;

        if (configured)
            record.configure (0.05f, 0.0013f, 0.0021f);
        else
            record.release = 3.0f;   // unconfigured: scale 0.75, offset 0.5; a release step overshoots 1

        auto expected = record;

        for (size_t i = 0; i < std::size (inputs); ++i)
        {
            // The right channel reads the inputs rotated by three, so the two channels see
            // different sequences on every step.
            auto left = inputs[i], right = inputs[(i + 3) % std::size (inputs)];
            auto expectedLeft = left, expectedRight = right;
            record.compressorStep (left, right);
            formula (expected, expectedLeft, expected.gainLeft);
            formula (expected, expectedRight, expected.gainRight);

            // Outputs and gains are compared bit for bit, so zeros of either sign and tiny values
            // must match exactly.
            EXPECT_EQ (bitsOf (left), bitsOf (expectedLeft)) << configured << ", input " << i;
            EXPECT_EQ (bitsOf (right), bitsOf (expectedRight)) << configured << ", input " << i;
            EXPECT_EQ (bitsOf (record.gainLeft), bitsOf (expected.gainLeft)) << configured << ", input " << i;
            EXPECT_EQ (bitsOf (record.gainRight), bitsOf (expected.gainRight)) << configured << ", input " << i;
        }
    }
}
