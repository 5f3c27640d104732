#pragma once

#include <cstddef>

#include "eq/StereoSample.h"
#include "eq/StereoVector.h"

/** Stereo first-order high-pass by the bilinear transform, without pre-warping. */
struct LowCutFilter
{
    double b0 = 0.0, b1 = 0.0, a1 = 0.0;

    // Each left/right pair side by side and aligned, for one SSE2 load or store.
    alignas (16) double x2Left = 0.0;
    double x2Right = 0.0;
    alignas (16) double y1Left = 0.0;
    double y1Right = 0.0;
    alignas (16) double x1Left = 0.0;
    double x1Right = 0.0;

    // The coefficients in both lanes; they change only with the stored ones.
    StereoVector b0Pair = StereoVector::both (0.0), b1Pair = StereoVector::both (0.0), a1Pair = StereoVector::both (0.0);

    void setCutoff (double sampleRate, float cutoff);

    StereoSample processFrame (double left, double right) noexcept
    {
        const auto y = processFrame (StereoVector::of (left, right));
        return { y.left(), y.right() };
    }

    StereoVector processFrame (StereoVector x) noexcept
    {
        const auto x1 = StereoVector::loadPair (x1Left);
        const auto y = b0Pair * x + b1Pair * x1 + a1Pair * StereoVector::loadPair (y1Left);
        x1.storePair (x2Left);
        x.storePair (x1Left);
        y.storePair (y1Left);
        return y;
    }
};

// The SSE2 pair loads and stores rely on each right field following its left one.
static_assert (offsetof (LowCutFilter, x2Right) == offsetof (LowCutFilter, x2Left) + sizeof (double));
static_assert (offsetof (LowCutFilter, y1Right) == offsetof (LowCutFilter, y1Left) + sizeof (double));
static_assert (offsetof (LowCutFilter, x1Right) == offsetof (LowCutFilter, x1Left) + sizeof (double));
