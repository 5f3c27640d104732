#pragma once

namespace zentrov
{
    /** The face that the editor makes the module's default sans-serif typeface. It is a
        Windows system font; where it is not installed, the framework finds no face of
        that name (see ZentrovLookAndFeelBitmap). */
    constexpr const char* defaultSansSerifTypefaceName = "Microsoft Sans Serif";
}
