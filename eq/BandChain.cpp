// The equaliser's signal path: coefficient updates and the per-frame band chain.

#include "eq/VorantisEqAudioProcessor.h"

#include <cmath>

namespace
{
    constexpr double halfPi = 1.5707963267949;      // the literal, not pi/2 to full precision
    constexpr double transistorScale = 1.41421356;  // the literal, not sqrt 2 to full precision
    constexpr double soloScale = (double) 0.3162f;  // 0.31619998812675476
    constexpr juce::uint32 meterFrameLimit = 10000000;

    // The Tube curve at v = 0 (its value whenever the drive is 0).
    const double tubeAtZero = 2.0 * std::atan (-1.0) + halfPi;

    struct CompressorConstants
    {
        float fastThreshold = 0.1f, fastAttack = 0.75f, fastRelease = 0.65f;
        float slowThreshold = 0.05f, slowAttack = 0.85f, slowRelease = 0.6f;

        void stepToNextBand()
        {
            fastThreshold *= 0.5f;
            slowThreshold *= 0.5f;
            fastAttack += -0.06f;
            fastRelease += -0.06f;
            slowAttack += -0.06f;
            slowRelease += -0.06f;
        }
    };

    void configureCompressor (BandCompressor& compressor, float threshold, float attackFactor,
                              float releaseFactor, double attackBase, double releaseBase)
    {
        const auto a = (double) (attackFactor * 127.0f);
        const auto r = (double) (releaseFactor * 127.0f);
        compressor.configure (threshold, (float) (attackBase / std::exp (a * 0.07)),
                              (float) (releaseBase / std::exp (r * 0.0761)));
    }

    bool isOn (const juce::AudioProcessorParameter& parameter)
    {
        return parameter.getValue() >= 0.5f;
    }

    /** The parameter's value, or its default when a host has sent a value that is not a
        number: one NaN coefficient would silence the filter's history for good. */
    forcedinline float currentValue (const juce::AudioParameterFloatZentrov& parameter) noexcept
    {
        const auto value = parameter.get();
        return std::isnan (value) ? parameter.getDefaultNormalised() : value;
    }

    float realValue (const juce::AudioParameterFloatZentrov& parameter) noexcept
    {
        return parameter.convertFrom0to1 (currentValue (parameter));
    }
}

void VorantisEqAudioProcessor::updateCoefficients()
{
    const auto rate = getSampleRate();

    if (rate > 999.0 && rate < 10000000001.0)
        dspSampleRate = rate;

    const auto fs = (double) oversamplingFactor * dspSampleRate;
    const auto inv = 1.0 / (double) (float) fs;
    const auto attackBase = 288.0 * inv;
    const auto releaseBase = 192.0 * inv;

    CompressorConstants constants;

    for (size_t b = 0; b < (size_t) numBands; ++b)
    {
        const auto bandwidth = (double) realValue (*bandwidthParams[b]);
        const auto frequency = (double) realValue (*frequencyParams[b]);
        const auto levelGain = (double) (realValue (*levelParams[b]) - 12.0f);

        emphasisFilters[b]->setParameters (fs, frequency, 12.0, bandwidth);
        levelFilters[b]->setParameters (fs, frequency, levelGain, bandwidth);

        configureCompressor (*fastCompressors[b], constants.fastThreshold, constants.fastAttack,
                             constants.fastRelease, attackBase, releaseBase);
        configureCompressor (*slowCompressors[b], constants.slowThreshold, constants.slowAttack,
                             constants.slowRelease, attackBase, releaseBase);

        bandModes[b] = modeParams[b]->getChoiceIndex (currentValue (*modeParams[b]));

        const auto drive = (double) currentValue (*driveParams[b]);
        driveSquared[b] = drive * drive;
        cleanWeight[b] = 1.0 - drive * drive;
        bandSolo[b] = isOn (*soloParams[b]);

        constants.stepToNextBand();
    }

    lowCutFilter->setCutoff (fs, realValue (*lowCutParam));
    highCutFilter->setCutoff (fs, realValue (*highCutParam));
    enabled = isOn (*enableParam);
}

void VorantisEqAudioProcessor::updateInternalGain()
{
    const auto smoothed = internalGainParam->getSmoothedValue();

    if (smoothed == lastSmoothedGain)
        return;

    lastSmoothedGain = smoothed;
    const auto dB = internalGainParam->convertFrom0to1 (smoothed);
    inputGain = std::pow (10.0, (double) dB * 0.05) * 4.0;
    outputCompensation = 1.0 / juce::jmax (inputGain, 0.0001);
}

forcedinline double VorantisEqAudioProcessor::shape (int band, double v)
{
    switch (bandModes[(size_t) band])
    {
        case 0: // Transistor; sin keeps a zero (of either sign) as it is
            return v == 0.0 ? v : transistorScale * std::sin (juce::jlimit (-halfPi, halfPi, v));

        case 1: // Tube
            return v == 0.0 ? tubeAtZero : 2.0 * std::atan (v - 1.0) + halfPi;

        default:
            return v;
    }
}

// Inlined into processSample: passing the pair through a call costs more than the band itself.
forcedinline StereoSample VorantisEqAudioProcessor::processBand (int band, StereoSample x, StereoSample& soloSum,
                                                                 bool& anySolo)
{
    const auto b = (size_t) band;
    const auto e = emphasisFilters[b]->processFrame (x.left, x.right);
    const StereoSample diff { e.left - x.left, e.right - x.right };
    const StereoSample dr { diff.left * 10.0, diff.right * 10.0 };
    StereoSample v { driveSquared[b] * dr.left, driveSquared[b] * dr.right };

    const auto mode = bandModes[b];

    if (mode == 2 || mode == 3)
    {
        auto left = (float) v.left;
        auto right = (float) v.right;
        (mode == 2 ? fastCompressors[b] : slowCompressors[b])->compressorStep (left, right);

        const auto g = currentValue (*driveParams[b]);
        const auto makeUp = g * g + 1.0f;
        v = { (double) (makeUp * left), (double) (makeUp * right) };
    }
    else
    {
        v = { shape (band, v.left), shape (band, v.right) };
    }

    const StereoSample contribution { (cleanWeight[b] * dr.left + v.left) * 0.1,
                                      (cleanWeight[b] * dr.right + v.right) * 0.1 };

    if (bandSolo[b])
    {
        soloSum.left += contribution.left;
        soloSum.right += contribution.right;
        anySolo = true;
    }

    const auto y = levelFilters[b]->processFrame (x.left + contribution.left, x.right + contribution.right);

    auto& sum = meterAccumulators[b];

    if (meterResetRequest.load (std::memory_order_relaxed))
        sum.store (0.0f, std::memory_order_relaxed);

    if (meterSampleCount.load (std::memory_order_relaxed) < meterFrameLimit)
    {
        const auto mLeft = contribution.left - diff.left;
        const auto mRight = contribution.right - diff.right;
        const auto total = (double) sum.load (std::memory_order_relaxed) + mLeft * mLeft + mRight * mRight;
        sum.store ((float) total, std::memory_order_relaxed);
    }

    return y;
}

StereoFrame VorantisEqAudioProcessor::processSample (StereoFrame frame)
{
    if (! enabled)
        return frame;

    updateInternalGain();

    StereoSample x { (double) frame.left * inputGain, (double) frame.right * inputGain };
    StereoSample soloSum;
    bool anySolo = false;

    for (int band = numBands; --band >= 0;)
        x = processBand (band, x, soloSum, anySolo);

    x = lowCutFilter->processFrame (x.left, x.right);
    x = highCutFilter->processFrame (x.left, x.right);

    const auto out = anySolo ? StereoSample { soloSum.left * soloScale, soloSum.right * soloScale } : x;

    meterSampleCount.store (meterSampleCount.load (std::memory_order_relaxed) + 1, std::memory_order_relaxed);

    if (meterResetRequest.load (std::memory_order_relaxed))
    {
        meterSampleCount.store (0, std::memory_order_relaxed);
        meterResetRequest.store (false, std::memory_order_relaxed);
    }

    return { (float) (out.left * outputCompensation), (float) (out.right * outputCompensation) };
}
