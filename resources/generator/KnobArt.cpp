/*
 * Paints a knob as stacked layers in a fixed order: scale ticks, drop shadow, knurled gold rim,
 * dark domed cap and pointer, each later layer covering the earlier ones. Every size is a multiple
 * of the one rimRadius, so that number alone scales the whole knob. pointerAngle is shared by the
 * ticks and the pointer, so the pointer at position 0.1 lands exactly on the second tick.
 * outerRadius reports how far the ticks reach, so a caller can reserve room for them.
 */
#include "KnobArt.h"

#include "FacePalette.h"

namespace KnobArt
{
    namespace
    {
        // Three quarters of a turn in radians, i.e. 270 degrees, split evenly either side of
        // straight up.
        constexpr float travel = 1.5f * juce::MathConstants<float>::pi;
        // Eleven ticks mark positions 0, 0.1, ... 1. Ticks 0, 5 and 10 are major, and tick 5
        // (position 0.5) points straight up.
        constexpr int numScaleTicks = 11;
        // One groove every 5 degrees around the rim.
        constexpr int numRimGrooves = 72;

        juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angle)
        {
            return centre.getPointOnCircumference (radius, angle);
        }

        void paintScale (juce::Graphics& g, juce::Point<float> centre, float rimRadius)
        {
            for (int i = 0; i < numScaleTicks; ++i)
            {
                // i / 10 as the position. For example i = 0 gives -0.75π (lower left) and i = 10
                // gives +0.75π (lower right).
                const auto angle = pointerAngle ((double) i / (numScaleTicks - 1));
                const bool major = i == 0 || i == numScaleTicks / 2 || i == numScaleTicks - 1;
                // Major ticks start at 1.14 × rim radius and minor ones at 1.18. All end at
                // outerRadius (1.31), so the major ticks are longer.
                const auto inner = rimRadius * (major ? 1.14f : 1.18f);

                g.setColour (palette::scaleTick.withAlpha (major ? 0.95f : 0.6f));
                g.drawLine ({ onCircle (centre, inner, angle), onCircle (centre, outerRadius (rimRadius), angle) },
                            major ? 1.6f : 1.1f);
            }
        }

        // Six discs of radius r + 0.9 up to r + 5.4, each at 0.07 alpha. Near the rim all six
        // overlap, so the shadow darkens inwards. It is painted before the rim, which hides its
        // centre.
        void paintShadow (juce::Graphics& g, juce::Point<float> centre, float rimRadius)
        {
            // Stacked soft discs: a shadow that falls down and slightly right.
            for (int i = 6; i >= 1; --i)
            {
                const auto radius = rimRadius + (float) i * 0.9f;
                g.setColour (juce::Colours::black.withAlpha (0.07f));
                g.fillEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f)
                                   .withCentre (centre.translated (0.6f, rimRadius * 0.12f + 1.0f)));
            }
        }

        void paintRim (juce::Graphics& g, juce::Point<float> centre, float rimRadius)
        {
            const auto rim = juce::Rectangle<float> (rimRadius * 2.0f, rimRadius * 2.0f).withCentre (centre);

            // The gradient runs from the upper left of the rim to its lower right.
            juce::ColourGradient gold (palette::goldLight, rim.getX() + rimRadius * 0.35f, rim.getY(),
                                       palette::goldDark, rim.getRight() - rimRadius * 0.3f, rim.getBottom(), false);
            gold.addColour (0.45, palette::goldMid);
            gold.addColour (0.8, palette::goldDark.brighter (0.3f));
            g.setGradientFill (gold);
            g.fillEllipse (rim);

            // Knurling: fine radial grooves around the rim.
            g.setColour (juce::Colours::black.withAlpha (0.22f));

            for (int i = 0; i < numRimGrooves; ++i)
            {
                const auto angle = juce::MathConstants<float>::twoPi * (float) i / numRimGrooves;
                // Each groove runs from 0.86 r to just inside the edge. The cap's dark ring
                // reaches only 0.83 r, so the grooves stay visible.
                g.drawLine ({ onCircle (centre, rimRadius * 0.86f, angle), onCircle (centre, rimRadius - 0.4f, angle) }, 0.7f);
            }

            g.setColour (palette::goldDark.darker (0.6f));
            g.drawEllipse (rim.reduced (0.4f), 0.8f);
        }

        void paintCap (juce::Graphics& g, juce::Point<float> centre, float rimRadius)
        {
            // The cap covers 78% of the rim radius, leaving the knurled band as a ring.
            const auto capRadius = rimRadius * 0.78f;
            const auto cap = juce::Rectangle<float> (capRadius * 2.0f, capRadius * 2.0f).withCentre (centre);

            g.setColour (juce::Colours::black.withAlpha (0.8f));
            // The dark ring extends 0.05 r beyond the cap and separates it from the knurling.
            g.fillEllipse (cap.expanded (rimRadius * 0.05f));

            // The radial gradient is centred above and left of the cap's centre. Its edge lies 1.3
            // capRadius further along each axis (about 1.84 capRadius away), so the cap darkens
            // towards the lower right.
            const auto light = centre.translated (-capRadius * 0.35f, -capRadius * 0.5f);
            g.setGradientFill ({ juce::Colour (0xff3c3d3e), light, juce::Colour (0xff050505),
                                 light.translated (capRadius * 1.3f, capRadius * 1.3f), true });
            g.fillEllipse (cap);

            // A faint reflection of the room light on the upper half.
            const auto gloss = cap.reduced (capRadius * 0.22f, capRadius * 0.18f)
                                  .withHeight (capRadius * 0.7f)
                                  .translated (0.0f, -capRadius * 0.08f);
            g.setGradientFill ({ juce::Colours::white.withAlpha (0.13f), 0.0f, gloss.getY(),
                                 juce::Colours::white.withAlpha (0.0f), 0.0f, gloss.getBottom(), false });
            g.fillEllipse (gloss);
        }

        void paintPointer (juce::Graphics& g, juce::Point<float> centre, float rimRadius, double position)
        {
            const auto angle = pointerAngle (position);
            const juce::Line<float> pointer { onCircle (centre, rimRadius * 0.2f, angle),
                                              onCircle (centre, rimRadius * 0.72f, angle) };
            // The pointer is never thinner than 2 px. 0.11 r takes over once r exceeds about 18.2.
            const auto thickness = juce::jmax (2.0f, rimRadius * 0.11f);

            juce::Path line;
            line.startNewSubPath (pointer.getStart());
            line.lineTo (pointer.getEnd());
            const juce::PathStrokeType rounded (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

            g.setColour (juce::Colours::black.withAlpha (0.6f));
            // The shadow stroke is 1 px thicker and shifted 0.4 right and 0.9 down, drawn before
            // the pointer itself.
            g.strokePath (line, juce::PathStrokeType (thickness + 1.0f, juce::PathStrokeType::curved,
                                                      juce::PathStrokeType::rounded),
                          juce::AffineTransform::translation (0.4f, 0.9f));
            g.setColour (palette::pointer);
            g.strokePath (line, rounded);
        }
    }

    float pointerAngle (double position)
    {
        // Position 0 maps to -0.75π, 0.5 to 0 and 1 to +0.75π. The angle is measured clockwise
        // from 12 o'clock, as getPointOnCircumference expects. Positions outside 0..1 are not
        // clamped and turn past the ends of the scale.
        return (float) (-0.5 * travel + travel * position);
    }

    float outerRadius (float rimRadius)
    {
        return rimRadius * 1.31f;
    }

    void paint (juce::Graphics& g, juce::Point<float> centre, float rimRadius, double position)
    {
        // The order matters. Each call paints over the previous ones, so the shadow must come
        // before the rim and the pointer last.
        paintScale (g, centre, rimRadius);
        paintShadow (g, centre, rimRadius);
        paintRim (g, centre, rimRadius);
        paintCap (g, centre, rimRadius);
        paintPointer (g, centre, rimRadius, position);
    }
}
