#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    The typefaces of the face's lettering, loaded from font files by path rather than
    looked up among the system's fonts, so that the picture comes out the same
    wherever it is generated.
*/
class FaceFonts
{
public:
    /** Loads the DejaVu faces from fontDirectory; isValid() tells whether all were found. */
    explicit FaceFonts (const juce::File& fontDirectory);

    bool isValid() const;

    juce::Font regular (float height) const;
    juce::Font bold (float height) const;
    juce::Font condensedBold (float height) const;

private:
    static juce::Typeface::Ptr load (const juce::File& file);
    static juce::Font withHeight (const juce::Typeface::Ptr& typeface, float height);

    juce::Typeface::Ptr regularFace, boldFace, condensedBoldFace;
};
