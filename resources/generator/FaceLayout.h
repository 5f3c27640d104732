#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/*  Where everything sits on the editor face. The picture's coordinates are the
    editor's: every control must be drawn exactly inside the rectangle the editor
    gives it, since the editor cuts each control out of the picture at that place.
*/
namespace face
{
    constexpr int width = 1280;
    constexpr int height = 520;
    constexpr int numFrames = 101;
    constexpr int numBands = 4;

    inline int leftColumn (int band)   { return 46 + 317 * band; }
    inline int rightColumn (int band)  { return 183 + 317 * band; }
    inline int bandCentre (int band)   { return (leftColumn (band) + rightColumn (band) + 100) / 2; }

    // Band knobs: the knob fills the upper 100 x 91 of its 100 x 121 slider; the value
    // text box takes the 30 rows below it.
    constexpr int bandKnobWidth = 100;
    constexpr int bandKnobHeight = 91;
    constexpr int firstKnobRowY = 149;
    constexpr int secondKnobRowY = 308;
    constexpr int valueWindowHeight = 34;

    // Top-row knobs: the knob fills the left 60 x 46 of a 130 x 46 slider; the value
    // text box (70 x 28) sits centred on its right.
    constexpr int topRowY = 37;
    constexpr int topRowHeight = 46;
    constexpr int topKnobWidth = 60;
    constexpr int topValueWidth = 70;
    constexpr int topValueHeight = 28;
    constexpr std::array<int, 3> topKnobX { 568, 800, 1034 };
    constexpr std::array<const char*, 3> topKnobCaptions { "LOWCUT", "HIGHCUT", "INT. GAIN" };

    const juce::Rectangle<int> versionLabelArea { 347, 37, 130, 46 };
    const juce::Rectangle<int> enableButtonArea { 1198, 43, 35, 35 };

    inline juce::Rectangle<int> driveMeterArea (int band) { return { rightColumn (band), 238, 100, 36 }; }
    inline juce::Rectangle<int> modeDrumArea (int band)   { return { leftColumn (band), 444, 100, 48 }; }
    inline juce::Rectangle<int> soloButtonArea (int band) { return { rightColumn (band), 452, 30, 30 }; }

    /** The x of the separator bar between band and band + 1. */
    inline int separatorX (int band) { return (rightColumn (band) + 100 + leftColumn (band + 1)) / 2; }

    struct BandKnob
    {
        juce::Rectangle<int> area;   // the knob's 100 x 91
        const char* caption;
        const char* minimum;
        const char* unit;
        const char* maximum;
    };

    std::array<BandKnob, 4> bandKnobs (int band);

    /** The rectangles of all controls as the editor lays them out; outside them every
        frame must be the same. */
    juce::RectangleList<int> controlAreas();

    const char* bandCaption (int band);
}
