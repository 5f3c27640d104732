#pragma once

#include <array>
#include <atomic>
#include <memory>

#include "base/AudioParameterFloatZentrov.h"
#include "base/AudioProcessorZentrov.h"
#include "eq/BandCompressor.h"
#include "eq/BandShaping.h"
#include "eq/HighCutFilter.h"
#include "eq/LowCutFilter.h"
#include "eq/PeakFilter.h"

/**
    The product: a stereo four-band equaliser whose bands each drive a saturation
    stage, with low and high cut, internal gain, solo and drive meters.
    The per-frame signal path (updateCoefficients, processSample) is in BandChain.cpp.
*/
class VorantisEqAudioProcessor : public juce::AudioProcessorZentrov
{
public:
    static constexpr int numBands = 4;
    using BandParameters = std::array<juce::AudioParameterFloatZentrov*, numBands>;
    using MeterLevels = std::array<float, numBands>;

    VorantisEqAudioProcessor();
    ~VorantisEqAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void updateCoefficients() override;
    StereoFrame processSample (StereoFrame frame) override;

    /** The four band levels for the editor's drive meters; raises the meter reset request. */
    MeterLevels getMeterLevels() noexcept;

    juce::AudioParameterBool* enableParam = nullptr;
    juce::AudioParameterFloatZentrov* lowCutParam = nullptr;
    juce::AudioParameterFloatZentrov* highCutParam = nullptr;
    juce::AudioParameterFloatZentrov* internalGainParam = nullptr;
    BandParameters levelParams {};
    BandParameters driveParams {};
    BandParameters frequencyParams {};
    BandParameters bandwidthParams {};
    BandParameters modeParams {};
    std::array<juce::AudioParameterBool*, numBands> soloParams {};

    std::array<std::unique_ptr<PeakFilter>, numBands> emphasisFilters;
    std::array<std::unique_ptr<PeakFilter>, numBands> levelFilters;
    std::array<std::unique_ptr<BandCompressor>, numBands> fastCompressors;
    std::array<std::unique_ptr<BandCompressor>, numBands> slowCompressors;
    std::unique_ptr<LowCutFilter> lowCutFilter;
    std::unique_ptr<HighCutFilter> highCutFilter;

    bool enabled = true;
    std::array<std::atomic<float>, numBands> meterAccumulators {};
    std::atomic<juce::uint32> meterSampleCount { 0 };
    std::atomic<bool> meterResetRequest { true };
    std::array<int, numBands> bandModes {};
    std::array<bool, numBands> bandSolo {};
    std::array<double, numBands> driveSquared {};
    std::array<double, numBands> cleanWeight {};
    double inputGain = 1.0;
    double outputCompensation = 1.0;

private:
    static BusesProperties stereoBuses();
    void addBandParameters (int band);

    /** How a band's clean and shaped parts are worked out, decided at each update: the mode,
        or at drive 0 a short-cut that gives the same bits. */
    enum class BandPath { clean, cleanWithTubeOffset, transistor, tube, compressorFast, compressorSlow, unshaped };

    static BandPath pathFor (BandMode mode, double squaredDrive) noexcept;
    bool internalGainAtRest() const noexcept;
    void stepInternalGain();
    StereoFrame processSampleWithCalls (StereoVector input, bool gainAtRest);

    // withCurves: whether a band may drive the Transistor or Tube curve (a call per channel).
    // Without, the chain holds no call at all; processSample takes it only while no band does.
    template <bool withCurves> StereoFrame processChain (StereoVector input);
    template <bool withCurves> StereoVector processBand (size_t band, StereoVector x, StereoVector& soloSum,
                                                         StereoVector& meterTerm);
    template <bool withCurves> StereoVector cleanAndShaped (size_t band, StereoVector dr);
    template <bool withCurves> StereoVector shape (size_t band, BandPath path, StereoVector v);
    void meterPair (size_t band, StereoVector term, StereoVector nextTerm, bool reset, bool counting);
    void addToMeters (size_t band, StereoVector term, StereoVector nextTerm, bool reset);

    std::array<BandPath, numBands> bandPaths {};
    bool anyBandSoloed = false;
    bool curvesInUse = false;   // a band drives the Transistor or Tube curve

    // The internal gain only needs recomputing when its smoothed value moves; the gains in
    // both lanes are worked out with it.
    float lastSmoothedGain = -1.0f;
    StereoVector inputGainPair = StereoVector::both (1.0), outputCompensationPair = StereoVector::both (1.0);

    // The meter sums as the audio thread last stored them, two bands to a 64-bit load or
    // store; only that thread writes meterAccumulators, always from these.
    alignas (16) std::array<float, numBands> meterSums {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VorantisEqAudioProcessor)
};
