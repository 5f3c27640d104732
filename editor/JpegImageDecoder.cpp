#include "editor/JpegImageDecoder.h"

#include "editor/RowPrefaulter.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#ifndef JCS_EXTENSIONS
 #error "The picture decoder needs libjpeg-turbo's extended colour spaces (JCS_EXT_RGB and relatives)"
#endif

namespace
{
    /** libjpeg's state for one picture. libjpeg reports errors by calling error_exit, which
        must not return: it jumps back to the setjmp of the step that failed. */
    struct Decompressor
    {
        Decompressor()
        {
            info.err = jpeg_std_error (&errors);
            errors.error_exit = leave;
            errors.output_message = discard;
            info.client_data = this;
        }

        ~Decompressor()
        {
            if (created)
                jpeg_destroy_decompress (&info);
        }

        [[noreturn]] static void leave (j_common_ptr common)
        {
            std::longjmp (static_cast<Decompressor*> (common->client_data)->failed, 1);
        }

        // Warnings and errors are not written anywhere: the outcome is the image or none.
        static void discard (j_common_ptr) {}

        jpeg_decompress_struct info {};
        jpeg_error_mgr errors {};
        std::jmp_buf failed {};
        bool created = false;

        JUCE_DECLARE_NON_COPYABLE (Decompressor)
    };

    // The two steps that call into libjpeg hold nothing that needs destroying, since an
    // error leaves them through longjmp.

    bool readHeader (Decompressor& d, const void* data, size_t size)
    {
        if (setjmp (d.failed) != 0)
            return false;

        jpeg_create_decompress (&d.info);
        d.created = true;
        jpeg_mem_src (&d.info, static_cast<const unsigned char*> (data), (unsigned long) size);
        jpeg_read_header (&d.info, TRUE);
        return d.info.image_width > 0 && d.info.image_height > 0;
    }

    bool readAllRows (Decompressor& d, J_COLOR_SPACE layout, JSAMPROW* rows, const RowPrefaulter& prefaulter)
    {
        if (setjmp (d.failed) != 0)
            return false;

        d.info.out_color_space = layout;
        jpeg_start_decompress (&d.info);

        if (d.info.output_width != d.info.image_width || d.info.output_height != d.info.image_height)
            return false;

        while (d.info.output_scanline < d.info.output_height)
        {
            const auto ready = (JDIMENSION) prefaulter.waitForRows ((int) d.info.output_scanline + 1);
            jpeg_read_scanlines (&d.info, rows + d.info.output_scanline, ready - d.info.output_scanline);
        }

        jpeg_finish_decompress (&d.info);
        return true;
    }

    /** The libjpeg-turbo output layout that matches the rows of a juce::Image in RGB
        format byte for byte, or JCS_UNKNOWN where none does. */
    J_COLOR_SPACE layoutOfRgbRows (int pixelStride)
    {
        constexpr auto redFirst = juce::PixelRGB::indexR == 0;

        switch (pixelStride)
        {
            case 3:  return redFirst ? JCS_EXT_RGB : JCS_EXT_BGR;
            case 4:  return redFirst ? JCS_EXT_RGBX : JCS_EXT_BGRX;
            default: return JCS_UNKNOWN;
        }
    }
}

juce::Image JpegImageDecoder::decode (const void* data, size_t size)
{
    Decompressor d;

    if (! readHeader (d, data, size))
        return {};

    juce::Image image (juce::Image::RGB, (int) d.info.image_width, (int) d.info.image_height, false);
    image.getProperties()->set ("originalImageHadAlpha", false);

    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        const auto layout = layoutOfRgbRows (pixels.pixelStride);

        if (layout == JCS_UNKNOWN)
            return {};

        std::vector<JSAMPROW> rows ((size_t) pixels.height);

        for (int y = 0; y < pixels.height; ++y)
            rows[(size_t) y] = pixels.getLinePointer (y);

        // Destroyed, and its thread finished, before the image can be.
        const RowPrefaulter prefaulter (pixels.getLinePointer (0), pixels.lineStride, pixels.height);

        if (! readAllRows (d, layout, rows.data(), prefaulter))
            return {};
    }

    return image;
}

juce::Image JpegImageDecoder::getFromCacheOrDecode (const void* data, size_t size)
{
    // The key under which juce::ImageCache::getFromMemory files data: its address.
    const auto key = (juce::int64) (juce::pointer_sized_int) data;
    auto image = juce::ImageCache::getFromHashCode (key);

    if (image.isNull())
    {
        image = decode (data, size);

        // Whatever this cannot decode, the framework's loader may still read.
        if (image.isNull())
            image = juce::ImageFileFormat::loadFrom (data, size);

        juce::ImageCache::addImageToCache (image, key);
    }

    return image;
}
