#pragma once

#include <juce_graphics/juce_graphics.h>

/** A recessed dark window with a fine grid, behind value texts and meters. */
namespace GridWindowArt
{
    /** The window's body: its fill and inner shadow. */
    void paintBody (juce::Graphics& g, juce::Rectangle<int> area);

    /** The grid and the bevelled edge, drawn over the body and anything lit inside it. */
    void paintGridAndEdge (juce::Graphics& g, juce::Rectangle<int> area);

    inline void paint (juce::Graphics& g, juce::Rectangle<int> area)
    {
        paintBody (g, area);
        paintGridAndEdge (g, area);
    }
}
