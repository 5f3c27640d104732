#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    A square glass push button in a dark bezel: unlit it is smoked glass with a white
    reflection, lit it glows in its own colour behind the same reflection.
*/
namespace GlassButtonArt
{
    /** Paints the button to fill area; glow runs from 0 (dark) to 1 (fully lit). */
    void paint (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour litColour, double glow);
}
