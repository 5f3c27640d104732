#pragma once

#include <cmath>

/** Stereo gain-riding compressor, all in single precision; each channel keeps its own gain. */
struct BandCompressor
{
    float threshold = 1.0f;
    float attack = 1.0f;
    float gainLeft = 0.5f;
    float gainRight = 0.5f;
    float release = 1.0f;
    float gainScale = 0.75f;
    float gainOffset = 0.5f;
    float outputScale = 1.0f;

    void configure (float newThreshold, float newAttack, float newRelease);

    void compressorStep (float& left, float& right) noexcept
    {
        stepChannel (left, gainLeft);
        stepChannel (right, gainRight);
    }

    /** Rides one channel's gain (the test uses the previous frame's gain) and scales x by it. */
    void stepChannel (float& x, float& gain) const noexcept
    {
        auto g = gain;

        if (std::abs (x * g) > threshold)
        {
            g = g / (std::abs (x / threshold) * attack + 1.0f);
        }
        else
        {
            g = (1.0f - g) * release + g;

            if (g > 1.0f)
                g = 1.0f;
        }

        gain = g;
        x = ((gainScale * g + gainOffset) * x) * outputScale;
    }
};
