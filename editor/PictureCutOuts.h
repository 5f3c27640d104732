#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/**
    Copies of rectangles of one picture, each made once in the pixel format the window is
    drawn in (see platform/WindowPixelFormat.h) and kept while it is shown, so that a paint
    copies pixels instead of converting each one again. The picture itself stays as it was
    decoded; the copies hold the same colours.

    The least recently used copies are dropped once more than a window's worth of
    rectangles (every control at its current frame, and then some) have been asked for.
*/
class PictureCutOuts
{
public:
    /** The pixels of area within picture (clipped to the picture), ready to draw. */
    juce::Image get (const juce::Image& picture, juce::Rectangle<int> area);

    static constexpr size_t capacity = 64;

private:
    struct CutOut
    {
        juce::Rectangle<int> area;
        juce::Image pixels;
        juce::uint64 lastUse;
    };

    void dropLeastRecentlyUsed();

    juce::Image source;
    std::vector<CutOut> cutOuts;
    juce::uint64 uses = 0;
};
