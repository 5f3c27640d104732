#pragma once

#include <juce_core/juce_core.h>

// Sessions as a host saved them with the Linux and with the Windows build, committed in
// tests/host/sessions: every product parameter at sessionValue (index), and a foreign
// key "saved_on" that names the platform. The hosted state tests write them anew when
// ZENTROV_WRITE_SESSIONS names a folder.
namespace sessions
{
    inline float sessionValue (int index)
    {
        return (float) ((index * 7) % 19) / 18.0f;
    }

    /** The session file of a platform ("linux" or "windows") and format ("vst3" or "vst2"). */
    inline juce::File sessionFile (const juce::String& platform, const juce::String& format)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile (ZENTROV_SESSIONS_DIR)
                   .getChildFile (platform + "-" + format + ".session");
    }

    const char* const platforms[] = { "linux", "windows" };
}
