// The built plug-ins, loaded by JUCE's plug-in host as a DAW would load them.

#include <gtest/gtest.h>

#include "HostEnvironment.h"
#include "../ReferenceOutput.h"

namespace
{
    // Tests require at least this many parameters and touch only indices below it, since the list
    // the host reports may be longer.
    constexpr int numProductParameters = 28;
    constexpr int blockSize = 512;

    // Each test runs once per format listed in INSTANTIATE_TEST_SUITE_P. SetUp loads that format's
    // built module at 48 kHz with 512-sample blocks, and a failed load stops the test with the
    // module's path in the message.
    class HostedPlugin : public ::testing::TestWithParam<PluginFormatUnderTest>
    {
    protected:
        void SetUp() override
        {
            plugin = loadBuiltPlugin (GetParam(), 48000.0, blockSize);
            ASSERT_NE (plugin, nullptr) << builtPluginFile (GetParam()).getFullPathName();
        }

        std::unique_ptr<juce::AudioPluginInstance> plugin;
    };

    std::string formatName (const ::testing::TestParamInfo<PluginFormatUnderTest>& info)
    {
        // Suffix of the instantiated test names; any value other than vst3 is named VST2.
        return info.param == PluginFormatUnderTest::vst3 ? "VST3" : "VST2";
    }
}

TEST_P (HostedPlugin, ReportsNameAndParametersInOrder)
{
    EXPECT_EQ (plugin->getName(), "Zentrov Vorantis EQ");

    const auto& parameters = plugin->getParameters();
    ASSERT_GE (parameters.size(), numProductParameters);

    EXPECT_EQ (parameters[0]->getName (64), "Enable plugin");
    EXPECT_EQ (parameters[3]->getName (64), "Internal gain level");
    EXPECT_EQ (parameters[4]->getName (64), "Bass level");
    EXPECT_EQ (parameters[27]->getName (64), "Treble solo");
    // JUCE's VST2 host trims the text it receives.
    EXPECT_EQ (parameters[3]->getCurrentValueAsText().trim(), "0 dB");
    EXPECT_EQ (parameters[8]->getCurrentValueAsText(), "Tube");
}

TEST_P (HostedPlugin, RendersTheReferenceOutput)
{
    // The same code as the unit tests' product, behind the format wrapper and the host:
    // bit for bit where the C maths library is the one that rendered the reference.
    const auto load = [format = GetParam()]() -> std::unique_ptr<juce::AudioProcessor>
    { return loadBuiltPlugin (format, referenceoutput::sampleRate, referenceoutput::blockSize); };

    // Each report describes one difference beyond the build's tolerance and becomes a separate
    // non-fatal failure, so an empty result passes.
    for (const auto& report : referenceoutput::differencesFromFile (ZENTROV_REFERENCE_OUTPUT_FILE, load,
                                                                    referenceoutput::toleranceForThisBuild))
        ADD_FAILURE() << report;
}

TEST_P (HostedPlugin, RestoresEveryParameterFromSavedState)
{
    auto& parameters = plugin->getParameters();
    std::vector<float> saved;

    for (int i = 0; i < numProductParameters; ++i)
    {
        // (i * 37) % 100 / 100 spreads the values over [0, 0.99]: parameter 1 gets 0.37 and
        // parameter 3 gets 0.11. The value read back, not the one requested, is kept as the
        // expectation.
        parameters[i]->setValueNotifyingHost ((float) ((i * 37) % 100) / 100.0f);
        saved.push_back (parameters[i]->getValue());
    }

    juce::MemoryBlock state;
    plugin->getStateInformation (state);

    for (int i = 0; i < numProductParameters; ++i)
        parameters[i]->setValueNotifyingHost (1.0f - saved[(size_t) i]);

    plugin->setStateInformation (state.getData(), (int) state.getSize());

    for (int i = 0; i < numProductParameters; ++i)
        EXPECT_NEAR (parameters[i]->getValue(), saved[(size_t) i], 0.00006f) << "parameter " << i;
}

INSTANTIATE_TEST_SUITE_P (BuiltModules, HostedPlugin,
                          ::testing::Values (PluginFormatUnderTest::vst3, PluginFormatUnderTest::vst2),
                          formatName);
