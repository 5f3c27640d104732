// The picture decoder: the framework's JPEG loader is the reference for its pixels, and
// juce::ImageCache must find what it decoded exactly where its own loader would file it.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "BinaryData.h"
#include "editor/JpegImageDecoder.h"
#include "editor/RowPrefaulter.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
    juce::Image decodeWithTheFramework (const void* data, size_t size)
    {
        juce::MemoryInputStream in (data, size, false);
        return juce::JPEGImageFormat().decodeImage (in);
    }

    /** The number of rows whose pixels differ between the two images, which must have the
        same size and format. */
    int rowsDiffering (const juce::Image& a, const juce::Image& b)
    {
        const juce::Image::BitmapData rowsOfA (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData rowsOfB (b, juce::Image::BitmapData::readOnly);
        const auto rowBytes = (size_t) (rowsOfA.width * rowsOfA.pixelStride);
        int differing = 0;

        for (int y = 0; y < rowsOfA.height; ++y)
            if (std::memcmp (rowsOfA.getLinePointer (y), rowsOfB.getLinePointer (y), rowBytes) != 0)
                ++differing;

        return differing;
    }

    /** A small JPEG picture made by the framework's encoder. */
    juce::MemoryBlock smallJpeg (int width, int height)
    {
        juce::Image picture (juce::Image::RGB, width, height, false);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 7), (juce::uint8) (y * 5), (juce::uint8) (x ^ y)));

        juce::MemoryBlock encoded;
        juce::MemoryOutputStream out (encoded, false);
        juce::JPEGImageFormat().writeImageToStream (picture, out);
        out.flush();
        return encoded;
    }

    juce::int64 cacheKeyOf (const void* data) { return (juce::int64) (juce::pointer_sized_int) data; }

    /** The cache files pictures under the address of their data: test data lives on the
        heap, so a picture cached by one case must not be found at a reused address by
        another. */
    struct JpegImageDecoderWithEmptyCache : ::testing::Test
    {
        JpegImageDecoderWithEmptyCache()  { juce::ImageCache::releaseUnusedImages(); }
        ~JpegImageDecoderWithEmptyCache() override { juce::ImageCache::releaseUnusedImages(); }
    };
}

TEST (JpegImageDecoder, DecodesTheEmbeddedPictureToTheFrameworkLoadersPixels)
{
    const auto* data = BinaryData::guiFilmstripJpeg;
    const auto size = (size_t) BinaryData::guiFilmstripJpegSize;

    const auto ours = JpegImageDecoder::decode (data, size);
    const auto reference = decodeWithTheFramework (data, size);

    ASSERT_TRUE (reference.isValid());
    ASSERT_TRUE (ours.isValid());
    EXPECT_EQ (ours.getFormat(), reference.getFormat());
    ASSERT_EQ (ours.getBounds(), reference.getBounds());
    EXPECT_EQ (rowsDiffering (ours, reference), 0);
}

TEST_F (JpegImageDecoderWithEmptyCache, ImageCacheFindsWhatEitherLoaderFiled)
{
    const auto first = smallJpeg (40, 24);
    const auto second = smallJpeg (24, 40);

    // Decoded here: the framework's cache lookup must not decode it again.
    const auto decodedHere = JpegImageDecoder::getFromCacheOrDecode (first.getData(), first.getSize());
    ASSERT_TRUE (decodedHere.isValid());
    EXPECT_EQ (juce::ImageCache::getFromHashCode (cacheKeyOf (first.getData())), decodedHere);
    EXPECT_EQ (juce::ImageCache::getFromMemory (first.getData(), (int) first.getSize()), decodedHere);

    // Filed by the framework: found, not decoded again.
    const auto filedByTheFramework = juce::ImageCache::getFromMemory (second.getData(), (int) second.getSize());
    ASSERT_TRUE (filedByTheFramework.isValid());
    EXPECT_EQ (JpegImageDecoder::getFromCacheOrDecode (second.getData(), second.getSize()), filedByTheFramework);
}

TEST_F (JpegImageDecoderWithEmptyCache, DamagedDataGivesNoImageOrWhatTheFrameworkGives)
{
    const auto whole = smallJpeg (64, 48);
    const auto* bytes = static_cast<const char*> (whole.getData());
    const std::vector<std::pair<const char*, juce::MemoryBlock>> cases {
        { "nothing",              juce::MemoryBlock() },
        { "not a picture",        juce::MemoryBlock ("<settings/>", 11) },
        { "start marker only",    juce::MemoryBlock (bytes, 4) },
        { "cut in the header",    juce::MemoryBlock (bytes, 100) },
        { "cut in the scan",      juce::MemoryBlock (bytes, whole.getSize() / 2) },
    };

    for (const auto& [name, data] : cases)
    {
        SCOPED_TRACE (name);
        const auto decoded = JpegImageDecoder::decode (data.getData(), data.getSize());
        const auto cached = JpegImageDecoder::getFromCacheOrDecode (data.getData(), data.getSize());

        if (decoded.isValid())
        {
            EXPECT_EQ (decoded.getBounds(), juce::Rectangle<int> (64, 48));
        }

        EXPECT_EQ (cached.isValid(), decoded.isValid() || decodeWithTheFramework (data.getData(), data.getSize()).isValid());
        juce::ImageCache::releaseUnusedImages();
    }
}

// The decoder writes each row as soon as the prefaulter hands it over, while the
// prefaulter's thread still writes to the rows below: no handed-over byte may change.
TEST (RowPrefaulter, NeverWritesIntoRowsItHasHandedOver)
{
    struct Layout { ptrdiff_t lineStride; int rowBytes; int numRows; size_t offset; };

    for (const auto& layout : { Layout { 3840, 3840, 3000, 0 },     // the picture's rows
                                Layout { 4100, 4099, 500, 123 },    // padded rows off any page boundary
                                Layout { 64, 64, 1, 7 } })          // one row inside one page
    {
        SCOPED_TRACE ("stride " + std::to_string (layout.lineStride));
        std::vector<unsigned char> memory ((size_t) layout.lineStride * (size_t) layout.numRows + layout.offset, 0);
        auto* firstRow = memory.data() + layout.offset;

        {
            const RowPrefaulter prefaulter (firstRow, layout.lineStride, layout.numRows);

            for (int row = 0; row < layout.numRows;)
            {
                const auto ready = prefaulter.waitForRows (row + 1);
                ASSERT_GT (ready, row);
                ASSERT_LE (ready, layout.numRows);

                for (; row < ready; ++row)
                    std::fill_n (firstRow + layout.lineStride * row, layout.rowBytes, (unsigned char) 0xa5);
            }
        }

        for (int row = 0; row < layout.numRows; ++row)
            EXPECT_EQ (std::count (firstRow + layout.lineStride * row, firstRow + layout.lineStride * row + layout.rowBytes,
                                   (unsigned char) 0xa5), layout.rowBytes) << "row " << row;
    }

    // Rows stored bottom-up are all handed over at once and never touched.
    std::vector<unsigned char> rows (64, 0x5a);
    const RowPrefaulter bottomUp (rows.data() + 48, -16, 4);
    EXPECT_EQ (bottomUp.waitForRows (1), 4);
    EXPECT_EQ (std::count (rows.begin(), rows.end(), (unsigned char) 0x5a), 64);
}
