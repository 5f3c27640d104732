/*
 * Builds the editor's window from fixed layout rectangles, ties each slider and toggle to one
 * processor parameter, and keeps the two in step both ways. The constructor loads the filmstrip
 * into the look-and-feel, adds every control, then starts the timer and copies the parameters in
 * once, so the first paint already shows them. From then on each timer tick copies parameters into
 * controls without notification and repaints, and paint feeds the band levels into the drive
 * meters. User edits arrive through sliderValueChanged and buttonClicked, which write the
 * parameter and notify its listeners.
 */
#include "editor/VorantisEqAudioProcessorEditor.h"

#include "BinaryData.h"
#include "editor/EditorLayout.h"
#include "editor/JpegImageDecoder.h"
#include "eq/PluginIdentity.h"
#include "eq/VorantisEqAudioProcessor.h"
#include "platform/PlainFont.h"

// The band arrays here are indexed in step with the processor's per-band parameter arrays, so the
// counts must match or a loop would read past the end of one of them.
static_assert (VorantisEqAudioProcessorEditor::numBands == VorantisEqAudioProcessor::numBands,
               "the editor shows every band of the processor");

namespace
{
    const juce::Colour versionTextColour { 0xff207878 };
    const juce::Colour topRowTextColour { 0xffb03010 };
    const juce::Colour bandTextColour { 0xffff4018 };

    // getLabelFont scales this by 1.33333, so the version text is drawn about 13.7 pixels high.
    constexpr float versionFontHeight = 10.3f;

    // The framework's view of a parameter: its JUCE value is the normalised value.
    float currentValue (juce::AudioProcessorParameter& parameter) { return parameter.getValue(); }

    void setAndNotify (juce::AudioProcessorParameter& parameter, float value)
    {
        // The two halves of setValueNotifyingHost(); no gesture begin or end is sent.
        parameter.setValue (value);
        parameter.sendValueChangedMessageToListeners (value);
    }
}

VorantisEqAudioProcessorEditor::VorantisEqAudioProcessorEditor (VorantisEqAudioProcessor& processorToEdit)
    : AudioProcessorEditor (processorToEdit),
      audioProcessor (processorToEdit)
{
    // The picture goes in before any control exists; until it is set, sliders and buttons draw
    // nothing.
    loadFilmstrip();
    addVersionLabel();
    addButton (enableButton, EditorLayout::enableButton());

    // Top-row knobs carry a read-only text box to the right of the knob.
    const auto addTopRowKnob = [this] (ParameterSlider& slider, juce::AudioParameterFloatZentrov* parameter,
                                       EditorLayout::TopKnob knob)
    {
        addBoundSlider (slider, parameter, EditorLayout::topKnob (knob), juce::Slider::TextBoxRight,
                        EditorLayout::topTextBoxWidth, EditorLayout::topTextBoxHeight, topRowTextColour);
    };

    addTopRowKnob (lowCutSlider, audioProcessor.lowCutParam, EditorLayout::lowCut);
    addTopRowKnob (highCutSlider, audioProcessor.highCutParam, EditorLayout::highCut);
    addTopRowKnob (internalGainSlider, audioProcessor.internalGainParam, EditorLayout::internalGain);

    for (int band = 0; band < numBands; ++band)
        addBand (band);

    // Set on the editor, so every child with no look-and-feel of its own draws through the
    // filmstrip too.
    setLookAndFeel (&bitmapLookAndFeel);
    // The background covers every pixel: nothing behind the editor needs painting.
    setOpaque (true);
    setSize (editorWidth, editorHeight);
    // 16 ms gives about 62 refreshes a second.
    startTimer (refreshIntervalMs);
    // Fills the controls now instead of leaving them at their defaults until the first tick.
    updateControlsFromParameters();
}

VorantisEqAudioProcessorEditor::~VorantisEqAudioProcessorEditor()
{
    // Stopped first, so no tick touches the controls while the editor is being torn down.
    stopTimer();
    // bitmapLookAndFeel is declared last and is therefore destroyed first, so the editor must stop
    // referring to it here.
    setLookAndFeel (nullptr);
}

juce::String VorantisEqAudioProcessorEditor::versionText()
{
    return "v" + juce::String (zentrov::identity::majorVersion) + "." + juce::String (zentrov::identity::minorVersion);
}

void VorantisEqAudioProcessorEditor::loadFilmstrip()
{
    // Returns early when a picture is already set, so the decode runs at most once per
    // look-and-feel.
    if (! bitmapLookAndFeel.filmstrip.isNull())
        return;

    // Decoded once while juce::ImageCache keeps it, under the address of its bytes.
    bitmapLookAndFeel.numFrames = filmstripFrames;
    bitmapLookAndFeel.filmstrip = JpegImageDecoder::getFromCacheOrDecode (BinaryData::guiFilmstripJpeg,
                                                                          (size_t) BinaryData::guiFilmstripJpegSize);
}

void VorantisEqAudioProcessorEditor::addVersionLabel()
{
    versionLabel.setBounds (EditorLayout::versionLabel());
    versionLabel.setText (versionText(), juce::dontSendNotification);
    versionLabel.setColour (juce::Label::textColourId, versionTextColour);
    versionLabel.setFont (zentrov::plainFont (versionFontHeight));
    addAndMakeVisible (versionLabel);
}

void VorantisEqAudioProcessorEditor::addButton (juce::ToggleButton& button, juce::Rectangle<int> bounds)
{
    button.setBounds (bounds);
    // Routes clicks to buttonClicked.
    button.addListener (this);
    addAndMakeVisible (button);
}

void VorantisEqAudioProcessorEditor::addBoundSlider (ParameterSlider& slider,
                                                     juce::AudioParameterFloatZentrov* parameter,
                                                     juce::Rectangle<int> bounds,
                                                     juce::Slider::TextEntryBoxPosition textBox,
                                                     int textBoxWidth, int textBoxHeight,
                                                     std::optional<juce::Colour> textColour)
{
    slider.setBounds (bounds);
    slider.attachToParameter (parameter);
    // The true makes the text box read-only.
    slider.setTextBoxStyle (textBox, true, textBoxWidth, textBoxHeight);

    // Without a colour, the slider falls back to the look-and-feel's own text-box colour.
    if (textColour.has_value())
        slider.setColour (juce::Slider::textBoxTextColourId, *textColour);

    // Routes user edits to sliderValueChanged.
    slider.addListener (this);
    addAndMakeVisible (slider);
}

void VorantisEqAudioProcessorEditor::addBand (int band)
{
    const auto b = (size_t) band;

    const auto addBandKnob = [this] (ParameterSlider& slider, juce::AudioParameterFloatZentrov* parameter,
                                     juce::Rectangle<int> bounds)
    {
        addBoundSlider (slider, parameter, bounds, juce::Slider::TextBoxBelow,
                        EditorLayout::bandKnobWidth, EditorLayout::bandTextBoxHeight, bandTextColour);
    };

    // A child added later lies in front of those added before it, so the order of adding here is
    // also the stacking order.
    addBandKnob (levelSliders[b], audioProcessor.levelParams[b], EditorLayout::levelKnob (band));

    // The meter only displays; the drive knob added next lies in front of it.
    driveMeters[b].setBounds (EditorLayout::driveMeter (band));
    driveMeters[b].setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    addAndMakeVisible (driveMeters[b]);

    addBandKnob (driveSliders[b], audioProcessor.driveParams[b], EditorLayout::driveKnob (band));
    addBandKnob (frequencySliders[b], audioProcessor.frequencyParams[b], EditorLayout::frequencyKnob (band));
    addBandKnob (bandwidthSliders[b], audioProcessor.bandwidthParams[b], EditorLayout::bandwidthKnob (band));
    addBoundSlider (modeSliders[b], audioProcessor.modeParams[b], EditorLayout::modeSelector (band),
                    juce::Slider::NoTextBox, EditorLayout::bandKnobWidth, EditorLayout::bandTextBoxHeight, std::nullopt);
    addButton (soloButtons[b], EditorLayout::soloButton (band));
}

void VorantisEqAudioProcessorEditor::updateControlsFromParameters()
{
    const auto showToggle = [] (juce::ToggleButton& button, juce::AudioProcessorParameter& parameter)
    {
        // Shows on from a normalised value of 0.5 up, the same threshold the audio path uses;
        // buttonClicked writes 1 or 0.
        button.setToggleState (currentValue (parameter) >= 0.5f, juce::dontSendNotification);
    };

    const auto showValue = [] (ParameterSlider& slider)
    {
        // The slider takes the normalised value; dontSendNotification keeps sliderValueChanged
        // from writing it straight back to the parameter.
        slider.setValue (currentValue (*slider.parameter), juce::dontSendNotification);
    };

    showToggle (enableButton, *audioProcessor.enableParam);
    showValue (lowCutSlider);
    showValue (highCutSlider);
    showValue (internalGainSlider);

    for (size_t b = 0; b < (size_t) numBands; ++b)
    {
        showValue (levelSliders[b]);
        showValue (driveSliders[b]);
        showValue (frequencySliders[b]);
        showValue (bandwidthSliders[b]);
        showValue (modeSliders[b]);
        showToggle (soloButtons[b], *audioProcessor.soloParams[b]);
    }
}

void VorantisEqAudioProcessorEditor::timerCallback()
{
    updateControlsFromParameters();
    // Repainting every tick is what makes paint read the meter levels again.
    repaint();
}

void VorantisEqAudioProcessorEditor::paint (juce::Graphics& g)
{
    // Frame 0 of the picture is the background; the controls draw their own cut-outs.
    // The window is opaque, so without a picture it is painted black.
    if (bitmapLookAndFeel.filmstrip.isNull())
        g.fillAll (juce::Colours::black);
    else
        bitmapLookAndFeel.drawFrameArea (g, getLocalBounds(), {}, 0.0);

    // Reading the levels asks the audio thread to start the next measurement.
    const auto levels = audioProcessor.getMeterLevels();

    // A level of 0.2, for example, sets its meter to 0.2 × 30 = 6.
    for (size_t b = 0; b < (size_t) numBands; ++b)
        driveMeters[b].setValue (levels[b] * meterScale, juce::dontSendNotification);
}

void VorantisEqAudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    // Only a ParameterSlider carries a parameter; any other slider, or one with no parameter, is
    // ignored.
    auto* parameterSlider = dynamic_cast<ParameterSlider*> (slider);

    if (parameterSlider == nullptr || parameterSlider->parameter == nullptr)
        return;

    // The slider's value goes back as the normalised value, the reverse of
    // updateControlsFromParameters.
    setAndNotify (*parameterSlider->parameter, (float) parameterSlider->getValue());
    // Unlike buttonClicked, a slider edit asks the processor for an update straight away.
    audioProcessor.requestUpdate();
}

void VorantisEqAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    juce::AudioProcessorParameter* parameter = nullptr;

    // Enable is checked first; the loop then stops at the first solo button that matches.
    if (button == &enableButton)
        parameter = audioProcessor.enableParam;

    for (size_t b = 0; b < (size_t) numBands && parameter == nullptr; ++b)
        if (button == &soloButtons[b])
            parameter = audioProcessor.soloParams[b];

    // A click from any other button changes no parameter.
    if (parameter == nullptr)
        return;

    // A new enable or solo state reaches the audio at the next coefficient update.
    setAndNotify (*parameter, button->getToggleState() ? 1.0f : 0.0f);
}
