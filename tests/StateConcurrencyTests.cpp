// A host may restore a state on its own thread while the audio thread processes.
// Built with ZENTROV_SANITIZE=thread this test is the data-race check of that road.

#include <gtest/gtest.h>

#include "StateBlocks.h"
#include "eq/VorantisEqAudioProcessor.h"

#include <atomic>
#include <cmath>
#include <thread>

TEST (StateConcurrency, StatesLoadWhileAudioIsProcessed)
{
    constexpr int blockSize = 64;
    constexpr int loads = 300;

    VorantisEqAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, blockSize);
    processor.prepareToPlay (48000.0, blockSize);

    std::vector<juce::MemoryBlock> blocks;

    for (const auto value : { "0.1", "0.9", "0.5" })
    {
        std::string attributes;

        for (const auto* id : { "enable", "lowcut", "highcut", "drive1", "mode2", "freq3", "solo4", "level4" })
            attributes += std::string (id) + "=\"" + value + "\" ";

        blocks.push_back (statetest::settingsBlock (attributes));
    }

    blocks.push_back (statetest::frameBlock ("<settings drive1=\"0.7\""));

    std::atomic<bool> loading { true };
    std::atomic<int> blocksProcessed { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        // At least as many blocks as loads, and on until the loads are done.
        for (int n = 0; loading.load() || n < loads; ++n)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, 0.5f * std::sin (0.01f * (float) (n * blockSize + i)));

            processor.processBlock (buffer, midi);
            blocksProcessed.fetch_add (1);
        }
    });

    juce::MemoryBlock saved;

    for (int i = 0; i < loads; ++i)
    {
        const auto& block = blocks[(size_t) i % blocks.size()];
        processor.setStateInformation (block.getData(), (int) block.getSize());

        if (i % 50 == 0)
            processor.getStateInformation (saved);
    }

    loading = false;
    audio.join();

    EXPECT_GE (blocksProcessed.load(), loads);

    for (auto* parameter : processor.getParameters())
    {
        EXPECT_GE (parameter->getValue(), 0.0f);
        EXPECT_LE (parameter->getValue(), 1.0f);
    }

    EXPECT_NE (statetest::parseDocument (saved), nullptr);
}
