#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zentrov
{
    /** The Windows system face that the editor makes the module's default sans-serif
        typeface. */
    constexpr const char* windowsSansSerifTypefaceName = "Microsoft Sans Serif";

    /** The name to hand to LookAndFeel::setDefaultSansSerifTypefaceName: the Windows face
        on Windows, and elsewhere where it is installed. Elsewhere the framework would find
        no face of that name and draw no text at all, so there the result is empty, which
        keeps the framework's own choice of sans-serif face. */
    juce::String defaultSansSerifTypefaceName();
}
