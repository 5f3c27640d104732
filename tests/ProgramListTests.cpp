// The base's program list, on a small processor that keeps it (the product replaces it).

#include <gtest/gtest.h>

#include "MinimalProcessor.h"

#include <vector>

namespace
{
    // A pass-through processor with two parameters that keeps the base class's program list and
    // logs every state block it is asked to load.
    class ProgramListProcessor : public MinimalProcessor
    {
    public:
        ProgramListProcessor()
        {
            // gain and mix both range 0..1 with default 0.5, so normalised values equal real ones
            // and the tests compare them directly with the numbers in the program text.
            addParameter (gain = new juce::AudioParameterFloat (juce::ParameterID { "gain", 0 }, "Gain",
                                                                 0.0f, 1.0f, 0.5f));
            addParameter (mix = new juce::AudioParameterFloat (juce::ParameterID { "mix", 0 }, "Mix",
                                                                0.0f, 1.0f, 0.5f));
        }

        void updateCoefficients() override {}
        StereoFrame processSample (StereoFrame frame) override { return frame; }

        // Copies each block before the base class loads it, so tests can count loads and tell
        // which program each one came from.
        void setStateInformation (const void* data, int sizeInBytes) override
        {
            loadedBlocks.emplace_back (data, (size_t) sizeInBytes);
            AudioProcessorZentrov::setStateInformation (data, sizeInBytes);
        }

        /** What the audio thread does with a pending request at its next frame. */
        void serveUpdateRequest()
        {
            // Processing one silent stereo frame is enough to serve a pending request. While a
            // request is pending, a selection records its index and loads nothing.
            juce::AudioBuffer<float> buffer (2, 1);
            buffer.clear();
            juce::MidiBuffer midi;
            processBlock (buffer, midi);
        }

        juce::AudioProcessorParameter* gain = nullptr;
        juce::AudioProcessorParameter* mix = nullptr;
        std::vector<juce::MemoryBlock> loadedBlocks;
    };

    class ProgramList : public ::testing::Test
    {
    protected:
        // Program texts are attribute lists. gain and mix name parameters, while tag has no
        // parameter and lands in the settings map. Program Two's mix of 1.5 ends up clamped to 1,
        // and its &amp; is decoded to &.
        void addThreePrograms()
        {
            processor.programs = { { "Zero", "gain=\"0.1\" mix=\"0.0\"" },
                                   { "One", "gain=\"0.2\" tag=\"one\"" },
                                   { "Two", "gain=\"0.3\" mix=\"1.5\" tag=\"Tom &amp; Jerry\"" } };
            // Serving any pending request here lets each test's first selection load at once.
            processor.serveUpdateRequest();
        }

        /** The "gain" value each load set, in order. */
        std::vector<float> loadsSinceLastCheck()
        {
            // A block that is not XML, or has no gain attribute, is reported as -1.
            std::vector<float> gains;

            // Starting at checkedLoads means each call reports only the loads since the previous
            // call.
            for (size_t i = checkedLoads; i < processor.loadedBlocks.size(); ++i)
            {
                auto xml = juce::AudioProcessor::getXmlFromBinary (processor.loadedBlocks[i].getData(),
                                                                    (int) processor.loadedBlocks[i].getSize());
                gains.push_back (xml != nullptr ? (float) xml->getDoubleAttribute ("gain", -1.0) : -1.0f);
            }

            checkedLoads = processor.loadedBlocks.size();
            return gains;
        }

        /** The settings map's value for a key, or a note that the map has none. */
        juce::String setting (const char* key) const
        {
            // Returns a readable note instead of an empty string, so a missing key shows clearly
            // in a failed comparison.
            const auto found = processor.settingsMap.find (key);
            return found != processor.settingsMap.end() ? found->second
                                                         : "(no \"" + juce::String (key) + "\" in the settings map)";
        }

        ProgramListProcessor processor;
        size_t checkedLoads = 0;
    };
}

// With an empty list the processor still reports one program named Default, and selecting it loads
// nothing.
TEST_F (ProgramList, FreshProcessorHasOnlyTheDefaultProgram)
{
    EXPECT_TRUE (processor.programs.empty());
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getProgramName (0), juce::String ("Default"));

    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getProgramName (0), juce::String ("Default"));

    processor.serveUpdateRequest();
    processor.setCurrentProgram (0);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (processor.loadedBlocks.empty());
}

TEST_F (ProgramList, ChangeProgramNameAloneAddsTheDefaultProgram)
{
    // On an empty list, renaming inserts a Default entry with empty text and keeps that name.
    // Index 3 lies beyond the list and still triggers the insertion.
    processor.changeProgramName (3, "Anything");
    ASSERT_EQ (processor.programs.size(), 1u);
    EXPECT_EQ (processor.programs[0].first, juce::String ("Default"));
    EXPECT_EQ (processor.programs[0].second, juce::String());
}

TEST_F (ProgramList, SelectingLoadsAProgramUnlessItWasLoadedLast)
{
    addThreePrograms();

    // A successful load also raises the update request, as checked below.
    processor.setCurrentProgram (2);
    EXPECT_EQ (loadsSinceLastCheck(), std::vector<float> { 0.3f });
    EXPECT_FLOAT_EQ (processor.gain->getValue(), 0.3f);
    EXPECT_FLOAT_EQ (processor.mix->getValue(), 1.0f);
    EXPECT_EQ (setting ("tag"), juce::String ("Tom & Jerry"));
    EXPECT_EQ (processor.getCurrentProgram(), 2);
    EXPECT_TRUE (processor.updatePending);

    processor.serveUpdateRequest();
    processor.gain->setValue (0.9f);
    // Program 2 was the last one loaded, so selecting it again skips the load and keeps the 0.9
    // set just above.
    processor.setCurrentProgram (2);
    EXPECT_TRUE (loadsSinceLastCheck().empty());
    EXPECT_FLOAT_EQ (processor.gain->getValue(), 0.9f);

    // Selecting program 1 in between makes program 2 load again, giving gains 0.2 and then 0.3.
    processor.setCurrentProgram (1);
    processor.serveUpdateRequest();
    processor.setCurrentProgram (2);
    EXPECT_EQ (loadsSinceLastCheck(), (std::vector<float> { 0.2f, 0.3f }));
    EXPECT_EQ (processor.lastLoadedProgram, 2);

    // The program block is the saved-state framing of exactly the bytes written.
    const auto& block = processor.programStateBlock;
    // Requiring more than 9 bytes keeps the header and terminator checks on a block that also
    // holds some text.
    ASSERT_GT (block.getSize(), 9u);
    // The block starts with the framework's binary XML marker and ends with a zero byte.
    EXPECT_EQ (std::string (static_cast<const char*> (block.getData()), 4), "VC2!");
    EXPECT_EQ (block[block.getSize() - 1], 0);
}

TEST_F (ProgramList, PendingUpdateRecordsTheIndexButLoadsNothing)
{
    addThreePrograms();
    // With a request already pending, the selection below only records its index.
    processor.requestUpdate();

    processor.setCurrentProgram (2);
    EXPECT_EQ (processor.getCurrentProgram(), 2);
    EXPECT_TRUE (loadsSinceLastCheck().empty());
    // -1 means no program has been loaded yet.
    EXPECT_EQ (processor.lastLoadedProgram, -1);

    processor.serveUpdateRequest();
    processor.setCurrentProgram (2);
    EXPECT_EQ (loadsSinceLastCheck(), std::vector<float> { 0.3f });
}

TEST_F (ProgramList, ProgramThatReplacesTheMapAndKeepsMissingParameters)
{
    addThreePrograms();
    // Loading a program replaces the whole map, so this entry must disappear.
    processor.settingsMap = { { "old", "x" } };
    processor.mix->setValue (0.7f);

    processor.setCurrentProgram (1);
    EXPECT_FLOAT_EQ (processor.gain->getValue(), 0.2f);
    // Program One has no mix attribute, so mix keeps the 0.7 set here instead of returning to its
    // default.
    EXPECT_FLOAT_EQ (processor.mix->getValue(), 0.7f);
    EXPECT_EQ (processor.settingsMap.count ("old"), 0u);
    EXPECT_EQ (setting ("tag"), juce::String ("one"));
}

TEST_F (ProgramList, MalformedProgramTextLoadsNothingButRaisesTheRequest)
{
    // Broken lacks its closing quote; Instruction closes its attribute and then adds more markup
    // after it.
    processor.programs = { { "Default", "" }, { "Broken", "gain=\"0.2" }, { "Fine", "gain=\"0.4\"" },
                           { "Instruction", "gain=\"0.6\"><?pi?>text</settings" } };
    processor.serveUpdateRequest();
    processor.settingsMap = { { "kept", "yes" } };

    processor.setCurrentProgram (1);
    // Nothing loaded: gain keeps its 0.5 default and the map keeps its entry. Even so, the request
    // is raised and index 1 counts as last loaded, so selecting it again would skip it.
    EXPECT_FLOAT_EQ (processor.gain->getValue(), 0.5f);
    EXPECT_EQ (processor.settingsMap.count ("kept"), 1u);
    EXPECT_TRUE (processor.updatePending);
    EXPECT_EQ (processor.lastLoadedProgram, 1);

    // A serve precedes each selection below, since the previous selection left a request pending.
    processor.serveUpdateRequest();
    processor.setCurrentProgram (2);
    EXPECT_FLOAT_EQ (processor.gain->getValue(), 0.4f);

    // Text on which the framework's parser would never finish reads as it means to.
    processor.serveUpdateRequest();
    processor.setCurrentProgram (3);
    EXPECT_FLOAT_EQ (processor.gain->getValue(), 0.6f);
    EXPECT_EQ (processor.lastLoadedProgram, 3);
}

TEST_F (ProgramList, IndicesOutsideTheListLoadNothing)
{
    addThreePrograms();

    // The indices cover one below the list, one just past its end and one far beyond it.
    for (const auto index : { -1, 3, 1000 })
    {
        processor.setCurrentProgram (index);
        // An out-of-range index is still reported back as given, with an empty name, and loads
        // nothing.
        EXPECT_EQ (processor.getCurrentProgram(), index);
        EXPECT_EQ (processor.getProgramName (index), juce::String()) << "program " << index;
    }

    EXPECT_TRUE (loadsSinceLastCheck().empty());
    EXPECT_EQ (processor.lastLoadedProgram, -1);
}
