#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdio>
#include <memory>

/**
    Writes one picture, band after band of rows, as a plain baseline JPEG: JFIF 1.01
    with a 1:1 aspect ratio and no thumbnail, 8-bit YCbCr with 2 x 2 chroma subsampling,
    one interleaved scan, no restart markers and no comment or metadata segments.
*/
class BaselineJpegWriter
{
public:
    BaselineJpegWriter (const juce::File& file, int width, int height, int quality);
    ~BaselineJpegWriter();

    bool isOpen() const;

    /** Appends every row of rows, whose width must be the picture's. */
    void appendRows (const juce::Image& rows);

    /** Completes the file; false if not every row was written or writing failed. */
    bool finish();

private:
    struct Encoder;
    std::unique_ptr<Encoder> encoder;
    std::FILE* out = nullptr;

    JUCE_DECLARE_NON_COPYABLE (BaselineJpegWriter)
};
