#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/PictureCutOuts.h"

/**
    Draws rotary sliders and toggle buttons by copying their rectangles out of a tall
    picture of stacked frames, each frame the whole editor face with every control at
    one position of its travel. The picture's coordinates are the editor's, so a
    control finds its pixels at its own place within the frame that matches its value.

    Also enlarges every label font by 1.33333 and, once at construction, makes
    "Microsoft Sans Serif" (where it is installed, see platform/DefaultTypefaceName.h)
    the default sans-serif typeface of the framework's default look-and-feel, which
    lasts for the whole module.

    Until the owner sets filmstrip, nothing is drawn for sliders and buttons.

    The rectangles are drawn from copies prepared in the window's pixel format
    (PictureCutOuts), so that repainting a window that has not changed converts no pixel.
*/
class ZentrovLookAndFeelBitmap : public juce::LookAndFeel_V4
{
public:
    ZentrovLookAndFeelBitmap();
    ~ZentrovLookAndFeelBitmap() override;

    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    juce::Font getLabelFont (juce::Label& label) override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider& slider) override;

    /** How many frames are stacked in filmstrip; 0 counts as 1. */
    int numFrames = 0;

    /** The decoded picture; while it is null nothing is drawn. */
    juce::Image filmstrip;

    /** The factor applied to every label font's height. */
    static constexpr float labelFontScale = 1.33333f;

    /** Draws into destination the rectangle of the same size that begins at sourceTopLeft
        within the frame shown at proportion (0..1) of a control's travel; nothing while
        there is no picture. */
    void drawFrameArea (juce::Graphics& g, juce::Rectangle<int> destination,
                        juce::Point<int> sourceTopLeft, double proportion);

private:
    /** The frame shown for a control at proportion t (0..1) of its travel: rounded up,
        so that only the very start of the travel shows the first frame. */
    int frameForProportion (double t) const;

    /** The height of one frame in the picture's rows. */
    int frameHeight() const;

    int frameCount() const;

    PictureCutOuts cutOuts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZentrovLookAndFeelBitmap)
};
