/*
 * Stores the three settings and scale 1, offset 0, which lets compressorStep skip its gain
 * mapping.
 */
#include "eq/BandCompressor.h"

void BandCompressor::configure (float newThreshold, float newAttack, float newRelease)
{
    threshold = newThreshold;
    attack = newAttack;
    release = newRelease;
    gainScale = 1.0f;
    gainOffset = 0.0f;
    outputScale = 5.0f;
}
