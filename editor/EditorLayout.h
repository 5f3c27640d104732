#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/*  Where every control of the editor sits. The coordinates are the editor's and also
    those of every frame of the filmstrip picture: the editor places its controls with
    these rectangles, and the picture's generator (resources/generator) draws each
    control's frames inside them, so moving a control is one edit here (then regenerate
    the picture).
*/
namespace EditorLayout
{
    constexpr int width = 1280;
    constexpr int height = 520;
    constexpr int numBands = 4;

    /** Frames stacked in the picture: frame k shows every control at k / 100 of its travel. */
    constexpr int numFrames = 101;

    /** Each band has two columns of controls, 317 pixels apart from band to band. */
    constexpr int leftColumn (int band)  { return 46 + 317 * band; }
    constexpr int rightColumn (int band) { return 183 + 317 * band; }

    // Band knobs: the knob in the upper part, a read-only text box across the bottom.
    constexpr int bandKnobWidth = 100;
    constexpr int bandKnobHeight = 121;
    constexpr int bandTextBoxHeight = 30;
    constexpr int firstKnobRowY = 149;
    constexpr int secondKnobRowY = 308;

    inline juce::Rectangle<int> levelKnob (int band)     { return { leftColumn (band),  firstKnobRowY,  bandKnobWidth, bandKnobHeight }; }
    inline juce::Rectangle<int> driveKnob (int band)     { return { rightColumn (band), firstKnobRowY,  bandKnobWidth, bandKnobHeight }; }
    inline juce::Rectangle<int> frequencyKnob (int band) { return { leftColumn (band),  secondKnobRowY, bandKnobWidth, bandKnobHeight }; }
    inline juce::Rectangle<int> bandwidthKnob (int band) { return { rightColumn (band), secondKnobRowY, bandKnobWidth, bandKnobHeight }; }

    /** Lies behind the drive knob's text box, which shows the meter through it. */
    inline juce::Rectangle<int> driveMeter (int band)    { return { rightColumn (band), 238, 100, 36 }; }
    inline juce::Rectangle<int> modeSelector (int band)  { return { leftColumn (band),  444, 100, 48 }; }
    inline juce::Rectangle<int> soloButton (int band)    { return { rightColumn (band), 452, 30, 30 }; }

    // The top row: low cut, high cut and internal gain knobs, the knob on the left and a
    // read-only text box of topTextBoxWidth x topTextBoxHeight on the right.
    enum TopKnob { lowCut, highCut, internalGain };
    constexpr std::array<int, 3> topKnobX { 568, 800, 1034 };
    constexpr int topRowY = 37;
    constexpr int topKnobWidth = 130;
    constexpr int topKnobHeight = 46;
    constexpr int topTextBoxWidth = 70;
    constexpr int topTextBoxHeight = 28;

    inline juce::Rectangle<int> topKnob (int knob) { return { topKnobX[(size_t) knob], topRowY, topKnobWidth, topKnobHeight }; }

    /** The editor draws the version text here, on plain panel in the picture. */
    inline juce::Rectangle<int> versionLabel() { return { 347, 37, 130, 46 }; }
    inline juce::Rectangle<int> enableButton() { return { 1198, 43, 35, 35 }; }
}
