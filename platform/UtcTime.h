#pragma once

#include <juce_core/juce_core.h>

#include <ctime>

namespace zentrov::platform
{
    /** A moment as UTC calendar time in the form 2025-03-15T09:41:07Z.
        A moment the C library cannot turn into calendar time gives the empty text. */
    juce::String formatUtcTime (std::time_t moment);

    /** The current time, formatted by formatUtcTime. */
    juce::String currentUtcTime();
}
