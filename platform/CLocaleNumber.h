#pragma once

namespace zentrov::platform
{
    /** strtod with a period as decimal point, whatever locale the host has set. */
    double readNumberInCLocale (const char* text);
}
