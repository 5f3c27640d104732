#include "platform/UtcTime.h"

namespace zentrov::platform
{

juce::String formatUtcTime (std::time_t moment)
{
    std::tm calendar {};

    if (gmtime_r (&moment, &calendar) == nullptr)
        return {};

    char text[30] = {};

    if (std::strftime (text, sizeof (text), "%FT%TZ", &calendar) == 0)
        return {};

    return juce::String::fromUTF8 (text);
}

juce::String currentUtcTime()
{
    return formatUtcTime (std::time (nullptr));
}

} // namespace zentrov::platform
