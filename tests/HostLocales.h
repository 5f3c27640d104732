#pragma once

// The C library's locale as hosts leave it: "C", which many Linux hosts run in, and a
// locale that knows the letters beyond ASCII. The framework's text functions ask the C
// library, so what they answer depends on it.

#include <clocale>
#include <string>

namespace statetest
{
   #if _WIN32
    inline constexpr const char* hostLocales[] { "C", "" };          // "" is the user's locale
    inline constexpr const char* lettersLocale = "";
   #else
    inline constexpr const char* hostLocales[] { "C", "C.UTF-8" };
    inline constexpr const char* lettersLocale = "C.UTF-8";
   #endif

    /** Sets the C library's locale until the end of the scope. */
    class ScopedLocale
    {
    public:
        explicit ScopedLocale (const char* name)
            : previous (std::setlocale (LC_ALL, nullptr)),
              applied (std::setlocale (LC_ALL, name) != nullptr)
        {
        }

        ~ScopedLocale()
        {
            std::setlocale (LC_ALL, previous.c_str());
        }

        ScopedLocale (const ScopedLocale&) = delete;
        ScopedLocale& operator= (const ScopedLocale&) = delete;

        const std::string previous;
        const bool applied;
    };
}
