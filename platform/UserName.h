#pragma once

#include <juce_core/juce_core.h>

namespace zentrov::platform
{
    /** The longest user name, in UTF-16 units, that the saved state records; a longer
        name is recorded as the empty text, as if it could not be had at all. */
    constexpr int maxUserNameUnits = 254;

    /** The login name of the user the host runs as; empty when it cannot be had. */
    juce::String currentUserName();

    /** The name itself when it fits in maxUserNameUnits UTF-16 units, otherwise the empty text. */
    juce::String limitUserName (const juce::String& name);
}
