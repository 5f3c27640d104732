#pragma once

#include "base/AudioProcessorZentrov.h"

/** A processor on the base with the framework's questions answered, for tests that
    only care about what the base does; the signal path is left to the test. */
class MinimalProcessor : public juce::AudioProcessorZentrov
{
public:
    explicit MinimalProcessor (juce::AudioChannelSet in = juce::AudioChannelSet::stereo(),
                               juce::AudioChannelSet out = juce::AudioChannelSet::stereo())
        : AudioProcessorZentrov (BusesProperties().withInput ("Input", in, true).withOutput ("Output", out, true))
    {
    }

    const juce::String getName() const override { return "Test processor"; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
};
