#include "editor/ZentrovLookAndFeelBitmap.h"

#include "platform/DefaultTypefaceName.h"

#include <cmath>

ZentrovLookAndFeelBitmap::ZentrovLookAndFeelBitmap()
{
    setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffc0c0c0));

    // Set on the framework's default look-and-feel, not on this one: that is where the
    // framework resolves the default sans-serif face of every font in the module, so the
    // setting lasts beyond this instance. The framework ignores a name it already holds.
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName (zentrov::defaultSansSerifTypefaceName());
}

ZentrovLookAndFeelBitmap::~ZentrovLookAndFeelBitmap() = default;

int ZentrovLookAndFeelBitmap::frameCount() const
{
    return numFrames != 0 ? numFrames : 1;
}

int ZentrovLookAndFeelBitmap::frameForProportion (double t) const
{
    return (int) std::ceil (t * (double) (frameCount() - 1));
}

int ZentrovLookAndFeelBitmap::frameHeight() const
{
    return filmstrip.getHeight() / frameCount();
}

void ZentrovLookAndFeelBitmap::drawFrameArea (juce::Graphics& g, juce::Rectangle<int> destination,
                                              juce::Point<int> sourceTopLeft, double proportion)
{
    if (filmstrip.isNull())
        return;

    const auto sourceY = sourceTopLeft.y + frameHeight() * frameForProportion (proportion);
    const auto source = destination.withPosition (sourceTopLeft.x, sourceY);

    // Unscaled: the copy is drawn pixel for pixel at the destination's corner.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageAt (cutOuts.get (filmstrip, source), destination.getX(), destination.getY());
}

void ZentrovLookAndFeelBitmap::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                                 float, float, float, juce::Slider& slider)
{
    // Linear in the value whatever the slider's skew: the frames follow the value itself.
    // An empty range has no travel and shows the first frame.
    const auto minimum = slider.getMinimum();
    const auto span = slider.getMaximum() - minimum;
    const auto proportion = span > 0.0 ? (slider.getValue() - minimum) / span : 0.0;

    drawFrameArea (g, { x, y, width, height }, slider.getPosition(), proportion);
}

void ZentrovLookAndFeelBitmap::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    drawFrameArea (g, button.getLocalBounds(), button.getPosition(), button.getToggleState() ? 1.0 : 0.0);
}

juce::Font ZentrovLookAndFeelBitmap::getLabelFont (juce::Label& label)
{
    auto font = label.getFont();
    font.setHeight (font.getHeight() * labelFontScale);
    return font;
}
