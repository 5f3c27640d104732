#pragma once

#include <juce_graphics/juce_graphics.h>

/** Text engraved into the panel: the letters with a faint dark shadow below. */
namespace Lettering
{
    inline void engrave (juce::Graphics& g, const juce::String& text, const juce::Font& font,
                         juce::Rectangle<int> area, juce::Colour colour, juce::Justification justification)
    {
        g.setFont (font);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.drawText (text, area.translated (0, 1), justification, false);
        g.setColour (colour);
        g.drawText (text, area, justification, false);
    }
}
