#include "eq/LowCutFilter.h"

void LowCutFilter::setCutoff (double sampleRate, float cutoff)
{
    // 2 pi as held in single precision, widened.
    const auto u = 2.0 * sampleRate;
    const auto w = (double) cutoff * 6.283185958862305;
    const auto v = 1.0 / (u + w);
    b0 = v * u;
    b1 = -(v * u);
    a1 = (u - w) * v;
}

StereoSample LowCutFilter::processFrame (double left, double right)
{
    const auto yLeft = b0 * left + b1 * x1Left + a1 * y1Left;
    const auto yRight = b0 * right + b1 * x1Right + a1 * y1Right;

    x2Left = x1Left;
    x1Left = left;
    y1Left = yLeft;
    x2Right = x1Right;
    x1Right = right;
    y1Right = yRight;

    return { yLeft, yRight };
}
