/*
 * Builds each filmstrip frame by copying the pre-rendered panel and then painting every control at
 * one position of its travel. The top knobs and the enable button come first, then, for each band,
 * the drive meter, four knobs, mode drum and solo button. The panel is rendered once at
 * construction and reused for every frame. fonts is held by reference, so the FaceFonts passed in
 * must outlive the renderer.
 */
#include "FilmstripRenderer.h"

#include "FaceLayout.h"
#include "FacePalette.h"
#include "GlassButtonArt.h"
#include "KnobArt.h"
#include "Lettering.h"
#include "MeterArt.h"
#include "PanelArt.h"

namespace
{
    // Pixel sizes; the band knob's centre is measured down from the top of its area.
    constexpr float bandKnobRimRadius = 27.0f;
    constexpr float bandKnobCentreY = 40.0f;
    constexpr float topKnobRimRadius = 14.5f;

    // The meter below each first-row knob starts two rows above the knob's area ends,
    // so band knobs keep off those rows.
    constexpr int bandKnobPaintedHeight = face::bandKnobHeight - 2;
}

FilmstripRenderer::FilmstripRenderer (const FaceFonts& faceFonts)
    : fonts (faceFonts),
      panel (PanelArt::render (faceFonts)),
      drums (faceFonts)
{
}

juce::Image FilmstripRenderer::renderFrame (int frame) const
{
    // Three channels, matching the red, green and blue the JPEG writer reads.
    juce::Image image (juce::Image::RGB, EditorLayout::width, EditorLayout::height, false);
    juce::Graphics g (image);
    g.drawImageAt (panel, 0, 0);
    // Frame 0 gives position 0 and the last frame gives 1; with numFrames of 5, frame 2 gives 0.5.
    // numFrames must be above 1.
    paintControls (g, (double) frame / (EditorLayout::numFrames - 1));
    return image;
}

void FilmstripRenderer::paintControls (juce::Graphics& g, double position) const
{
    for (auto x : EditorLayout::topKnobX)
        paintTopKnob (g, x, position);

    GlassButtonArt::paint (g, EditorLayout::enableButton(), palette::enableLit, position);

    for (int band = 0; band < EditorLayout::numBands; ++band)
    {
        MeterArt::paint (g, EditorLayout::driveMeter (band), position);

        for (int knob = 0; knob < 4; ++knob)
            paintBandKnob (g, band, knob, position);

        drums.paint (g, EditorLayout::modeSelector (band), position);
        GlassButtonArt::paint (g, EditorLayout::soloButton (band), palette::soloLit, position);
    }
}

void FilmstripRenderer::paintBandKnob (juce::Graphics& g, int band, int knob, double position) const
{
    // Copied, since bandKnobs builds a fresh array on each call.
    const auto layout = face::bandKnobs (band)[(size_t) knob];
    const auto area = layout.area.withHeight (bandKnobPaintedHeight);

    // Restoring the state on return undoes this clip, so one knob's clip does not shrink the next.
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (area);

    const juce::Point<float> centre { (float) area.getCentreX(), (float) area.getY() + bandKnobCentreY };
    KnobArt::paint (g, centre, bandKnobRimRadius, position);

    // The scale legend: minimum and maximum under the ends of the travel, the unit between.
    const auto font = fonts.regular (10.0f);
    // The legend sits 73 pixels below the area's top; reach, 78 percent of the outer radius,
    // spreads the scale's two ends apart.
    const auto legendY = area.getY() + 73;
    const auto reach = juce::roundToInt (KnobArt::outerRadius (bandKnobRimRadius) * 0.78f);
    // Each legend box is 40 pixels wide and centred on its x, hence the offset of 20; the unit
    // sits two pixels lower.
    Lettering::engrave (g, layout.minimum, font, { area.getCentreX() - reach - 20, legendY, 40, 13 },
                        palette::legend, juce::Justification::centred);
    Lettering::engrave (g, layout.unit, font, { area.getCentreX() - 20, legendY + 2, 40, 13 },
                        palette::legend, juce::Justification::centred);
    Lettering::engrave (g, layout.maximum, font, { area.getCentreX() + reach - 20, legendY, 40, 13 },
                        palette::legend, juce::Justification::centred);
}

void FilmstripRenderer::paintTopKnob (juce::Graphics& g, int x, double position) const
{
    // The top knob's area starts at x on the top row and is as wide as the slider without its text
    // box.
    const juce::Rectangle<int> area { x, EditorLayout::topRowY, face::topKnobWidth, EditorLayout::topKnobHeight };

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (area);
    KnobArt::paint (g, area.toFloat().getCentre(), topKnobRimRadius, position);
}
