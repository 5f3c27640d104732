/*
 * Paints a glass button in three layers, in a fixed order. A bezel fills the area. Glass inset by
 * a tenth of the width comes next, its colour and central glow blending from dark to the lit
 * colour as glow rises. A reflection covers the upper part of the glass. Corner radii scale with
 * the button's width, so buttons of any size keep the same proportions.
 */
#include "GlassButtonArt.h"

namespace GlassButtonArt
{
    namespace
    {
        void paintBezel (juce::Graphics& g, juce::Rectangle<float> area, float corner)
        {
            // A vertical gradient from grey at the top to near black at the bottom, then an almost
            // black inner face 1.5 pixels in, which leaves a thin graded rim.
            g.setGradientFill ({ juce::Colour (0xff6f7878), 0.0f, area.getY(),
                                 juce::Colour (0xff0c0f10), 0.0f, area.getBottom(), false });
            g.fillRoundedRectangle (area, corner);
            g.setColour (juce::Colour (0xff050606));
            g.fillRoundedRectangle (area.reduced (1.5f), corner - 1.0f);
        }

        void paintGlass (juce::Graphics& g, juce::Rectangle<float> glass, float corner, juce::Colour lit, float glow)
        {
            const auto darkTop = juce::Colour (0xff283032);
            const auto darkBottom = juce::Colour (0xff0a0d0e);
            // At glow 0 the glass stays dark; at glow 1 it reaches the lit colour, brightened at
            // the top and darkened at the bottom; 0.5 lies halfway.
            const auto top = darkTop.interpolatedWith (lit.brighter (0.5f), glow);
            const auto bottom = darkBottom.interpolatedWith (lit.darker (0.35f), glow);

            g.setGradientFill ({ top, 0.0f, glass.getY(), bottom, 0.0f, glass.getBottom(), false });
            g.fillRoundedRectangle (glass, corner);

            if (glow > 0.0f)
            {
                // Light behind the glass, strongest in the middle.
                const auto centre = glass.getCentre();
                // A radial fill from the centre that fades to transparent at 55 percent of the
                // glass's width; its opacity scales with glow.
                g.setGradientFill ({ lit.brighter (0.8f).withAlpha (0.85f * glow), centre,
                                     lit.withAlpha (0.0f), centre.translated (glass.getWidth() * 0.55f, 0.0f), true });
                g.fillRoundedRectangle (glass, corner);
            }
        }

        void paintReflection (juce::Graphics& g, juce::Rectangle<float> glass, float corner)
        {
            // The shine covers the upper 46 percent of the glass, inset 8 percent at the sides and
            // 6 percent at the top; for 20-pixel glass that is 16.8 by 9.2 pixels, starting 1.2
            // in.
            const auto shine = glass.reduced (glass.getWidth() * 0.08f, glass.getHeight() * 0.06f)
                                   .withHeight (glass.getHeight() * 0.46f);
            g.setGradientFill ({ juce::Colours::white.withAlpha (0.55f), 0.0f, shine.getY(),
                                 juce::Colours::white.withAlpha (0.05f), 0.0f, shine.getBottom(), false });
            g.fillRoundedRectangle (shine, corner * 0.8f);

            g.setColour (juce::Colours::black.withAlpha (0.6f));
            g.drawRoundedRectangle (glass, corner, 1.0f);
        }
    }

    void paint (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour litColour, double glow)
    {
        // The colours set here stay here.
        juce::Graphics::ScopedSaveState saved (g);
        const auto bounds = area.toFloat();
        // For a 20-pixel button the corner is 2.8, and the glass is 16 pixels square, inset 2,
        // with corners of 1.96.
        const auto corner = bounds.getWidth() * 0.14f;
        const auto glass = bounds.reduced (bounds.getWidth() * 0.1f);

        paintBezel (g, bounds, corner);
        paintGlass (g, glass, corner * 0.7f, litColour, (float) glow);
        paintReflection (g, glass, corner * 0.7f);
    }
}
