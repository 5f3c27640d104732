#pragma once

#include <juce_graphics/juce_graphics.h>

#include "editor/EditorLayout.h"

#include <array>

/*  What the artwork adds to the editor's layout (editor/EditorLayout.h): captions,
    legends and the parts of each control's rectangle that its pictures fill. Every
    control must be drawn exactly inside the rectangle the editor gives it, since the
    editor cuts each control out of the picture at that place.
*/
namespace face
{
    inline int bandCentre (int band)
    {
        return (EditorLayout::leftColumn (band) + EditorLayout::rightColumn (band) + EditorLayout::bandKnobWidth) / 2;
    }

    // Band knobs: the knob fills the slider above its text box; a value window a little
    // taller than the text box is let into the panel behind it.
    constexpr int bandKnobHeight = EditorLayout::bandKnobHeight - EditorLayout::bandTextBoxHeight;
    constexpr int valueWindowHeight = 34;

    // Top-row knobs: the knob fills the slider left of its text box.
    constexpr int topKnobWidth = EditorLayout::topKnobWidth - EditorLayout::topTextBoxWidth;
    constexpr std::array<const char*, 3> topKnobCaptions { "LOWCUT", "HIGHCUT", "INT. GAIN" };

    /** The x of the separator bar between band and band + 1. */
    inline int separatorX (int band)
    {
        return (EditorLayout::rightColumn (band) + EditorLayout::bandKnobWidth + EditorLayout::leftColumn (band + 1)) / 2;
    }

    struct BandKnob
    {
        juce::Rectangle<int> area;   // the knob, without the text box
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
