#include "FaceLayout.h"

namespace face
{
    std::array<BandKnob, 4> bandKnobs (int band)
    {
        static constexpr const char* frequencyScale[numBands][3] {
            { "16", "Hz", "300" }, { "70", "Hz", "1500" }, { "0.3", "kHz", "6.7" }, { "1.5", "kHz", "30" }
        };

        const auto* frequency = frequencyScale[band];
        const auto left = leftColumn (band);
        const auto right = rightColumn (band);

        return { { { { left,  firstKnobRowY,  bandKnobWidth, bandKnobHeight }, "LEVEL", "-12", "dB", "+12" },
                   { { right, firstKnobRowY,  bandKnobWidth, bandKnobHeight }, "DRIVE", "Min", "", "Max" },
                   { { left,  secondKnobRowY, bandKnobWidth, bandKnobHeight }, "FREQUENCY",
                     frequency[0], frequency[1], frequency[2] },
                   { { right, secondKnobRowY, bandKnobWidth, bandKnobHeight }, "BANDWIDTH", "0.1", "oct", "3.0" } } };
    }

    juce::RectangleList<int> controlAreas()
    {
        juce::RectangleList<int> areas;

        for (auto x : topKnobX)
            areas.addWithoutMerging ({ x, topRowY, topKnobWidth + topValueWidth, topRowHeight });

        areas.addWithoutMerging (enableButtonArea);

        for (int band = 0; band < numBands; ++band)
        {
            for (const auto& knob : bandKnobs (band))
                areas.addWithoutMerging (knob.area.withHeight (121));

            areas.addWithoutMerging (driveMeterArea (band));
            areas.addWithoutMerging (modeDrumArea (band));
            areas.addWithoutMerging (soloButtonArea (band));
        }

        return areas;
    }

    const char* bandCaption (int band)
    {
        static constexpr const char* captions[numBands] { "BASS", "LOW MIDS", "HIGH MIDS", "TREBLE" };
        return captions[band];
    }
}
