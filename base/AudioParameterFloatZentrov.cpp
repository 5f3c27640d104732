/*
 * Presents a parameter to the host on a fixed 0..1 range while keeping a real minimum and maximum,
 * and maps a normalised value onto them with convertFrom0to1. That mapping is logarithmic for
 * frequency and logarithmic unit types and linear for all others. The host's display text is
 * routed through valueToText. The choice constructor spreads a default index over numSteps
 * positions, and getChoiceIndex turns a normalised value back into an index. getSmoothedValue
 * moves smoothedValue a fixed step toward get() on each call.
 */
#include "base/AudioParameterFloatZentrov.h"

#include <cmath>

namespace juce
{

namespace
{
    // Used only when the constructor's label text is empty; unit types not listed here get an
    // empty label.
    String defaultLabelFor (int unitType)
    {
        switch (unitType)
        {
            case UnitType::percent:          return "%";
            case UnitType::decibelsTen:
            case UnitType::decibelsEighteen: return "dB";
            case UnitType::frequency:        return "Hz";
            case UnitType::octaves:          return "oct";
            case UnitType::ratio:            return ":1";
            default:                         return {};
        }
    }

    // Example: index 2 of 5 steps gives 2 / 4 = 0.5. With 0 or 1 steps the default is 0, which
    // avoids dividing by zero.
    float choiceDefault (int defaultIndex, int numSteps)
    {
        return numSteps > 1 ? (float) defaultIndex / (float) (numSteps - 1) : 0.0f;
    }

    // Every parameter reports this range to the host, so the framework's own value conversion is
    // the identity.
    const NormalisableRange<float> hostRange { 0.0f, 1.0f };
}

AudioParameterFloatAttributes AudioParameterFloatZentrov::makeAttributes()
{
    // The text comes from valueToText as UTF-8 and is decoded into a String; the maximum length
    // argument is not used.
    return AudioParameterFloatAttributes().withStringFromValueFunction (
        [this] (float normalised, int) { return String (CharPointer_UTF8 (valueToText (normalised).c_str())); });
}

AudioParameterFloatZentrov::AudioParameterFloatZentrov (String id, String parameterName, float minimum, float maximum,
                                                        float defaultNormalised, int type, std::string labelText)
    : AudioParameterFloat (ParameterID { id, 0 }, parameterName, hostRange, defaultNormalised, makeAttributes()),
      unitType (type),
      minimumValue (minimum),
      maximumValue (maximum)
{
    // An empty label falls back to the unit type's default label, such as "Hz" for frequency.
    if (! labelText.empty())
        setUnitLabel (std::move (labelText));
    else
        unitLabel = defaultLabelFor (unitType);

    // The default is pushed to the host and listeners, and kept for getDefaultNormalised.
    setValueNotifyingHost (defaultNormalised);
    defaultValue = defaultNormalised;
}

AudioParameterFloatZentrov::AudioParameterFloatZentrov (String id, String parameterName, float minimum,
                                                        float maximum, int defaultIndex,
                                                        std::vector<std::string> choices, int steps)
    : AudioParameterFloat (ParameterID { id, 0 }, parameterName, hostRange, choiceDefault (defaultIndex, steps),
                           makeAttributes()),
      unitType (UnitType::choice),
      numSteps (steps),
      minimumValue (minimum),
      maximumValue (maximum),
      choiceNames (std::move (choices))
{
    // This matches the default passed to the base constructor.
    const auto d = choiceDefault (defaultIndex, steps);
    setValueNotifyingHost (d);
    defaultValue = d;
}

AudioParameterFloatZentrov::~AudioParameterFloatZentrov() = default;

// Moves by at most smoothingStep per call and clamps at the target, so it never overshoots. With
// the default step of 0.0001, a jump from 0 to 1 takes 10000 calls.
float AudioParameterFloatZentrov::getSmoothedValue() noexcept
{
    const auto target = get();

    if (smoothedValue < target)
    {
        smoothedValue += smoothingStep;

        if (smoothedValue > target)
            smoothedValue = target;
    }
    else if (smoothedValue > target)
    {
        smoothedValue -= smoothingStep;

        if (smoothedValue < target)
            smoothedValue = target;
    }

    return smoothedValue;
}

// Example: with a range of 20 to 20000, 0.5 gives exp of the midpoint of the logs, sqrt(20 ·
// 20000) ≈ 632.5. A bound of zero or below makes std::log give -inf or NaN.
float AudioParameterFloatZentrov::logarithmicValue (float normalised) const noexcept
{
    const auto a = std::log (minimumValue);
    const auto b = std::log (maximumValue);
    return std::exp ((b - a) * normalised + a);
}

float AudioParameterFloatZentrov::convertFrom0to1 (float normalised) const noexcept
{
    // Linear example: with a range of -12 to 12, 0.25 gives -6.
    if (unitType == UnitType::frequency || unitType == UnitType::logarithmic)
        return logarithmicValue (normalised);

    return (maximumValue - minimumValue) * normalised + minimumValue;
}

int AudioParameterFloatZentrov::getChoiceIndex() const noexcept
{
    return getChoiceIndex (get());
}

// Example: 5 steps and 0.6 give round(2.4) = 2. For inputs in 0..1 the index runs from 0 to
// numSteps - 1.
int AudioParameterFloatZentrov::getChoiceIndex (float normalised) const noexcept
{
    if (unitType != UnitType::choice || numSteps <= 1)
        return 0;

    // std::round sends halves away from zero: 0.625 · 4 = 2.5 becomes 3.
    const auto position = std::round ((float) (numSteps - 1) * normalised);

    // Values far outside 0..1 (or not a number) name no choice; keep the conversion defined.
    if (! (position > -1.0e6f && position < 1.0e6f))
        return -1;

    return (int) position;
}

std::vector<std::string> AudioParameterFloatZentrov::getChoiceNames() const
{
    return choiceNames;
}

void AudioParameterFloatZentrov::setUnitLabel (std::string labelText)
{
    // Decoded from UTF-8; valueToText reads it back with toRawUTF8.
    unitLabel = String (CharPointer_UTF8 (labelText.c_str()));
}

} // namespace juce
