// The time is kept in 64 bits in both deliverables, so that the 32-bit one also gives
// correct dates after January 2038. This file shares no type that holds a time with
// the rest of the build, so its time_t may be wider than theirs.
#ifndef _FILE_OFFSET_BITS
 #define _FILE_OFFSET_BITS 64
#endif
#ifndef _TIME_BITS
 #define _TIME_BITS 64
#endif

#include "platform/UtcTime.h"

#include <ctime>

static_assert (sizeof (std::time_t) == 8, "the UTC time text needs a 64-bit time_t");

namespace zentrov::platform
{

std::string formatUtcTime (int64_t secondsSinceEpoch)
{
    const auto moment = (std::time_t) secondsSinceEpoch;
    std::tm calendar {};

    if (gmtime_r (&moment, &calendar) == nullptr)
        return {};

    char text[30] = {};

    if (std::strftime (text, sizeof (text), "%FT%TZ", &calendar) == 0)
        return {};

    return text;
}

std::string currentUtcTime()
{
    return formatUtcTime ((int64_t) std::time (nullptr));
}

} // namespace zentrov::platform
