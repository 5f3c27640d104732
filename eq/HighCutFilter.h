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
    StereoSample processFrame (double left, double right);
};
