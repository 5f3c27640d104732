#pragma once

#include <juce_graphics/juce_graphics.h>

#include "FaceFonts.h"

/**
    A mode selector: a window onto a drum that carries four captioned plates and
    scrolls upward as the position grows. Each plate is centred at its own position
    (0, 0.34, 0.67, 1); in between, the drum shows the way from one plate to the next.
*/
class ModeDrumArt
{
public:
    explicit ModeDrumArt (const FaceFonts& fonts);

    /** Paints the drum window into area (100 x 48) at position 0..1. */
    void paint (juce::Graphics& g, juce::Rectangle<int> area, double position) const;

    /** The drum's rotation in plates: 0 for the first plate centred, 3 for the last. */
    static double plateIndexAt (double position);

private:
    static juce::Image renderPlates (const FaceFonts& fonts);
    static juce::Colour sampleSurface (const juce::Image::BitmapData& strip, float surfaceY, int x);
    juce::Image renderWindow (int width, int height, double position) const;

    juce::Image plates;
};
