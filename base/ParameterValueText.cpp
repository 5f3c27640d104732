// Display texts of AudioParameterFloatZentrov: valueToText and durationToText.

#include "base/AudioParameterFloatZentrov.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>

namespace juce
{

namespace
{
    // Texts are composed at whatever length they need, so no label, choice name or
    // number can overrun a buffer; texts within the classic 49 bytes are unchanged.
    std::string format (const char* pattern, ...)
    {
        // The first vsnprintf only measures the text, on a copy, because reading a va_list uses it
        // up. The second call writes into the string.
        va_list args;
        va_start (args, pattern);
        va_list copy;
        va_copy (copy, args);
        const auto length = std::vsnprintf (nullptr, 0, pattern, copy);
        va_end (copy);

        // A negative length from an encoding error yields an empty string.
        std::string text ((size_t) jmax (0, length), '\0');

        // A size of text.size() + 1 lets vsnprintf put its terminator in the slot std::string
        // keeps after its characters.
        if (length > 0)
            std::vsnprintf (text.data(), text.size() + 1, pattern, args);

        va_end (args);
        return text;
    }

    /** Rounds halves away from zero; keeps non-numbers and huge values defined. */
    int roundToInt32 (double value)
    {
        // Example: 2.5 becomes 3 and -2.5 becomes -3. Values beyond int's range take its nearest
        // bound.
        const auto rounded = std::round (value);

        if (std::isnan (rounded))
            return 0;

        return (int) jlimit ((double) std::numeric_limits<int>::min(),
                             (double) std::numeric_limits<int>::max(), rounded);
    }

    struct DurationUnit
    {
        double seconds;
        const char* singular;
        const char* plural;
    };

    // Ordered from largest to smallest, because durationToText stops at the first unit with a
    // non-zero whole count.
    constexpr DurationUnit durationUnits[] = {
        { 31536000.0, " year", " years" },
        { 2592000.0, " month", " months" },
        { 86400.0, " day", " days" },
        { 3600.0, " hour", " hours" },
        { 60.0, " minute", " minutes" },
        { 1.0, " sec", " sec" },
        { 0.001, " ms", " ms" },
        { 0.000001, " micros", " micros" },
    };

    /** Decimals of unit type 0 follow the maximum: none above 29, one above 2.9, else two. */
    const char* linearPattern (float minimum, float maximum)
    {
        // Example: a range of -12 to 12 takes "%+.01f", and 0 to 100 takes "%.0f".
        const auto isSigned = minimum < 0.0f;

        if (maximum > 29.0f)
            return isSigned ? "%+.0f %s" : "%.0f %s";

        if (maximum > 2.9f)
            return isSigned ? "%+.01f %s" : "%.01f %s";

        return isSigned ? "%+.02f %s" : "%.02f %s";
    }
}

std::string AudioParameterFloatZentrov::durationToText (double seconds)
{
    auto remainder = seconds;

    for (const auto& unit : durationUnits)
    {
        // Example: 90 seconds gives 0 years, 0 months, 0 days and 0 hours, then 1 minute. The text
        // is "1 minute", and the remaining 30 seconds are not shown.
        const auto count = std::floor (remainder / unit.seconds);
        remainder -= count * unit.seconds;

        // The singular is used only for a count of exactly 1.
        if (count != 0.0)
            return format ("%.0f%s", count, count == 1.0 ? unit.singular : unit.plural);
    }

    // Below one microsecond (or zero): nothing counts.
    return "0 sec";
}

std::string AudioParameterFloatZentrov::valueToText (float x, zentrov::Deliverable deliverable) const
{
    const auto* unit = unitLabel.toRawUTF8();
    const auto minimum = minimumValue;
    const auto maximum = maximumValue;
    const auto isUnitRange = minimum == 0.0f && maximum == 1.0f;
    // Only vst2x86 forms the scaling products in double; the other deliverables multiply in float
    // and then widen.
    const auto doubleProducts = deliverable == zentrov::Deliverable::vst2x86;
    const auto linearValue = [&] { return (double) ((maximum - minimum) * x + minimum); };

    switch (unitType)
    {
        // On a 0..1 range this shows the clamped x with one decimal. Otherwise it shows the real
        // value with no decimals, with a sign when the minimum is below zero.
        case UnitType::wholeNumber:
            if (isUnitRange)
                return format ("%.01f %s", (double) jlimit (0.0f, 1.0f, x), unit);

            return format (minimum < 0.0f ? "%+.0f %s" : "%.0f %s", linearValue(), unit);

        case UnitType::percent:
        {
            // Example: 0.456 gives 45.6, which is shown as "46 %".
            const auto product = doubleProducts ? 100.0 * (double) x : (double) (100.0f * x);
            return format ("%d %s", roundToInt32 (product), unit);
        }

        case UnitType::cubicSigned:
        {
            // Zero, negative and NaN inputs all show "OFF". Example: a range of -24 to 24 at x =
            // 0.5 gives -24 + 48 · 0.125 = -18.0.
            if (! (x > 0.0f))
                return "OFF";

            const auto span = (double) (maximum - minimum);
            const auto cube = (double) x * (double) x * (double) x;
            return format ("%+.1f %s", (double) minimum + span * cube, unit);
        }

        case UnitType::decibelsTen:
        case UnitType::decibelsEighteen:
        {
            // Example: at x = 1, decibelsEighteen gives 20 · log10(8) ≈ +18.1 dB. At x = 0.5 it
            // gives 20 · log10(1) = +0.0 dB.
            if (! (x > 0.0f))
                return "OFF";

            const auto factor = unitType == UnitType::decibelsTen ? 3.162278 : 8.0;
            const auto cube = (double) x * (double) x * (double) x;
            return format ("%+.1f %s", 20.0 * std::log10 (factor * cube), unit);
        }

        case UnitType::frequency:
        {
            const auto f = (double) convertFrom0to1 (x);

            if (f == 0.0)      return format ("0 %s", unit);
            if (std::isnan (f)) return "---";
            // Below 0.3 the value is shown as a period: 0.25 Hz shows as "4 sec".
            if (f < 0.3)       return durationToText (1.0 / f);
            if (f < 3.0)       return format ("%.2f %s", f, unit);
            if (f < 30.0)      return format ("%.1f %s", f, unit);
            if (f <= 1000.0)   return format ("%.0f %s", f, unit);
            // Example: 2500 shows as "2.5 kHz", and above 19000 there are no decimals, as in "20
            // kHz".
            if (f <= 19000.0)  return format ("%.1f k%s", f * 0.001, unit);
            return format ("%.0f k%s", f * 0.001, unit);
        }

        // Same steps as frequency, but with no period form and no kilo prefix.
        case UnitType::logarithmic:
        {
            const auto f = (double) convertFrom0to1 (x);

            if (f == 0.0)      return format ("0 %s", unit);
            if (std::isnan (f)) return "---";
            if (f < 3.0)       return format ("%.2f %s", f, unit);
            if (f < 30.0)      return format ("%.1f %s", f, unit);
            return format ("%.0f %s", f, unit);
        }

        case UnitType::fifteenSigned:
        {
            const auto product = doubleProducts ? 15.0 * (double) x : (double) (15.0f * x);
            return format ("%+.01f %s", product, unit);
        }

        case UnitType::octaves:
        {
            const auto squared = x * x;
            // The square is taken in float, then mapped from 0.1 at x = 0 to 5.0 at x = 1.
            return format ("%.01f %s", 4.9 * (double) squared + 0.1, unit);
        }

        case UnitType::choice:
        {
            if (choiceNames.empty())
                return "Modes not set!";

            const auto index = getChoiceIndex (x);

            // A NaN or far-out x gives -1 from getChoiceIndex, so it shows as an empty text, like
            // any index past the names.
            if (index < 0 || (size_t) index >= choiceNames.size())
                return {};

            return choiceNames[(size_t) index];
        }

        case UnitType::gain:
        {
            const auto realValue = (maximum - minimum) * x + minimum;

            // For spans of 11 or more the value is rounded to a whole number. Example: a range of
            // -24 to 24 at x = 0.5 gives 0, shown as "  0 dB".
            if (maximum - minimum >= 11.0f)
            {
                const auto rounded = roundToInt32 ((double) realValue);
                return rounded == 0 ? format ("  0 %s", unit) : format ("%+d %s", rounded, unit);
            }

            if (std::abs (realValue) >= 0.1f)
                return format ("%+.1f %s", (double) realValue, unit);

            return format ("  0.0 %s", unit);
        }

        case UnitType::ratio:
        {
            // Interpolates the reciprocals of the bounds by sqrt(x) and inverts the result.
            // Example: a range of 1 to 20 at x = 0.25 gives h = 1 - 0.5 · 0.95 = 0.525, which
            // shows as "1.9:1". A zero bound counts as a reciprocal of 0.
            const auto a = minimum == 0.0f ? 0.0 : 1.0 / (double) minimum;
            const auto b = maximum == 0.0f ? 0.0 : 1.0 / (double) maximum;
            const auto h = a + (double) std::sqrt (x) * (b - a);
            const auto v = h == 0.0 ? 0.0 : 1.0 / h;
            return format (v < 10.0 ? "%.1f%s" : "%.0f%s", v, unit);
        }

        case UnitType::duration:
        {
            // The text spreads durations logarithmically over the range, although the
            // value a duration parameter hands to the signal path is linear in x.
            const auto f = (double) logarithmicValue (x);

            // Zero, negative and NaN durations show "0" and the label.
            if (f > 0.0)
                return durationToText (f);

            return format ("0 %s", unit);
        }

        default:
            // On a 0..1 range this matches wholeNumber; otherwise the number of decimals follows
            // the maximum.
            if (isUnitRange)
                return format ("%.01f %s", (double) jlimit (0.0f, 1.0f, x), unit);

            return format (linearPattern (minimum, maximum), linearValue(), unit);
    }
}

} // namespace juce
