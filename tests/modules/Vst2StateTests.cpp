// The VST 2.4 module's chunk as a host stores and restores it, read byte by byte.
// In the 32-bit tree this is the state of the "Zentrov Vorantis EQ 32bit" deliverable.

#include <gtest/gtest.h>

#include "ModuleLibrary.h"
#include "Vst2Module.h"
#include "../StateFixtures.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
    using namespace vst2test;

    // Returns the text between the quotes after name=", or "<missing>". The leading space keeps
    // "drive1" from matching inside a longer key that ends in it.
    std::string attribute (const std::string& text, const std::string& name)
    {
        const auto start = text.find (" " + name + "=\"");

        if (start == std::string::npos)
            return "<missing>";

        // Skips the space, the name, '=' and the opening quote: for ` drive1="0.75"` that is 6 + 3
        // characters past start. Without a closing quote, find gives npos and substr takes the
        // rest of the text.
        const auto valueStart = start + name.size() + 3;
        return text.substr (valueStart, text.find ('"', valueStart) - valueStart);
    }

    // Builds a chunk shaped as the module's own: "VC2!", the text's length as four little-endian
    // bytes, the text and a NUL. A 10-character text gives the length bytes 0A 00 00 00 and 19
    // bytes in all.
    std::string block (const std::string& text)
    {
        std::string bytes = "VC2!";

        for (int i = 0; i < 4; ++i)
            bytes += (char) ((text.size() >> (8 * i)) & 0xff);

        return bytes + text + '\0';
    }

    // A template so that the same setup serves plain and fixture-parameterised tests; each test
    // loads the library itself and uses VSTPluginMain only.
    template <typename Base>
    class Vst2Module : public Base
    {
    protected:
        void SetUp() override
        {
            std::string loadError;
            handle = moduletest::openModule (ZENTROV_MODULE_PATH, loadError);
            ASSERT_NE (handle, nullptr) << loadError;
            auto entry = reinterpret_cast<EntryProc> (moduletest::findExport (handle, "VSTPluginMain"));
            ASSERT_NE (entry, nullptr);
            effect = entry (hostAnsweringVersion);
            ASSERT_NE (effect, nullptr);
            effect->dispatcher (effect, opcode::open, 0, 0, nullptr, 0.0f);
        }

        // The effect is closed before the library is unloaded, since its dispatcher is code inside
        // that library.
        void TearDown() override
        {
            if (effect != nullptr)
                effect->dispatcher (effect, opcode::close, 0, 0, nullptr, 0.0f);

            if (handle != nullptr)
                moduletest::closeModule (handle);
        }

        /** The bank chunk: our saved block. */
        std::string getChunk()
        {
            void* data = nullptr;
            // The module returns the size and stores a pointer to its bytes in data; they are
            // copied at once into a string.
            const auto size = effect->dispatcher (effect, opcode::getChunk, 0, 0, &data, 0.0f);
            return data != nullptr && size > 0 ? std::string (static_cast<const char*> (data), (size_t) size)
                                               : std::string();
        }

        void setChunk (const std::string& bytes)
        {
            effect->dispatcher (effect, opcode::setChunk, 0, (VstIntPtr) bytes.size(),
                                const_cast<char*> (bytes.data()), 0.0f);
        }

        void* handle = nullptr;
        AEffect* effect = nullptr;
    };

    using Vst2State = Vst2Module<::testing::Test>;
    using Vst2DamagedState = Vst2Module<::testing::TestWithParam<statetest::StateFixture>>;

    std::string readFile (const std::string& path)
    {
        std::ifstream file (path, std::ios::binary);
        return { std::istreambuf_iterator<char> (file), std::istreambuf_iterator<char>() };
    }
}

TEST_F (Vst2State, ChunkIsOurSettingsBlock)
{
    // A host's activation: the rate reaches the processor when the effect is switched on.
    effect->dispatcher (effect, opcode::setSampleRate, 0, 0, nullptr, 44100.0f);
    effect->dispatcher (effect, opcode::setBlockSize, 0, 512, nullptr, 0.0f);
    effect->dispatcher (effect, opcode::mainsChanged, 0, 1, nullptr, 0.0f);
    const auto chunk = getChunk();
    // More than 9 bytes: the 8-byte header and the trailing NUL leave at least one byte of text.
    ASSERT_GT (chunk.size(), 9u);

    EXPECT_EQ (chunk.substr (0, 4), "VC2!");
    std::uint32_t length = 0;

    // Little-endian: byte 7 is shifted in first as the most significant, so the bytes 2C 01 00 00
    // give 300.
    for (int i = 3; i >= 0; --i)
        length = (length << 8) | (unsigned char) chunk[4 + (size_t) i];

    // 8 header bytes, length bytes of text and 1 NUL make up the whole chunk.
    EXPECT_EQ (length, chunk.size() - 9);
    EXPECT_EQ (chunk.back(), '\0');

    const auto text = chunk.substr (8, length);
    EXPECT_EQ (text.rfind ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <settings enable=\"1.0000\" ", 0), 0u);
    EXPECT_EQ (text.substr (text.size() - 2), "/>");
    EXPECT_EQ (attribute (text, "plugin"), "Zentrov Vorantis EQ");
    EXPECT_EQ (attribute (text, "pluginversion"), "260");
    EXPECT_EQ (attribute (text, "samplerate"), "44100");

    // This year, in the form 2025-03-15T09:41:07Z.
    const auto now = std::time (nullptr);
    const auto calendar = *std::gmtime (&now);
    const auto date = attribute (text, "date_modified");
    ASSERT_EQ (date.size(), 20u) << date;
    EXPECT_EQ (date.substr (0, 4), std::to_string (calendar.tm_year + 1900));
    EXPECT_EQ (date[10], 'T');
    EXPECT_EQ (date[19], 'Z');
}

TEST_F (Vst2State, RestoredChunkSetsParametersAndKeepsForeignKeys)
{
    // drive1 is in range, solo2 lies above it, level3 is not a number and studio_note is a key the
    // module does not know.
    setChunk (block ("<settings drive1=\"0.75\" solo2=\"1.5\" level3=\"abc\" studio_note=\"Tom &amp; Jerry\"/>"));

    // Indices follow the product's order, four global parameters then six per band: solo2 is 4 + 6
    // + 5 = 15.
    EXPECT_FLOAT_EQ (effect->getParameter (effect, 5), 0.75f);  // drive1
    EXPECT_FLOAT_EQ (effect->getParameter (effect, 15), 1.0f);  // solo2
    EXPECT_FLOAT_EQ (effect->getParameter (effect, 16), 0.0f);  // level3

    // substr (8) drops the header; the trailing NUL stays, but attribute stops at the closing
    // quote.
    const auto text = getChunk().substr (8);
    EXPECT_EQ (attribute (text, "drive1"), "0.7500");
    EXPECT_EQ (attribute (text, "studio_note"), "Tom &amp; Jerry");
}

TEST_F (Vst2State, ChunkHandedBackAsEffGetChunkReturnedItRestoresTheState)
{
    // Hosts may hand effSetChunk the very memory effGetChunk gave them.
    setChunk (block ("<settings drive1=\"0.25\" studio_note=\"kept\"/>"));
    void* data = nullptr;
    const auto size = effect->dispatcher (effect, opcode::getChunk, 0, 0, &data, 0.0f);
    ASSERT_NE (data, nullptr);

    // Moved away from the stored 0.25 so the restore has something to undo.
    effect->setParameter (effect, 5, 0.75f);
    // The module's own buffer goes back at the size it reported.
    effect->dispatcher (effect, opcode::setChunk, 0, size, data, 0.0f);

    EXPECT_FLOAT_EQ (effect->getParameter (effect, 5), 0.25f);
    EXPECT_EQ (attribute (getChunk().substr (8), "studio_note"), "kept");
}

TEST_P (Vst2DamagedState, LoadsWhatTheChunkHolds)
{
    // The VST2 module gets the VST3 wrapper's private data, where a state has it, as
    // bytes after our block. A chunk whose document cannot be read leaves the state
    // loaded before it.
    const auto fixture = GetParam();
    const auto chunk = readFile (std::string (ZENTROV_STATE_FIXTURES "/") + fixture.file);
    ASSERT_FALSE (chunk.empty()) << fixture.file;

    // A known state first, so what survives shows whether the fixture's chunk replaced it.
    setChunk (block ("<settings drive1=\"0.75\" previous_note=\"kept\"/>"));
    setChunk (chunk);

    // Whatever the chunk holds, every parameter must stay within 0 to 1.
    for (int i = 0; i < effect->numParams; ++i)
    {
        const auto value = effect->getParameter (effect, i);
        EXPECT_TRUE (value >= 0.0f && value <= 1.0f) << "parameter " << i << " is " << value;
    }

    // A fixture holding our settings must set drive1 to 0.25; otherwise the 0.75 loaded before it
    // stays.
    EXPECT_FLOAT_EQ (effect->getParameter (effect, 5), fixture.holdsOurSettings ? 0.25f : 0.75f);

    const auto next = getChunk();
    ASSERT_GT (next.size(), 9u);
    EXPECT_EQ (next.substr (0, 4), "VC2!");
    EXPECT_EQ (next.back(), '\0');
    const auto text = next.substr (8, next.size() - 9);
    EXPECT_EQ (text.substr (text.size() - 2), "/>");
    // Exactly one of the fixture's key and previous_note survives, depending on whether the
    // fixture's state was loaded.
    EXPECT_EQ (attribute (text, fixture.key) != "<missing>", fixture.holdsOurSettings);
    EXPECT_EQ (attribute (text, "previous_note") != "<missing>", ! fixture.holdsOurSettings);
}

INSTANTIATE_TEST_SUITE_P (Fixtures, Vst2DamagedState, ::testing::ValuesIn (statetest::stateFixtures),
                          [] (const auto& info) { return statetest::fixtureName (info.param); });
