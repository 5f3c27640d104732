#pragma once

#include <cstdint>
#include <string>

namespace zentrov::platform
{
    /** Seconds since 1970-01-01 00:00:00 UTC as UTC calendar time in the form
        2025-03-15T09:41:07Z. A moment the C library cannot turn into calendar time
        (a year beyond what its calendar record holds) gives the empty text. */
    std::string formatUtcTime (int64_t secondsSinceEpoch);

    /** The current time, formatted by formatUtcTime. */
    std::string currentUtcTime();
}
