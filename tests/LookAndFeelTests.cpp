// The bitmap look-and-feel: which frame and which rows of the picture each control is
// cut from, the enlarged label fonts, the global default typeface, and the embedded
// picture itself.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "BinaryData.h"
#include "editor/ZentrovLookAndFeelBitmap.h"

#include <cmath>
#include <vector>

namespace
{
    constexpr int numFrames = 101;

    // A small picture whose every pixel tells where it lies: red = frame, green = row
    // within the frame, blue = column. Frames are 8 rows high and 16 columns wide.
    constexpr int codedFrameHeight = 8;
    constexpr int codedWidth = 16;

    juce::Image codedFilmstrip()
    {
        juce::Image image (juce::Image::RGB, codedWidth, codedFrameHeight * numFrames, false);

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint8) (y / codedFrameHeight),
                                                      (juce::uint8) (y % codedFrameHeight), (juce::uint8) x));

        return image;
    }

    const juce::Colour untouched { 0xff123456 };

    juce::Image blankCanvas (int width, int height)
    {
        juce::Image canvas (juce::Image::RGB, width, height, false);
        canvas.clear (canvas.getBounds(), untouched);
        return canvas;
    }

    // A control at (3, 2) in its parent, 4 x 3 pixels; returns what the look-and-feel drew.
    juce::Image drawKnob (ZentrovLookAndFeelBitmap& lookAndFeel, double minimum, double maximum,
                          double interval, double value)
    {
        juce::Slider slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
        slider.setRange (minimum, maximum, interval);
        slider.setValue (value, juce::dontSendNotification);
        slider.setBounds (3, 2, 4, 3);

        auto canvas = blankCanvas (4, 3);
        juce::Graphics g (canvas);
        lookAndFeel.drawRotarySlider (g, 0, 0, 4, 3, 0.0f, 0.0f, 1.0f, slider);
        return canvas;
    }

    juce::Image drawButton (ZentrovLookAndFeelBitmap& lookAndFeel, bool on, bool highlighted, bool down)
    {
        juce::ToggleButton button;
        button.setBounds (5, 1, 4, 3);
        button.setToggleState (on, juce::dontSendNotification);

        auto canvas = blankCanvas (4, 3);
        juce::Graphics g (canvas);
        lookAndFeel.drawToggleButton (g, button, highlighted, down);
        return canvas;
    }

    // The frame a drawing came from, after checking that it is the unscaled copy of the
    // control's own rectangle (columns from x0, rows from y0 within that frame).
    int frameShown (const juce::Image& drawn, int x0, int y0)
    {
        const auto frame = drawn.getPixelAt (0, 0).getRed();

        for (int y = 0; y < drawn.getHeight(); ++y)
            for (int x = 0; x < drawn.getWidth(); ++x)
            {
                const auto pixel = drawn.getPixelAt (x, y);

                if (pixel.getRed() != frame || pixel.getGreen() != y0 + y || pixel.getBlue() != x0 + x)
                    return -1;
            }

        return frame;
    }

    struct LookAndFeelWithCodedPicture : ::testing::Test
    {
        LookAndFeelWithCodedPicture()
        {
            lookAndFeel.numFrames = numFrames;
            lookAndFeel.filmstrip = codedFilmstrip();
        }

        ZentrovLookAndFeelBitmap lookAndFeel;
    };

    struct KnobCase
    {
        double minimum, maximum, interval, value;
        int expectedFrame;
    };

    // Plain knobs (0..1), mode selectors (0..3/9 in steps of 1/9) and meters (0..10).
    const std::vector<KnobCase> knobCases {
        { 0.0, 1.0, 0.0, 0.0, 0 },     { 0.0, 1.0, 0.0, 0.001, 1 },   { 0.0, 1.0, 0.0, 0.5, 50 },
        { 0.0, 1.0, 0.0, 0.505, 51 },  { 0.0, 1.0, 0.0, 1.0, 100 },
        { 0.0, 3.0 / 9.0, 1.0 / 9.0, 0.0, 0 },       { 0.0, 3.0 / 9.0, 1.0 / 9.0, 1.0 / 9.0, 34 },
        { 0.0, 3.0 / 9.0, 1.0 / 9.0, 2.0 / 9.0, 67 }, { 0.0, 3.0 / 9.0, 1.0 / 9.0, 3.0 / 9.0, 100 },
        { 0.0, 10.0, 0.0, 0.0, 0 },    { 0.0, 10.0, 0.0, 5.0, 50 },   { 0.0, 10.0, 0.0, 10.0, 100 },
        { 0.0, 10.0, 0.0, 12.0, 100 },
    };

    const juce::Image& embeddedFilmstrip()
    {
        static const auto image = juce::ImageCache::getFromMemory (BinaryData::guiFilmstripJpeg,
                                                                   BinaryData::guiFilmstripJpegSize);
        return image;
    }

    // Counts the pixels of drawn (at its origin) that differ from the picture's area at
    // (x, y); a perfect cut-out leaves none.
    int pixelsDifferingFrom (const juce::Image& drawn, const juce::Image& picture, int x, int y, int width, int height)
    {
        int differing = 0;

        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                if (drawn.getPixelAt (column, row) != picture.getPixelAt (x + column, y + row))
                    ++differing;

        return differing;
    }
}

TEST_F (LookAndFeelWithCodedPicture, KnobsShowTheFrameAtTheCeilingOfTheirTravel)
{
    for (const auto& c : knobCases)
    {
        SCOPED_TRACE ("range " + std::to_string (c.minimum) + ".." + std::to_string (c.maximum)
                      + ", value " + std::to_string (c.value));
        EXPECT_EQ (frameShown (drawKnob (lookAndFeel, c.minimum, c.maximum, c.interval, c.value), 3, 2),
                   c.expectedFrame);
    }
}

TEST_F (LookAndFeelWithCodedPicture, ToggleButtonsShowTheFirstFrameOffAndTheLastOn)
{
    for (const auto highlighted : { false, true })
        for (const auto down : { false, true })
        {
            EXPECT_EQ (frameShown (drawButton (lookAndFeel, false, highlighted, down), 5, 1), 0);
            EXPECT_EQ (frameShown (drawButton (lookAndFeel, true, highlighted, down), 5, 1), 100);
        }
}

TEST_F (LookAndFeelWithCodedPicture, NoFrameCountMeansTheWholePictureIsOneFrame)
{
    lookAndFeel.numFrames = 0;

    EXPECT_EQ (frameShown (drawKnob (lookAndFeel, 0.0, 1.0, 0.0, 1.0), 3, 2), 0);
    EXPECT_EQ (frameShown (drawButton (lookAndFeel, true, false, false), 5, 1), 0);
}

// The look-and-feel draws from copies of the picture's rectangles that it keeps between
// paints: they must follow the control's value, outlive their eviction and never outlive
// the picture they were cut from.
TEST_F (LookAndFeelWithCodedPicture, KeptCopiesFollowValuesAndPictures)
{
    // Values k/128 (exact in binary) visit more distinct frames than copies are kept, twice.
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k <= 128; ++k)
            ASSERT_EQ (frameShown (drawKnob (lookAndFeel, 0.0, 1.0, 0.0, k / 128.0), 3, 2), (int) std::ceil (100.0 * k / 128.0))
                << "pass " << pass << ", value " << k << "/128";

    // A new picture: nothing of the old one is drawn any more, not even what was just drawn.
    ASSERT_EQ (frameShown (drawKnob (lookAndFeel, 0.0, 1.0, 0.0, 0.0), 3, 2), 0);
    juce::Image replacement (juce::Image::RGB, codedWidth, codedFrameHeight * numFrames, false);
    replacement.clear (replacement.getBounds(), juce::Colour (0xff00ff00));
    lookAndFeel.filmstrip = replacement;

    EXPECT_EQ (drawKnob (lookAndFeel, 0.0, 1.0, 0.0, 0.0).getPixelAt (0, 0), juce::Colour (0xff00ff00));
}

TEST (LookAndFeelWithoutPicture, DrawsNothingAndDoesNotFail)
{
    ZentrovLookAndFeelBitmap lookAndFeel;
    lookAndFeel.numFrames = numFrames;

    for (const auto& drawn : { drawKnob (lookAndFeel, 0.0, 1.0, 0.0, 0.7), drawButton (lookAndFeel, true, true, true) })
        for (int y = 0; y < drawn.getHeight(); ++y)
            for (int x = 0; x < drawn.getWidth(); ++x)
                EXPECT_EQ (drawn.getPixelAt (x, y), untouched);
}

TEST (LookAndFeelLabels, FontsAreEnlargedByTheFixedFactor)
{
    ZentrovLookAndFeelBitmap lookAndFeel;

    struct Case { float height; float expected; };

    for (const auto& c : { Case { 15.0f, 19.99995f }, Case { 10.3f, 13.7333f } })
    {
        juce::Label label;
        label.setFont (juce::Font (c.height));

        EXPECT_NEAR (lookAndFeel.getLabelFont (label).getHeight(), c.expected, 2.0e-6f * c.expected);
        EXPECT_EQ (label.getFont().getHeight(), c.height);
    }
}

TEST (LookAndFeelColours, SliderTextIsLightGreyOverATransparentBox)
{
    ZentrovLookAndFeelBitmap lookAndFeel;

    EXPECT_EQ (lookAndFeel.findColour (juce::Slider::textBoxTextColourId), juce::Colour (0xffc0c0c0));
    EXPECT_EQ (lookAndFeel.findColour (juce::Slider::textBoxBackgroundColourId).getAlpha(), 0);
}

// The default sans-serif face is set on the framework's default look-and-feel for the
// whole module, so a plain font made after a look-and-feel was built shows it.
namespace
{
    juce::Font defaultFontAfterALookAndFeel()
    {
        {
            ZentrovLookAndFeelBitmap lookAndFeel;
        }

        return juce::Font (13.7333f);
    }
}

TEST (LookAndFeelDefaultFace, IsTheWindowsFaceWhereInstalled)
{
    if (! juce::Font::findAllTypefaceNames().contains ("Microsoft Sans Serif"))
        GTEST_SKIP() << "\"Microsoft Sans Serif\" is not installed here";

    EXPECT_EQ (defaultFontAfterALookAndFeel().getTypefacePtr()->getName(), "Microsoft Sans Serif");
}

// Where the Windows face is missing, text must still be drawn in some face.
TEST (LookAndFeelDefaultFace, TextInTheDefaultFaceIsStillDrawn)
{
    const auto font = defaultFontAfterALookAndFeel();
    EXPECT_FALSE (font.getTypefacePtr()->getName().isEmpty());

    juce::Image canvas (juce::Image::RGB, 100, 30, true);
    {
        juce::Graphics g (canvas);
        g.setColour (juce::Colours::white);
        g.setFont (font);
        g.drawText ("v7.260", canvas.getBounds(), juce::Justification::centredLeft, false);
    }

    int litPixels = 0;

    for (int y = 0; y < canvas.getHeight(); ++y)
        for (int x = 0; x < canvas.getWidth(); ++x)
            if (canvas.getPixelAt (x, y).getBrightness() > 0.5f)
                ++litPixels;

    EXPECT_GT (litPixels, 40);
}

TEST (EmbeddedFilmstrip, IsTheCommittedPictureByteForByte)
{
    juce::MemoryBlock committed;
    ASSERT_TRUE (juce::File (ZENTROV_FILMSTRIP_FILE).loadFileAsData (committed));

    EXPECT_EQ (committed, juce::MemoryBlock (BinaryData::guiFilmstripJpeg, (size_t) BinaryData::guiFilmstripJpegSize));
}

TEST (EmbeddedFilmstrip, DecodesToOneHundredAndOneEditorFrames)
{
    const auto& picture = embeddedFilmstrip();

    ASSERT_FALSE (picture.isNull());
    EXPECT_EQ (picture.getWidth(), 1280);
    EXPECT_EQ (picture.getHeight(), 520 * numFrames);
    EXPECT_FALSE (picture.hasAlphaChannel());
}

// The bass level knob (46, 149, 100 x 121 with its 30-row text box below) and the first
// solo button (183, 452, 30 x 30), painted by the framework as the editor would.
TEST (EmbeddedFilmstrip, ControlsAreCutFromTheirOwnRectangleOfTheMatchingFrame)
{
    ZentrovLookAndFeelBitmap lookAndFeel;
    lookAndFeel.numFrames = numFrames;
    lookAndFeel.filmstrip = embeddedFilmstrip();
    ASSERT_FALSE (lookAndFeel.filmstrip.isNull());

    juce::Slider knob (juce::Slider::RotaryVerticalDrag, juce::Slider::TextBoxBelow);
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, true, 100, 30);
    knob.setRange (0.0, 1.0);
    knob.setBounds (46, 149, 100, 121);
    knob.setLookAndFeel (&lookAndFeel);

    for (const auto& [value, frame] : { std::pair { 0.0, 0 }, std::pair { 0.25, 25 }, std::pair { 1.0, 100 } })
    {
        knob.setValue (value, juce::dontSendNotification);
        auto drawn = blankCanvas (100, 91);
        juce::Graphics g (drawn);
        knob.paint (g);

        EXPECT_EQ (pixelsDifferingFrom (drawn, lookAndFeel.filmstrip, 46, 149 + 520 * frame, 100, 91), 0)
            << "value " << value;
    }

    knob.setLookAndFeel (nullptr);

    juce::ToggleButton solo;
    solo.setBounds (183, 452, 30, 30);
    solo.setLookAndFeel (&lookAndFeel);

    for (const auto& [on, frame] : { std::pair { false, 0 }, std::pair { true, 100 } })
    {
        solo.setToggleState (on, juce::dontSendNotification);
        auto drawn = blankCanvas (30, 30);
        juce::Graphics g (drawn);
        solo.paintEntireComponent (g, false);

        EXPECT_EQ (pixelsDifferingFrom (drawn, lookAndFeel.filmstrip, 183, 452 + 520 * frame, 30, 30), 0) << "on " << on;
    }

    solo.setLookAndFeel (nullptr);
}
