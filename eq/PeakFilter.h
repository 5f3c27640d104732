#pragma once

#include "eq/StereoSample.h"

/**
    Stereo peaking biquad (cookbook peaking EQ, bandwidth in octaves) with two limits
    of its own: w0 stops at 3.12 rad and the sinh argument at 0.99. A gain within
    +-0.02 dB makes it a pass-through that leaves its history untouched.
*/
struct PeakFilter
{
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    double a0 = 0.0, a1 = 0.0, a2 = 0.0;
    double x0Left = 0.0, x1Left = 0.0, x2Left = 0.0, y1Left = 0.0, y2Left = 0.0;
    double x0Right = 0.0, x1Right = 0.0, x2Right = 0.0, y1Right = 0.0, y2Right = 0.0;
    double cachedSampleRate = -1.0;
    double cachedFrequency = -1.0;
    double cachedGainDb = -1.0;
    double cachedBandwidth = -1.0;
    bool active = false;

    // The coefficients divided by a0. They only change with the stored coefficients,
    // so computing them here gives the same bits as computing them every frame.
    double nb0 = 0.0, nb1 = 0.0, nb2 = 0.0, na1 = 0.0, na2 = 0.0;

    void setParameters (double sampleRate, double frequency, double gainDb, double bandwidth);
    StereoSample processFrame (double left, double right);
};
