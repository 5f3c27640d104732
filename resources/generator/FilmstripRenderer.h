#pragma once

#include <juce_graphics/juce_graphics.h>

#include "FaceFonts.h"
#include "ModeDrumArt.h"

/**
    Renders the frames of the filmstrip: frame k is the whole face with every control
    at position k / (numFrames - 1) of its travel. Controls paint only inside their own
    rectangles, so everything else is the same in every frame.
*/
class FilmstripRenderer
{
public:
    explicit FilmstripRenderer (const FaceFonts& fonts);

    juce::Image renderFrame (int frame) const;

private:
    void paintControls (juce::Graphics& g, double position) const;
    void paintBandKnob (juce::Graphics& g, int band, int knob, double position) const;
    void paintTopKnob (juce::Graphics& g, int x, double position) const;

    const FaceFonts& fonts;
    juce::Image panel;
    ModeDrumArt drums;
};
