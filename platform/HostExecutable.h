#pragma once

#include <juce_core/juce_core.h>

namespace zentrov::platform
{
    /** The full path of the executable of the process the plug-in was loaded into. */
    juce::String hostExecutablePath();
}
