// The product processor: its parameters, buses, programs and answers to the framework.

#include <gtest/gtest.h>

#include "EngineTestSupport.h"

#include <optional>

using namespace enginetest;

namespace
{
    // Picks which checks a table row gets. Toggle rows are only checked as boolean parameters;
    // number and choice rows as range parameters, and choice rows also for their steps and names.
    enum class Kind { toggle, number, choice };

    // One expected parameter: its identifier, its display name, its real range, its default as a
    // normalised 0..1 value, and the unit type and label the range parameter must carry. Toggle
    // rows never have their minimum, maximum, unitType or label compared.
    struct ParameterRow
    {
        const char* id;
        const char* name;
        Kind kind;
        float minimum, maximum;
        // This is normalised, not real. For example, lowcut's 0 is its 5 Hz minimum and highcut's
        // 1 is its 30000 Hz maximum, as DefaultRealValues reads back.
        float defaultNormalised;
        int unitType;
        const char* label;
    };

    // Short aliases keep each table row on one line.
    constexpr auto toggle = Kind::toggle;
    constexpr auto number = Kind::number;
    constexpr auto choice = Kind::choice;

    // Registration order is the index hosts see and the order of the saved state.
    const ParameterRow parameterTable[] = {
        { "enable",   "Enable plugin",       toggle,  0,     1,     1,      0,  "" },
        { "lowcut",   "Low cut frequency",   number,  5,     500,   0,      6,  "Hz" },
        { "highcut",  "High cut frequency",  number,  1000,  30000, 1,      6,  "Hz" },
        { "int.gain", "Internal gain level", number,  -20,   20,    0.5f,   11, "dB" },
        { "level1",   "Bass level",          number,  -12,   12,    0.5f,   11, "" },
        { "drive1",   "Bass drive",          number,  0,     1,     0,      2,  "%" },
        { "freq1",    "Bass frequency",      number,  16,    300,   0.5f,   6,  "Hz" },
        { "bandw1",   "Bass bandwidth",      number,  0.1f,  3,     0.678f, 7,  "" },
        { "mode1",    "Bass mode",           choice,  0,     3,     1 / 9.0f, 10, "" },
        { "solo1",    "Bass solo",           toggle,  0,     1,     0,      0,  "" },
        { "level2",   "Low mid level",       number,  -12,   12,    0.5f,   11, "" },
        { "drive2",   "Low mid drive",       number,  0,     1,     0,      2,  "%" },
        { "freq2",    "Low mid frequency",   number,  70,    1500,  0.5f,   6,  "Hz" },
        { "bandw2",   "Low mid bandwidth",   number,  0.1f,  3,     0.678f, 7,  "" },
        { "mode2",    "Low mid mode",        choice,  0,     3,     1 / 9.0f, 10, "" },
        { "solo2",    "Low mid solo",        toggle,  0,     1,     0,      0,  "" },
        { "level3",   "High mid level",      number,  -12,   12,    0.5f,   11, "" },
        { "drive3",   "High mid drive",      number,  0,     1,     0,      2,  "%" },
        { "freq3",    "High mid frequency",  number,  300,   6700,  0.5f,   6,  "Hz" },
        { "bandw3",   "High mid bandwidth",  number,  0.1f,  3,     0.678f, 7,  "" },
        { "mode3",    "High mid mode",       choice,  0,     3,     1 / 9.0f, 10, "" },
        { "solo3",    "High mid solo",       toggle,  0,     1,     0,      0,  "" },
        { "level4",   "Treble level",        number,  -12,   12,    0.5f,   11, "" },
        { "drive4",   "Treble drive",        number,  0,     1,     0,      2,  "%" },
        { "freq4",    "Treble frequency",    number,  1500,  30000, 0.5f,   6,  "Hz" },
        { "bandw4",   "Treble bandwidth",    number,  0.1f,  3,     0.678f, 7,  "" },
        { "mode4",    "Treble mode",         choice,  0,     3,     0,      10, "" },
        { "solo4",    "Treble solo",         toggle,  0,     1,     0,      0,  "" },
    };

    // A std::nullopt set adds no bus at all, which is not the same as adding a disabled set; the
    // layout cases use both.
    juce::AudioProcessor::BusesLayout layoutOf (std::optional<juce::AudioChannelSet> input,
                                                std::optional<juce::AudioChannelSet> output)
    {
        juce::AudioProcessor::BusesLayout layout;

        if (input)
            layout.inputBuses.add (*input);

        if (output)
            layout.outputBuses.add (*output);

        return layout;
    }
}

// Walks the processor's parameter list and the table in step, so a parameter inserted, removed or
// moved fails at the first index that shifts.
TEST (ProductProcessor, RegistersTwentyEightParametersInTableOrder)
{
    Processor processor;
    const auto& parameters = processor.getParameters();
    // This is an ASSERT because the loop indexes the table by parameter index and would read past
    // its end if the processor registered more parameters.
    ASSERT_EQ (parameters.size(), (int) std::size (parameterTable));

    for (int index = 0; index < parameters.size(); ++index)
    {
        const auto& row = parameterTable[index];
        auto* p = parameters[index];
        // Names the row in every failure raised in this iteration.
        SCOPED_TRACE (row.id);

        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->paramID, row.id);
        EXPECT_EQ (withId->getVersionHint(), 0);
        // A maximum length of 100 exceeds every name in the table, so no truncation can hide a
        // mismatch.
        EXPECT_EQ (p->getName (100), row.name);
        EXPECT_EQ (p->getParameterIndex(), index);
        // The unit text lives in unitLabel, checked below; the base label stays empty for every
        // row.
        EXPECT_EQ (p->getLabel(), "");
        EXPECT_FLOAT_EQ (p->getDefaultValue(), row.defaultNormalised);
        EXPECT_FLOAT_EQ (p->getValue(), row.defaultNormalised);

        if (row.kind == Kind::toggle)
        {
            EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (p), nullptr);
            EXPECT_TRUE (p->isAutomatable());
            EXPECT_FALSE (p->isMetaParameter());
            // Toggles have no range fields to compare, so the rest of the row is skipped.
            continue;
        }

        auto* zentrov = dynamic_cast<juce::AudioParameterFloatZentrov*> (p);
        ASSERT_NE (zentrov, nullptr);
        EXPECT_EQ (zentrov->minimumValue, row.minimum);
        EXPECT_EQ (zentrov->maximumValue, row.maximum);
        EXPECT_EQ (zentrov->unitType, row.unitType);
        EXPECT_EQ (zentrov->unitLabel, row.label);
        EXPECT_FLOAT_EQ (zentrov->getDefaultNormalised(), row.defaultNormalised);

        if (row.kind == Kind::choice)
        {
            // Choice defaults are multiples of 1/9. A default of 1/9 selects index 1 (Tube) and a
            // default of 0 selects index 0 (Transistor), as DefaultRealValues confirms.
            EXPECT_EQ (zentrov->getStepCount(), 10);
            EXPECT_EQ (zentrov->getChoiceNames(),
                       (std::vector<std::string> { "Transistor", "Tube", "Comp. fast", "Comp. slow" }));
        }
        else
        {
            // Continuous ranges report no steps.
            EXPECT_EQ (zentrov->getStepCount(), 0);
        }
    }
}

// Pins the processor's typed pointer fields to registration order: four global parameters, then
// six per band.
TEST (ProductProcessor, ParameterFieldsPointAtTheirParameters)
{
    Processor processor;
    const auto& parameters = processor.getParameters();
    EXPECT_EQ (processor.enableParam, parameters[0]);
    EXPECT_EQ (processor.lowCutParam, parameters[1]);
    EXPECT_EQ (processor.highCutParam, parameters[2]);
    EXPECT_EQ (processor.internalGainParam, parameters[3]);

    for (int band = 0; band < 4; ++band)
    {
        // Band b starts at 4 + 6 × b. For example, band 2 starts at 16 (level3) and band 3 at 22
        // (level4), matching the table.
        const auto first = 4 + 6 * band;
        const auto b = (size_t) band;
        EXPECT_EQ (processor.levelParams[b], parameters[first]);
        EXPECT_EQ (processor.driveParams[b], parameters[first + 1]);
        EXPECT_EQ (processor.frequencyParams[b], parameters[first + 2]);
        EXPECT_EQ (processor.bandwidthParams[b], parameters[first + 3]);
        EXPECT_EQ (processor.modeParams[b], parameters[first + 4]);
        EXPECT_EQ (processor.soloParams[b], parameters[first + 5]);
    }
}

TEST (ProductProcessor, DefaultRealValues)
{
    Processor processor;
    // Maps the stored normalised value back into the real range, so the expectations below are in
    // Hz, dB and similar units.
    const auto real = [] (juce::AudioParameterFloatZentrov* p) { return (double) p->convertFrom0to1 (p->get()); };

    EXPECT_TRUE (processor.enableParam->get());
    EXPECT_NEAR (real (processor.lowCutParam), 5.0, 1e-4);
    EXPECT_NEAR (real (processor.highCutParam), 30000.0, 0.01);
    EXPECT_NEAR (real (processor.internalGainParam), 0.0, 1e-6);

    // Band b's frequency range runs from edges[b] to edges[b + 2], so neighbouring ranges overlap.
    // Band 0 spans 16 to 300 and band 1 spans 70 to 1500.
    const double edges[] = { 16, 70, 300, 1500, 6700, 30000 };
    const int defaultModes[] = { 1, 1, 1, 0 };

    for (size_t b = 0; b < 4; ++b)
    {
        EXPECT_NEAR (real (processor.levelParams[b]), 0.0, 1e-6);
        EXPECT_EQ (real (processor.driveParams[b]), 0.0);
        // A default of 0.5 must land on the geometric mean of the range, which only a logarithmic
        // mapping gives. Band 0 expects sqrt(16 × 300) ≈ 69.28 Hz; the tolerance scales with the
        // lower edge.
        EXPECT_NEAR (real (processor.frequencyParams[b]), std::sqrt (edges[b] * edges[b + 2]), 1e-3 * edges[b]);
        // The same logarithmic mapping over 0.1 to 3, a ratio of 30, takes 0.678 to 0.1 ×
        // 30^0.678. The next line pins that result near 1.003, so changing the formula and the
        // table default together still fails.
        EXPECT_NEAR (real (processor.bandwidthParams[b]), 0.1 * std::pow (30.0, 0.678), 1e-5);
        EXPECT_NEAR (real (processor.bandwidthParams[b]), 1.003, 5e-4);
        // Treble expects index 0 because its table default is 0 rather than 1/9.
        EXPECT_EQ (processor.modeParams[b]->getChoiceIndex(), defaultModes[b]);
        EXPECT_FALSE (processor.soloParams[b]->get());
    }
}

// Checks the state a fresh processor holds before it has processed any audio.
TEST (ProductProcessor, InitialFieldsAndRecords)
{
    Processor processor;
    EXPECT_TRUE (processor.enabled);
    EXPECT_TRUE (processor.meterResetRequest.load());
    EXPECT_EQ (processor.meterSampleCount.load(), 0u);
    EXPECT_EQ (processor.inputGain, 1.0);
    EXPECT_EQ (processor.outputCompensation, 1.0);
    EXPECT_TRUE (processor.updatePending.load()) << "the first frame ever processed updates";

    for (size_t b = 0; b < 4; ++b)
    {
        EXPECT_EQ (processor.meterAccumulators[b].load(), 0.0f);
        // The per-band records start zeroed rather than copied from the parameters. bandModes is 0
        // here while modeParams default to index 1, so the two agree only after the pending update
        // has run.
        EXPECT_EQ (processor.bandModes[b], 0);
        EXPECT_FALSE (processor.bandSolo[b]);
        EXPECT_EQ (processor.driveSquared[b], 0.0);
        EXPECT_EQ (processor.cleanWeight[b], 0.0);

        for (auto* filter : { processor.emphasisFilters[b].get(), processor.levelFilters[b].get() })
        {
            ASSERT_NE (filter, nullptr);
            EXPECT_FALSE (filter->active);
            // -1 lies outside every frequency range in the table, so it cannot equal any real
            // frequency a filter is given.
            EXPECT_EQ (filter->cachedFrequency, -1.0);
        }

        for (auto* compressor : { processor.fastCompressors[b].get(), processor.slowCompressors[b].get() })
        {
            ASSERT_NE (compressor, nullptr);
            EXPECT_EQ (compressor->gainLeft, 0.5f);
        }

        // Each band must own two distinct filters and two distinct compressors; a shared object
        // would pass the field checks above but fail here.
        EXPECT_NE (processor.emphasisFilters[b], processor.levelFilters[b]);
        EXPECT_NE (processor.fastCompressors[b], processor.slowCompressors[b]);
    }

    ASSERT_NE (processor.lowCutFilter, nullptr);
    ASSERT_NE (processor.highCutFilter, nullptr);
    EXPECT_EQ (processor.highCutFilter->inputWeight, 1.0);
}

TEST (ProductProcessor, AnswersTheFrameworkQueries)
{
    Processor processor;
    EXPECT_EQ (processor.getName(), "Zentrov Vorantis EQ");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
    // No host bypass parameter is exposed; switching the processing off goes through the enable
    // parameter.
    EXPECT_EQ (processor.getBypassParameter(), nullptr);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor.getBusCount (true), 1);
    EXPECT_EQ (processor.getBusCount (false), 1);

    // The framework's factory function must build this same class, as a host loading the plug-in
    // gets it.
    std::unique_ptr<juce::AudioProcessor> created (createPluginFilter());
    EXPECT_NE (dynamic_cast<Processor*> (created.get()), nullptr);
}

TEST (ProductProcessor, AcceptsOnlyMonoOrStereoWithTheInputEqualToTheOutput)
{
    using Set = juce::AudioChannelSet;

    // The what text labels each case in failure output.
    struct Case { std::optional<Set> input, output; bool accepted; const char* what; };

    // Matching sets are not enough on their own: 5.1 on both sides is refused. Stereo built
    // through canonicalChannelSet (2) must be accepted like Set::stereo().
    const Case cases[] = {
        { Set::stereo(), Set::stereo(), true, "stereo / stereo" },
        { Set::mono(), Set::mono(), true, "mono / mono" },
        { Set::mono(), Set::stereo(), false, "mono / stereo" },
        { Set::stereo(), Set::mono(), false, "stereo / mono" },
        { Set::disabled(), Set::stereo(), false, "disabled / stereo" },
        { Set::disabled(), Set::mono(), false, "disabled / mono" },
        { Set::disabled(), Set::disabled(), false, "disabled / disabled" },
        { std::nullopt, Set::stereo(), false, "no input / stereo" },
        { Set::stereo(), std::nullopt, false, "stereo / no output" },
        { Set::create5point1(), Set::create5point1(), false, "5.1 / 5.1" },
        { Set::canonicalChannelSet (2), Set::canonicalChannelSet (2), true, "canonical stereo" },
    };

    Processor processor;

    for (const auto& c : cases)
        EXPECT_EQ (processor.isBusesLayoutSupported (layoutOf (c.input, c.output)), c.accepted) << c.what;
}

TEST (ProductProcessor, OneUnnamedProgramWhoseSelectionRequestsAnUpdate)
{
    Processor processor;
    // Clearing both flags first shows that setCurrentProgram itself raises the request and resets
    // the count.
    processor.updatePending = false;
    processor.samplesSinceUpdate = 17;

    // Index 7 is out of range for a single program, yet the call still requests an update and
    // zeroes samplesSinceUpdate. The reported program stays 0.
    processor.setCurrentProgram (7);
    EXPECT_TRUE (processor.updatePending.load());
    EXPECT_EQ (processor.samplesSinceUpdate.load(), 0);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getProgramName (7), "");
    EXPECT_EQ (processor.getProgramName (0), "");

    // Renaming is ignored and adds no entry, unlike the base class's list in ProgramListTests.
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getProgramName (0), "");
    EXPECT_TRUE (processor.programs.empty());
}

TEST (ProductProcessor, PrepareToPlayRequestsAnUpdateAndReleaseResourcesChangesNothing)
{
    Processor processor;
    // prepareToPlay must leave this block size as construction set it.
    const auto blockSize = processor.oversamplerBlockSize;

    for (int call = 0; call < 2; ++call)
    {
        processor.updatePending = false;
        processor.samplesSinceUpdate = 5;
        // The calls use 44100 and then 88200 Hz. Doubling the rate still keeps the oversampling
        // factor at 1, and every call raises a fresh request.
        processor.prepareToPlay (44100.0 * (call + 1), 256);
        EXPECT_TRUE (processor.updatePending.load());
        EXPECT_EQ (processor.samplesSinceUpdate.load(), 0);
        EXPECT_EQ (processor.oversamplingFactor, 1);
        EXPECT_EQ (processor.oversamplerBlockSize, blockSize);
    }

    // Deactivation neither raises nor clears a request.
    for (const auto pending : { false, true })
    {
        processor.updatePending = pending;
        processor.samplesSinceUpdate = 9;
        processor.releaseResources();
        EXPECT_EQ (processor.updatePending.load(), pending);
        EXPECT_EQ (processor.samplesSinceUpdate.load(), 9);
    }
}
