// The built plug-ins' editor, opened and closed by JUCE's plug-in host on a real
// (virtual) display while another thread keeps processing audio.

#include <gtest/gtest.h>

#include "HostEnvironment.h"
#include "WindowCapture.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
    constexpr int blockSize = 256;
    constexpr int openCloseCycles = 50;
    constexpr int warmUpCycles = 5;
    // Measured growth is a few KiB; an editor, its window or its backing image left
    // behind on every cycle would add up to far more than this over the 45 cycles.
    constexpr juce::int64 allowedGrowthBytes = 8 * 1024 * 1024;

    /** Feeds the plug-in blocks of a sine, as a host's audio thread would, until destroyed. */
    class AudioThread
    {
    public:
        explicit AudioThread (juce::AudioPluginInstance& p) : plugin (p), thread ([this] { run(); }) {}

        ~AudioThread()
        {
            keepRunning = false;
            thread.join();
        }

        int blocksProcessed() const { return blocks.load(); }

    private:
        void run()
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            double phase = 0.0;

            while (keepRunning)
            {
                for (int i = 0; i < blockSize; ++i, phase += 0.03)
                    for (int channel = 0; channel < 2; ++channel)
                        buffer.setSample (channel, i, 0.5f * (float) std::sin (phase));

                plugin.processBlock (buffer, midi);
                ++blocks;
                // Pace the loop like a sound card would rather than spin a core.
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
        }

        juce::AudioPluginInstance& plugin;
        std::atomic<bool> keepRunning { true };
        std::atomic<int> blocks { 0 };
        std::thread thread;
    };

    void pumpMessages (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    /** The window as shown, once the plug-in has drawn into it (its picture is decoded on first open). */
    juce::Image captureOncePainted (juce::Component& window)
    {
        juce::Image shot;

        for (int attempt = 0; attempt < 200; ++attempt)
        {
            pumpMessages (25);
            shot = captureDesktopWindow (window);

            if (shot.isValid() && countDistinctColours (shot) > 200)
                break;
        }

        return shot;
    }

    std::string formatName (const ::testing::TestParamInfo<PluginFormatUnderTest>& info)
    {
        return info.param == PluginFormatUnderTest::vst3 ? "VST3" : "VST2";
    }

    /** Some settings away from the defaults, so that knobs, selectors, buttons and meters show. */
    void setSomeParameters (juce::AudioPluginInstance& plugin)
    {
        const struct { int index; float value; } settings[] = {
            { 1, 0.3f }, { 3, 0.62f },                 // low cut, internal gain
            { 5, 0.45f }, { 11, 0.7f }, { 17, 0.9f }, { 23, 1.0f }, // band drives
            { 4, 0.7f }, { 16, 0.3f },                 // two band levels
            { 14, 2.0f / 9.0f }, { 26, 3.0f / 9.0f },   // two modes
            { 21, 1.0f },                               // one solo
        };

        for (const auto& s : settings)
            plugin.getParameters()[s.index]->setValueNotifyingHost (s.value);
    }

    class HostedEditor : public ::testing::TestWithParam<PluginFormatUnderTest> {};
}

TEST_P (HostedEditor, OpensAndClosesRepeatedlyWhileAudioRuns)
{
    auto plugin = loadBuiltPlugin (GetParam(), 48000.0, blockSize);
    ASSERT_NE (plugin, nullptr) << builtPluginFile (GetParam()).getFullPathName();
    ASSERT_TRUE (plugin->hasEditor());
    plugin->prepareToPlay (48000.0, blockSize);
    setSomeParameters (*plugin);

    juce::int64 memoryAfterWarmUp = 0;

    {
        AudioThread audio (*plugin);

        for (int cycle = 0; cycle < openCloseCycles; ++cycle)
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr) << "cycle " << cycle;
            EXPECT_EQ (editor->getWidth(), 1280);
            EXPECT_EQ (editor->getHeight(), 520);

            editor->setTopLeftPosition (40, 40);
            editor->addToDesktop (0);
            editor->setVisible (true);

            if (cycle == 0)
            {
                const auto shot = captureOncePainted (*editor);
                ASSERT_TRUE (shot.isValid());
                EXPECT_GT (countDistinctColours (shot), 200) << "the editor never drew its picture";

                const auto file = juce::File::getCurrentWorkingDirectory()
                                      .getChildFile ("hosted-editor-" + formatName ({ GetParam(), 0 }) + ".png");
                file.deleteFile();
                juce::FileOutputStream out (file);
                ASSERT_TRUE (out.openedOk());
                juce::PNGImageFormat().writeImageToStream (shot, out);
            }
            else
            {
                pumpMessages (20);
            }

            editor.reset();
            pumpMessages (5);

            if (cycle + 1 == warmUpCycles)
                memoryAfterWarmUp = residentMemoryBytes();
        }

        EXPECT_GT (audio.blocksProcessed(), 0);
    }

    const auto growth = residentMemoryBytes() - memoryAfterWarmUp;
    EXPECT_LT (growth, allowedGrowthBytes) << "resident memory grew by " << growth / 1024 << " KiB";
    EXPECT_EQ (plugin->getActiveEditor(), nullptr);

    plugin->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (BuiltModules, HostedEditor,
                          ::testing::Values (PluginFormatUnderTest::vst3, PluginFormatUnderTest::vst2),
                          formatName);
