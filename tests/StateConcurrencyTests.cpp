// A host may restore a state on its own thread while the audio thread processes.
// Built with ZENTROV_SANITIZE=thread this test is the data-race check of that road, so
// the two threads must really run at the same time: it counts the blocks processed
// while a load was under way.

#include <gtest/gtest.h>

#include "StateBlocks.h"
#include "eq/VorantisEqAudioProcessor.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

namespace
{
    /** Lets each of a number of threads wait until all of them have arrived. */
    class StartingLine
    {
    public:
        explicit StartingLine (int numThreads) : waiting (numThreads) {}

        void arriveAndWait()
        {
            waiting.fetch_sub (1);

            while (waiting.load() > 0)
                std::this_thread::yield();
        }

    private:
        std::atomic<int> waiting;
    };

    std::vector<juce::MemoryBlock> statesToLoad()
    {
        std::vector<juce::MemoryBlock> blocks;

        for (const auto value : { "0.1", "0.9", "0.5" })
        {
            std::string attributes;

            for (const auto* id : { "enable", "lowcut", "highcut", "drive1", "mode2", "freq3", "solo4", "level4" })
                attributes += std::string (id) + "=\"" + value + "\" ";

            blocks.push_back (statetest::settingsBlock (attributes + "note=\"" + value + "\""));
        }

        // One that does not parse, and one with a single parameter.
        blocks.push_back (statetest::frameBlock ("<settings drive1=\"0.7\">"));
        blocks.push_back (statetest::frameBlock ("<settings drive1=\"0.7\""));
        return blocks;
    }
}

TEST (StateConcurrency, StatesLoadWhileAudioIsProcessed)
{
    constexpr int blockSize = 64;
    constexpr int minLoads = 300;
    constexpr int minBlocksDuringLoads = 50;

    VorantisEqAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, blockSize);
    processor.prepareToPlay (48000.0, blockSize);

    const auto blocks = statesToLoad();
    StartingLine startingLine (2);
    std::atomic<bool> loading { true }, loadUnderWay { false };
    std::atomic<int> blocksDuringLoads { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        startingLine.arriveAndWait();

        for (int n = 0; loading.load(); ++n)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, 0.5f * std::sin (0.01f * (float) (n * blockSize + i)));

            const auto loadBefore = loadUnderWay.load();
            processor.processBlock (buffer, midi);

            if (loadBefore || loadUnderWay.load())
                blocksDuringLoads.fetch_add (1);
        }
    });

    startingLine.arriveAndWait();
    juce::MemoryBlock saved;
    size_t loads = 0;

    // On until enough blocks ran during a load; the bound is only reached if they never do.
    for (; loads < 1000000 && (loads < minLoads || blocksDuringLoads.load() < minBlocksDuringLoads); ++loads)
    {
        const auto& block = blocks[loads % blocks.size()];
        loadUnderWay = true;
        processor.setStateInformation (block.getData(), (int) block.getSize());
        loadUnderWay = false;

        if (loads % 50 == 0)
            processor.getStateInformation (saved);
    }

    // The last state decides: one whose document names every parameter the others name.
    const auto& last = blocks[0];
    processor.setStateInformation (last.getData(), (int) last.getSize());
    loading = false;
    audio.join();

    EXPECT_GE (blocksDuringLoads.load(), minBlocksDuringLoads) << "after " << loads << " loads";
    EXPECT_NE (statetest::parseDocument (saved), nullptr);

    // Nothing the audio thread did while the states loaded is left in the state.
    VorantisEqAudioProcessor fresh;
    fresh.setStateInformation (last.getData(), (int) last.getSize());

    for (int i = 0; i < processor.getParameters().size(); ++i)
    {
        const auto value = processor.getParameters()[i]->getValue();
        const auto expected = fresh.getParameters()[i]->getValue();
        EXPECT_EQ (std::memcmp (&value, &expected, sizeof (float)), 0) << "parameter " << i << ": " << value << " and " << expected;
    }

    EXPECT_TRUE (processor.settingsMap == fresh.settingsMap);
}
