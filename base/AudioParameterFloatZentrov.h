#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <vector>

#include "base/UnitType.h"
#include "platform/DeliverableBehaviour.h"

namespace juce
{

/**
    The maker's parameter: toward the host a continuous 0..1 value; inside, a real
    range with a unit type that maps it (linearly or logarithmically), a unit label
    or choice names, a default, a per-frame smoother and the display text.
*/
class AudioParameterFloatZentrov : public AudioParameterFloat
{
public:
    /** Float form. The default is a normalised value; an empty label takes the unit type's. */
    AudioParameterFloatZentrov (String id, String parameterName, float minimum, float maximum,
                                float defaultNormalised, int type, std::string labelText);

    /** Choice form: unit type 10, default index spread over numSteps positions. */
    AudioParameterFloatZentrov (String id, String parameterName, float minimum, float maximum,
                                int defaultIndex, std::vector<std::string> choices, int numSteps);

    ~AudioParameterFloatZentrov() override;

    /** Moves the smoother one step toward the current value; audio thread only. */
    float getSmoothedValue() noexcept;

    /** The real value of a normalised one (hides the framework's identity mapping). */
    float convertFrom0to1 (float normalised) const noexcept;

    int getChoiceIndex() const noexcept;
    int getChoiceIndex (float normalised) const noexcept;
    std::vector<std::string> getChoiceNames() const;
    int getStepCount() const noexcept { return numSteps; }
    float getDefaultNormalised() const noexcept { return defaultValue; }
    void setUnitLabel (std::string labelText);

    /** The display text of a normalised value; see ParameterValueText.cpp. */
    std::string valueToText (float normalised,
                             zentrov::Deliverable deliverable = zentrov::currentDeliverable) const;
    static std::string durationToText (double seconds);

    float smoothedValue = 0.0f;
    float smoothingStep = 0.0001f;
    int unitType = 0;
    float defaultValue = 0.0f;
    int numSteps = 0;
    float minimumValue = 0.0f;
    float maximumValue = 1.0f;
    std::vector<std::string> choiceNames;
    String unitLabel;

private:
    AudioParameterFloatAttributes makeAttributes();

    /** The logarithmic mapping of the range, in single precision: frequencies and
        bandwidths take it for their values, and durations for their texts. */
    float logarithmicValue (float normalised) const noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioParameterFloatZentrov)
};

} // namespace juce
