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

namespace zentrov::platform
{

namespace
{
   #if _WIN32
    using Time64 = __time64_t;

    // The C run-time's own 64-bit calls; its calendar ends with the year 3000.
    bool toUtcCalendar (Time64 moment, std::tm& calendar)
    {
        const auto* utc = _gmtime64 (&moment);

        if (utc == nullptr)
            return false;

        calendar = *utc;
        return true;
    }

    Time64 now()
    {
        return _time64 (nullptr);
    }
   #else
    using Time64 = std::time_t;
    static_assert (sizeof (Time64) == 8, "the UTC time text needs a 64-bit time_t");

    bool toUtcCalendar (Time64 moment, std::tm& calendar)
    {
        return gmtime_r (&moment, &calendar) != nullptr;
    }

    // Not time(): it reads the kernel's coarse clock, which trails the one that
    // gettimeofday (and so the framework and the host) reads by up to a tick, so that
    // just after a second begins it still names the one before.
    Time64 now()
    {
        timespec moment {};
        clock_gettime (CLOCK_REALTIME, &moment);
        return moment.tv_sec;
    }
   #endif
}

std::string formatUtcTime (int64_t secondsSinceEpoch)
{
    std::tm calendar {};

    if (! toUtcCalendar ((Time64) secondsSinceEpoch, calendar))
        return {};

    // Spelled out rather than "%FT%TZ": the Windows C run-time's strftime knows neither.
    char text[30] = {};

    if (std::strftime (text, sizeof (text), "%Y-%m-%dT%H:%M:%SZ", &calendar) == 0)
        return {};

    return text;
}

std::string currentUtcTime()
{
    return formatUtcTime ((int64_t) now());
}

} // namespace zentrov::platform
