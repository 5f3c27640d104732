#include "MeterArt.h"

#include "FacePalette.h"
#include "GridWindowArt.h"

#include <cmath>

namespace MeterArt
{
    namespace
    {
        // The knob above the meter is cut from its own frame and covers the meter's top
        // two rows, so those rows stay bare panel in every frame.
        constexpr int rowsUnderKnob = 2;

        void paintGlow (juce::Graphics& g, juce::Rectangle<float> window, double level)
        {
            // Brightness grows fastest at low levels, so that a little drive already shows.
            const auto strength = (float) level;
            const auto brightness = std::sqrt (strength);
            const auto glowTop = window.getBottom() - window.getHeight() * (0.15f + 0.85f * strength);

            juce::ColourGradient rising (palette::meterGlow.withAlpha (0.95f * brightness), 0.0f, window.getBottom(),
                                         palette::meterGlow.withAlpha (0.0f), 0.0f, glowTop, false);
            rising.addColour (0.4, palette::meterGlow.withAlpha (0.6f * brightness));
            g.setGradientFill (rising);
            g.fillRect (window.withTop (glowTop));

            // The hot core along the bottom edge, widening as the level grows.
            const auto coreHeight = 2.0f + 6.0f * strength;
            juce::ColourGradient core (palette::meterHot.withAlpha (0.9f * brightness), 0.0f, window.getBottom(),
                                       palette::meterHot.withAlpha (0.0f), 0.0f, window.getBottom() - coreHeight, false);
            g.setGradientFill (core);
            g.fillRect (window.withTop (window.getBottom() - coreHeight));
        }
    }

    juce::Rectangle<int> windowArea (juce::Rectangle<int> area)
    {
        return area.withTrimmedTop (rowsUnderKnob);
    }

    void paint (juce::Graphics& g, juce::Rectangle<int> area, double level)
    {
        const auto window = windowArea (area);

        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (window);

        GridWindowArt::paintBody (g, window);

        if (level > 0.0)
            paintGlow (g, window.toFloat(), level);

        GridWindowArt::paintGridAndEdge (g, window);
    }
}
