#include "base/StateTextZentrov.h"

#include "platform/CLocaleNumber.h"

#include <cstring>
#include <limits>
#include <string>

namespace juce
{

namespace
{
    bool isDecimalDigit (juce_wchar c) noexcept
    {
        return c >= '0' && c <= '9';
    }
}

String StateTextZentrov::readBlockText (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= headerSize)
        return {};

    const auto* bytes = static_cast<const char*> (data);

    if (ByteOrder::littleEndianInt (bytes) != magic)
        return {};

    const auto declaredLength = (int) ByteOrder::littleEndianInt (bytes + 4);

    if (declaredLength <= 0)
        return {};

    const auto length = jmin (sizeInBytes - headerSize, declaredLength);

    // Decoded character by character and encoded again: String::fromUTF8 would keep
    // malformed sequences as they are, and a lead byte at the end of the text lets the
    // parser step over the terminator. The decoder itself reads on into a character the
    // block cuts off, so it reads from a zero-padded copy.
    HeapBlock<char> copy ((size_t) length + 4, true);
    std::memcpy (copy.get(), bytes + headerSize, (size_t) length);
    return String (CharPointer_UTF8 (copy.get()), (size_t) length);
}

double StateTextZentrov::readNumber (const String& text)
{
    // The framework's reader sums a long exponent in an int that overflows and looks
    // past the end of a short text; this one hands only a clean number to strtod.
    auto p = text.getCharPointer().findEndOfWhitespace();
    std::string number;

    if (*p == '-' || *p == '+')
    {
        if (*p == '-')
            number += '-';

        ++p;
    }

    const String rest (p);

    if (rest.startsWithIgnoreCase ("nan"))
        return std::numeric_limits<double>::quiet_NaN();

    if (rest.startsWithIgnoreCase ("inf"))
        return number.empty() ? std::numeric_limits<double>::infinity()
                              : -std::numeric_limits<double>::infinity();

    auto hasDigits = false;
    auto hasPoint = false;

    for (;; ++p)
    {
        if (isDecimalDigit (*p))
            hasDigits = true;
        else if (*p == '.' && ! hasPoint)
            hasPoint = true;
        else
            break;

        number += (char) *p;
    }

    if (! hasDigits)
        return 0.0;

    if (*p == 'e' || *p == 'E')
    {
        std::string exponent ("e");

        if (*++p == '-' || *p == '+')
            exponent += (char) *p++;

        for (; isDecimalDigit (*p); ++p)
            exponent += (char) *p;

        if (isDecimalDigit ((juce_wchar) exponent.back()))
            number += exponent;
    }

    return zentrov::platform::readNumberInCLocale (number.c_str());
}

} // namespace juce
