/*
 * The constructor registers the global parameters first, then each band's six, and builds the
 * per-band filters and compressors that the band chain uses. prepareToPlay and setCurrentProgram
 * both end in requestUpdate. getMeterLevels turns the atomic sums that the audio side stores into
 * levels for the editor, then raises the reset request.
 */
#include "eq/VorantisEqAudioProcessor.h"

#include "editor/VorantisEqAudioProcessorEditor.h"
#include "eq/PluginIdentity.h"

namespace
{
    // Indexed by band; for example, band 1 gives "Low mid level" with the id "level2".
    const char* const bandNames[] = { "Bass", "Low mid", "High mid", "Treble" };

    // Each band spans two steps of this table and shares one with each neighbour.
    const float frequencyEdges[] = { 16.0f, 70.0f, 300.0f, 1500.0f, 6700.0f, 30000.0f };

    // Four choice labels; the mode parameter's maximum is their count minus one, which is 3.
    const std::vector<std::string> modeNames { "Transistor", "Tube", "Comp. fast", "Comp. slow" };
    constexpr int modeSteps = 10;

    // addParameter takes ownership, so the returned raw pointer lives as long as the processor
    // does.
    template <typename Parameter>
    Parameter* registerParameter (juce::AudioProcessor& processor, std::unique_ptr<Parameter> parameter)
    {
        auto* raw = parameter.get();
        processor.addParameter (parameter.release());
        return raw;
    }
}

// Both buses start stereo and enabled; isBusesLayoutSupported also accepts mono.
VorantisEqAudioProcessor::BusesProperties VorantisEqAudioProcessor::stereoBuses()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

VorantisEqAudioProcessor::VorantisEqAudioProcessor()
    : AudioProcessorZentrov (stereoBuses())
{
    using Float = juce::AudioParameterFloatZentrov;
    using Bool = juce::AudioParameterBool;

    // The sums start at zero, so a read before any audio gives levels of 0.
    for (auto& sum : meterAccumulators)
        sum.store (0.0f);

    // Registration order sets each parameter's index: enable, low cut, high cut and internal gain,
    // then the bands.
    enableParam = registerParameter (*this, std::make_unique<Bool> (juce::ParameterID { "enable", 0 },
                                                                    "Enable plugin", true));
    lowCutParam = registerParameter (*this, std::make_unique<Float> ("lowcut", "Low cut frequency", 5.0f, 500.0f,
                                                                     0.0f, UnitType::frequency, ""));
    highCutParam = registerParameter (*this, std::make_unique<Float> ("highcut", "High cut frequency", 1000.0f,
                                                                      30000.0f, 1.0f, UnitType::frequency, ""));
    internalGainParam = registerParameter (*this, std::make_unique<Float> ("int.gain", "Internal gain level",
                                                                           -20.0f, 20.0f, 0.5f, UnitType::gain,
                                                                           "dB"));
    // Each band adds level, drive, frequency, bandwidth, mode and solo, in that order.
    for (int band = 0; band < numBands; ++band)
        addBandParameters (band);

    for (int band = 0; band < numBands; ++band)
    {
        // Two compressors per band, one for each compressor mode; the peak filters start inactive,
        // so they pass audio through until setParameters runs.
        emphasisFilters[(size_t) band] = std::make_unique<PeakFilter>();
        levelFilters[(size_t) band] = std::make_unique<PeakFilter>();
        fastCompressors[(size_t) band] = std::make_unique<BandCompressor>();
        slowCompressors[(size_t) band] = std::make_unique<BandCompressor>();
    }

    // Until setCutoff runs, the low cut's zero coefficients give 0 and the high cut passes its
    // input through.
    lowCutFilter = std::make_unique<LowCutFilter>();
    highCutFilter = std::make_unique<HighCutFilter>();
}

void VorantisEqAudioProcessor::addBandParameters (int band)
{
    using Float = juce::AudioParameterFloatZentrov;
    using Bool = juce::AudioParameterBool;

    const auto b = (size_t) band;
    // Ids are 1-based: "level1" to "level4".
    const juce::String number (band + 1);
    const juce::String name (bandNames[band]);

    levelParams[b] = registerParameter (*this, std::make_unique<Float> ("level" + number, name + " level", -12.0f,
                                                                        12.0f, 0.5f, UnitType::gain, ""));
    driveParams[b] = registerParameter (*this, std::make_unique<Float> ("drive" + number, name + " drive", 0.0f,
                                                                        1.0f, 0.0f, UnitType::percent, ""));
    // The range spans two table steps; for example, band 1 runs from 70 to 1500 Hz and band 3 from
    // 1500 to 30000 Hz. band + 2 reaches at most 5, the table's last index.
    frequencyParams[b] = registerParameter (*this, std::make_unique<Float> ("freq" + number, name + " frequency",
                                                                            frequencyEdges[band],
                                                                            frequencyEdges[band + 2], 0.5f,
                                                                            UnitType::frequency, ""));
    bandwidthParams[b] = registerParameter (*this, std::make_unique<Float> ("bandw" + number, name + " bandwidth",
                                                                            0.1f, 3.0f, 0.678f,
                                                                            UnitType::logarithmic, ""));
    modeParams[b] = registerParameter (*this, std::make_unique<Float> ("mode" + number, name + " mode", 0.0f,
                                                                       (float) (modeNames.size() - 1),
                                                                       band < 3 ? 1 : 0, modeNames, modeSteps));
    soloParams[b] = registerParameter (*this, std::make_unique<Bool> (juce::ParameterID { "solo" + number, 0 },
                                                                      name + " solo", false));
}

// The unique_ptrs free the filters and compressors; the processor holds the parameters.
VorantisEqAudioProcessor::~VorantisEqAudioProcessor() = default;

const juce::String VorantisEqAudioProcessor::getName() const
{
    return zentrov::identity::pluginName;
}

// Sample rate and block size go unused here; the update request covers the coefficients.
void VorantisEqAudioProcessor::prepareToPlay (double, int)
{
    oversamplingFactor = 1;
    requestUpdate();
}

// There is only program 0, so any index just requests an update.
void VorantisEqAudioProcessor::setCurrentProgram (int)
{
    requestUpdate();
}

// For example, a mono input with a stereo output is rejected, as is any layout wider than stereo.
bool VorantisEqAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

VorantisEqAudioProcessor::MeterLevels VorantisEqAudioProcessor::getMeterLevels() noexcept
{
    const auto count = (float) meterSampleCount.load (std::memory_order_relaxed);
    // A count of 0 is treated as 1, so the levels stay finite; for example, a sum of 0.5 over 200
    // samples gives sqrt (0.0025) = 0.05.
    const auto reciprocal = 1.0f / juce::jmax (count, 1.0f);

    MeterLevels levels {};

    for (size_t band = 0; band < levels.size(); ++band)
        levels[band] = std::sqrt (reciprocal * meterAccumulators[band].load (std::memory_order_relaxed));

    // Raised only after every sum has been read.
    meterResetRequest.store (true, std::memory_order_relaxed);
    return levels;
}

juce::AudioProcessorEditor* VorantisEqAudioProcessor::createEditor()
{
    // The caller takes ownership of each new editor.
    return new VorantisEqAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The plugin entry point: each call makes a new, independent processor.
    return new VorantisEqAudioProcessor();
}
