/*
 * Wraps libjpeg's compressor. The constructor opens the file, fixes every encoding parameter and
 * starts compression. appendRows turns each image row into packed red, green and blue samples and
 * writes it as one scanline. finish completes the stream only once the declared height has been
 * reached. When the file cannot be opened, the constructor never sets up the encoder, so the
 * destructor and finish both check out first.
 */
#include "BaselineJpegWriter.h"

#include <jpeglib.h>

#include <vector>

// The libjpeg state; row holds one scanline, three samples per pixel, and is reused for every row.
struct BaselineJpegWriter::Encoder
{
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    std::vector<JSAMPLE> row;
};

BaselineJpegWriter::BaselineJpegWriter (const juce::File& file, int width, int height, int quality)
    : encoder (std::make_unique<Encoder>()),
      out (std::fopen (file.getFullPathName().toRawUTF8(), "wb"))
{
    if (out == nullptr)
        return;

    auto& info = encoder->info;
    // libjpeg's standard error manager, which ends the process on a fatal error instead of
    // returning.
    info.err = jpeg_std_error (&encoder->errors);
    jpeg_create_compress (&info);
    jpeg_stdio_dest (&info, out);

    info.image_width = (JDIMENSION) width;
    info.image_height = (JDIMENSION) height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults (&info);
    // Quality and sampling come after jpeg_set_defaults, which resets them.
    jpeg_set_colorspace (&info, JCS_YCbCr);
    jpeg_set_quality (&info, quality, TRUE);

    // Spell out every choice the format depends on rather than trusting the defaults.
    info.dct_method = JDCT_ISLOW;
    info.optimize_coding = TRUE;
    info.restart_interval = 0;
    info.restart_in_rows = 0;
    info.write_JFIF_header = TRUE;
    info.JFIF_major_version = 1;
    info.JFIF_minor_version = 1;
    info.density_unit = 0;
    info.X_density = 1;
    info.Y_density = 1;
    info.write_Adobe_marker = FALSE;
    // Luma sampled 2 x 2 against chroma 1 x 1 gives the 2 x 2 chroma subsampling.
    info.comp_info[0].h_samp_factor = 2;
    info.comp_info[0].v_samp_factor = 2;

    for (int c = 1; c < 3; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;

    encoder->row.resize ((size_t) width * 3);
    // TRUE writes complete tables; from here on next_scanline counts the rows written.
    jpeg_start_compress (&info, TRUE);
}

BaselineJpegWriter::~BaselineJpegWriter()
{
    if (out == nullptr)
        return;

    jpeg_destroy_compress (&encoder->info);
    std::fclose (out);
}

bool BaselineJpegWriter::isOpen() const
{
    return out != nullptr;
}

void BaselineJpegWriter::appendRows (const juce::Image& rows)
{
    jassert (rows.getWidth() == (int) encoder->info.image_width);
    const juce::Image::BitmapData pixels (rows, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < pixels.height; ++y)
    {
        auto* sample = encoder->row.data();

        for (int x = 0; x < pixels.width; ++x)
        {
            const auto colour = pixels.getPixelColour (x, y);
            *sample++ = colour.getRed();
            *sample++ = colour.getGreen();
            *sample++ = colour.getBlue();
        }

        JSAMPROW rowPointer = encoder->row.data();
        jpeg_write_scanlines (&encoder->info, &rowPointer, 1);
    }
}

bool BaselineJpegWriter::finish()
{
    // Finishing short of image_height rows would be a fatal libjpeg error, so that case returns
    // false here.
    if (out == nullptr || encoder->info.next_scanline != encoder->info.image_height)
        return false;

    jpeg_finish_compress (&encoder->info);
    // The flush brings out write errors still held in the stdio buffer; the file is closed only by
    // the destructor.
    return std::fflush (out) == 0 && std::ferror (out) == 0;
}
