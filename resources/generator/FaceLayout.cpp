/*
 * Supplies the artwork's share of the editor layout: each band's four knob areas with captions and
 * scale legends, the list of every control rectangle, and the band captions. All rectangles come
 * from EditorLayout, so moving a control there also moves its art.
 */
#include "FaceLayout.h"

namespace face
{
    std::array<BandKnob, 4> bandKnobs (int band)
    {
        // Per band, the frequency scale's minimum, unit and maximum; band must be below numBands,
        // since nothing checks it.
        static constexpr const char* frequencyScale[EditorLayout::numBands][3] {
            { "16", "Hz", "300" }, { "70", "Hz", "1500" }, { "0.3", "kHz", "6.7" }, { "1.5", "kHz", "30" }
        };

        const auto* frequency = frequencyScale[band];
        // Trims a slider to its knob part, dropping the text box below it.
        const auto knobOf = [] (juce::Rectangle<int> slider) { return slider.withHeight (bandKnobHeight); };

        // The order level, drive, frequency, bandwidth is the knob index
        // FilmstripRenderer::paintBandKnob uses.
        return { { { knobOf (EditorLayout::levelKnob (band)), "LEVEL", "-12", "dB", "+12" },
                   { knobOf (EditorLayout::driveKnob (band)), "DRIVE", "Min", "", "Max" },
                   { knobOf (EditorLayout::frequencyKnob (band)), "FREQUENCY", frequency[0], frequency[1], frequency[2] },
                   { knobOf (EditorLayout::bandwidthKnob (band)), "BANDWIDTH", "0.1", "oct", "3.0" } } };
    }

    juce::RectangleList<int> controlAreas()
    {
        // addWithoutMerging keeps each rectangle exactly as given, even where rectangles touch or
        // overlap.
        juce::RectangleList<int> areas;

        for (int knob = 0; knob < (int) EditorLayout::topKnobX.size(); ++knob)
            areas.addWithoutMerging (EditorLayout::topKnob (knob));

        areas.addWithoutMerging (EditorLayout::enableButton());

        for (int band = 0; band < EditorLayout::numBands; ++band)
        {
            for (const auto& slider : { EditorLayout::levelKnob (band), EditorLayout::driveKnob (band),
                                        EditorLayout::frequencyKnob (band), EditorLayout::bandwidthKnob (band) })
                areas.addWithoutMerging (slider);

            areas.addWithoutMerging (EditorLayout::driveMeter (band));
            areas.addWithoutMerging (EditorLayout::modeSelector (band));
            areas.addWithoutMerging (EditorLayout::soloButton (band));
        }

        return areas;
    }

    const char* bandCaption (int band)
    {
        static constexpr const char* captions[EditorLayout::numBands] { "BASS", "LOW MIDS", "HIGH MIDS", "TREBLE" };
        return captions[band];
    }
}
