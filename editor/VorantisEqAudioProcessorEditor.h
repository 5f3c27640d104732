#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>

#include "editor/EditorLayout.h"
#include "editor/ParameterSlider.h"
#include "editor/ZentrovLookAndFeelBitmap.h"

class VorantisEqAudioProcessor;

/**
    The plug-in's fixed 1280 x 520 window. Every control sits at a fixed place that
    matches the filmstrip picture, which the look-and-feel cuts the controls' looks
    from. A 16 ms timer copies the parameters into the controls (never the other way);
    user gestures set the parameters and notify the host.
*/
class VorantisEqAudioProcessorEditor : public juce::AudioProcessorEditor,
                                       public juce::Slider::Listener,
                                       public juce::Button::Listener,
                                       public juce::Timer
{
public:
    static constexpr int numBands = EditorLayout::numBands;
    static constexpr int editorWidth = EditorLayout::width;
    static constexpr int editorHeight = EditorLayout::height;
    static constexpr int refreshIntervalMs = 16;
    static constexpr int filmstripFrames = EditorLayout::numFrames;
    // A band level of 1/3 or more fills its meter (range 0 to 10).
    static constexpr float meterScale = 30.0f;

    explicit VorantisEqAudioProcessorEditor (VorantisEqAudioProcessor& processorToEdit);
    ~VorantisEqAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;
    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;

    /** Copies every bound parameter's current value into its control, without notification. */
    void updateControlsFromParameters();

    /** "v" major "." minor, for example "v7.260". */
    static juce::String versionText();

    juce::ToggleButton enableButton;
    ParameterSlider lowCutSlider;
    ParameterSlider highCutSlider;
    ParameterSlider internalGainSlider;
    juce::Label versionLabel;
    std::array<ParameterSlider, numBands> levelSliders;
    std::array<ParameterSlider, numBands> driveSliders;
    std::array<ParameterSlider, numBands> frequencySliders;
    std::array<ParameterSlider, numBands> bandwidthSliders;
    std::array<ParameterSlider, numBands> modeSliders;
    std::array<juce::ToggleButton, numBands> soloButtons;
    std::array<ParameterSlider, numBands> driveMeters;
    juce::TooltipWindow tooltipWindow { this };
    VorantisEqAudioProcessor& audioProcessor;
    ZentrovLookAndFeelBitmap bitmapLookAndFeel;

private:
    void loadFilmstrip();
    void addVersionLabel();
    void addButton (juce::ToggleButton& button, juce::Rectangle<int> bounds);
    void addBoundSlider (ParameterSlider& slider, juce::AudioParameterFloatZentrov* parameter,
                         juce::Rectangle<int> bounds, juce::Slider::TextEntryBoxPosition textBox,
                         int textBoxWidth, int textBoxHeight, std::optional<juce::Colour> textColour);
    void addBand (int band);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VorantisEqAudioProcessorEditor)
};
