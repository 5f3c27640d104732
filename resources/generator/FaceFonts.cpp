/*
 * Loads three DejaVu typefaces from font files at construction and leaves a null pointer for any
 * file that is missing, unreadable or empty. isValid reports whether all three loaded and have a
 * name, and each accessor wraps its face in a Font of the requested height.
 */
#include "FaceFonts.h"

FaceFonts::FaceFonts (const juce::File& fontDirectory)
    : regularFace (load (fontDirectory.getChildFile ("DejaVuSans.ttf"))),
      boldFace (load (fontDirectory.getChildFile ("DejaVuSans-Bold.ttf"))),
      condensedBoldFace (load (fontDirectory.getChildFile ("DejaVuSansCondensed-Bold.ttf")))
{
}

juce::Typeface::Ptr FaceFonts::load (const juce::File& file)
{
    juce::MemoryBlock data;

    if (! file.loadFileAsData (data) || data.isEmpty())
        return nullptr;

    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}

bool FaceFonts::isValid() const
{
    // A null face or one without a name counts as not loaded.
    for (auto* face : { regularFace.get(), boldFace.get(), condensedBoldFace.get() })
        if (face == nullptr || face->getName().isEmpty())
            return false;

    return true;
}

juce::Font FaceFonts::withHeight (const juce::Typeface::Ptr& typeface, float height)
{
    return juce::Font (typeface).withHeight (height);
}

juce::Font FaceFonts::regular (float height) const        { return withHeight (regularFace, height); }
juce::Font FaceFonts::bold (float height) const           { return withHeight (boldFace, height); }
juce::Font FaceFonts::condensedBold (float height) const  { return withHeight (condensedBoldFace, height); }
