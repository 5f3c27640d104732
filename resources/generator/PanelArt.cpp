/*
 * Renders the static face once, at editor size, into an opaque image. A first Graphics context
 * fills the gradient panel. Grain is then written straight into those pixels, so only the bare
 * panel is grainy. A second context draws everything else on top: the bevelled border, header
 * groove, corner screws, emblem and name, the top row's captions and value windows, and then each
 * band's caption, value windows, recesses and the separators between bands. Positions come from
 * EditorLayout and face. Recesses are drawn only outside a control's rectangle.
 */
#include "PanelArt.h"

#include "FaceLayout.h"
#include "FacePalette.h"
#include "GridWindowArt.h"
#include "Lettering.h"

#include <cmath>

namespace PanelArt
{
    namespace
    {
        // Width of the bevelled border. paintBevel draws one 1-px ring per pixel of it.
        constexpr int borderWidth = 7;
        // Y of the horizontal groove under the header. Band separators start 14 px below it, at y
        // = 106.
        constexpr int headerBottom = 92;

        void paintPanel (juce::Graphics& g, juce::Rectangle<int> bounds)
        {
            // Vertical gradient from panelTop at y = 0 to panelBottom at the image's bottom edge.
            g.setGradientFill ({ palette::panelTop, 0.0f, 0.0f, palette::panelBottom, 0.0f, (float) bounds.getBottom(), false });
            g.fillRect (bounds);

            // A broad, soft sheen from the upper left.
            g.setGradientFill ({ juce::Colours::white.withAlpha (0.05f), 200.0f, -100.0f,
                                 juce::Colours::white.withAlpha (0.0f), 700.0f, 500.0f, true });
            g.fillRect (bounds);
        }

        void addGrain (juce::Image& image)
        {
            // Fixed seed: the grain is part of the artwork and must be the same on every run.
            juce::Random random (0x5a4e5452);
            // render ends its first Graphics context in its own scope before calling this, and
            // opens the second only afterwards.
            juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

            for (int y = 0; y < pixels.height; ++y)
                for (int x = 0; x < pixels.width; ++x)
                {
                    const auto colour = pixels.getPixelColour (x, y);
                    // nextInt (5) - 2 gives -2..2, so each pixel is brightened or darkened by at
                    // most 0.012, or left alone when the shift is 0.
                    const auto shift = (float) (random.nextInt (5) - 2) * 0.006f;
                    pixels.setPixelColour (x, y, shift >= 0.0f ? colour.brighter (shift) : colour.darker (-shift));
                }
        }

        void paintBevel (juce::Graphics& g, juce::Rectangle<int> bounds)
        {
            for (int i = 0; i < borderWidth; ++i)
            {
                const auto ring = bounds.reduced (i);
                // fade falls from 1 on the outer ring to 1 - 6/7 ≈ 0.14 on the innermost. For
                // example, the top/left light on ring 1 is 0.55 × 0.857 ≈ 0.47 alpha.
                const auto fade = 1.0f - (float) i / borderWidth;
                // The outermost ring is solid bevelDark on all four sides. Inner rings are lit on
                // top/left and shaded on bottom/right.
                const auto outerEdge = i == 0;

                g.setColour (outerEdge ? palette::bevelDark : palette::bevelLight.withAlpha (0.55f * fade));
                g.fillRect (ring.withHeight (1));
                g.fillRect (ring.withWidth (1));
                g.setColour (palette::bevelDark.withAlpha (outerEdge ? 1.0f : 0.75f * fade));
                g.fillRect (ring.withTop (ring.getBottom() - 1));
                g.fillRect (ring.withLeft (ring.getRight() - 1));
            }

            // The inner edge where the border meets the panel: a thin dark line.
            g.setColour (palette::grooveDark.withAlpha (0.8f));
            // This line sits exactly at the 7-px inset, just inside the last bevel ring.
            g.drawRect (bounds.reduced (borderWidth), 1);
        }

        void paintGroove (juce::Graphics& g, juce::Rectangle<int> line)
        {
            // Orientation is judged from the aspect ratio. The 1-px highlight goes right of a
            // vertical groove or below a horizontal one. The header groove, for example, is dark
            // at y = 92 and light at y = 93.
            const auto vertical = line.getHeight() > line.getWidth();
            g.setColour (palette::grooveDark);
            g.fillRect (line);
            g.setColour (palette::grooveLight.withAlpha (0.8f));
            g.fillRect (vertical ? line.translated (line.getWidth(), 0).withWidth (1)
                                 : line.translated (0, line.getHeight()).withHeight (1));
        }

        void paintRecess (juce::Graphics& g, juce::Rectangle<int> control, int depth)
        {
            // A soft frame outside the control's rectangle, so that the control sits in it.
            for (int i = 1; i <= depth; ++i)
            {
                // Ring i = 1 hugs the control at 0.22 alpha, and the outermost ring has 0.22 /
                // depth. With depth 3 that gives 0.22, 0.147 and 0.073. Every ring is expanded
                // from the control, so nothing lands inside it.
                g.setColour (juce::Colours::black.withAlpha (0.22f * (float) (depth - i + 1) / depth));
                g.drawRect (control.expanded (i), 1);
            }

            g.setColour (palette::grooveLight.withAlpha (0.5f));
            // A light lip along the bottom of the recess, depth pixels below the control.
            g.drawHorizontalLine (control.getBottom() + depth, (float) control.getX() - depth, (float) control.getRight() + depth);
        }

        void paintScrew (juce::Graphics& g, juce::Point<float> centre, float slotAngle)
        {
            const auto head = juce::Rectangle<float> (10.0f, 10.0f).withCentre (centre);

            g.setColour (juce::Colours::black.withAlpha (0.45f));
            g.fillEllipse (head.translated (0.5f, 1.2f).expanded (0.8f));
            g.setGradientFill ({ juce::Colour (0xffc4cccb), head.getTopLeft(),
                                 juce::Colour (0xff3f4848), head.getBottomRight(), false });
            g.fillEllipse (head);
            g.setColour (juce::Colour (0xff1d2424));
            g.drawEllipse (head, 0.7f);

            // The slot is 7.2 px long across a 10-px head. A fainter highlight, 80% as long, runs
            // 1 px below it.
            const juce::Point<float> halfSlot { 3.6f * std::cos (slotAngle), 3.6f * std::sin (slotAngle) };
            g.setColour (juce::Colour (0xff151a1a));
            g.drawLine ({ centre - halfSlot, centre + halfSlot }, 1.6f);
            g.setColour (juce::Colours::white.withAlpha (0.22f));
            g.drawLine ({ centre - halfSlot * 0.8f + juce::Point<float> (0.0f, 1.0f),
                          centre + halfSlot * 0.8f + juce::Point<float> (0.0f, 1.0f) }, 0.5f);
        }

        void paintScrews (juce::Graphics& g)
        {
            // Each screw sits 19 px in from its corner, inside the 7-px border, with its own slot
            // angle.
            paintScrew (g, { 19.0f, 19.0f }, 0.6f);
            paintScrew (g, { EditorLayout::width - 19.0f, 19.0f }, 2.1f);
            paintScrew (g, { 19.0f, EditorLayout::height - 19.0f }, 1.2f);
            paintScrew (g, { EditorLayout::width - 19.0f, EditorLayout::height - 19.0f }, 2.7f);
        }

        void paintBrand (juce::Graphics& g, const FaceFonts& fonts)
        {
            // Emblem: a gold ring around a bell curve, the mark of the maker.
            const juce::Point<float> centre { 52.0f, 60.0f };
            g.setColour (juce::Colours::black.withAlpha (0.5f));
            // A dark copy of the ring, 1 px lower, gives it a shadow.
            g.drawEllipse (juce::Rectangle<float> (36.0f, 36.0f).withCentre (centre.translated (0.0f, 1.0f)), 2.4f);
            g.setGradientFill ({ palette::goldLight, centre.translated (-12.0f, -16.0f),
                                 palette::goldDark, centre.translated (12.0f, 16.0f), false });
            g.drawEllipse (juce::Rectangle<float> (36.0f, 36.0f).withCentre (centre), 2.4f);

            juce::Path curve;
            curve.startNewSubPath (centre.translated (-12.0f, 5.0f));

            for (int i = 1; i <= 48; ++i)
            {
                // u runs from -1 to 1 in 48 steps. The y offset 5 - 13 exp(-8u²) peaks at -8 for u
                // = 0 and returns to about +5 at u = ±1, matching the start point.
                const auto u = (float) i / 48.0f * 2.0f - 1.0f;
                curve.lineTo (centre.translated (u * 12.0f, 5.0f - 13.0f * std::exp (-8.0f * u * u)));
            }

            // The gold gradient set for the ring is still the current fill, so the curve is
            // stroked in gold too.
            g.strokePath (curve, juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

            Lettering::engrave (g, "ZENTROV", fonts.bold (21.0f).withExtraKerningFactor (0.22f),
                                { 82, 40, 250, 24 }, palette::brandGold, juce::Justification::centredLeft);
            Lettering::engrave (g, "VORANTIS EQ", fonts.regular (12.0f).withExtraKerningFactor (0.42f),
                                { 83, 64, 250, 16 }, palette::knobCaption, juce::Justification::centredLeft);
        }

        void paintTopRow (juce::Graphics& g, const FaceFonts& fonts)
        {
            // Each caption is right-justified in a 90-px box ending 6 px left of the knob (x - 96
            // to x - 6). The value window starts at the knob's right edge and is centred
            // vertically on the knob's height.
            const auto captionFont = fonts.bold (11.0f).withExtraKerningFactor (0.1f);

            for (size_t i = 0; i < EditorLayout::topKnobX.size(); ++i)
            {
                const auto x = EditorLayout::topKnobX[i];
                Lettering::engrave (g, face::topKnobCaptions[i], captionFont, { x - 96, EditorLayout::topRowY, 90, EditorLayout::topKnobHeight },
                                    palette::knobCaption, juce::Justification::centredRight);
                GridWindowArt::paint (g, { x + face::topKnobWidth,
                                           EditorLayout::topRowY + (EditorLayout::topKnobHeight - EditorLayout::topTextBoxHeight) / 2,
                                           EditorLayout::topTextBoxWidth, EditorLayout::topTextBoxHeight });
            }

            paintRecess (g, EditorLayout::enableButton(), 3);
        }

        void paintBandCaption (juce::Graphics& g, const FaceFonts& fonts, int band)
        {
            const auto font = fonts.bold (16.0f).withExtraKerningFactor (0.16f);
            const auto text = juce::String (face::bandCaption (band));
            // The measured width plus 4 px of margin. It sets both the text box and where the two
            // side lines stop.
            const auto textWidth = juce::roundToInt (font.getStringWidthFloat (text)) + 4;
            const auto centre = face::bandCentre (band);
            // The text box spans y 98..118, so y = 108 runs the lines through its middle.
            const auto lineY = 108;

            Lettering::engrave (g, text, font, { centre - textWidth / 2, 98, textWidth, 20 },
                                palette::bandCaption, juce::Justification::centred);

            g.setColour (palette::bandCaption.withAlpha (0.45f));
            // The left line runs from the band's left column to 10 px short of the text. The right
            // line starts 10 px past the text and ends at the right column's right edge.
            g.fillRect (EditorLayout::leftColumn (band), lineY, centre - textWidth / 2 - 10 - EditorLayout::leftColumn (band), 1);
            const auto rightStart = centre + textWidth / 2 + 10;
            g.fillRect (rightStart, lineY, EditorLayout::rightColumn (band) + EditorLayout::bandKnobWidth - rightStart, 1);
        }

        void paintBand (juce::Graphics& g, const FaceFonts& fonts, int band)
        {
            paintBandCaption (g, fonts, band);

            const auto captionFont = fonts.bold (11.0f).withExtraKerningFactor (0.12f);

            for (const auto& knob : face::bandKnobs (band))
            {
                // A 16-px caption box ending 3 px above the knob (knob y - 19 to knob y - 3).
                Lettering::engrave (g, knob.caption, captionFont, knob.area.withY (knob.area.getY() - 19).withHeight (16),
                                    palette::knobCaption, juce::Justification::centred);

                // The value window lies directly under the knob and is as wide as a band knob.
                const juce::Rectangle<int> window { knob.area.getX(), knob.area.getBottom(), EditorLayout::bandKnobWidth, face::valueWindowHeight };

                // The drive knob's window is its band's meter, painted with the controls.
                if (window.intersects (EditorLayout::driveMeter (band)))
                    paintRecess (g, window, 2);
                else
                {
                    // Every other window gets its grid window first and then the recess around it.
                    GridWindowArt::paint (g, window);
                    paintRecess (g, window, 2);
                }
            }

            paintRecess (g, EditorLayout::modeSelector (band), 3);
            paintRecess (g, EditorLayout::soloButton (band), 2);

            const auto solo = EditorLayout::soloButton (band);
            // SOLO is engraved 9 px right of the button, matching the button's height.
            Lettering::engrave (g, "SOLO", captionFont, { solo.getRight() + 9, solo.getY(), 60, solo.getHeight() },
                                palette::knobCaption, juce::Justification::centredLeft);
        }
    }

    juce::Image render (const FaceFonts& fonts)
    {
        // An RGB image is opaque. It is left uncleared because paintPanel fills every pixel.
        juce::Image image (juce::Image::RGB, EditorLayout::width, EditorLayout::height, false);
        const juce::Rectangle<int> bounds { EditorLayout::width, EditorLayout::height };

        {
            juce::Graphics g (image);
            paintPanel (g, bounds);
        }

        // Grain has to come after the panel fill and before the rest, or it would speckle the
        // lettering and windows too.
        addGrain (image);

        juce::Graphics g (image);
        paintBevel (g, bounds);
        // Inset 8 px beyond the border on each side, so the groove does not touch the bevel.
        paintGroove (g, { borderWidth + 8, headerBottom, EditorLayout::width - 2 * (borderWidth + 8), 1 });
        paintScrews (g);
        paintBrand (g, fonts);
        paintTopRow (g, fonts);

        for (int band = 0; band < EditorLayout::numBands; ++band)
        {
            paintBand (g, fonts, band);

            // Separators go only between bands, so there are numBands - 1 of them. Each is 2 px
            // wide at separatorX - 1 and 398 px tall, starting at y = 106.
            if (band + 1 < EditorLayout::numBands)
                paintGroove (g, { face::separatorX (band) - 1, headerBottom + 14, 2, 398 });
        }

        return image;
    }
}
