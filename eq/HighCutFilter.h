#pragma once

#include "eq/StereoSample.h"
#include "eq/StereoVector.h"

/** Stereo one-pole low-pass; unconfigured it passes its input through. */
struct HighCutFilter
{
    double inputWeight = 1.0;
    double feedbackWeight = 0.0;
    double y1Left = 0.0, y1Right = 0.0;
    double x1Left = 0.0, x1Right = 0.0;

    void setCutoff (double sampleRate, float cutoff);

    StereoSample processFrame (double left, double right) noexcept
    {
        const auto y = processFrame (StereoVector::of (left, right));
        return { y.left(), y.right() };
    }

    StereoVector processFrame (StereoVector x) noexcept
    {
        const auto y = StereoVector::both (inputWeight) * x
                     + StereoVector::both (feedbackWeight) * StereoVector::load (y1Left, y1Right);
        y.store (y1Left, y1Right);
        x.store (x1Left, x1Right);
        return y;
    }
};
