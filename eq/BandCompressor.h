#pragma once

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
    void compressorStep (float& left, float& right);
};
