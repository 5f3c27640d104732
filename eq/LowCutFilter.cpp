/*
 * Works out the high-pass coefficients from u = 2 sampleRate and w = 2 pi cutoff.
 */
#include "eq/LowCutFilter.h"

void LowCutFilter::setCutoff (double sampleRate, float cutoff)
{
    // 2 pi as held in single precision, widened.
    const auto u = 2.0 * sampleRate;
    const auto w = (double) cutoff * 6.283185958862305;
    // b0 = u / (u + w), b1 = -b0, a1 = (u - w) / (u + w); processFrame adds a1 y1.
    const auto v = 1.0 / (u + w);
    b0 = v * u;
    b1 = -(v * u);
    a1 = (u - w) * v;

    b0Pair = StereoVector::both (b0);
    b1Pair = StereoVector::both (b1);
    a1Pair = StereoVector::both (a1);
}
