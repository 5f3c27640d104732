/*
 * Parses a decimal number with a period as the decimal point by handing strtod a C locale made
 * once per process; where that locale cannot be made, plain strtod reads the text in the host's
 * locale.
 */
#include "platform/CLocaleNumber.h"

#include <clocale>
#include <cstdlib>

#if ! _WIN32
 #include <locale.h>
#endif

namespace zentrov::platform
{

#if _WIN32
double readNumberInCLocale (const char* text)
{
    // Made on the first call and kept for the life of the process, so later calls reuse it.
    static const auto cLocale = _create_locale (LC_ALL, "C");

    if (cLocale == nullptr)
        return std::strtod (text, nullptr);

    return _strtod_l (text, nullptr, cLocale);
}
#else
double readNumberInCLocale (const char* text)
{
    static const auto cLocale = newlocale (LC_ALL_MASK, "C", nullptr);

    if (cLocale == (locale_t) nullptr)
        return std::strtod (text, nullptr);

    return strtod_l (text, nullptr, cLocale);
}
#endif

} // namespace zentrov::platform
