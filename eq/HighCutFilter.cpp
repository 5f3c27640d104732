#include "eq/HighCutFilter.h"

void HighCutFilter::setCutoff (double sampleRate, float cutoff)
{
    auto a = (double) cutoff * 4.0 / sampleRate;

    if (a > 1.0)
        a = 1.0;
    else if (! (a >= 0.0))
        a = 0.0;

    inputWeight = a;
    feedbackWeight = 1.0 - a;
}

StereoSample HighCutFilter::processFrame (double left, double right)
{
    const auto yLeft = inputWeight * left + feedbackWeight * y1Left;
    const auto yRight = inputWeight * right + feedbackWeight * y1Right;

    y1Left = yLeft;
    x1Left = left;
    y1Right = yRight;
    x1Right = right;

    return { yLeft, yRight };
}
