// What the embedded picture shows, measured in its pixels: the mode captions readable
// against their plates (WCAG contrast of relative luminances, at least 4.5:1), the plates
// in the colours the generator's palette declares, and plain panel under the version text.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "BinaryData.h"
#include "editor/EditorLayout.h"
#include "editor/VorantisEqAudioProcessorEditor.h"
#include "eq/VorantisEqAudioProcessor.h"
#include "resources/generator/FacePalette.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace
{
    constexpr double minimumContrast = 4.5;

    const juce::Image& picture()
    {
        static const auto image = juce::ImageCache::getFromMemory (BinaryData::guiFilmstripJpeg,
                                                                   BinaryData::guiFilmstripJpegSize);
        return image;
    }

    /** WCAG 2 relative luminance of an sRGB colour. */
    double luminance (juce::Colour c)
    {
        const auto linear = [] (juce::uint8 value)
        {
            const auto v = value / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow ((v + 0.055) / 1.055, 2.4);
        };

        return 0.2126 * linear (c.getRed()) + 0.7152 * linear (c.getGreen()) + 0.0722 * linear (c.getBlue());
    }

    double contrast (double luminanceA, double luminanceB)
    {
        return (std::max (luminanceA, luminanceB) + 0.05) / (std::min (luminanceA, luminanceB) + 0.05);
    }

    juce::Image paintEditor (VorantisEqAudioProcessorEditor& editor)
    {
        juce::Image canvas (juce::Image::RGB, editor.getWidth(), editor.getHeight(), true);
        juce::Graphics g (canvas);
        editor.paintEntireComponent (g, true);
        return canvas;
    }

    struct ModePlate
    {
        const char* caption;
        int frame;              // the frame in which the plate is centred in its window
        juce::Colour declared;  // the generator's palette
    };

    const std::vector<ModePlate> modePlates {
        { "TRANSISTOR", 0, palette::transistorPlate },
        { "VACUUM TUBE", 34, palette::tubePlate },
        { "FAST COMP", 67, palette::fastCompPlate },
        { "SLOW COMP", 100, palette::slowCompPlate },
    };

    /** The middle rows of a mode window, across the plate's body, in picture coordinates. */
    juce::Rectangle<int> plateMiddle (int band, int frame)
    {
        const auto window = EditorLayout::modeSelector (band);
        return { window.getX() + 7, window.getY() + EditorLayout::height * frame + 10, 86, 28 };
    }

    /**
        A caption as the picture shows it: its letters are the pixels brighter than halfway
        from the plate (the median) to the brightest pixel; its colour the brightest fifth
        of them; what lies under it the plate left and right of the letters in the same
        rows, taken in the lightest of those rows.
    */
    struct Caption
    {
        explicit Caption (juce::Rectangle<int> area)
        {
            std::vector<double> levels;

            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    levels.push_back (luminance (picture().getPixelAt (x, y)));

            auto sorted = levels;
            std::sort (sorted.begin(), sorted.end());
            const auto threshold = (sorted[sorted.size() / 2] + sorted.back()) / 2.0;

            std::vector<double> letterLevels;

            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    if (levels[(size_t) ((y - area.getY()) * area.getWidth() + x - area.getX())] >= threshold)
                    {
                        letters = letters.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                                    : letters.getUnion ({ x, y, 1, 1 });
                        letterLevels.push_back (levels[(size_t) ((y - area.getY()) * area.getWidth() + x - area.getX())]);
                    }

            std::sort (letterLevels.begin(), letterLevels.end());
            const auto brightestFifth = letterLevels.begin() + (std::ptrdiff_t) (letterLevels.size() * 4 / 5);
            letterLuminance = std::accumulate (brightestFifth, letterLevels.end(), 0.0)
                                / (double) std::distance (brightestFifth, letterLevels.end());

            // Two columns of room on either side of the letters for their soft edges.
            for (int y = letters.getY(); y < letters.getBottom(); ++y)
            {
                double sum = 0.0;
                int count = 0;

                for (int x = area.getX(); x < area.getRight(); ++x)
                    if (x < letters.getX() - 2 || x >= letters.getRight() + 2)
                    {
                        sum += luminance (picture().getPixelAt (x, y));
                        ++count;
                    }

                if (count > 0)
                    underLuminance = std::max (underLuminance, sum / count);
            }

            marginColumns = area.getWidth() - letters.getWidth() - 4;
        }

        juce::Rectangle<int> letters;
        double letterLuminance = 0.0;
        double underLuminance = 0.0;
        int marginColumns = 0;
    };

    /** The mean colour of the plate above and below its caption, clear of the letters'
        soft edges and of the colour the picture's compression bleeds around them. */
    juce::Colour plateBody (juce::Rectangle<int> area)
    {
        const auto letterRows = Caption (area).letters.expanded (0, 2);
        double red = 0.0, green = 0.0, blue = 0.0;
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            if (y >= letterRows.getY() && y < letterRows.getBottom())
                continue;

            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto pixel = picture().getPixelAt (x, y);
                red += pixel.getRed();
                green += pixel.getGreen();
                blue += pixel.getBlue();
                ++count;
            }
        }

        return juce::Colour ((juce::uint8) juce::roundToInt (red / count), (juce::uint8) juce::roundToInt (green / count),
                             (juce::uint8) juce::roundToInt (blue / count));
    }

    double hueDistanceInDegrees (juce::Colour a, juce::Colour b)
    {
        const auto distance = std::abs (a.getHue() - b.getHue()) * 360.0;
        return std::min (distance, 360.0 - distance);
    }
}

TEST (PictureReadability, VersionTextIsDrawnOnPlainPanel)
{
    const auto area = EditorLayout::versionLabel();

    // The panel's grain and the picture's compression move a pixel by a few levels; a
    // plate, a rim, a shadow or lettering moves it by more.
    std::vector<juce::Colour> pixels;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            pixels.push_back (picture().getPixelAt (x, y));

    const auto median = [&pixels] (juce::uint8 (juce::Colour::*channel)() const noexcept)
    {
        std::vector<int> values;

        for (const auto& pixel : pixels)
            values.push_back ((pixel.*channel)());

        std::nth_element (values.begin(), values.begin() + (std::ptrdiff_t) values.size() / 2, values.end());
        return values[values.size() / 2];
    };

    const int typical[] { median (&juce::Colour::getRed), median (&juce::Colour::getGreen), median (&juce::Colour::getBlue) };
    auto largestDeviation = 0;

    for (const auto& pixel : pixels)
        largestDeviation = std::max ({ largestDeviation, std::abs (pixel.getRed() - typical[0]),
                                       std::abs (pixel.getGreen() - typical[1]), std::abs (pixel.getBlue() - typical[2]) });

    EXPECT_LE (largestDeviation, 8) << "something is drawn on the panel in " << area.toString();

    // The panel's own dark teal at that height, lightened a little by its sheen.
    const auto panel = palette::panelTop.interpolatedWith (palette::panelBottom, (float) area.getCentreY() / EditorLayout::height);
    EXPECT_NEAR (typical[0], panel.getRed(), 12) << panel.toDisplayString (false);
    EXPECT_NEAR (typical[1], panel.getGreen(), 12) << panel.toDisplayString (false);
    EXPECT_NEAR (typical[2], panel.getBlue(), 12) << panel.toDisplayString (false);

    // The text itself is the editor's.
    VorantisEqAudioProcessor processor;
    VorantisEqAudioProcessorEditor editor (processor);
    ASSERT_FALSE (editor.bitmapLookAndFeel.filmstrip.isNull());

    const auto withText = paintEditor (editor);
    editor.versionLabel.setVisible (false);
    const auto panelOnly = paintEditor (editor);
    int touched = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            touched += withText.getPixelAt (x, y) != panelOnly.getPixelAt (x, y) ? 1 : 0;

    EXPECT_GT (touched, 40) << "no version text was drawn";
}

TEST (PictureReadability, ModeCaptionsStandOutFromTheirPlates)
{
    for (const auto& plate : modePlates)
        for (int band = 0; band < EditorLayout::numBands; ++band)
        {
            SCOPED_TRACE (juce::String (plate.caption) + ", band " + juce::String (band));
            const Caption caption (plateMiddle (band, plate.frame));

            EXPECT_GE (caption.marginColumns, 4) << "the caption fills its plate";
            EXPECT_GE (contrast (caption.letterLuminance, caption.underLuminance), minimumContrast);
        }
}

TEST (PictureReadability, ModePlatesShowTheirDeclaredColours)
{
    for (const auto& plate : modePlates)
        for (int band = 0; band < EditorLayout::numBands; ++band)
        {
            SCOPED_TRACE (juce::String (plate.caption) + ", band " + juce::String (band));
            const auto shown = plateBody (plateMiddle (band, plate.frame));

            // Light and shade scale a colour: its hue and saturation stay the palette's.
            EXPECT_LE (hueDistanceInDegrees (shown, plate.declared), 5.0) << shown.toDisplayString (false);
            EXPECT_NEAR (shown.getSaturation(), plate.declared.getSaturation(), 0.04f) << shown.toDisplayString (false);
        }
}
