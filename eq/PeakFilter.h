#pragma once

#include <cstddef>

#include "eq/StereoSample.h"
#include "eq/StereoVector.h"

/**
    Stereo peaking biquad (cookbook peaking EQ, bandwidth in octaves) with two limits
    of its own: w0 stops at 3.12 rad and the sinh argument at 0.99. A gain within
    +-0.02 dB makes it a pass-through that leaves its history untouched.
*/
struct PeakFilter
{
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    double a0 = 0.0, a1 = 0.0, a2 = 0.0;

    // Each left/right pair side by side and aligned, for one SSE2 load or store.
    alignas (16) double x0Left = 0.0;
    double x0Right = 0.0;
    alignas (16) double x1Left = 0.0;
    double x1Right = 0.0;
    alignas (16) double x2Left = 0.0;
    double x2Right = 0.0;
    alignas (16) double y1Left = 0.0;
    double y1Right = 0.0;
    alignas (16) double y2Left = 0.0;
    double y2Right = 0.0;
    double cachedSampleRate = -1.0;
    double cachedFrequency = -1.0;
    double cachedGainDb = -1.0;
    double cachedBandwidth = -1.0;
    bool active = false;

    // The coefficients divided by a0, in both lanes. They only change with the stored
    // coefficients, so computing them here gives the same bits as computing them every frame.
    StereoVector nb0 {}, nb1 {}, nb2 {}, na1 {}, na2 {};

    void setParameters (double sampleRate, double frequency, double gainDb, double bandwidth);

    StereoSample processFrame (double left, double right) noexcept
    {
        const auto y = processFrame (StereoVector::of (left, right));
        return { y.left(), y.right() };
    }

    // Defined here so that the band chain compiles into one piece of straight code, with the
    // active case, written first, as its straight path.
    StereoVector processFrame (StereoVector x) noexcept
    {
        if (active)
        {
            const auto x1 = StereoVector::loadPair (x1Left);
            const auto y1 = StereoVector::loadPair (y1Left);
            const auto y = nb0 * x + nb1 * x1 + nb2 * StereoVector::loadPair (x2Left)
                         - na1 * y1 - na2 * StereoVector::loadPair (y2Left);

            x.storePair (x0Left);
            x1.storePair (x2Left);
            x.storePair (x1Left);
            y1.storePair (y2Left);
            y.storePair (y1Left);
            return y;
        }

        return x;
    }
};

// The SSE2 pair loads and stores rely on each right field following its left one.
static_assert (offsetof (PeakFilter, x0Right) == offsetof (PeakFilter, x0Left) + sizeof (double));
static_assert (offsetof (PeakFilter, x1Right) == offsetof (PeakFilter, x1Left) + sizeof (double));
static_assert (offsetof (PeakFilter, x2Right) == offsetof (PeakFilter, x2Left) + sizeof (double));
static_assert (offsetof (PeakFilter, y1Right) == offsetof (PeakFilter, y1Left) + sizeof (double));
static_assert (offsetof (PeakFilter, y2Right) == offsetof (PeakFilter, y2Left) + sizeof (double));
