// The equaliser's signal path: coefficient updates and the per-frame band chain.

#include "eq/VorantisEqAudioProcessor.h"

#include "eq/BandShaping.h"

#include <cmath>

namespace
{
    // Each band's driven signal is its emphasis (wet minus dry) times driveScale, and what it
    // adds to the chain is bandScale times the clean and shaped parts together.
    constexpr double driveScale = 10.0;
    constexpr double bandScale = 0.1;

    // The internal gain drives the bands by +12 dB (x4) plus the parameter's dB; the same
    // gain is taken off again after the chain, with a floor that keeps it finite.
    constexpr double inputBoost = 4.0;
    constexpr double decibelsToLog10 = 0.05;
    constexpr double smallestInputGain = 0.0001;

    // Every band boosts its emphasis by 12 dB and cuts its level filter by as much, so that
    // the level parameter's -12..+12 dB is the band's gain and +12 leaves the level filter out.
    constexpr float emphasisDb = 12.0f;

    constexpr double soloScale = (double) 0.3162f;  // 0.31619998812675476
    constexpr juce::uint32 meterFrameLimit = 10000000;

    /** The compressors' settings for the Bass band; each higher band steps them once. */
    struct CompressorConstants
    {
        float fastThreshold = 0.1f, fastAttack = 0.75f, fastRelease = 0.65f;
        float slowThreshold = 0.05f, slowAttack = 0.85f, slowRelease = 0.6f;

        static constexpr float thresholdStep = 0.5f;   // halved per band
        static constexpr float factorStep = -0.06f;    // added to each factor per band

        void stepToNextBand()
        {
            fastThreshold *= thresholdStep;
            slowThreshold *= thresholdStep;
            fastAttack += factorStep;
            fastRelease += factorStep;
            slowAttack += factorStep;
            slowRelease += factorStep;
        }
    };

    // Attack and release coefficients: base / exp (factor * factorRange * exponent), where
    // the base is these many samples' worth of the processing rate's period.
    constexpr float factorRange = 127.0f;
    constexpr double attackExponent = 0.07;
    constexpr double releaseExponent = 0.0761;
    constexpr double attackBasePeriods = 288.0;
    constexpr double releaseBasePeriods = 192.0;

    void configureCompressor (BandCompressor& compressor, float threshold, float attackFactor,
                              float releaseFactor, double attackBase, double releaseBase)
    {
        const auto a = (double) (attackFactor * factorRange);
        const auto r = (double) (releaseFactor * factorRange);
        compressor.configure (threshold, (float) (attackBase / std::exp (a * attackExponent)),
                              (float) (releaseBase / std::exp (r * releaseExponent)));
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
    const auto attackBase = attackBasePeriods * inv;
    const auto releaseBase = releaseBasePeriods * inv;

    CompressorConstants constants;

    for (size_t b = 0; b < (size_t) numBands; ++b)
    {
        const auto bandwidth = (double) realValue (*bandwidthParams[b]);
        const auto frequency = (double) realValue (*frequencyParams[b]);
        const auto levelGain = (double) (realValue (*levelParams[b]) - emphasisDb);

        emphasisFilters[b]->setParameters (fs, frequency, (double) emphasisDb, bandwidth);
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
    inputGain = std::pow (10.0, (double) dB * decibelsToLog10) * inputBoost;
    outputCompensation = 1.0 / juce::jmax (inputGain, smallestInputGain);
}

forcedinline double VorantisEqAudioProcessor::shape (int band, double v)
{
    switch ((BandMode) bandModes[(size_t) band])
    {
        case BandMode::transistor:  return saturation::transistorCurve (v);
        case BandMode::tube:        return saturation::tubeCurve (v);
        case BandMode::compressorFast:
        case BandMode::compressorSlow:
        default:                    return v;   // indices 4 to 9 shape nothing
    }
}

// Inlined into processSample: passing the pair through a call costs more than the band itself.
forcedinline StereoSample VorantisEqAudioProcessor::processBand (int band, StereoSample x, StereoSample& soloSum,
                                                                 bool& anySolo)
{
    const auto b = (size_t) band;
    const auto e = emphasisFilters[b]->processFrame (x.left, x.right);
    const StereoSample diff { e.left - x.left, e.right - x.right };
    const StereoSample dr { diff.left * driveScale, diff.right * driveScale };
    StereoSample v { driveSquared[b] * dr.left, driveSquared[b] * dr.right };

    const auto mode = (BandMode) bandModes[b];

    if (mode == BandMode::compressorFast || mode == BandMode::compressorSlow)
    {
        auto left = (float) v.left;
        auto right = (float) v.right;
        (mode == BandMode::compressorFast ? fastCompressors[b] : slowCompressors[b])->compressorStep (left, right);

        const auto g = currentValue (*driveParams[b]);
        const auto makeUp = g * g + 1.0f;
        v = { (double) (makeUp * left), (double) (makeUp * right) };
    }
    else
    {
        v = { shape (band, v.left), shape (band, v.right) };
    }

    const StereoSample contribution { (cleanWeight[b] * dr.left + v.left) * bandScale,
                                      (cleanWeight[b] * dr.right + v.right) * bandScale };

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
