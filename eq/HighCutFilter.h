#pragma once

#include "eq/StereoSample.h"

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
        return { runChannel (left, x1Left, y1Left), runChannel (right, x1Right, y1Right) };
    }

    double runChannel (double x, double& x1, double& y1) const noexcept
    {
        const auto y = inputWeight * x + feedbackWeight * y1;
        y1 = y;
        x1 = x;
        return y;
    }
};
