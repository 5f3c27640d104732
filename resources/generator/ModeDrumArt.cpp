#include "ModeDrumArt.h"

#include "FacePalette.h"

#include <array>
#include <cmath>

namespace
{
    struct Plate
    {
        const char* caption;
        juce::Colour colour;
        double centredAt;
    };

    const std::array<Plate, 4> drumPlates { { { "TRANSISTOR",  palette::transistorPlate, 0.0 },
                                              { "VACUUM TUBE", palette::tubePlate,       0.34 },
                                              { "FAST COMP",   palette::fastCompPlate,   0.67 },
                                              { "SLOW COMP",   palette::slowCompPlate,   1.0 } } };

    constexpr int drumWidth = 100;
    constexpr float plateSpacing = 44.0f;      // along the drum's surface
    constexpr float plateHeight = 38.0f;
    constexpr float drumRadius = 27.0f;
    constexpr int oversampling = 4;            // rows of the plate strip per surface unit
    constexpr int samplesPerRow = 8;

    // The strip runs from one spacing before the first plate to one after the last.
    constexpr float stripStart = -plateSpacing;
    constexpr float stripLength = plateSpacing * 5.0f;

    const juce::Colour drumBody { 0xff141515 };
}

ModeDrumArt::ModeDrumArt (const FaceFonts& fonts)
    : plates (renderPlates (fonts))
{
}

double ModeDrumArt::plateIndexAt (double position)
{
    for (size_t i = 1; i < drumPlates.size(); ++i)
    {
        const auto from = drumPlates[i - 1].centredAt;
        const auto to = drumPlates[i].centredAt;

        if (position <= to)
            return (double) (i - 1) + (position - from) / (to - from);
    }

    return (double) drumPlates.size() - 1.0;
}

juce::Image ModeDrumArt::renderPlates (const FaceFonts& fonts)
{
    juce::Image strip (juce::Image::ARGB, drumWidth, (int) stripLength * oversampling, true);
    juce::Graphics g (strip);
    g.addTransform (juce::AffineTransform::scale (1.0f, (float) oversampling)
                        .translated (0.0f, -stripStart * (float) oversampling));

    g.setColour (drumBody);
    g.fillRect (0.0f, stripStart, (float) drumWidth, stripLength);

    // Fine ribs on the bare drum between the plates.
    g.setColour (juce::Colours::white.withAlpha (0.035f));

    for (auto y = stripStart; y < stripStart + stripLength; y += 3.0f)
        g.fillRect (0.0f, y, (float) drumWidth, 1.0f);

    for (size_t i = 0; i < drumPlates.size(); ++i)
    {
        const auto& plate = drumPlates[i];
        const auto centreY = plateSpacing * (float) i;
        const auto body = juce::Rectangle<float> (6.0f, centreY - plateHeight * 0.5f, drumWidth - 12.0f, plateHeight);

        g.setColour (juce::Colours::black.withAlpha (0.7f));
        g.fillRoundedRectangle (body.expanded (1.0f), 3.0f);

        // Shades of the plate's own colour only (its hue and saturation), deep enough for
        // the white caption to read at 4.5:1 or better where the drum's light is strongest.
        g.setGradientFill ({ plate.colour, 0.0f, body.getY(),
                             plate.colour.darker (0.6f), 0.0f, body.getBottom(), false });
        g.fillRoundedRectangle (body, 2.5f);

        g.setColour (juce::Colours::white.withAlpha (0.25f));
        g.drawHorizontalLine ((int) body.getY(), body.getX() + 2.0f, body.getRight() - 2.0f);

        const auto text = body.toNearestInt();
        g.setFont (fonts.condensedBold (12.0f).withExtraKerningFactor (0.02f));
        g.setColour (juce::Colours::black.withAlpha (0.75f));
        g.drawText (plate.caption, text.translated (0, 1), juce::Justification::centred, false);
        g.setColour (juce::Colours::white);
        g.drawText (plate.caption, text, juce::Justification::centred, false);
    }

    return strip;
}

juce::Colour ModeDrumArt::sampleSurface (const juce::Image::BitmapData& strip, float surfaceY, int x)
{
    const auto row = juce::jlimit (0.0f, (float) strip.height - 1.001f, (surfaceY - stripStart) * (float) oversampling);
    const auto upper = (int) row;

    return strip.getPixelColour (x, upper).interpolatedWith (strip.getPixelColour (x, upper + 1), row - (float) upper);
}

juce::Image ModeDrumArt::renderWindow (int width, int height, double position) const
{
    juce::Image window (juce::Image::RGB, width, height, false);
    juce::Image::BitmapData pixels (window, juce::Image::BitmapData::writeOnly);
    const juce::Image::BitmapData strip (plates, juce::Image::BitmapData::readOnly);

    const auto rotation = (float) plateIndexAt (position) * plateSpacing;
    const auto halfHeight = (float) height * 0.5f;

    struct Sample { float surfaceY, light; };
    std::array<Sample, samplesPerRow> samples;

    for (int y = 0; y < height; ++y)
    {
        // Several points across the row: the drum's curvature squeezes the surface
        // towards the window's top and bottom edges, and turns it away from the light.
        for (int i = 0; i < samplesPerRow; ++i)
        {
            const auto offset = (float) y + ((float) i + 0.5f) / samplesPerRow - halfHeight;
            const auto angle = std::asin (juce::jlimit (-1.0f, 1.0f, offset / drumRadius));
            samples[(size_t) i] = { rotation + drumRadius * angle,
                                    0.3f + 0.7f * std::pow (std::cos (angle), 1.6f)
                                        + 0.16f * std::exp (-juce::square ((offset + 7.0f) / 5.0f)) };
        }

        for (int x = 0; x < width; ++x)
        {
            float red = 0.0f, green = 0.0f, blue = 0.0f;

            for (const auto& sample : samples)
            {
                const auto pixel = sampleSurface (strip, sample.surfaceY, x);
                red += sample.light * pixel.getRed();
                green += sample.light * pixel.getGreen();
                blue += sample.light * pixel.getBlue();
            }

            const auto toByte = [] (float sum) { return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (sum / samplesPerRow)); };
            pixels.setPixelColour (x, y, juce::Colour (toByte (red), toByte (green), toByte (blue)));
        }
    }

    return window;
}

void ModeDrumArt::paint (juce::Graphics& g, juce::Rectangle<int> area, double position) const
{
    // An image is drawn with the opacity of the context's current colour: whatever was
    // painted before must not make the drum translucent over the panel.
    juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (1.0f);
    g.drawImageAt (renderWindow (area.getWidth(), area.getHeight(), position), area.getX(), area.getY());

    // The window's own shade: darker towards top and bottom, and a thin dark frame.
    const auto bounds = area.toFloat();
    g.setGradientFill ({ juce::Colours::black.withAlpha (0.65f), 0.0f, bounds.getY(),
                         juce::Colours::transparentBlack, 0.0f, bounds.getY() + 9.0f, false });
    g.fillRect (bounds.withHeight (9.0f));
    g.setGradientFill ({ juce::Colours::black.withAlpha (0.65f), 0.0f, bounds.getBottom(),
                         juce::Colours::transparentBlack, 0.0f, bounds.getBottom() - 9.0f, false });
    g.fillRect (bounds.withTop (bounds.getBottom() - 9.0f));
    g.setColour (juce::Colours::black.withAlpha (0.9f));
    g.drawRect (area, 1);
}
