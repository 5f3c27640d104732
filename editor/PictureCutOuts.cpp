/*
 * Keeps converted copies of rectangles cut from one picture, reusing a copy when the same area is
 * asked again; a different picture empties the cache, and when full the copy with the oldest use
 * count is dropped before a new one is added.
 */
#include "editor/PictureCutOuts.h"

#include "platform/WindowPixelFormat.h"

#include <algorithm>

juce::Image PictureCutOuts::get (const juce::Image& picture, juce::Rectangle<int> area)
{
    if (picture != source)
    {
        cutOuts.clear();
        source = picture;
    }

    ++uses;

    for (auto& cutOut : cutOuts)
    {
        if (cutOut.area == area)
        {
            cutOut.lastUse = uses;
            return cutOut.pixels;
        }
    }

    if (cutOuts.size() >= capacity)
        dropLeastRecentlyUsed();

    cutOuts.push_back ({ area, picture.getClippedImage (area).convertedToFormat (zentrov::windowPixelFormat()), uses });
    return cutOuts.back().pixels;
}

void PictureCutOuts::dropLeastRecentlyUsed()
{
    const auto oldest = std::min_element (cutOuts.begin(), cutOuts.end(),
                                          [] (const CutOut& a, const CutOut& b) { return a.lastUse < b.lastUse; });
    cutOuts.erase (oldest);
}
