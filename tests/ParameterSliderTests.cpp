// The knob class: its range follows the parameter's form, its text is the host's text,
// it returns to the parameter's default and drags at the documented sensitivity.

#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "editor/ParameterSlider.h"
#include "eq/VorantisEqAudioProcessor.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
    using Parameter = juce::AudioParameterFloatZentrov;

    using editortest::hostView;

    // Builds a choice parameter on 0..numChoices-1 with default index 0 and its own step count, so
    // the number of choices and the number of steps can differ, as in the first range case.
    std::unique_ptr<Parameter> choiceParameter (int numChoices, int numSteps)
    {
        std::vector<std::string> names;

        for (int i = 0; i < numChoices; ++i)
            names.push_back ("choice " + std::to_string (i));

        return std::make_unique<Parameter> ("choice", "Choice", 0.0f, (float) (numChoices - 1), 0,
                                            std::move (names), numSteps);
    }

    // A percent parameter on 0..1 whose numSteps is set after construction, giving the slider the
    // plain form with a chosen step count.
    std::unique_ptr<Parameter> plainParameter (int numSteps)
    {
        auto p = std::make_unique<Parameter> ("plain", "Plain", 0.0f, 1.0f, 0.0f, UnitType::percent, "");
        p->numSteps = numSteps;
        return p;
    }

    // One expected slider range in normalised units. make builds a fresh parameter for each case,
    // and the test keeps it alive while the slider holds its raw pointer.
    struct RangeCase
    {
        const char* what;
        std::unique_ptr<Parameter> (*make)();
        double maximum;
        double interval;
    };

    // The step width is 1/(steps-1), and a choice knob ends at (choices-1) steps. With 10 steps
    // the width is 1/9, so 4 choices end at 3/9; with 5 steps it is 1/4, so 5 choices end at 1.
    // Plain knobs keep 0..1: 11 steps give 0.1, while 0 or 1 step give interval 0, a continuous
    // knob.
    const RangeCase rangeCases[] = {
        { "4 choices over 10 steps", [] { return choiceParameter (4, 10); }, 0.3333333333333333, 0.1111111111111111 },
        { "5 choices over 5 steps", [] { return choiceParameter (5, 5); }, 1.0, 0.25 },
        { "plain, 0 steps", [] { return plainParameter (0); }, 1.0, 0.0 },
        { "plain, 11 steps", [] { return plainParameter (11); }, 1.0, 0.1 },
        { "plain, 1 step", [] { return plainParameter (1); }, 1.0, 0.0 },
    };

    // Gives each test a full processor whose parameters a slider can bind to, plus one spare
    // slider.
    class BoundSlider : public ::testing::Test
    {
    protected:
        VorantisEqAudioProcessor processor;
        ParameterSlider slider;
    };
}

TEST (ParameterSlider, RangeFollowsTheParameterForm)
{
    for (const auto& c : rangeCases)
    {
        SCOPED_TRACE (c.what);
        auto parameter = c.make();
        // The slider is declared after the parameter, so within each iteration it is destroyed
        // before the parameter it points to.
        ParameterSlider slider;
        slider.attachToParameter (parameter.get());

        EXPECT_EQ (slider.getMinimum(), 0.0);
        EXPECT_DOUBLE_EQ (slider.getMaximum(), c.maximum);
        EXPECT_DOUBLE_EQ (slider.getInterval(), c.interval);
        EXPECT_EQ (slider.getSkewFactor(), 1.0);
        EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    }
}

TEST (ParameterSlider, UnboundSliderIsARotaryWithTheFrameworkRange)
{
    // With nothing attached, the slider keeps the rotary style and the framework's default range
    // of 0..10.
    ParameterSlider meter;

    EXPECT_EQ (meter.parameter, nullptr);
    EXPECT_EQ (meter.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (meter.getMinimum(), 0.0);
    EXPECT_EQ (meter.getMaximum(), 10.0);
}

TEST_F (BoundSlider, PlainKnobTakesAnyValueAndShowsTheHostText)
{
    // Parameters of several forms. For each, the knob must store every value exactly, with no
    // snapping, and its text must match the host view's text for the same normalised value at up
    // to 1024 characters.
    for (auto* parameter : { processor.levelParams[0], processor.frequencyParams[2], processor.internalGainParam,
                             processor.bandwidthParams[3], processor.driveParams[1] })
    {
        ParameterSlider knob;
        knob.attachToParameter (parameter);

        for (const auto value : { 0.0, 0.0123, 0.5, 0.678, 0.99991, 1.0 })
        {
            knob.setValue (value, juce::dontSendNotification);
            EXPECT_EQ (knob.getValue(), value);
            EXPECT_EQ (knob.getTextFromValue (knob.getValue()), hostView (parameter).getText ((float) value, 1024))
                << parameter->getParameterID() << " at " << value;
        }
    }
}

TEST_F (BoundSlider, ModeSelectorSnapsToTheChoicePositions)
{
    slider.attachToParameter (processor.modeParams[0]);

    // Values snap to the nearest ninth and stop at the last choice, 3/9. For example, 0.15 is 1.35
    // ninths and gives 1/9, 0.2 is 1.8 ninths and gives 2/9, and 0.5 or 1.0 clamp to 3/9.
    const struct { double set, shown; } cases[] = { { 0.15, 1.0 / 9.0 }, { 0.5, 3.0 / 9.0 }, { 1.0, 3.0 / 9.0 },
                                                    { 0.0, 0.0 }, { 0.2, 2.0 / 9.0 } };

    for (const auto& c : cases)
    {
        slider.setValue (c.set, juce::dontSendNotification);
        EXPECT_DOUBLE_EQ (slider.getValue(), c.shown) << "set " << c.set;
    }

    // 2/9 is choice index 2, so its text is that choice's name.
    EXPECT_EQ (slider.getTextFromValue (2.0 / 9.0), "Comp. fast");
}

TEST_F (BoundSlider, DoubleClickAndCtrlClickReturnToTheBandDefault)
{
    // The mode default for each band, indexed by band; every level default is 0.5.
    const double modeDefaults[] = { 1.0 / 9.0, 1.0 / 9.0, 1.0 / 9.0, 0.0 };
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier);
    const juce::Point<float> at { 10.0f, 10.0f };

    for (int band = 0; band < VorantisEqAudioProcessor::numBands; ++band)
    {
        const struct { Parameter* parameter; double expected; } knobs[] = {
            { processor.levelParams[(size_t) band], 0.5 },
            { processor.modeParams[(size_t) band], modeDefaults[band] },
        };

        for (const auto& k : knobs)
        {
            ParameterSlider knob;
            knob.attachToParameter (k.parameter);

            // Moving to the maximum first makes a return to the default visible even when the
            // default is nonzero.
            knob.setValue (knob.getMaximum(), juce::dontSendNotification);
            knob.mouseDoubleClick (editortest::mouseEvent (knob, at, at, {}, 2));
            EXPECT_DOUBLE_EQ (knob.getValue(), k.expected) << "double-click, " << k.parameter->getParameterID();

            knob.setValue (knob.getMaximum(), juce::dontSendNotification);
            // A Ctrl press followed by a plain release counts as a reset, just as the double-click
            // above does.
            knob.mouseDown (editortest::mouseEvent (knob, at, at, ctrl));
            knob.mouseUp (editortest::mouseEvent (knob, at, at, {}));
            EXPECT_DOUBLE_EQ (knob.getValue(), k.expected) << "ctrl-click, " << k.parameter->getParameterID();
        }
    }
}

TEST_F (BoundSlider, CtrlShiftClickStartsADragInsteadOfAReset)
{
    slider.attachToParameter (processor.levelParams[0]);
    slider.setValue (0.9, juce::dontSendNotification);

    const auto ctrlShift = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier);
    // At 250 pixels for the full range, 25 pixels down lowers 0.9 by 0.1 to 0.8, so Ctrl with
    // Shift drags instead of resetting.
    editortest::dragVertically (slider, -25.0f, ctrlShift);

    EXPECT_NEAR (slider.getValue(), 0.8, 1e-12);
}

TEST_F (BoundSlider, DragSensitivityIsChosenWhenTheGestureStarts)
{
    slider.attachToParameter (processor.levelParams[1]);

    const auto alt = juce::ModifierKeys (juce::ModifierKeys::altModifier);
    const struct { float pixelsUp; juce::ModifierKeys held; double expected; } cases[] = {
        { 125.0f, {}, 0.8 },     // 250 pixels for the whole range
        { 125.0f, alt, 0.35 },   // 2500 pixels with Alt held at the press
        { -50.0f, {}, 0.1 },     // downward decreases
        { -500.0f, {}, 0.0 },    // stops at the bottom
        { 1000.0f, {}, 1.0 },    // and at the top
        { 1000.0f, alt, 0.7 },
    };

    for (const auto& c : cases)
    {
        // Each case starts from 0.3. Alt held at the press makes the drag ten times slower: 125
        // pixels add 0.05 (giving 0.35) and 1000 pixels add 0.4 (giving 0.7). Without Alt, 1000
        // pixels would add 4, which clamps at 1.
        slider.setValue (0.3, juce::dontSendNotification);
        editortest::dragVertically (slider, c.pixelsUp, c.held);
        EXPECT_NEAR (slider.getValue(), c.expected, 1e-12) << c.pixelsUp << " px, alt " << c.held.isAltDown();
    }
}

TEST_F (BoundSlider, NeverWritesItsParameter)
{
    slider.attachToParameter (processor.driveParams[0]);
    const auto before = hostView (processor.driveParams[0]).getValue();

    // Neither a synchronous notification nor a drag may change the host value; the slider only
    // reads its parameter.
    slider.setValue (0.75, juce::sendNotificationSync);
    editortest::dragVertically (slider, 100.0f, {});

    EXPECT_EQ (hostView (processor.driveParams[0]).getValue(), before);
}

TEST_F (BoundSlider, DestroyedSliderLeavesNoListenerOnItsParameter)
{
    editortest::ListenerGraveyard<ParameterSlider> graveyard;
    auto& knob = graveyard.build();
    knob.attachToParameter (processor.levelParams[2]);

    // Probes are placed where the knob's listener lived; the host change that follows must reach
    // none of them.
    graveyard.destroyAndPlaceProbes (knob, { &knob.valueChangeListener });
    processor.levelParams[2]->setValueNotifyingHost (0.25f);

    EXPECT_EQ (editortest::ListenerProbe::calls, 0);
}
