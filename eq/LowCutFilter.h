#pragma once

#include "eq/StereoSample.h"
#include "eq/StereoVector.h"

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
        const auto y = processFrame (StereoVector::of (left, right));
        return { y.left(), y.right() };
    }

    StereoVector processFrame (StereoVector x) noexcept
    {
        const auto x1 = StereoVector::load (x1Left, x1Right);
        const auto y = StereoVector::both (b0) * x + StereoVector::both (b1) * x1
                     + StereoVector::both (a1) * StereoVector::load (y1Left, y1Right);
        x1.store (x2Left, x2Right);
        x.store (x1Left, x1Right);
        y.store (y1Left, y1Right);
        return y;
    }
};
