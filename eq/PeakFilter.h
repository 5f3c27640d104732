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

    // Defined here so that the band chain compiles into one piece of straight code.
    StereoSample processFrame (double left, double right) noexcept
    {
        if (! active)
            return { left, right };

        return { runChannel (left, x0Left, x1Left, x2Left, y1Left, y2Left),
                 runChannel (right, x0Right, x1Right, x2Right, y1Right, y2Right) };
    }

    double runChannel (double x, double& x0, double& x1, double& x2, double& y1, double& y2) const noexcept
    {
        const auto y = nb0 * x + nb1 * x1 + nb2 * x2 - na1 * y1 - na2 * y2;
        x0 = x;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};
