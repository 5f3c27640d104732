/*
 * Recomputes the peaking biquad's coefficients only when its parameters change, along with the
 * a0-normalised pairs that processFrame reads. The active flag picks between filtering and
 * pass-through.
 */
#include "eq/PeakFilter.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The single-precision 0.02 widened to double: the dead zone's bound.
    const double deadZone = (double) 0.02f;
}

void PeakFilter::setParameters (double sampleRate, double frequency, double gainDb, double bandwidth)
{
    // Skips only when active and unchanged, so an inactive filter recomputes on every call.
    if (active && sampleRate == cachedSampleRate && frequency == cachedFrequency
        && gainDb == cachedGainDb && bandwidth == cachedBandwidth)
        return;

    cachedSampleRate = sampleRate;
    cachedFrequency = frequency;
    cachedGainDb = gainDb;
    cachedBandwidth = bandwidth;
    // A gain within +-0.02 dB leaves the filter inactive, so processFrame returns x and keeps its
    // history.
    active = gainDb < -deadZone || gainDb > deadZone;

    // amplitude = 10^(gainDb / 40); for example, 12 dB gives about 1.995.
    const auto amplitude = std::pow (10.0, gainDb * 0.025);
    const auto w0 = std::min (frequency * 6.283185307179586 / sampleRate, 3.12);
    const auto s = std::sin (w0);
    const auto c = std::cos (w0);
    const auto arg = std::min (bandwidth * w0 / s * 0.34657359027997, 0.99);
    const auto alpha = std::sinh (arg) * s;

    b0 = 1.0 + alpha * amplitude;
    b1 = -2.0 * c;
    b2 = 1.0 - alpha * amplitude;
    a0 = 1.0 + alpha / amplitude;
    a1 = -2.0 * c;
    a2 = 1.0 - alpha / amplitude;

    // Dividing once here saves a division per frame.
    const auto n = 1.0 / a0;
    nb0 = StereoVector::both (n * b0);
    nb1 = StereoVector::both (n * b1);
    nb2 = StereoVector::both (n * b2);
    na1 = StereoVector::both (n * a1);
    na2 = StereoVector::both (n * a2);
}
