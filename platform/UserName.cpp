#include "platform/UserName.h"

#if _WIN32
 #include <windows.h>
#else
 #include <pwd.h>
 #include <unistd.h>

 #include <vector>
#endif

namespace zentrov::platform
{

namespace
{
    int countUtf16Units (const juce::String& text)
    {
        int units = 0;

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
            units += p.getAndAdvance() >= 0x10000 ? 2 : 1;

        return units;
    }
}

juce::String limitUserName (const juce::String& name)
{
    return countUtf16Units (name) <= maxUserNameUnits ? name : juce::String();
}

#if _WIN32
juce::String currentUserName()
{
    // The call is told one unit less than the buffer holds, so a name needs
    // maxUserNameUnits plus its terminating zero at most; a longer one makes it fail.
    WCHAR name[maxUserNameUnits + 2] = {};
    DWORD size = maxUserNameUnits + 1;

    if (! GetUserNameW (name, &size))
        return {};

    // The text ends at its first zero, or earlier where the count the call left says so.
    name[juce::jmin ((size_t) size, (size_t) maxUserNameUnits + 1)] = 0;

    static_assert (sizeof (WCHAR) == sizeof (juce::CharPointer_UTF16::CharType));
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name)));
}
#else
juce::String currentUserName()
{
    auto bufferSize = sysconf (_SC_GETPW_R_SIZE_MAX);

    if (bufferSize <= 0)
        bufferSize = 16384;

    std::vector<char> buffer ((size_t) bufferSize);
    passwd entry {};
    passwd* found = nullptr;

    if (getpwuid_r (geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0
        || found == nullptr || found->pw_name == nullptr)
        return {};

    return limitUserName (juce::String::fromUTF8 (found->pw_name));
}
#endif

} // namespace zentrov::platform
