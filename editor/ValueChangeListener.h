#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/**
    The listener a ParameterSlider keeps registered on its parameter while bound.
    It reacts to nothing: the editor's timer keeps the display in step with the
    parameter, so these callbacks (which may arrive on the audio thread) stay empty.
*/
class ValueChangeListener : public juce::AudioProcessorParameter::Listener
{
public:
    ValueChangeListener() = default;
    ~ValueChangeListener() override;

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;
};
