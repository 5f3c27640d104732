#include "platform/UserName.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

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

} // namespace zentrov::platform
