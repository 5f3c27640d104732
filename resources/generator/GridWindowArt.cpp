/*
 * Draws a value window in two calls. paintBody fills the area and shades its top 7 rows.
 * paintGridAndEdge lays a grid of 1-pixel lines every 4 pixels and a 1-pixel bevel over it.
 */
#include "GridWindowArt.h"

#include "FacePalette.h"

namespace GridWindowArt
{
    namespace
    {
        constexpr int gridPitch = 4;
    }

    void paintBody (juce::Graphics& g, juce::Rectangle<int> area)
    {
        g.setColour (palette::windowFill);
        g.fillRect (area);

        // A soft shadow under the top edge makes the window sit below the panel.
        const auto top = area.toFloat();
        g.setGradientFill ({ juce::Colours::black.withAlpha (0.55f), 0.0f, top.getY(),
                             juce::Colours::transparentBlack, 0.0f, top.getY() + 7.0f, false });
        g.fillRect (area.withHeight (7));
    }

    void paintGridAndEdge (juce::Graphics& g, juce::Rectangle<int> area)
    {
        g.setColour (palette::windowGrid.withAlpha (0.8f));

        // Lines start 2 pixels in and stay off the outer pixel on each side; a 12-pixel-wide area
        // at x gets lines at x + 2, x + 6 and x + 10.
        for (int x = area.getX() + 2; x < area.getRight() - 1; x += gridPitch)
            g.fillRect (x, area.getY() + 1, 1, area.getHeight() - 2);

        for (int y = area.getY() + 2; y < area.getBottom() - 1; y += gridPitch)
            g.fillRect (area.getX() + 1, y, area.getWidth() - 2, 1);

        // Bevel: dark above and left, a faint light line below and right.
        g.setColour (juce::Colours::black.withAlpha (0.85f));
        g.fillRect (area.withHeight (1));
        g.fillRect (area.withWidth (1));
        g.setColour (palette::grooveLight.withAlpha (0.7f));
        // The dark edges go first, so the light ones win at the top-right and bottom-left corners.
        g.fillRect (area.withTop (area.getBottom() - 1));
        g.fillRect (area.withLeft (area.getRight() - 1));
    }
}
