#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zentrov
{
    /** The pixel format in which the framework renders an opaque window's contents on this
        platform: images prepared in it are copied into the window without converting each
        pixel. X11 windows are drawn into 32-bit shared-memory images (ARGB); Windows draws
        opaque windows into 24-bit bitmaps (RGB). */
    constexpr juce::Image::PixelFormat windowPixelFormat()
    {
       #if JUCE_WINDOWS
        return juce::Image::RGB;
       #else
        return juce::Image::ARGB;
       #endif
    }
}
