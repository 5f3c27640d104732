// The parameter class: mapping, smoothing, choices, defaults and labels.

#include <gtest/gtest.h>

#include "base/AudioParameterFloatZentrov.h"

#include <cmath>
#include <cstring>

namespace
{
    using Parameter = juce::AudioParameterFloatZentrov;

    std::unique_ptr<Parameter> floatParameter (float minimum, float maximum, float defaultValue, int unitType,
                                               std::string label = {})
    {
        return std::make_unique<Parameter> ("p", "P", minimum, maximum, defaultValue, unitType, std::move (label));
    }

    // Four names on 0..3. defaultIndex is a step index and steps defaults to 10, so the index may
    // exceed the names, as the loop over 0..9 shows.
    std::unique_ptr<Parameter> modeParameter (int defaultIndex, int steps = 10)
    {
        return std::make_unique<Parameter> ("mode", "Mode", 0.0f, 3.0f, defaultIndex,
                                            std::vector<std::string> { "Transistor", "Tube", "Comp. fast", "Comp. slow" },
                                            steps);
    }

    // Copies the float's bits so defaults are compared bit for bit rather than as equal floats.
    juce::uint32 bitsOf (float value)
    {
        juce::uint32 bits;
        std::memcpy (&bits, &value, sizeof (bits));
        return bits;
    }
}

TEST (Parameter, DefaultLabelsFollowTheUnitTypeUnlessALabelIsGiven)
{
    struct Case { int unitType; std::string label; juce::String expected; };
    // Unit types 2, 4, 5, 6, 9 and 12 have their own labels, while 0, 7, 10, 11 and 14 have none.
    // A label that is passed in wins in every case.
    const Case cases[] {
        { 2, "", "%" }, { 4, "", "dB" }, { 5, "", "dB" }, { 6, "", "Hz" }, { 9, "", "oct" }, { 12, "", ":1" },
        { 11, "dB", "dB" }, { 7, "", "" }, { 11, "", "" }, { 0, "", "" }, { 10, "", "" }, { 14, "", "" },
        { 6, "kHz", "kHz" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (floatParameter (0.0f, 1.0f, 0.5f, c.unitType, c.label)->unitLabel, c.expected) << c.unitType;
}

TEST (Parameter, MapsLinearlyOrGeometricallyWithoutClamping)
{
    const auto frequency = floatParameter (16.0f, 300.0f, 0.5f, 6);
    // Unit 6 maps geometrically, so 0.5 gives the geometric mean of the bounds, sqrt(16*300),
    // about 69.3.
    EXPECT_NEAR (frequency->convertFrom0to1 (0.5f), std::sqrt (16.0 * 300.0), 1.0e-4);
    EXPECT_NEAR (frequency->convertFrom0to1 (0.0f), 16.0, 1.0e-5);
    EXPECT_NEAR (frequency->convertFrom0to1 (1.0f), 300.0, 1.0e-4);

    const auto bandwidth = floatParameter (0.1f, 3.0f, 0.678f, 7);
    // Unit 7 is geometric too: minimum times (maximum/minimum)^x, with 3/0.1 = 30.
    EXPECT_NEAR (bandwidth->convertFrom0to1 (0.678f), 0.1 * std::pow (30.0, 0.678), 1.0e-5);

    const auto gain = floatParameter (-20.0f, 20.0f, 0.5f, 11, "dB");
    EXPECT_EQ (gain->convertFrom0to1 (0.5f), 0.0f);
    // Unit 11 maps linearly with no clamping: -20 + 1.5*40 = 40.
    EXPECT_EQ (gain->convertFrom0to1 (1.5f), 40.0f);

    // The framework's own mapping of these parameters stays the identity on 0..1.
    EXPECT_EQ (static_cast<juce::RangedAudioParameter&> (*gain).convertFrom0to1 (0.25f), 0.25f);
}

TEST (Parameter, ChoiceDefaultsAndIndices)
{
    const auto tube = modeParameter (1);
    EXPECT_EQ (bitsOf (tube->getDefaultNormalised()), 0x3de38e39u);
    EXPECT_EQ (tube->get(), tube->getDefaultNormalised());
    EXPECT_EQ (static_cast<juce::AudioProcessorParameter&> (*tube).getDefaultValue(), tube->getDefaultNormalised());
    EXPECT_EQ (tube->getChoiceIndex(), 1);
    EXPECT_EQ (tube->unitLabel, "");

    EXPECT_EQ (modeParameter (0)->getChoiceIndex(), 0);
    EXPECT_EQ (modeParameter (1, 1)->getDefaultNormalised(), 0.0f);

    // Each default is its index times the float 0.11111111, the step width for 10 steps. With a
    // single step (above), the default is 0.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (bitsOf (modeParameter (i)->getDefaultNormalised()), bitsOf ((float) i * 0.11111111f)) << i;

    struct Case { float value; int expected; };
    // The index is the nearest step of value*9: 0.05 gives 0.45, so 0, and 0.06 gives 0.54, so 1.
    // The value 1.0 gives 9, even though there are only four names.
    const Case cases[] { { 0.05f, 0 }, { 0.06f, 1 }, { 0.5f, 5 }, { 0.95f, 9 }, { 1.0f, 9 } };

    for (const auto& c : cases)
        EXPECT_EQ (tube->getChoiceIndex (c.value), c.expected) << c.value;

    // With one step every value is index 0. Parameters built without choices report index 0
    // whatever their default.
    EXPECT_EQ (modeParameter (0, 1)->getChoiceIndex (1.0f), 0);
    EXPECT_EQ (floatParameter (-20.0f, 20.0f, 1.0f, 11)->getChoiceIndex(), 0);
    EXPECT_EQ (floatParameter (0.0f, 3.0f, 1.0f, 10)->getChoiceIndex(), 0);
}

TEST (Parameter, SmootherRampsLinearlyAndLandsOnTheTarget)
{
    const auto gain = floatParameter (-20.0f, 20.0f, 0.5f, 11, "dB");
    juce::AudioProcessorParameter& host = *gain;

    // The smoother starts at 0 and moves 0.0001 per call. The first call returns 0.0001, call 5000
    // lands on the default 0.5, and later calls hold it.
    EXPECT_EQ (gain->getSmoothedValue(), 0.0001f);

    for (int call = 2; call <= 5000; ++call)
        ASSERT_LT (gain->getSmoothedValue(), 0.5f) << call;

    EXPECT_EQ (gain->getSmoothedValue(), 0.5f);
    EXPECT_EQ (gain->getSmoothedValue(), 0.5f);

    // Counts calls until the smoothed value equals the target. The cap of 20000 ends the loop if
    // it never lands, and the +1 counts the call that landed.
    auto callsUntil = [&] (float target)
    {
        host.setValue (target);
        int calls = 0;

        while (gain->getSmoothedValue() != target && calls < 20000)
            ++calls;

        return calls + 1;
    };

    // Going from 0.5 to 1.0 takes 5000 steps of 0.0001, and from 1.0 to 0 takes 10000, so the step
    // size stays fixed whatever the distance.
    EXPECT_NEAR (callsUntil (1.0f), 5000, 2);
    EXPECT_NEAR (callsUntil (0.0f), 10000, 2);

    // A target that moves in mid-ramp turns the ramp at the next call.
    host.setValue (1.0f);
    gain->getSmoothedValue();
    const auto rising = gain->getSmoothedValue();
    host.setValue (0.0f);
    EXPECT_LT (gain->getSmoothedValue(), rising);
}

TEST (Parameter, OutOfRangeDefaultIsClampedByTheFrameworkButKept)
{
    // The default of 1.5 lies outside 0..1: get() returns the framework's clamped 1.0, while the
    // stored default keeps 1.5.
    const auto parameter = floatParameter (0.0f, 1.0f, 1.5f, 0);
    EXPECT_EQ (parameter->get(), 1.0f);
    EXPECT_EQ (parameter->getDefaultNormalised(), 1.5f);
}
