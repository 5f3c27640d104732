// The VST3 wrapper's private data after our block is read with ValueTree::readFromData;
// the project's JUCE patches make that read stop at damaged data. Here the private trees
// of the fixtures are read directly, without the wrapper's size limit in front.

#include <gtest/gtest.h>

#include "StateFixtures.h"

#include <juce_data_structures/juce_data_structures.h>

namespace
{
    /** The private tree of a VST3 state: the bytes between the 8 zero bytes after our
        block and the size field before "JUCEPrivateData". */
    juce::MemoryBlock privateTree (const char* file)
    {
        juce::MemoryBlock state;
        juce::File (ZENTROV_STATE_FIXTURES).getChildFile (file).loadFileAsData (state);

        const auto* bytes = static_cast<const char*> (state.getData());
        const auto blockSize = 9 + (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
        const auto treeStart = blockSize + 8;
        const auto treeEnd = state.getSize() - 15 - 8;
        return { bytes + treeStart, treeEnd - treeStart };
    }
}

TEST (PrivateData, DamagedTreesAreReadUpToTheDamage)
{
    struct Case { const char* file; bool bypassIsRead; };
    const Case cases[] {
        { "vst3-saved.bin", true },
        { "vst3-trailer-deep-tree.bin", false },         // deeper than any stack allows
        { "vst3-trailer-deep-array.bin", false },
        { "vst3-trailer-many-properties.bin", true },    // counts far beyond the data
        { "vst3-trailer-many-children.bin", false },
        { "vst3-trailer-long-array.bin", false },
        { "vst3-trailer-huge-binary.bin", false },
    };

    for (const auto& c : cases)
    {
        const auto data = privateTree (c.file);
        ASSERT_GT (data.getSize(), 0u) << c.file;

        const auto tree = juce::ValueTree::readFromData (data.getData(), data.getSize());
        EXPECT_EQ (tree.getType().toString(), "JUCEPrivateData") << c.file;
        EXPECT_EQ (tree.getProperty ("Bypass").isBool(), c.bypassIsRead) << c.file;
    }
}
