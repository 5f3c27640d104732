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
    anyBandSoloed = false;
    curvesInUse = false;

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
        anyBandSoloed = anyBandSoloed || bandSolo[b];
        curvesInUse = curvesInUse || bandPaths[b] == BandPath::transistor || bandPaths[b] == BandPath::tube;

        constants.stepToNextBand();
    }

    lowCutFilter->setCutoff (fs, realValue (*lowCutParam));
    highCutFilter->setCutoff (fs, realValue (*highCutParam));
    enabled = isOn (*enableParam);
}

/** At rest (the smoother at its target and the gains worked out from it) a frame changes
    nothing in the internal gain. Compared by their bits, which keeps the test off the
    floating-point unit: values that are equal but spelt differently (+0 and -0) only take a
    step that changes nothing. */
forcedinline bool VorantisEqAudioProcessor::internalGainAtRest() const noexcept
{
    const auto& gain = *internalGainParam;
    const auto smoothed = juce::readUnaligned<juce::uint32> (&gain.smoothedValue);
    const auto target = gain.get();
    return smoothed == juce::readUnaligned<juce::uint32> (&lastSmoothedGain)
        && smoothed == juce::readUnaligned<juce::uint32> (&target);
}

void VorantisEqAudioProcessor::stepInternalGain()
{
    auto& gain = *internalGainParam;
    const auto smoothed = gain.getSmoothedValue();

    if (smoothed == lastSmoothedGain)
        return;

    lastSmoothedGain = smoothed;
    const auto dB = gain.convertFrom0to1 (smoothed);
    inputGain = std::pow (10.0, (double) dB * decibelsToLog10) * inputBoost;
    outputCompensation = 1.0 / juce::jmax (inputGain, smallestInputGain);
    inputGainPair = StereoVector::both (inputGain);
    outputCompensationPair = StereoVector::both (outputCompensation);
}

namespace
{
    // The Tube curve's value at 0 in both lanes, for the short-cut of a Tube band at drive 0.
    const StereoVector tubeAtZeroPair = StereoVector::both (saturation::tubeAtZero);

    forcedinline StereoVector widened (StereoFrame frame) noexcept
    {
        return StereoVector::of ((double) frame.left, (double) frame.right);
    }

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

VorantisEqAudioProcessor::BandPath VorantisEqAudioProcessor::pathFor (BandMode mode, double squaredDrive) noexcept
{
    switch (mode)
    {
        case BandMode::transistor:
        case BandMode::tube:
            break;

        // The compressors have gains to ride whatever the drive.
        case BandMode::compressorFast:  return BandPath::compressorFast;
        case BandMode::compressorSlow:  return BandPath::compressorSlow;

        default:                        return squaredDrive != 0.0 ? BandPath::unshaped : BandPath::clean;
    }

    // At drive 0 the driven signal 0 dr is a zero of dr's own sign (dr is finite: the input
    // is limited and every filter is stable) and the clean weight is exactly 1, so
    // 1 dr + S(0 dr) is dr itself, plus the Tube curve's value at 0.
    if (squaredDrive == 0.0)
        return mode == BandMode::tube ? BandPath::cleanWithTubeOffset : BandPath::clean;

    return mode == BandMode::tube ? BandPath::tube : BandPath::transistor;
}

/** What band b adds to the chain, before bandScale: cleanWeight dr + S(driveSquared dr). */
template <bool withCurves>
forcedinline StereoVector VorantisEqAudioProcessor::cleanAndShaped (size_t b, StereoVector dr)
{
    // The short-cuts first: they are the common case, and a test each.
    const auto path = bandPaths[b];

    if (path == BandPath::clean)
        return dr;

    if (path == BandPath::cleanWithTubeOffset)
        return dr + tubeAtZeroPair;

    return StereoVector::both (cleanWeight[b]) * dr + shape<withCurves> (b, path, StereoVector::both (driveSquared[b]) * dr);
}

template <bool withCurves>
forcedinline StereoVector VorantisEqAudioProcessor::shape (size_t b, BandPath path, StereoVector v)
{
    switch (path)
    {
        // Without curves these two are never reached (see processSample).
        case BandPath::transistor:      return withCurves ? eachChannel (saturation::transistorCurve, v) : v;
        case BandPath::tube:            return withCurves ? eachChannel (saturation::tubeCurve, v) : v;
        case BandPath::compressorFast:  return compress (*fastCompressors[b], currentValue (*driveParams[b]), v);
        case BandPath::compressorSlow:  return compress (*slowCompressors[b], currentValue (*driveParams[b]), v);

        case BandPath::clean:
        case BandPath::cleanWithTubeOffset:
        case BandPath::unshaped:
        default:
            return v;   // mode indices 4 to 9 shape nothing
    }
}

// Inlined into processSample, so that the four bands make one piece of straight code.
template <bool withCurves>
forcedinline StereoVector VorantisEqAudioProcessor::processBand (size_t b, StereoVector x, StereoVector& soloSum,
                                                                 StereoVector& meterTerm)
{
    const auto diff = emphasisFilters[b]->processFrame (x) - x;
    const auto contribution = cleanAndShaped<withCurves> (b, diff * StereoVector::both (driveScale))
                            * StereoVector::both (bandScale);

    if (bandSolo[b])
        soloSum = soloSum + contribution;

    meterTerm = contribution - diff;
    return levelFilters[b]->processFrame (x + contribution);
}

/** Adds the squared left and right meter terms of bands b and b + 1 to their sums, in double,
    rounded to single precision: the two bands in one register. The sums of a reset start from
    +0 instead. This thread keeps its own copy of the sums, read and written two at a time; the
    editor's atomic fields are written from that copy, by plain integer moves, and never read
    here (their floating-point loads and stores would detour through integer registers). */
forcedinline void VorantisEqAudioProcessor::addToMeters (size_t b, StereoVector term, StereoVector nextTerm, bool reset)
{
    auto sums = reset ? _mm_setzero_pd()
                      : _mm_cvtps_pd (_mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (&meterSums[b])));

    const auto squares = (term * term).lanes;
    const auto nextSquares = (nextTerm * nextTerm).lanes;
    sums = _mm_add_pd (_mm_add_pd (sums, _mm_unpacklo_pd (squares, nextSquares)), _mm_unpackhi_pd (squares, nextSquares));

    const auto singles = _mm_cvtpd_ps (sums);
    _mm_storel_pi (reinterpret_cast<__m64*> (&meterSums[b]), singles);
    meterAccumulators[b].store (meterSums[b], std::memory_order_relaxed);
    meterAccumulators[b + 1].store (meterSums[b + 1], std::memory_order_relaxed);
}

/** Band b's and b + 1's meter terms into their sums, unless the sums have stopped counting; a
    reset request, read once at the start of the frame, zeroes them first. */
forcedinline void VorantisEqAudioProcessor::meterPair (size_t b, StereoVector term, StereoVector nextTerm,
                                                       bool reset, bool counting)
{
    if (counting)
    {
        addToMeters (b, term, nextTerm, reset);
    }
    else if (reset)
    {
        meterSums[b] = meterSums[b + 1] = 0.0f;
        meterAccumulators[b].store (0.0f, std::memory_order_relaxed);
        meterAccumulators[b + 1].store (0.0f, std::memory_order_relaxed);
    }
}

template <bool withCurves>
forcedinline StereoFrame VorantisEqAudioProcessor::processChain (StereoVector input)
{
    // Read once a frame, so that a reset raised meanwhile applies to a whole frame, the next
    // one. Only this thread changes the count.
    const auto resetMeters = meterResetRequest.load (std::memory_order_relaxed);
    const auto count = meterSampleCount.load (std::memory_order_relaxed);
    const auto counting = count < meterFrameLimit;

    auto x = input * inputGainPair;
    auto soloSum = StereoVector::both (0.0);
    StereoVector term, nextTerm;

    // Treble first, Bass last; written out so that the bands become one piece of straight code.
    // The meters take two bands at a time, as soon as both are done.
    static_assert (numBands == 4);
    x = processBand<withCurves> (3, x, soloSum, nextTerm);
    x = processBand<withCurves> (2, x, soloSum, term);
    meterPair (2, term, nextTerm, resetMeters, counting);
    x = processBand<withCurves> (1, x, soloSum, nextTerm);
    x = processBand<withCurves> (0, x, soloSum, term);
    meterPair (0, term, nextTerm, resetMeters, counting);

    x = lowCutFilter->processFrame (x);
    x = highCutFilter->processFrame (x);

    const auto out = anyBandSoloed ? soloSum * StereoVector::both (soloScale) : x;

    meterSampleCount.store (resetMeters ? 0 : count + 1, std::memory_order_relaxed);

    if (resetMeters)
        meterResetRequest.store (false, std::memory_order_relaxed);

    const auto output = _mm_cvtpd_ps ((out * outputCompensationPair).lanes);
    return { _mm_cvtss_f32 (output), _mm_cvtss_f32 (_mm_shuffle_ps (output, output, _MM_SHUFFLE (1, 1, 1, 1))) };
}

// Kept out of processSample, so that on the common path the frame never has to outlive a call
// (which would take it through a general-purpose register and back), and that path holds no
// call at all: then it needs no registers saved, and keeps more values in registers.
[[gnu::noinline]] StereoFrame VorantisEqAudioProcessor::processSampleWithCalls (StereoVector input, bool gainAtRest)
{
    if (! gainAtRest)
        stepInternalGain();

    return processChain<true> (input);
}

StereoFrame VorantisEqAudioProcessor::processSample (StereoFrame frame)
{
    if (! enabled)
        return frame;

    const auto input = widened (frame);
    const auto gainAtRest = internalGainAtRest();

    if (curvesInUse || ! gainAtRest)
        return processSampleWithCalls (input, gainAtRest);

    return processChain<false> (input);
}
