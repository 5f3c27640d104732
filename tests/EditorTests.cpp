// The editor window: layout, the timer that follows the parameters, user gestures
// that set them, the drive meters and a clean teardown. All headless.

#include <gtest/gtest.h>

#include "BinaryData.h"
#include "EditorTestSupport.h"
#include "editor/VorantisEqAudioProcessorEditor.h"
#include "eq/VorantisEqAudioProcessor.h"

#include <memory>
#include <vector>

namespace
{
    using Editor = VorantisEqAudioProcessorEditor;
    // The number of bands sizes every per-band array that the fixture and the tests loop over,
    // from the drive meters to the processor's meter accumulators.
    constexpr int numBands = VorantisEqAudioProcessor::numBands;

    using editortest::hostView;

    /** Counts what the framework's wrappers would report to the host as edits. */
    struct HostEditRecorder : juce::AudioProcessorListener
    {
        // Counts parameter-change reports. Tests zero it just before an action and then expect
        // exactly one per user edit, or none when the change came from the host side.
        int edits = 0;
        // Gesture begins and ends both add to this one count, so a single begin/end pair would
        // read 2. The tests expect 0 after knob edits, drags and double-clicks.
        int gestures = 0;
        // The index and value start at -1, so a report that never arrived cannot be taken for a
        // real one.
        int lastIndex = -1;
        float lastValue = -1.0f;

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            ++edits;
            lastIndex = index;
            lastValue = value;
        }

        // Overridden to satisfy the listener interface. Processor-wide changes are not counted.
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestures; }
    };

    /** What a parameter tells its own listeners. */
    struct ParameterRecorder : juce::AudioProcessorParameter::Listener
    {
        // The recorder is attached to one parameter at a time. It keeps the number of value
        // callbacks and the last normalised value passed.
        int changes = 0;
        float lastValue = -1.0f;
        void parameterValueChanged (int, float value) override { ++changes; lastValue = value; }
        void parameterGestureChanged (int, bool) override {}
    };

    // Each test gets a fresh processor, host recorder and editor. Members are destroyed in reverse
    // order, so the editor goes first and the processor it refers to goes last.
    class EditorWindow : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The editor is built before the host recorder is added, so any notifications made
            // during construction are not counted.
            editor = std::make_unique<Editor> (processor);
            processor.addListener (&host);
            // Tests begin with no update pending and with a non-zero sample count. This lets a
            // test tell whether an action reset the count to 0 or left it alone.
            clearUpdateRequest();
        }

        void TearDown() override
        {
            // The recorder is destroyed before the processor, so it is unregistered here to leave
            // the processor with no pointer to it.
            processor.removeListener (&host);
        }

        void clearUpdateRequest()
        {
            processor.updatePending = false;
            processor.samplesSinceUpdate = 1234;
        }

        // The meters take their readings during paint, so this renders the whole editor into an
        // offscreen image before reading each meter's slider value.
        std::array<float, numBands> paintAndReadMeters()
        {
            juce::Image canvas (juce::Image::RGB, Editor::editorWidth, Editor::editorHeight, true);
            juce::Graphics g (canvas);
            editor->paint (g);

            std::array<float, numBands> readings {};

            for (size_t b = 0; b < (size_t) numBands; ++b)
                readings[b] = (float) editor->driveMeters[b].getValue();

            return readings;
        }

        // Writes the meter state that audio processing would leave behind: a frame count and a sum
        // per band. It clears the reset request, so a test can see whether the next paint raises
        // it again.
        void setMeterFields (juce::uint32 count, std::array<float, numBands> sums)
        {
            processor.meterSampleCount = count;

            for (size_t b = 0; b < (size_t) numBands; ++b)
                processor.meterAccumulators[b] = sums[b];

            processor.meterResetRequest = false;
        }

        VorantisEqAudioProcessor processor;
        HostEditRecorder host;
        std::unique_ptr<Editor> editor;
    };
}

// A processor's editor must be the bitmap editor class and not a generic one.
TEST (EditorConstruction, ProcessorCreatesTheBitmapEditor)
{
    VorantisEqAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());

    EXPECT_NE (dynamic_cast<Editor*> (editor.get()), nullptr);
    EXPECT_TRUE (processor.hasEditor());
}

// Parameters are set through the host interface before any editor exists. The checks then show
// that the constructor reads them itself, and that untouched bands keep defaults such as mode 1/9
// and frequency 0.5.
TEST (EditorConstruction, NewEditorShowsCurrentValuesBeforeItsFirstTick)
{
    VorantisEqAudioProcessor processor;
    hostView (processor.enableParam).setValueNotifyingHost (0.0f);
    hostView (processor.lowCutParam).setValueNotifyingHost (0.7f);
    hostView (processor.levelParams[2]).setValueNotifyingHost (0.25f);
    hostView (processor.modeParams[3]).setValueNotifyingHost (2.0f / 9.0f);
    hostView (processor.soloParams[1]).setValueNotifyingHost (1.0f);

    Editor editor (processor);

    EXPECT_FALSE (editor.enableButton.getToggleState());
    EXPECT_FLOAT_EQ ((float) editor.lowCutSlider.getValue(), 0.7f);
    EXPECT_FLOAT_EQ ((float) editor.levelSliders[2].getValue(), 0.25f);
    EXPECT_DOUBLE_EQ (editor.modeSliders[3].getValue(), 2.0 / 9.0);
    EXPECT_DOUBLE_EQ (editor.modeSliders[0].getValue(), 1.0 / 9.0);
    EXPECT_TRUE (editor.soloButtons[1].getToggleState());
    EXPECT_FALSE (editor.soloButtons[0].getToggleState());
    EXPECT_FLOAT_EQ ((float) editor.frequencySliders[1].getValue(), 0.5f);
}

// The timer interval is 16 ms, so the editor polls the parameters about 62 times a second.
TEST_F (EditorWindow, HasTheFixedSizeAndVersionText)
{
    EXPECT_EQ (editor->getWidth(), 1280);
    EXPECT_EQ (editor->getHeight(), 520);
    EXPECT_FALSE (editor->isResizable());
    EXPECT_EQ (editor->versionLabel.getText(), "v7.260");
    EXPECT_EQ (editor->versionLabel.findColour (juce::Label::textColourId), juce::Colour (0xff207878));
    EXPECT_FLOAT_EQ (editor->versionLabel.getFont().getHeight(), 10.3f);
    EXPECT_EQ (&editor->getLookAndFeel(), &editor->bitmapLookAndFeel);
    EXPECT_EQ (editor->bitmapLookAndFeel.numFrames, 101);
    // The picture is the one juce::ImageCache keeps under the address of the embedded bytes.
    EXPECT_TRUE (editor->bitmapLookAndFeel.filmstrip.isValid());
    EXPECT_EQ (editor->bitmapLookAndFeel.filmstrip,
               juce::ImageCache::getFromHashCode ((juce::int64) (juce::pointer_sized_int) BinaryData::guiFilmstripJpeg));
    EXPECT_TRUE (editor->isTimerRunning());
    EXPECT_EQ (editor->getTimerInterval(), 16);
}

// The window declares itself opaque, so the framework paints nothing behind it and, on
// X11, does not clear what it repaints: every pixel must come from the editor, with or
// without its picture.
TEST_F (EditorWindow, OpaqueWindowPaintsEveryPixel)
{
    // A fill colour that painting is not expected to produce. Any pixel still this colour, or not
    // fully opaque, counts as one the editor left unpainted.
    const juce::Colour leftOver { 0xff13579b };

    // The picture pass must run first, because clearing the filmstrip below lasts for the rest of
    // the test.
    for (const auto withPicture : { true, false })
    {
        SCOPED_TRACE (withPicture ? "with its picture" : "without a picture");

        if (! withPicture)
            editor->bitmapLookAndFeel.filmstrip = {};

        // The image is not cleared at creation but filled explicitly, so both the colour check and
        // the alpha check have a known starting point.
        juce::Image canvas (juce::Image::ARGB, Editor::editorWidth, Editor::editorHeight, false);
        canvas.clear (canvas.getBounds(), leftOver);
        {
            juce::Graphics g (canvas);
            // Passing true ignores the component's alpha level, and children are painted along
            // with the editor.
            editor->paintEntireComponent (g, true);
        }

        int leftOverPixels = 0;

        for (int y = 0; y < canvas.getHeight(); ++y)
            for (int x = 0; x < canvas.getWidth(); ++x)
                if (canvas.getPixelAt (x, y) == leftOver || canvas.getPixelAt (x, y).getAlpha() != 0xff)
                    ++leftOverPixels;

        EXPECT_TRUE (editor->isOpaque());
        EXPECT_EQ (leftOverPixels, 0);
    }
}

// Only one sample control is checked from each group.
TEST_F (EditorWindow, ControlsSitWhereThePictureHasThem)
{
    const struct { const char* name; juce::Component* control; juce::Rectangle<int> bounds; } layout[] = {
        { "version label", &editor->versionLabel, { 347, 37, 130, 46 } },
        { "enable button", &editor->enableButton, { 1198, 43, 35, 35 } },
        { "low cut", &editor->lowCutSlider, { 568, 37, 130, 46 } },
        { "high cut", &editor->highCutSlider, { 800, 37, 130, 46 } },
        { "internal gain", &editor->internalGainSlider, { 1034, 37, 130, 46 } },
        { "level, band 0", &editor->levelSliders[0], { 46, 149, 100, 121 } },
        { "drive meter, band 0", &editor->driveMeters[0], { 183, 238, 100, 36 } },
        { "drive, band 1", &editor->driveSliders[1], { 500, 149, 100, 121 } },
        { "frequency, band 2", &editor->frequencySliders[2], { 680, 308, 100, 121 } },
        { "bandwidth, band 3", &editor->bandwidthSliders[3], { 1134, 308, 100, 121 } },
        { "mode, band 3", &editor->modeSliders[3], { 997, 444, 100, 48 } },
        { "solo, band 2", &editor->soloButtons[2], { 817, 452, 30, 30 } },
    };

    // Compared as text, which a failure shows; the framework's classes print as raw bytes.
    for (const auto& item : layout)
        EXPECT_EQ (item.control->getBounds().toString(), item.bounds.toString()) << item.name;

    // The text-box settings for a sample of sliders. Each is checked for box position, box size,
    // read-only state and text colour.
    const struct { const char* name; juce::Slider* slider; juce::Slider::TextEntryBoxPosition box; int width, height; juce::uint32 colour; } boxes[] = {
        { "high cut", &editor->highCutSlider, juce::Slider::TextBoxRight, 70, 28, 0xffb03010 },
        { "bandwidth, band 0", &editor->bandwidthSliders[0], juce::Slider::TextBoxBelow, 100, 30, 0xffff4018 },
        { "mode, band 1", &editor->modeSliders[1], juce::Slider::NoTextBox, 100, 30, 0xff909090 },
    };

    for (const auto& item : boxes)
    {
        SCOPED_TRACE (item.name);
        EXPECT_EQ (item.slider->getTextBoxPosition(), item.box);
        EXPECT_EQ (item.slider->getTextBoxWidth(), item.width);
        EXPECT_EQ (item.slider->getTextBoxHeight(), item.height);
        EXPECT_FALSE (item.slider->isTextBoxEditable());
        EXPECT_EQ (item.slider->findColour (juce::Slider::textBoxTextColourId).toDisplayString (true),
                   juce::Colour (item.colour).toDisplayString (true));
    }
}

// Child order is paint order, so later children lie in front. The expected order is the five
// global controls, then seven controls per band. Hidden children are left out of the comparison.
TEST_F (EditorWindow, ChildrenLieInFrontOfEachOtherInBandOrder)
{
    std::vector<juce::Component*> expected { &editor->versionLabel, &editor->enableButton, &editor->lowCutSlider,
                                             &editor->highCutSlider, &editor->internalGainSlider };

    for (size_t b = 0; b < (size_t) numBands; ++b)
        for (juce::Component* c : std::initializer_list<juce::Component*> {
                 &editor->levelSliders[b], &editor->driveMeters[b], &editor->driveSliders[b],
                 &editor->frequencySliders[b], &editor->bandwidthSliders[b], &editor->modeSliders[b],
                 &editor->soloButtons[b] })
            expected.push_back (c);

    std::vector<juce::Component*> visible;

    for (auto* child : editor->getChildren())
        if (child->isVisible())
            visible.push_back (child);

    EXPECT_EQ (visible, expected);
}

// The host changes are made before the tick. The edit count is then zeroed, so only reports caused
// by the editor's tick are counted.
TEST_F (EditorWindow, HostChangesShowAtTheNextTickAndAreNotSentBack)
{
    hostView (processor.enableParam).setValueNotifyingHost (0.0f);
    hostView (processor.driveParams[1]).setValueNotifyingHost (0.6f);
    hostView (processor.modeParams[2]).setValueNotifyingHost (0.8f);   // above the selector's range
    hostView (processor.soloParams[3]).setValueNotifyingHost (1.0f);
    host.edits = 0;

    editor->timerCallback();

    EXPECT_FALSE (editor->enableButton.getToggleState());
    EXPECT_FLOAT_EQ ((float) editor->driveSliders[1].getValue(), 0.6f);
    // A mode value of 0.8 shows as 3/9, the top of the selector. The parameter itself keeps 0.8,
    // so the clamped display is never written back.
    EXPECT_DOUBLE_EQ (editor->modeSliders[2].getValue(), 3.0 / 9.0);
    EXPECT_TRUE (editor->soloButtons[3].getToggleState());

    EXPECT_EQ (host.edits, 0);
    EXPECT_FLOAT_EQ (hostView (processor.modeParams[2]).getValue(), 0.8f);
    // Updating the display from the parameters does not raise an update request.
    EXPECT_FALSE (processor.updatePending.load());
}

TEST_F (EditorWindow, UserChangeOnAKnobSetsItsParameterAndRequestsAnUpdate)
{
    // One knob from each kind of slider, each with the normalised value it should write.
    const struct { ParameterSlider* knob; double value; } cases[] = {
        { &editor->lowCutSlider, 0.42 },       { &editor->highCutSlider, 0.1 },
        { &editor->internalGainSlider, 0.9 },  { &editor->levelSliders[0], 0.3 },
        { &editor->driveSliders[3], 0.77 },    { &editor->frequencySliders[1], 0.05 },
        { &editor->bandwidthSliders[2], 1.0 }, { &editor->modeSliders[1], 3.0 / 9.0 },
    };

    for (const auto& c : cases)
    {
        auto& parameter = hostView (c.knob->parameter);
        SCOPED_TRACE (parameter.getName (64).toStdString());
        ParameterRecorder listener;
        parameter.addListener (&listener);
        // Each case resets the update flag and the edit count, so the checks cover only this
        // knob's change.
        clearUpdateRequest();
        host.edits = 0;

        // Synchronous notification runs the slider's value-change handling before the checks that
        // follow.
        c.knob->setValue (c.value, juce::sendNotificationSync);

        EXPECT_FLOAT_EQ (parameter.getValue(), (float) c.value);
        EXPECT_EQ (listener.changes, 1);
        EXPECT_FLOAT_EQ (listener.lastValue, (float) c.value);
        EXPECT_EQ (host.edits, 1);
        EXPECT_EQ (host.lastIndex, parameter.getParameterIndex());
        EXPECT_TRUE (processor.updatePending.load());
        // A knob edit both flags an update and restarts the sample count from 0.
        EXPECT_EQ (processor.samplesSinceUpdate.load(), 0);
        parameter.removeListener (&listener);
    }

    // Setting a value directly goes through no drag, so no gesture reaches the host across all the
    // cases.
    EXPECT_EQ (host.gestures, 0);
}

TEST_F (EditorWindow, DragAndDoubleClickReachTheParameter)
{
    auto& knob = editor->levelSliders[3];
    auto& parameter = hostView (processor.levelParams[3]);

    editortest::dragVertically (knob, 50.0f, {});
    // The expected 0.7 ties a 50-pixel drag to the slider's drag sensitivity. Changing that
    // sensitivity changes this value.
    EXPECT_FLOAT_EQ (parameter.getValue(), 0.7f);
    EXPECT_TRUE (processor.updatePending.load());

    clearUpdateRequest();
    const juce::Point<float> at { 20.0f, 20.0f };
    knob.mouseDoubleClick (editortest::mouseEvent (knob, at, at, {}, 2));
    // A double-click returns the level to 0.5.
    EXPECT_FLOAT_EQ (parameter.getValue(), 0.5f);
    EXPECT_TRUE (processor.updatePending.load());
    EXPECT_EQ (host.gestures, 0);
}

TEST_F (EditorWindow, ButtonClicksSetZeroOrOneWithoutAnUpdateRequest)
{
    const struct { juce::ToggleButton* button; juce::AudioProcessorParameter* parameter; } buttons[] = {
        { &editor->enableButton, processor.enableParam },
        { &editor->soloButtons[0], processor.soloParams[0] },
        { &editor->soloButtons[3], processor.soloParams[3] },
    };

    for (const auto& item : buttons)
    {
        // Each button goes to the opposite state and then back, so both 0 and 1 are written and
        // the button ends where it began.
        for (const bool on : { ! item.button->getToggleState(), item.button->getToggleState() })
        {
            host.edits = 0;
            // What a click does: the toggle button flips its state and tells its listeners.
            item.button->setToggleState (on, juce::sendNotificationSync);

            EXPECT_EQ (item.parameter->getValue(), on ? 1.0f : 0.0f);
            EXPECT_EQ (host.edits, 1);
            EXPECT_FALSE (processor.updatePending.load());
            // The count keeps the fixture's marker, so a button click does not restart it the way
            // a knob edit does.
            EXPECT_EQ (processor.samplesSinceUpdate.load(), 1234);
        }
    }
}

TEST_F (EditorWindow, DriveMetersShowTheLevelTimesThirty)
{
    // Count 0: the sums are shown as they are. sqrt (1/9) * 30 = 10 fills the meter.
    setMeterFields (0, { 0.0f, 0.01f, 1.0f / 9.0f, 4.0f });
    const auto readings = paintAndReadMeters();

    EXPECT_EQ (readings[0], 0.0f);
    EXPECT_NEAR (readings[1], 3.0f, 1e-5f);
    EXPECT_NEAR (readings[2], 10.0f, 1e-5f);
    // A sum of 4 would read sqrt (4) * 30 = 60, which is clipped to the meter's top of exactly 10.
    EXPECT_EQ (readings[3], 10.0f);
    // Painting asks the audio side to reset its accumulators.
    EXPECT_TRUE (processor.meterResetRequest.load());

    // Averaged over the counted frames: a mean square of 0.0025 reads 1.5.
    setMeterFields (400, { 1.0f, 400.0f / 9.0f, 0.0f, 400.0f });
    const auto averaged = paintAndReadMeters();
    EXPECT_NEAR (averaged[0], 1.5f, 1e-5f);
    EXPECT_NEAR (averaged[1], 10.0f, 1e-5f);
    EXPECT_EQ (averaged[2], 0.0f);
    EXPECT_EQ (averaged[3], 10.0f);

    // No audio in between: the next paint repeats the reading.
    EXPECT_EQ (paintAndReadMeters(), averaged);
}

// A meter is a slider, so a drag moves its value locally. It reaches no parameter and raises no
// request, and the next paint sets it back from the processor's fields.
TEST_F (EditorWindow, DraggingAMeterMovesOnlyThatMeterUntilTheNextPaint)
{
    // All-zero fields and one paint leave every meter at 0 before the drag.
    setMeterFields (0, { 0.0f, 0.0f, 0.0f, 0.0f });
    paintAndReadMeters();
    host.edits = 0;

    editortest::dragVertically (editor->driveMeters[1], 100.0f, {});
    EXPECT_GT (editor->driveMeters[1].getValue(), 0.0);
    EXPECT_EQ (host.edits, 0);
    EXPECT_FALSE (processor.updatePending.load());

    EXPECT_EQ (paintAndReadMeters()[1], 0.0f);
}

// The editor is built in raw storage and destroyed there. Probes then occupy the memory where its
// sliders' parameter listeners were. If a parameter still held one of them, the notification below
// would land on a probe and be counted. Only slider and meter listeners are placed; the buttons'
// are not.
TEST_F (EditorWindow, DestroyedEditorLeavesNoListenerOnAnyParameter)
{
    // The fixture's editor is removed first, so the only listeners being checked are those of the
    // editor built here.
    editor.reset();
    editortest::ListenerGraveyard<Editor> graveyard;
    auto& doomed = graveyard.build (processor);

    std::vector<juce::AudioProcessorParameter::Listener*> listeners;

    for (auto* knob : { &doomed.lowCutSlider, &doomed.highCutSlider, &doomed.internalGainSlider })
        listeners.push_back (&knob->valueChangeListener);

    for (auto* group : { &doomed.levelSliders, &doomed.driveSliders, &doomed.frequencySliders,
                         &doomed.bandwidthSliders, &doomed.modeSliders, &doomed.driveMeters })
        for (auto& knob : *group)
            listeners.push_back (&knob.valueChangeListener);

    graveyard.destroyAndPlaceProbes (doomed, listeners);

    // Every parameter is changed through the host path, which notifies all of its listeners.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (0.5f);

    EXPECT_EQ (editortest::ListenerProbe::calls, 0);
}
