#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    Decodes JPEG data with libjpeg-turbo straight into the rows of a juce::Image, in the
    image's own pixel layout, so that no pixel is touched a second time. The framework's
    loader gives the same pixels, but converts them one by one, a row at a time, which
    more than doubles the time a large picture takes.
*/
class JpegImageDecoder
{
public:
    /** What juce::ImageCache::getFromMemory (data, size) returns, and kept in the cache
        under the same key, so that either call finds it there afterwards; when the cache
        does not hold it, it is decoded here. */
    static juce::Image getFromCacheOrDecode (const void* data, size_t size);

    /** An RGB image of the picture; null when the data is not a JPEG picture that decodes
        without error. */
    static juce::Image decode (const void* data, size_t size);
};
