#pragma once

#include "eq/StereoSample.h"

/** Stereo first-order high-pass by the bilinear transform, without pre-warping. */
struct LowCutFilter
{
    double b0 = 0.0, b1 = 0.0, a1 = 0.0;
    double x2Left = 0.0, x2Right = 0.0;
    double y1Left = 0.0, y1Right = 0.0;
    double x1Left = 0.0, x1Right = 0.0;

    void setCutoff (double sampleRate, float cutoff);

    StereoSample processFrame (double left, double right) noexcept
    {
        return { runChannel (left, x1Left, x2Left, y1Left), runChannel (right, x1Right, x2Right, y1Right) };
    }

    double runChannel (double x, double& x1, double& x2, double& y1) const noexcept
    {
        const auto y = b0 * x + b1 * x1 + a1 * y1;
        x2 = x1;
        x1 = x;
        y1 = y;
        return y;
    }
};
