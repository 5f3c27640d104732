#include "editor/ParameterSlider.h"

ParameterSlider::ParameterSlider()
{
    setSliderStyle (RotaryVerticalDrag);
}

ParameterSlider::~ParameterSlider()
{
    if (parameter != nullptr)
        parameter->removeListener (&valueChangeListener);
}

void ParameterSlider::attachToParameter (juce::AudioParameterFloatZentrov* p)
{
    parameter = p;
    setSliderStyle (RotaryVerticalDrag);

    // The same text the host shows for this value.
    textFromValueFunction = [this] (double value)
    {
        return juce::String (juce::CharPointer_UTF8 (parameter->valueToText ((float) value).c_str()));
    };

    setRangeFromParameter();
    setTextBoxStyle (TextBoxBelow, true, 100, 20);
    setColour (textBoxOutlineColourId, juce::Colour (0x00000000));
    setColour (textBoxTextColourId, juce::Colour (0xff909090));
    setGestureBehaviour();

    p->addListener (&valueChangeListener);
}

void ParameterSlider::setRangeFromParameter()
{
    const auto steps = parameter->getStepCount();
    double maximum = 1.0;
    double interval = 0.0;

    if (parameter->unitType == UnitType::choice)
    {
        // Exactly the normalised positions of the choices, nothing above the last one.
        const auto lastChoice = (double) (parameter->getChoiceNames().size() - 1);
        maximum = lastChoice / (double) (steps - 1);
        interval = maximum / lastChoice;
    }
    else if (steps > 1)
    {
        interval = 1.0 / (double) (steps - 1);
    }

    setRange (0.0, maximum, interval);
}

void ParameterSlider::setGestureBehaviour()
{
    // Always the plain absolute drag: no velocity mode, and no key switches to it.
    const auto ctrlAndAlt = static_cast<juce::ModifierKeys::Flags> (juce::ModifierKeys::ctrlModifier
                                                                    | juce::ModifierKeys::altModifier);
    setVelocityModeParameters (0.05, 1, 0.1, false, ctrlAndAlt);
    setVelocityBasedMode (false);

    // Alt held as a gesture starts makes that whole gesture ten times finer.
    onDragStart = [this]
    {
        const auto fine = juce::ModifierKeys::currentModifiers.isAltDown();
        setMouseDragSensitivity (fine ? fineDragPixelsForFullRange : dragPixelsForFullRange);
    };

    setDoubleClickReturnValue (true, (double) parameter->getDefaultNormalised(), juce::ModifierKeys::ctrlModifier);
}
