// The 32-bit VST 2.4 deliverable inside a 32-bit JUCE host: loaded, prepared, fed
// audio, saved and restored, and its editor opened, exactly as a DAW would drive it.

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include "../ReferenceOutput.h"
#include "QuietXErrors.h"
#include "Sessions.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
    constexpr int numProductParameters = 28;
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    // The one frame in processBlockWith that gets the caller's samples.
    constexpr int specialFrame = 100;

    // Scans the module with JUCE's VST format and instantiates its first type. The result is null
    // when the scan finds none or instantiation fails, and the error text is discarded.
    std::unique_ptr<juce::AudioPluginInstance> loadDeliverable()
    {
        juce::VSTPluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, ZENTROV_MODULE_PATH);

        if (types.isEmpty())
            return nullptr;

        juce::String error;
        return format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
    }

    /** One block through a freshly loaded and prepared plug-in: a quiet sine on both
        channels, with frame specialFrame replaced by the given left and right samples. */
    juce::AudioBuffer<float> processBlockWith (float left, float right)
    {
        // A fresh instance for every call means no state from earlier blocks carries over, so each
        // result depends only on its input.
        auto plugin = loadDeliverable();

        if (plugin == nullptr)
        {
            ADD_FAILURE() << "cannot load " << ZENTROV_MODULE_PATH;
            // The failure returns a buffer with no samples; the NaN test checks the sample count
            // before comparing.
            return {};
        }

        plugin->prepareToPlay (sampleRate, blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (channel, i, 0.25f * std::sin (0.03f * (float) i + (float) channel));

        buffer.setSample (0, specialFrame, left);
        buffer.setSample (1, specialFrame, right);

        juce::MidiBuffer midi;
        plugin->processBlock (buffer, midi);
        plugin->releaseResources();
        return buffer;
    }

    // Compares exactly, over 2 channels of blockSize samples, which both buffers must have.
    bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                if (a.getSample (channel, i) != b.getSample (channel, i))
                    return false;

        return true;
    }
}

TEST (Vst2Hosted, IsTheProductItself)
{
    auto plugin = loadDeliverable();
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (plugin->getName(), "Zentrov Vorantis EQ");
    EXPECT_EQ (plugin->getPluginDescription().manufacturerName, "Zentrov");
    EXPECT_EQ (plugin->getPluginDescription().uniqueId, 0x56716C78);
    EXPECT_EQ (plugin->getParameters().size(), 28);
}

TEST (Vst2Hosted, NotANumberInputIsTakenAsPlusTwenty)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    // Three renders from fresh instances that differ only in frame 100. NaN must give exactly the
    // output of +20 on both channels and differ from that of (-30, -20).
    const auto fromNaN = processBlockWith (nan, nan);
    const auto fromUpperBound = processBlockWith (20.0f, 20.0f);
    const auto fromLowerBounds = processBlockWith (-30.0f, -20.0f);

    ASSERT_EQ (fromNaN.getNumSamples(), blockSize);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_TRUE (std::isfinite (fromNaN.getSample (channel, i))) << channel << ", " << i;

    EXPECT_TRUE (sameSamples (fromNaN, fromUpperBound));
    EXPECT_FALSE (sameSamples (fromNaN, fromLowerBounds));

    // The substituted sample reaches the output: the frame carries far more than the sine.
    EXPECT_GT (std::abs (fromNaN.getSample (0, specialFrame)), 1.0f);
}

TEST (Vst2Hosted, SavedStateRestoresEveryParameterInANewInstance)
{
    auto plugin = loadDeliverable();
    ASSERT_NE (plugin, nullptr);

    std::vector<float> saved;

    for (int i = 0; i < numProductParameters; ++i)
    {
        auto* parameter = plugin->getParameters()[i];
        // The same spread of values as in the hosted plug-in tests: 0.37 for parameter 1 and 0.11
        // for parameter 3.
        parameter->setValueNotifyingHost ((float) ((i * 37) % 100) / 100.0f);
        saved.push_back (parameter->getValue());
    }

    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    // The first instance is destroyed before the second loads, so the new instance has nothing but
    // the saved chunk to go on.
    plugin.reset();

    // A host reopening the session: a new instance, given the stored chunk.
    auto restored = loadDeliverable();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), (int) state.getSize());

    for (int i = 0; i < numProductParameters; ++i)
        EXPECT_NEAR (restored->getParameters()[i]->getValue(), saved[(size_t) i], 0.00006f) << "parameter " << i;
}

TEST (Vst2Hosted, RestoresSessionsSavedByTheLinuxAndTheWindowsBuild)
{
    auto plugin = loadDeliverable();
    ASSERT_NE (plugin, nullptr);

    // One instance loads both platforms' sessions in turn, each expected to set every parameter to
    // its session value.
    for (const juce::String platform : sessions::platforms)
    {
        SCOPED_TRACE (platform);
        juce::MemoryBlock session;
        ASSERT_TRUE (sessions::sessionFile (platform, "vst2").loadFileAsData (session));
        plugin->setStateInformation (session.getData(), (int) session.getSize());

        for (int i = 0; i < numProductParameters; ++i)
            EXPECT_NEAR (plugin->getParameters()[i]->getValue(), sessions::sessionValue (i), 0.00006f) << "parameter " << i;
    }
}

TEST (Vst2Hosted, EditorOpensAt1280By520AndCloses)
{
    auto plugin = loadDeliverable();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());
    plugin->prepareToPlay (sampleRate, blockSize);

    // Three open-and-close cycles on one instance. Since each editor is deleted at the end of its
    // cycle, createEditorIfNeeded must build a new one every time.
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr) << "cycle " << cycle;
        EXPECT_EQ (editor->getWidth(), 1280);
        EXPECT_EQ (editor->getHeight(), 520);

        editor->addToDesktop (0);
        editor->setVisible (true);
        // 200 ms of message dispatch lets the window show and paint; the 20 ms after the delete
        // handles messages still queued for it.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);

        editor.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    // After the last editor is deleted, the processor must report no active editor.
    EXPECT_EQ (plugin->getActiveEditor(), nullptr);
    plugin->releaseResources();
}

TEST (Vst2Hosted, RendersTheReferenceOutputOfThe64BitBuild)
{
    // The reference file is rendered by the 64-bit Linux build, so this compares the builds,
    // within what a different C maths library allows.
    const auto load = []() -> std::unique_ptr<juce::AudioProcessor> { return loadDeliverable(); };

    for (const auto& report : referenceoutput::differencesFromFile (ZENTROV_REFERENCE_OUTPUT_FILE, load,
                                                                    referenceoutput::toleranceForThisBuild))
        ADD_FAILURE() << report;
}

// A custom main keeps JUCE's GUI initialiser alive for all tests, so the message manager exists
// for the editor test.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    // The handler is installed after JUCE is initialised and before any test runs.
    installQuietXErrorHandler();
    return RUN_ALL_TESTS();
}
