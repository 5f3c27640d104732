#include "eq/BandCompressor.h"

#include <cmath>

void BandCompressor::configure (float newThreshold, float newAttack, float newRelease)
{
    threshold = newThreshold;
    attack = newAttack;
    release = newRelease;
    gainScale = 1.0f;
    gainOffset = 0.0f;
    outputScale = 5.0f;
}

namespace
{
    void stepChannel (const BandCompressor& c, float& x, float& gain)
    {
        auto g = gain;

        if (std::abs (x * g) > c.threshold)
        {
            g = g / (std::abs (x / c.threshold) * c.attack + 1.0f);
        }
        else
        {
            g = (1.0f - g) * c.release + g;

            if (g > 1.0f)
                g = 1.0f;
        }

        gain = g;
        x = ((c.gainScale * g + c.gainOffset) * x) * c.outputScale;
    }
}

void BandCompressor::compressorStep (float& left, float& right)
{
    stepChannel (*this, left, gainLeft);
    stepChannel (*this, right, gainRight);
}
