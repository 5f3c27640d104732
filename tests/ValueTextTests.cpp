// Display texts of the parameters, for hosts and the editor alike.

#include <gtest/gtest.h>

#include "base/AudioParameterFloatZentrov.h"

#include <cmath>

namespace
{
    using Parameter = juce::AudioParameterFloatZentrov;
    using Deliverable = zentrov::Deliverable;

    struct TextCase
    {
        float value;
        std::string expected;
    };

    // Checks each value's text for one deliverable, defaulting to the one being built; the failure
    // message names the parameter and the value.
    void expectTexts (const Parameter& parameter, std::initializer_list<TextCase> cases,
                      Deliverable deliverable = zentrov::currentDeliverable)
    {
        for (const auto& c : cases)
            EXPECT_EQ (parameter.valueToText (c.value, deliverable), c.expected)
                << parameter.paramID << " at " << c.value;
    }

    // Every plain parameter gets the same ID "p", and the unit type selects the text format.
    Parameter make (float minimum, float maximum, int unitType, std::string label = {})
    {
        return Parameter ("p", "P", minimum, maximum, 0.0f, unitType, std::move (label));
    }

    // Choice parameters span 0..3, and steps decides how a normalised value is turned into an
    // index.
    Parameter makeChoice (std::vector<std::string> choices, int steps)
    {
        return Parameter ("mode", "Mode", 0.0f, 3.0f, 0, std::move (choices), steps);
    }

    // Four choices, so any index from 4 up has no name and gives empty text.
    const std::vector<std::string> modes { "Transistor", "Tube", "Comp. fast", "Comp. slow" };

    /** Expects the text of a logarithmic parameter at a real value within [low, high].
        Not every real value is reachable from a normalised one, so this searches for one. */
    void expectLogTextWithin (double low, double high, const std::string& expected, int unitType = 6)
    {
        // The range spans a factor of four around [low, high], keeping the target well inside it;
        // a unit type of 6 gets the "Hz" label.
        const auto parameter = make ((float) low * 0.5f, (float) high * 2.0f, unitType, unitType == 6 ? "Hz" : "");
        // Starts from the inverse of a logarithmic mapping (min times (max/min) to the power x).
        // With low = 3, the range is 1.5..6 and x = log 2 / log 4 = 0.5.
        auto x = (float) (std::log (low / parameter.minimumValue)
                          / std::log ((double) parameter.maximumValue / parameter.minimumValue));

        // nextafter moves up one float step at a time, because a narrow interval such as
        // 2.9999..2.99999999 may hold very few reachable values.
        for (int step = 0; step < 100000; ++step, x = std::nextafter (x, 1.0f))
        {
            const auto f = (double) parameter.convertFrom0to1 (x);

            if (f >= low && f <= high)
            {
                EXPECT_EQ (parameter.valueToText (x), expected) << "real value " << f;
                return;
            }
        }

        ADD_FAILURE() << "no normalised value maps into " << low << " .. " << high;
    }
}

TEST (ValueText, ProductParameters)
{
    // Percent is rounded to the nearest integer, half up: 0.125 gives "13 %", and 0.995 reaches
    // "100 %".
    expectTexts (make (0.0f, 1.0f, 2), { { 0.0f, "0 %" }, { 0.125f, "13 %" }, { 0.5f, "50 %" },
                                         { 0.994f, "99 %" }, { 0.995f, "100 %" }, { 1.0f, "100 %" } });
    expectTexts (make (5.0f, 500.0f, 6), { { 0.0f, "5.0 Hz" }, { 0.25f, "15.8 Hz" }, { 0.5f, "50 Hz" },
                                           { 0.75f, "158 Hz" }, { 1.0f, "500 Hz" } });
    expectTexts (make (1000.0f, 30000.0f, 6), { { 0.25f, "2.3 kHz" }, { 0.5f, "5.5 kHz" }, { 0.75f, "12.8 kHz" },
                                                { 0.9f, "21 kHz" }, { 1.0f, "30 kHz" } });
    expectTexts (make (16.0f, 300.0f, 6), { { 0.0f, "16.0 Hz" }, { 0.5f, "69 Hz" }, { 1.0f, "300 Hz" } });
    expectTexts (make (70.0f, 1500.0f, 6), { { 0.5f, "324 Hz" } });
    expectTexts (make (300.0f, 6700.0f, 6), { { 0.5f, "1.4 kHz" }, { 1.0f, "6.7 kHz" } });
    expectTexts (make (0.1f, 3.0f, 7), { { 0.0f, "0.10 " }, { 0.5f, "0.55 " }, { 0.678f, "1.00 " },
                                         { 0.75f, "1.28 " } });
    // Unit 11 writes a signed whole number of dB, with zero padded as "  0". 0.51 is 0.4 dB and
    // shows 0, while 0.52 is 0.8 dB and shows "+1".
    expectTexts (make (-20.0f, 20.0f, 11, "dB"), { { 0.0f, "-20 dB" }, { 0.5f, "  0 dB" }, { 0.51f, "  0 dB" },
                                                   { 0.52f, "+1 dB" }, { 0.75f, "+10 dB" }, { 1.0f, "+20 dB" } });
    expectTexts (make (-12.0f, 12.0f, 11), { { 0.25f, "-6 " }, { 0.5f, "  0 " }, { 1.0f, "+12 " } });
    // The index is value × (steps − 1), rounded: 0.38 × 9 = 3.42 gives index 3, and 0.39 × 9 =
    // 3.51 gives index 4, which has no name and so gives empty text.
    expectTexts (makeChoice (modes, 10), { { 0.0f, "Transistor" }, { 1.0f / 9.0f, "Tube" }, { 0.25f, "Comp. fast" },
                                           { 1.0f / 3.0f, "Comp. slow" }, { 0.38f, "Comp. slow" }, { 0.39f, "" },
                                           { 0.4f, "" }, { 1.0f, "" } });
}

TEST (ValueText, FrequencyBoundariesAndPeriods)
{
    struct Case { double low, high; std::string expected; int unitType; };
    // The decimals depend on magnitude: two below 3, one below 30, none up to 1000, then kHz with
    // one decimal up to 19 kHz. Below 0.3 Hz the period is shown in whole seconds, rounded down:
    // 1/0.20001 = 4.9997 gives "4 sec". Unit 7 follows the same steps, but with no unit and no
    // periods.
    const Case cases[] {
        { 999.99, 1000.0, "1000 Hz", 6 },     { 1000.0001, 1000.01, "1.0 kHz", 6 },
        { 18999.99, 19000.0, "19.0 kHz", 6 }, { 19000.001, 19000.1, "19 kHz", 6 },
        { 3.0, 3.0, "3.0 Hz", 6 },            { 2.9999, 2.99999999, "3.00 Hz", 6 },
        { 29.9999, 29.99999, "30.0 Hz", 6 },  { 30.0, 30.001, "30 Hz", 6 },
        { 0.3, 0.30001, "0.30 Hz", 6 },       { 0.2999, 0.29999999, "3 sec", 6 },
        { 0.25, 0.25, "4 sec", 6 },           { 0.19999, 0.2, "5 sec", 6 },
        { 0.2, 0.20001, "4 sec", 6 },         { 0.1, 0.10001, "0.10 ", 7 },
        { 2.9999, 2.99999999, "3.00 ", 7 },   { 3.0, 3.001, "3.0 ", 7 },
    };

    for (const auto& c : cases)
        expectLogTextWithin (c.low, c.high, c.expected, c.unitType);

    // A 0.01 Hz frequency is a period of 100 seconds, which falls under the minute unit.
    expectTexts (make (0.01f, 100.0f, 6), { { 0.0f, "1 minute" } });
}

TEST (ValueText, LinearAndSpecialUnitTypes)
{
    // Linear types clamp their input, so 1.5 reads as the maximum; a negative minimum adds a sign,
    // and unit type 99 falls back to the linear format.
    expectTexts (make (0.0f, 1.0f, 0), { { 0.5f, "0.5 " }, { 1.5f, "1.0 " } });
    expectTexts (make (-1.0f, 1.0f, 0), { { 0.5f, "+0.00 " } });
    expectTexts (make (0.0f, 2.9f, 0), { { 1.0f, "2.90 " } });
    expectTexts (make (0.0f, 3.0f, 0), { { 1.0f, "3.0 " } });
    expectTexts (make (0.0f, 29.0f, 0), { { 1.0f, "29.0 " } });
    expectTexts (make (0.0f, 30.0f, 0), { { 1.0f, "30 " } });
    expectTexts (make (0.0f, 30.0f, 99), { { 1.0f, "30 " } });
    expectTexts (make (0.0f, 10.0f, 1), { { 0.3f, "3 " } });
    expectTexts (make (0.0f, 1.0f, 1), { { 0.3f, "0.3 " } });
    expectTexts (make (-10.0f, 10.0f, 3, "dB"), { { 0.0f, "OFF" }, { 1.0f, "+10.0 dB" }, { 0.5f, "-7.5 dB" } });
    expectTexts (make (0.0f, 1.0f, 4), { { 0.0f, "OFF" }, { 1.0f, "+10.0 dB" } });
    // At or below 0, including the out-of-range −0.5, the text is "OFF".
    expectTexts (make (0.0f, 1.0f, 5), { { 0.0f, "OFF" }, { -0.5f, "OFF" }, { 1.0f, "+18.1 dB" } });
    expectTexts (make (0.0f, 1.0f, 8), { { 0.0f, "+0.0 " }, { 1.0f, "+15.0 " } });
    expectTexts (make (0.0f, 1.0f, 9), { { 0.0f, "0.1 oct" }, { 1.0f, "5.0 oct" } });
    expectTexts (make (-20.0f, 20.0f, 11, "dB"), { { 0.49f, "  0 dB" }, { 0.4875f, "-1 dB" },
                                                   { 0.5125f, "+1 dB" } });
    // A ±5 range shows one decimal: 0.505 is 0.05 dB, still inside the zero band, while 0.5101 is
    // 0.101 dB and shows "+0.1".
    expectTexts (make (-5.0f, 5.0f, 11, "dB"), { { 0.505f, "  0.0 dB" }, { 0.5101f, "+0.1 dB" },
                                                 { 0.4899f, "-0.1 dB" } });
    expectTexts (make (1.0f, 20.0f, 12), { { 0.0f, "1.0:1" }, { 1.0f, "20:1" } });
    expectTexts (make (0.0f, 20.0f, 12), { { 0.0f, "0.0:1" } });
    // Durations are spread logarithmically over the range: 0.5 is the geometric middle.
    expectTexts (make (0.001f, 100.0f, 13), { { 0.25f, "17 ms" }, { 0.5f, "316 ms" }, { 0.75f, "5 sec" },
                                              { 1.0f, "1 minute" } });
    // An empty choice list gives a fixed warning text instead of an index.
    expectTexts (makeChoice ({}, 10), { { 0.3f, "Modes not set!" } });
    // With a single step, every value rounds to index 0.
    expectTexts (makeChoice (modes, 1), { { 1.0f, "Transistor" } });
}

TEST (ValueText, DurationsAreFlooredToTheirLargestUnit)
{
    // Each case is floored in its largest unit: 59.9 s gives 59 sec, 86399 s gives 23 hours,
    // 216000 s (2.5 days) gives 2 days, and 30 days is one month.
    const std::pair<double, std::string> cases[] {
        { 90.0, "1 minute" }, { 59.9, "59 sec" }, { 1000.0, "16 minutes" }, { 0.5, "500 ms" },
        { 216000.0, "2 days" }, { 0.000001, "1 micros" }, { 1.0, "1 sec" }, { 60.0, "1 minute" },
        { 3600.0, "1 hour" }, { 86399.0, "23 hours" }, { 2592000.0, "1 month" }, { 31536000.0, "1 year" },
        { 0.0000015, "1 micros" },
    };

    for (const auto& [seconds, expected] : cases)
        EXPECT_EQ (Parameter::durationToText (seconds), expected) << seconds;
}

TEST (ValueText, DeliverablesDifferOnlyWhereTheSinglePrecisionProductCrossesAHalf)
{
    const auto percent = make (0.0f, 1.0f, 2);
    // 0.005 × 100 comes out just above one half in one deliverable's arithmetic and just below it
    // in the other's, so the two round to different integers.
    expectTexts (percent, { { 0.005f, "1 %" } }, Deliverable::vst3x64);
    expectTexts (percent, { { 0.005f, "0 %" } }, Deliverable::vst2x86);

    const auto fifteen = make (0.0f, 1.0f, 8);
    // The same happens with 0.07 × 15 = 1.05, which rounds to one decimal as 1.0 in one
    // deliverable and 1.1 in the other.
    expectTexts (fifteen, { { 0.07f, "+1.0 " } }, Deliverable::vst3x64);
    expectTexts (fifteen, { { 0.07f, "+1.1 " } }, Deliverable::vst2x86);

    // Products that are clearly away from a half give the same text in both deliverables.
    for (auto deliverable : { Deliverable::vst3x64, Deliverable::vst2x86 })
        expectTexts (percent, { { 0.125f, "13 %" }, { 0.5f, "50 %" } }, deliverable);
}

TEST (ValueText, LongLabelsAndNamesAreNeverCut)
{
    const std::string longLabel (40, 'x');
    expectTexts (make (0.0f, 1.0f, 2, longLabel), { { 1.0f, "100 " + longLabel } });

    const std::string longName (80, 'n');
    expectTexts (makeChoice ({ longName, "b" }, 2), { { 0.0f, longName } });
    // 1e12f is stored as the nearest float, 999999995904, and it is printed as a whole integer
    // with no exponent.
    expectTexts (make (0.0f, 1.0e12f, 0), { { 1.0f, "999999995904 " } });
}

// getText ignores the host's maximum length, even 2, and returns the full value text.
TEST (ValueText, HostTextEqualsValueTextWhateverTheMaximumLength)
{
    auto modeParameter = makeChoice (modes, 10);
    auto gainParameter = make (-20.0f, 20.0f, 11, "dB");
    juce::AudioProcessorParameter& mode = modeParameter;
    juce::AudioProcessorParameter& gain = gainParameter;

    for (int maximumLength : { 2, 8, 128, 1024 })
    {
        EXPECT_EQ (mode.getText (1.0f / 3.0f, maximumLength), "Comp. slow");
        EXPECT_EQ (gain.getText (0.75f, maximumLength), "+10 dB");
    }

    gain.setValue (0.25f);
    // getCurrentValueAsText must return the same text as valueToText for the value just set.
    EXPECT_EQ (gain.getCurrentValueAsText(), juce::String (gainParameter.valueToText (0.25f)));
}
