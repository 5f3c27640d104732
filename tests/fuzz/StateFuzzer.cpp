// Feeds arbitrary bytes to the state loader as a host would. After every input: no
// crash or sanitizer report, every parameter within 0..1, the writer still produces a
// readable document, and a good state still loads. Where the framework's XML parser can
// safely read the document too, and takes the same characters in names, the state reader
// must read what it reads.

#include "StateBlocks.h"
#include "XmlReference.h"
#include "base/StateTextZentrov.h"
#include "eq/VorantisEqAudioProcessor.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>

namespace
{
    void check (bool condition, const char* what)
    {
        if (! condition)
        {
            std::fprintf (stderr, "state fuzzer: %s\n", what);
            std::abort();
        }
    }

    VorantisEqAudioProcessor& processor()
    {
        static VorantisEqAudioProcessor instance;
        return instance;
    }

    const juce::MemoryBlock& goodState()
    {
        static const auto block = statetest::settingsBlock ("enable=\"0.0\" drive1=\"0.25\" mode4=\"0.5\" note=\"n\"");
        return block;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& eq = processor();
    eq.setStateInformation (data, (int) size);

    // The framework's parser takes quadratic time on some large texts.
    if (size <= 16384)
    {
        const auto text = juce::StateTextZentrov::readBlockText (data, (int) size);

        if (statetest::juceParserIsSafeOn (text) && statetest::namesReadAlike (text))
            check (juce::StateReaderZentrov::read (text) == statetest::readWithJuce (text),
                   "the state reader and the framework's parser read the document differently");
    }

    for (auto* parameter : eq.getParameters())
    {
        const auto value = parameter->getValue();
        check (value >= 0.0f && value <= 1.0f, "parameter outside 0..1 after a load");
    }

    check (eq.updatePending.load(), "no update request after a load");

    juce::MemoryBlock saved;
    eq.getStateInformation (saved);
    check (statetest::parseDocument (saved) != nullptr, "saved state does not parse");

    eq.setStateInformation (goodState().getData(), (int) goodState().getSize());
    const auto& parameters = eq.getParameters();
    check (parameters[0]->getValue() == 0.0f                                 // enable
               && std::abs (parameters[5]->getValue() - 0.25f) < 1.0e-6f     // drive1
               && std::abs (parameters[26]->getValue() - 0.5f) < 1.0e-6f     // mode4
               && eq.settingsMap.count ("note") == 1,
           "a good state did not load after this input");
    return 0;
}
