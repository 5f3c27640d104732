// Loading and saving a 10 MB saved state of several shapes: the time must grow with the
// size of the block, not with its square. "load" is setStateInformation of the block;
// "save" is the getStateInformation that follows it, which writes back every key kept.

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "eq/VorantisEqAudioProcessor.h"
#include "tests/StateBlocks.h"

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace
{
    // Every shape aims at this many bytes of text before frameBlock wraps it, and repeatUpToTarget
    // stops at or just past it.
    constexpr size_t targetSize = 10 * 1000 * 1000;
    // An XML declaration and an unclosed settings element carrying one key, drive1; each shape
    // appends more attributes or closes the tag itself.
    const std::string start = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <settings drive1=\"0.5\"";

    std::string repeatUpToTarget (const std::string& head, const std::function<std::string (size_t)>& piece,
                                  const std::string& tail)
    {
        auto text = head;

        // Appends pieces until text plus tail reaches targetSize, so the result is at least
        // targetSize bytes and overshoots by less than one piece.
        for (size_t i = 0; text.size() + tail.size() < targetSize; ++i)
            text += piece (i);

        return text + tail;
    }

    std::string numbered (size_t i)
    {
        // Offsetting by a billion gives every index ten digits, so pieces stay one length and keys
        // stay distinct: i = 0 gives 1000000000.
        return std::to_string (i + 1000000000);
    }

    using Shape = std::function<std::string()>;

    const std::vector<std::pair<const char*, Shape>> shapes {
        { "keysInOrder", [] { return repeatUpToTarget (start, [] (size_t i) { return " k" + numbered (i) + "=\"value\""; }, "/>"); } },
        { "keysShuffled", []
          {
              std::vector<std::string> keys;

              // Keys are counted against an estimate of 22 bytes each, so the loop stops at
              // 454,546 keys.
              for (size_t i = 0; keys.size() * 22 < targetSize; ++i)
                  keys.push_back (" k" + numbered (i) + "=\"value\"");

              // A fixed seed makes every run shuffle the keys into the same order.
              std::shuffle (keys.begin(), keys.end(), std::mt19937 (1));
              std::string text = start;

              for (const auto& key : keys)
                  text += key;

              return text + "/>";
          } },
        { "oneLongValue", [] { return start + " note=\"" + std::string (targetSize, 'x') + "\"/>"; } },
        { "entities", [] { return repeatUpToTarget (start + " note=\"", [] (size_t) { return "&amp;"; }, "\"/>"); } },
        { "characterReferences", [] { return repeatUpToTarget (start + " note=\"", [] (size_t) { return "&#x1F600;"; }, "\"/>"); } },
        { "unknownEntities", [] { return repeatUpToTarget (start + " note=\"", [] (size_t) { return "&e;"; }, "\"/>"); } },
        { "ampersandsWithoutSemicolon", [] { return repeatUpToTarget (start + ">", [] (size_t) { return "&x"; }, "</settings>"); } },
        { "deepNesting", []
          {
              std::string open, close;

              // Each step adds three bytes of opening tag and four of closing, so the nesting
              // reaches 1,428,572 levels.
              while (open.size() + close.size() < targetSize)
              {
                  open += "<a>";
                  close += "</a>";
              }

              return start + ">" + open + close + "</settings>";
          } },
        { "childrenWithOwnNames", [] { return repeatUpToTarget (start + ">", [] (size_t i) { return "<c n" + numbered (i) + "=\"1\"/>"; }, "</settings>"); } },
        { "openCommentsInTag", [] { return repeatUpToTarget (start, [] (size_t i) { return " <!-- k" + numbered (i) + "=\"1\""; }, "/>"); } },
    };

    void load (benchmark::State& state, const Shape& shape)
    {
        // The text is built and framed once, outside the timed loop, so only setStateInformation
        // is measured.
        const auto block = statetest::frameBlock (shape());
        VorantisEqAudioProcessor processor;

        for (auto _ : state)
            processor.setStateInformation (block.getData(), (int) block.getSize());

        // How many keys the processor kept from the block after the last load.
        state.counters["keys"] = (double) processor.settingsMap.size();
        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) block.getSize());
    }

    void save (benchmark::State& state, const Shape& shape)
    {
        const auto block = statetest::frameBlock (shape());
        VorantisEqAudioProcessor processor;
        // One untimed load first, so each save writes back the keys that load kept.
        processor.setStateInformation (block.getData(), (int) block.getSize());
        juce::MemoryBlock saved;

        for (auto _ : state)
            processor.getStateInformation (saved);

        state.counters["savedBytes"] = (double) saved.getSize();
    }
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    for (const auto& [name, shape] : shapes)
    {
        // Exactly three iterations per case, since each one handles a block of about 10 MB.
        benchmark::RegisterBenchmark ((std::string ("load/") + name).c_str(), load, shape)
            ->Unit (benchmark::kMillisecond)->Iterations (3);
        benchmark::RegisterBenchmark ((std::string ("save/") + name).c_str(), save, shape)
            ->Unit (benchmark::kMillisecond)->Iterations (3);
    }

    // Initialize runs after registration; flags such as --benchmark_filter then choose among the
    // registered cases.
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
