#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    A drive meter: a grid window in which an orange-red glow rises from the bottom
    edge, none at level 0, higher and brighter up to level 1.
*/
namespace MeterArt
{
    /** Paints the meter into area; the window leaves the top rows of area as bare panel. */
    void paint (juce::Graphics& g, juce::Rectangle<int> area, double level);

    /** The window within the meter's area. */
    juce::Rectangle<int> windowArea (juce::Rectangle<int> area);
}
