// The saturation curves and the compressor settings against values worked out by hand
// (with arbitrary-precision arithmetic) from their definitions, not from this code: a
// misread constant shared by the code and its model fails here and says which one.

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "eq/BandShaping.h"

using namespace enginetest;

TEST (SignalPathTable, SaturationCurvesAtChosenInputs)
{
    struct Row { BandMode mode; double input, expected; };

    const Row table[] = {
        // Tube: 2 atan (v - 1) + 1.5707963267949
        { BandMode::tube, 1.0, 1.5707963267949 },
        { BandMode::tube, 0.0, 3.4914813388431e-15 },         // the literal is not quite pi / 2
        { BandMode::tube, 2.0, 3.1415926535897967 },
        { BandMode::tube, 0.5, 0.64350110879328788 },
        { BandMode::tube, -1.0, -0.6435011087932809 },
        { BandMode::tube, 3.0, 3.7850937623830811 },
        { BandMode::tube, 1.0e6, 4.7123869803826933 },         // toward 3 pi / 2
        { BandMode::tube, -1.0e6, -1.5707943267968931 },       // toward -pi / 2
        // Transistor: 1.41421356 sin (v), v clamped to +-1.5707963267949
        { BandMode::transistor, 1.5707963267949, 1.41421356 },
        { BandMode::transistor, -1.5707963267949, -1.41421356 },
        { BandMode::transistor, 4.0, 1.41421356 },
        { BandMode::transistor, -4.0, -1.41421356 },
        { BandMode::transistor, 1.0, 1.1900196770618813 },
        { BandMode::transistor, 0.5, 0.6780100977043674 },
        { BandMode::transistor, -0.25, -0.34988203397543384 },
        { BandMode::transistor, 0.0, 0.0 },
    };

    for (const auto& row : table)
    {
        const auto tube = row.mode == BandMode::tube;
        const auto actual = tube ? saturation::tubeCurve (row.input) : saturation::transistorCurve (row.input);
        EXPECT_NEAR (actual, row.expected, 1.0e-14 * std::max (1.0, std::abs (row.expected)))
            << (tube ? "Tube" : "Transistor") << " at " << row.input;
    }
}

TEST (SignalPathTable, CompressorSettingsPerBandAt48kHz)
{
    // Thresholds and, at 48 kHz, attack and release coefficients, to the five significant
    // digits of the compressor settings' reference table.
    struct Row { float fastThreshold, slowThreshold; double fastAttack, fastRelease, slowAttack, slowRelease; };

    const Row table[] = {
        { 0.1f, 0.05f, 7.6294e-06, 7.4782e-06, 3.1362e-06, 1.2125e-05 },
        { 0.05f, 0.025f, 1.3006e-05, 1.3355e-05, 5.3464e-06, 2.1652e-05 },
        { 0.025f, 0.0125f, 2.2172e-05, 2.3849e-05, 9.1140e-06, 3.8667e-05 },
        { 0.0125f, 0.00625f, 3.7796e-05, 4.2591e-05, 1.5537e-05, 6.9053e-05 },
    };

    // Half a unit in the fifth significant digit.
    const auto printedPrecision = [] (double value) { return 0.5e-4 * std::pow (10.0, std::floor (std::log10 (value))); };

    Processor p;
    prepare (p, 48000.0);
    p.updateCoefficients();

    for (size_t b = 0; b < 4; ++b)
    {
        SCOPED_TRACE ("band " + std::to_string (b + 1));
        const auto& fast = *p.fastCompressors[b];
        const auto& slow = *p.slowCompressors[b];
        const auto& row = table[b];

        EXPECT_EQ (fast.threshold, row.fastThreshold);
        EXPECT_EQ (slow.threshold, row.slowThreshold);
        EXPECT_NEAR (fast.attack, row.fastAttack, printedPrecision (row.fastAttack)) << "fast attack";
        EXPECT_NEAR (fast.release, row.fastRelease, printedPrecision (row.fastRelease)) << "fast release";
        EXPECT_NEAR (slow.attack, row.slowAttack, printedPrecision (row.slowAttack)) << "slow attack";
        EXPECT_NEAR (slow.release, row.slowRelease, printedPrecision (row.slowRelease)) << "slow release";

        for (const auto* compressor : { &fast, &slow })
        {
            EXPECT_EQ (compressor->gainScale, 1.0f);
            EXPECT_EQ (compressor->gainOffset, 0.0f);
            EXPECT_EQ (compressor->outputScale, 5.0f);
        }
    }
}
