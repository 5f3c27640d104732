#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "base/StereoFrame.h"
#include "platform/DeliverableBehaviour.h"

namespace juce
{

/** Orders settings keys code point by code point, case-sensitively. */
struct CodePointOrder
{
    bool operator() (const String& a, const String& b) const noexcept { return a.compare (b) < 0; }
};

/**
    The maker's processor base. A product supplies its signal path one stereo
    frame at a time through updateCoefficients() and processSample(); the base
    turns host blocks into frames, limits the input and schedules updates. It
    also carries the saved state and the program list.

    The fields the editor and the state loader share with the audio thread are
    atomics with relaxed or release/acquire ordering: the audio thread never
    blocks on them, and a raised update request makes the parameter values set
    before it visible to the update that serves it.
*/
class AudioProcessorZentrov : public AudioProcessor
{
public:
    explicit AudioProcessorZentrov (const BusesProperties& layout);
    ~AudioProcessorZentrov() override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (AudioBuffer<float>& buffer, MidiBuffer& midi) override;
    // Double precision stays the framework's (unsupported); named here so that it is not hidden.
    using AudioProcessor::processBlock;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const String getProgramName (int index) override;
    void changeProgramName (int index, const String& newName) override;

    void getStateInformation (MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    virtual void updateCoefficients() = 0;
    virtual StereoFrame processSample (StereoFrame frame) = 0;
    virtual void prepareBlock (AudioBuffer<float>& buffer, int numFrames);

    /** Asks the audio thread to run updateCoefficients() before its next frame. */
    void requestUpdate() noexcept;

    void updateOversampling (int numChannels);

    void setSetting (String key, String value);
    static StringArray splitPath (const String& text);
    /** The tail of an executable path that the saved state records as the host ("daw"). */
    static String pathTail (const String& path);
    void ensureDefaultProgram();

    /** What one input sample becomes before it reaches processSample(). */
    static float limitInputSample (float sample, float lowerBound,
                                   zentrov::Deliverable deliverable = zentrov::currentDeliverable) noexcept;

    static constexpr float leftLowerBound = -30.0f;
    static constexpr float rightLowerBound = -20.0f;
    static constexpr float upperBound = 20.0f;
    static constexpr int maxFramesPerBlock = 524288;

    double dspSampleRate = 96000.0;
    uint32 updateCounter = 0;
    std::atomic<bool> updatePending { true };
    std::atomic<int> samplesSinceUpdate { 0 };
    std::map<String, String, CodePointOrder> settingsMap;
    std::vector<std::pair<String, String>> programs;
    int currentProgram = 0;
    int lastLoadedProgram = -1;
    MemoryBlock programStateBlock { 65536 };
    int oversamplingFactor = 1;
    float builtOversamplingFactor = 1.0f;
    std::unique_ptr<dsp::Oversampling<float>> oversampler;
    size_t oversamplerBlockSize = 32768;

private:
    void runFrames (float* const* channels, int numChannels, int numFrames, int numIn, int numOut);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioProcessorZentrov)
};

} // namespace juce
