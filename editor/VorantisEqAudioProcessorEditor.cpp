#include "editor/VorantisEqAudioProcessorEditor.h"

#include "BinaryData.h"
#include "editor/JpegImageDecoder.h"
#include "eq/PluginIdentity.h"
#include "eq/VorantisEqAudioProcessor.h"
#include "platform/PlainFont.h"

static_assert (VorantisEqAudioProcessorEditor::numBands == VorantisEqAudioProcessor::numBands,
               "the editor shows every band of the processor");

namespace
{
    const juce::Colour versionTextColour { 0xff207878 };
    const juce::Colour topRowTextColour { 0xffb03010 };
    const juce::Colour bandTextColour { 0xffff4018 };

    constexpr float versionFontHeight = 10.3f;

    // Each band has two columns of controls, 317 pixels apart from band to band.
    int leftColumn (int band)  { return 46 + 317 * band; }
    int rightColumn (int band) { return 183 + 317 * band; }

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
    loadFilmstrip();
    addVersionLabel();
    addButton (enableButton, { 1198, 43, 35, 35 });

    const auto addTopRowKnob = [this] (ParameterSlider& slider, juce::AudioParameterFloatZentrov* parameter, int x)
    {
        addBoundSlider (slider, parameter, { x, 37, 130, 46 }, juce::Slider::TextBoxRight, 70, 28, topRowTextColour);
    };

    addTopRowKnob (lowCutSlider, audioProcessor.lowCutParam, 568);
    addTopRowKnob (highCutSlider, audioProcessor.highCutParam, 800);
    addTopRowKnob (internalGainSlider, audioProcessor.internalGainParam, 1034);

    for (int band = 0; band < numBands; ++band)
        addBand (band);

    setLookAndFeel (&bitmapLookAndFeel);
    // The background covers every pixel: nothing behind the editor needs painting.
    setOpaque (true);
    setSize (editorWidth, editorHeight);
    startTimer (refreshIntervalMs);
    updateControlsFromParameters();
}

VorantisEqAudioProcessorEditor::~VorantisEqAudioProcessorEditor()
{
    stopTimer();
    setLookAndFeel (nullptr);
}

juce::String VorantisEqAudioProcessorEditor::versionText()
{
    return "v" + juce::String (zentrov::identity::majorVersion) + "." + juce::String (zentrov::identity::minorVersion);
}

void VorantisEqAudioProcessorEditor::loadFilmstrip()
{
    if (! bitmapLookAndFeel.filmstrip.isNull())
        return;

    // Decoded once while juce::ImageCache keeps it, under the address of its bytes.
    bitmapLookAndFeel.numFrames = filmstripFrames;
    bitmapLookAndFeel.filmstrip = JpegImageDecoder::getFromCacheOrDecode (BinaryData::guiFilmstripJpeg,
                                                                          (size_t) BinaryData::guiFilmstripJpegSize);
}

void VorantisEqAudioProcessorEditor::addVersionLabel()
{
    versionLabel.setBounds (347, 37, 130, 46);
    versionLabel.setText (versionText(), juce::dontSendNotification);
    versionLabel.setColour (juce::Label::textColourId, versionTextColour);
    versionLabel.setFont (zentrov::plainFont (versionFontHeight));
    addAndMakeVisible (versionLabel);
}

void VorantisEqAudioProcessorEditor::addButton (juce::ToggleButton& button, juce::Rectangle<int> bounds)
{
    button.setBounds (bounds);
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
    slider.setTextBoxStyle (textBox, true, textBoxWidth, textBoxHeight);

    if (textColour.has_value())
        slider.setColour (juce::Slider::textBoxTextColourId, *textColour);

    slider.addListener (this);
    addAndMakeVisible (slider);
}

void VorantisEqAudioProcessorEditor::addBand (int band)
{
    const auto b = (size_t) band;
    const auto left = leftColumn (band);
    const auto right = rightColumn (band);

    const auto addBandKnob = [this] (ParameterSlider& slider, juce::AudioParameterFloatZentrov* parameter,
                                     int x, int y)
    {
        addBoundSlider (slider, parameter, { x, y, 100, 121 }, juce::Slider::TextBoxBelow, 100, 30, bandTextColour);
    };

    addBandKnob (levelSliders[b], audioProcessor.levelParams[b], left, 149);

    // The meter only displays; the drive knob added next lies in front of it.
    driveMeters[b].setBounds (right, 238, 100, 36);
    driveMeters[b].setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    addAndMakeVisible (driveMeters[b]);

    addBandKnob (driveSliders[b], audioProcessor.driveParams[b], right, 149);
    addBandKnob (frequencySliders[b], audioProcessor.frequencyParams[b], left, 308);
    addBandKnob (bandwidthSliders[b], audioProcessor.bandwidthParams[b], right, 308);
    addBoundSlider (modeSliders[b], audioProcessor.modeParams[b], { left, 444, 100, 48 },
                    juce::Slider::NoTextBox, 100, 30, std::nullopt);
    addButton (soloButtons[b], { right, 452, 30, 30 });
}

void VorantisEqAudioProcessorEditor::updateControlsFromParameters()
{
    const auto showToggle = [] (juce::ToggleButton& button, juce::AudioProcessorParameter& parameter)
    {
        button.setToggleState (currentValue (parameter) >= 0.5f, juce::dontSendNotification);
    };

    const auto showValue = [] (ParameterSlider& slider)
    {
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

    for (size_t b = 0; b < (size_t) numBands; ++b)
        driveMeters[b].setValue (levels[b] * meterScale, juce::dontSendNotification);
}

void VorantisEqAudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    auto* parameterSlider = dynamic_cast<ParameterSlider*> (slider);

    if (parameterSlider == nullptr || parameterSlider->parameter == nullptr)
        return;

    setAndNotify (*parameterSlider->parameter, (float) parameterSlider->getValue());
    audioProcessor.requestUpdate();
}

void VorantisEqAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    juce::AudioProcessorParameter* parameter = nullptr;

    if (button == &enableButton)
        parameter = audioProcessor.enableParam;

    for (size_t b = 0; b < (size_t) numBands && parameter == nullptr; ++b)
        if (button == &soloButtons[b])
            parameter = audioProcessor.soloParams[b];

    if (parameter == nullptr)
        return;

    // A new enable or solo state reaches the audio at the next coefficient update.
    setAndNotify (*parameter, button->getToggleState() ? 1.0f : 0.0f);
}
