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

    // Host rates outside these bounds (both excluded) leave the previous rate in force.
    constexpr double lowestRateExcluded = 999.0;
    constexpr double highestRateExcluded = 10000000001.0;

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

    if (rate > lowestRateExcluded && rate < highestRateExcluded)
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
        bandPaths[b] = pathFor ((BandMode) bandModes[b], driveSquared[b]);

        constants.stepToNextBand();
    }

    lowCutFilter->setCutoff (fs, realValue (*lowCutParam));
    highCutFilter->setCutoff (fs, realValue (*highCutParam));
    enabled = isOn (*enableParam);
}

void VorantisEqAudioProcessor::updateInternalGain()
{
    auto& gain = *internalGainParam;

    // At rest (the smoother at its target and the gains worked out from it) a frame changes
    // nothing; the common case skips the smoother's out-of-line step.
    if (gain.smoothedValue == lastSmoothedGain && gain.smoothedValue == gain.get())
        return;

    const auto smoothed = gain.getSmoothedValue();

    if (smoothed == lastSmoothedGain)
        return;

    lastSmoothedGain = smoothed;
    const auto dB = gain.convertFrom0to1 (smoothed);
    inputGain = std::pow (10.0, (double) dB * decibelsToLog10) * inputBoost;
    outputCompensation = 1.0 / juce::jmax (inputGain, smallestInputGain);
}

namespace
{
    forcedinline StereoVector eachChannel (double (*curve) (double) noexcept, StereoVector v)
    {
        return StereoVector::of (curve (v.left()), curve (v.right()));
    }

    /** The compressor modes: the compressor on the driven signal in single precision, then a
        make-up of g^2 + 1 with g the drive as it stands this very frame. */
    forcedinline StereoVector compress (BandCompressor& compressor, float drive, StereoVector v)
    {
        const auto compressed = compressor.compressorStep (_mm_cvtpd_ps (v.lanes));
        const auto makeUp = drive * drive + 1.0f;
        return { _mm_cvtps_pd (_mm_mul_ps (_mm_set1_ps (makeUp), compressed)) };
    }
}

forcedinline StereoVector VorantisEqAudioProcessor::shape (size_t band, StereoVector v)
{
    switch ((BandMode) bandModes[band])
    {
        case BandMode::transistor:
            return eachChannel (saturation::transistorCurve, v);

        case BandMode::tube:
            return eachChannel (saturation::tubeCurve, v);

        case BandMode::compressorFast:
            return compress (*fastCompressors[band], currentValue (*driveParams[band]), v);

        case BandMode::compressorSlow:
            return compress (*slowCompressors[band], currentValue (*driveParams[band]), v);

        default:
            return v;   // indices 4 to 9 shape nothing
    }
}

VorantisEqAudioProcessor::BandPath VorantisEqAudioProcessor::pathFor (BandMode mode, double squaredDrive) noexcept
{
    // At drive 0 the driven signal 0 dr is a zero of dr's own sign (dr is finite: the input
    // is limited and every filter is stable) and the clean weight is exactly 1, so
    // 1 dr + S(0 dr) is dr itself, plus the Tube curve's value at 0. The compressors have
    // gains to ride whatever the drive, so they always take the full path.
    if (squaredDrive != 0.0 || mode == BandMode::compressorFast || mode == BandMode::compressorSlow)
        return BandPath::driven;

    return mode == BandMode::tube ? BandPath::cleanWithTubeOffset : BandPath::clean;
}

/** What band b adds to the chain, before bandScale: cleanWeight dr + S(driveSquared dr). */
forcedinline StereoVector VorantisEqAudioProcessor::cleanAndShaped (size_t b, StereoVector dr)
{
    switch (bandPaths[b])
    {
        case BandPath::clean:
            return dr;

        case BandPath::cleanWithTubeOffset:
            return dr + StereoVector::both (saturation::tubeAtZero);

        case BandPath::driven:
        default:
            return StereoVector::both (cleanWeight[b]) * dr + shape (b, StereoVector::both (driveSquared[b]) * dr);
    }
}

// Inlined into processSample, so that the four bands make one piece of straight code.
forcedinline StereoVector VorantisEqAudioProcessor::processBand (size_t b, StereoVector x, StereoVector& soloSum,
                                                                 bool& anySolo, bool meterCounting)
{
    const auto diff = emphasisFilters[b]->processFrame (x) - x;
    const auto dr = diff * StereoVector::both (driveScale);
    const auto contribution = cleanAndShaped (b, dr) * StereoVector::both (bandScale);

    if (bandSolo[b])
    {
        soloSum = soloSum + contribution;
        anySolo = true;
    }

    const auto y = levelFilters[b]->processFrame (x + contribution);
    addToMeter (b, contribution - diff, meterCounting);
    return y;
}

/** Adds the frame's squared difference between the driven and the clean contribution, unless
    the sums have stopped counting. */
forcedinline void VorantisEqAudioProcessor::addToMeter (size_t b, StereoVector difference, bool counting)
{
    auto& sum = meterAccumulators[b];

    if (meterResetRequest.load (std::memory_order_relaxed))
        sum.store (0.0f, std::memory_order_relaxed);

    if (counting)
    {
        const auto squares = difference * difference;
        const auto total = (double) sum.load (std::memory_order_relaxed) + squares.left() + squares.right();
        sum.store ((float) total, std::memory_order_relaxed);
    }
}

StereoFrame VorantisEqAudioProcessor::processSample (StereoFrame frame)
{
    if (! enabled)
        return frame;

    updateInternalGain();

    auto x = StereoVector::of ((double) frame.left, (double) frame.right) * StereoVector::both (inputGain);
    auto soloSum = StereoVector::both (0.0);
    bool anySolo = false;

    // Only this thread changes the count, and only after the bands.
    const auto meterCounting = meterSampleCount.load (std::memory_order_relaxed) < meterFrameLimit;

    // Treble first, Bass last; written out so that the bands become one piece of straight code.
    static_assert (numBands == 4);
    x = processBand (3, x, soloSum, anySolo, meterCounting);
    x = processBand (2, x, soloSum, anySolo, meterCounting);
    x = processBand (1, x, soloSum, anySolo, meterCounting);
    x = processBand (0, x, soloSum, anySolo, meterCounting);

    x = lowCutFilter->processFrame (x);
    x = highCutFilter->processFrame (x);

    const auto out = anySolo ? soloSum * StereoVector::both (soloScale) : x;

    meterSampleCount.store (meterSampleCount.load (std::memory_order_relaxed) + 1, std::memory_order_relaxed);

    if (meterResetRequest.load (std::memory_order_relaxed))
    {
        meterSampleCount.store (0, std::memory_order_relaxed);
        meterResetRequest.store (false, std::memory_order_relaxed);
    }

    const auto output = _mm_cvtpd_ps ((out * StereoVector::both (outputCompensation)).lanes);
    return { _mm_cvtss_f32 (output), _mm_cvtss_f32 (_mm_shuffle_ps (output, output, _MM_SHUFFLE (1, 1, 1, 1))) };
}
