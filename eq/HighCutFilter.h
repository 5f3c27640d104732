#pragma once

#include <cstddef>

#include "eq/StereoSample.h"
#include "eq/StereoVector.h"

/** Stereo one-pole low-pass; unconfigured it passes its input through. */
struct HighCutFilter
{
    double inputWeight = 1.0;
    double feedbackWeight = 0.0;

    // Each left/right pair side by side and aligned, for one SSE2 load or store.
    alignas (16) double y1Left = 0.0;
    double y1Right = 0.0;
    alignas (16) double x1Left = 0.0;
    double x1Right = 0.0;

    // The weights in both lanes; they change only with the stored ones.
    StereoVector inputWeightPair = StereoVector::both (1.0), feedbackWeightPair = StereoVector::both (0.0);

    void setCutoff (double sampleRate, float cutoff);

    StereoSample processFrame (double left, double right) noexcept
    {
        const auto y = processFrame (StereoVector::of (left, right));
        return { y.left(), y.right() };
    }

    StereoVector processFrame (StereoVector x) noexcept
    {
        const auto y = inputWeightPair * x + feedbackWeightPair * StereoVector::loadPair (y1Left);
        y.storePair (y1Left);
        x.storePair (x1Left);
        return y;
    }
};

// The SSE2 pair loads and stores rely on each right field following its left one.
static_assert (offsetof (HighCutFilter, y1Right) == offsetof (HighCutFilter, y1Left) + sizeof (double));
static_assert (offsetof (HighCutFilter, x1Right) == offsetof (HighCutFilter, x1Left) + sizeof (double));
