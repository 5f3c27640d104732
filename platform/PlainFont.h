#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zentrov
{
    /** A plain font of the default typeface at the given height. Newer JUCE versions
        describe fonts through FontOptions; this JUCE version builds the Font directly. */
    inline juce::Font plainFont (float height)
    {
        return juce::Font (height, juce::Font::plain);
    }
}
