// The plug-in's saved state as a host stores it: our "settings" block inside the VST3
// component state or the VST2 bank chunk, restored through the host in both formats,
// also from sessions that the Linux and the Windows build saved.

#include <gtest/gtest.h>

#include "HostEnvironment.h"
#include "../StateFixtures.h"
#include "Sessions.h"

#include <cmath>
#include <cstring>
#include <tuple>

namespace
{
    constexpr int numProductParameters = 28;
    // The value holds &, <, > and double quotes, so the round trip shows that they survive XML
    // escaping in our document.
    const char* const foreignKey = "studio_note";
    const char* const foreignValue = "Tom & Jerry <live> \"take 2\"";

    /** Where our block ("VC2!", length, text, zero byte) sits inside a host's bytes. */
    struct BlockPlace
    {
        // Offset of the "VC2!" marker, and the block's whole size: 9 bytes of marker, length and
        // zero byte, plus the text length.
        size_t offset = 0;
        size_t size = 0;
    };

    // Finds only the first "VC2!" that has room for the 9 fixed bytes and reads the little-endian
    // 32-bit length after it. If that length runs past the end, the search stops with false
    // instead of looking for a later marker. For example, a marker at 20 with length 100 gives
    // {20, 109} and needs at least 129 bytes.
    bool findOurBlock (const juce::MemoryBlock& bytes, BlockPlace& place)
    {
        const auto* data = static_cast<const char*> (bytes.getData());

        for (size_t i = 0; i + 9 <= bytes.getSize(); ++i)
        {
            if (std::memcmp (data + i, "VC2!", 4) != 0)
                continue;

            const auto length = (size_t) juce::ByteOrder::littleEndianInt (data + i + 4);

            if (i + 9 + length > bytes.getSize())
                return false;

            place = { i, 9 + length };
            return true;
        }

        return false;
    }

    juce::MemoryBlock replaced (const juce::MemoryBlock& bytes, BlockPlace place, const juce::MemoryBlock& block)
    {
        // The result is the prefix, the new block and the suffix. The new block may differ in size
        // from the old one, and place must lie inside bytes, as findOurBlock ensures.
        juce::MemoryBlock result (bytes.getData(), place.offset);
        result.append (block.getData(), block.getSize());
        result.append (static_cast<const char*> (bytes.getData()) + place.offset + place.size,
                       bytes.getSize() - place.offset - place.size);
        return result;
    }

    /** The host's state seen as the bytes that hold our block, and back. The VST3 host
        keeps the component's state in base64 inside its own XML; the VST2 host keeps the
        chunk in an fxb bank with big-endian size fields around it. */
    class HostState
    {
    public:
        // For VST3, the host bytes are read as JUCE binary XML and the base64 text of the
        // IComponent child is decoded into inner. If the XML or that child is missing, inner stays
        // empty and the state is invalid. For VST2, inner is the whole bank.
        HostState (PluginFormatUnderTest formatToUse, const juce::MemoryBlock& hostBytes)
            : format (formatToUse), bytes (hostBytes)
        {
            if (format == PluginFormatUnderTest::vst3)
            {
                hostXml = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize());

                if (hostXml != nullptr)
                    if (auto* component = hostXml->getChildByName ("IComponent"))
                        inner.fromBase64Encoding (component->getAllSubText());
            }
            else
            {
                inner = bytes;
            }

            valid = findOurBlock (inner, place);
        }

        bool isValid() const { return valid; }

        // This copy is meaningful only when isValid is true.
        juce::MemoryBlock ourBlock() const
        {
            return { static_cast<const char*> (inner.getData()) + place.offset, place.size };
        }

        /** The host's bytes with our block replaced. */
        juce::MemoryBlock with (const juce::MemoryBlock& newBlock) const
        {
            return withInner (replaced (inner, place, newBlock));
        }

        /** The host's bytes with the plug-in's whole state replaced: the VST3 component
            state (our block and the wrapper's private data), or the VST2 chunk. */
        juce::MemoryBlock withState (const juce::MemoryBlock& state) const
        {
            // For VST2, the given state goes in place of our block and the rest of the bank is
            // kept. For VST3, it replaces the whole component state.
            if (format == PluginFormatUnderTest::vst2)
                return with (state);

            return withInner (state);
        }

    private:
        // A valid VST3 state always has hostXml with an IComponent child, which this branch relies
        // on. The XML is copied, only the child's text is swapped, and the copy is re-encoded in
        // the host's binary form.
        juce::MemoryBlock withInner (const juce::MemoryBlock& newInner) const
        {
            if (format == PluginFormatUnderTest::vst3)
            {
                auto xml = std::make_unique<juce::XmlElement> (*hostXml);
                auto* component = xml->getChildByName ("IComponent");
                component->deleteAllTextElements();
                component->addTextElement (newInner.toBase64Encoding());

                juce::MemoryBlock result;
                juce::AudioProcessor::copyXmlToBinary (*xml, result);
                return result;
            }

            // fxb chunk bank: byteSize (all after the first 8 bytes) at 4, chunkSize at 156.
            auto result = newInner;
            // The bank header takes 160 bytes before the chunk: a 500-byte bank gets byteSize 492
            // at offset 4 and chunkSize 340 at offset 156.
            writeBigEndian (result, 4, (juce::uint32) result.getSize() - 8);
            writeBigEndian (result, 156, (juce::uint32) (result.getSize() - 160));
            return result;
        }

        // Writes the most significant byte first, so 0x01020304 becomes 01 02 03 04; offset + 4
        // must not exceed the block size.
        static void writeBigEndian (juce::MemoryBlock& block, size_t offset, juce::uint32 value)
        {
            for (size_t i = 0; i < 4; ++i)
                block[offset + i] = (char) ((value >> (8 * (3 - i))) & 0xff);
        }

        PluginFormatUnderTest format;
        juce::MemoryBlock bytes, inner;
        std::unique_ptr<juce::XmlElement> hostXml;
        BlockPlace place;
        bool valid = false;
    };

    // Our block is JUCE's binary form of an XML element; the result is null when the bytes are not
    // in that form.
    std::unique_ptr<juce::XmlElement> parseBlock (const juce::MemoryBlock& block)
    {
        return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    }

    /** A test on one of the built plug-ins, loaded through the host; which one the
        test's parameter says. */
    template <typename Parameter>
    class HostedPlugin : public ::testing::TestWithParam<Parameter>
    {
    protected:
        // Derived fixtures pick the format out of their own parameter type.
        virtual PluginFormatUnderTest format() const = 0;

        // Every test starts from a freshly loaded plug-in with at least the product's parameters.
        void SetUp() override
        {
            plugin = loadBuiltPlugin (format());
            ASSERT_NE (plugin, nullptr) << builtPluginFile (format()).getFullPathName();
            ASSERT_GE (plugin->getParameters().size(), numProductParameters);
        }

        // The bytes the host would store: the VST3 host's XML or the VST2 bank, as HostState
        // expects them.
        juce::MemoryBlock save()
        {
            juce::MemoryBlock state;
            plugin->getStateInformation (state);
            return state;
        }

        // Captureless lambdas convert to this function pointer. The returned values are the ones
        // read back after each set.
        std::vector<float> setParameters (float (*valueFor) (int))
        {
            std::vector<float> seen;

            for (int i = 0; i < numProductParameters; ++i)
            {
                auto* parameter = plugin->getParameters()[i];
                parameter->setValueNotifyingHost (valueFor (i));
                seen.push_back (parameter->getValue());
            }

            return seen;
        }

        std::unique_ptr<juce::AudioPluginInstance> plugin;
    };

    class HostedState : public HostedPlugin<PluginFormatUnderTest>
    {
    protected:
        PluginFormatUnderTest format() const override { return GetParam(); }
    };

    // The parameter pairs a format with a damaged-state fixture.
    class HostedDamagedState : public HostedPlugin<std::tuple<PluginFormatUnderTest, statetest::StateFixture>>
    {
    protected:
        PluginFormatUnderTest format() const override { return std::get<0> (GetParam()); }
    };

    std::string formatName (const ::testing::TestParamInfo<PluginFormatUnderTest>& info)
    {
        return info.param == PluginFormatUnderTest::vst3 ? "VST3" : "VST2";
    }

    using sessions::sessionValue;

   #if _WIN32
    // Names this build's session files and the saved_on value it writes.
    const juce::String thisPlatform ("windows");
   #else
    const juce::String thisPlatform ("linux");
   #endif

    juce::File sessionFile (const juce::String& platform, PluginFormatUnderTest format)
    {
        // For example, "windows" with VST3 gives windows-vst3.session in the sessions folder.
        return sessions::sessionFile (platform, format == PluginFormatUnderTest::vst3 ? "vst3" : "vst2");
    }
}

TEST_P (HostedState, HostKeepsOurSettingsDocument)
{
    // Preparing at 48 kHz before saving is what the samplerate attribute below is expected to
    // record.
    plugin->prepareToPlay (48000.0, 512);
    const HostState state (GetParam(), save());
    ASSERT_TRUE (state.isValid());

    const auto document = parseBlock (state.ourBlock());
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getTagName(), juce::String ("settings"));
    // The 28 parameter attributes come first, enable to solo4, followed by 6 more, among them
    // plugin, pluginversion, samplerate and daw.
    ASSERT_EQ (document->getNumAttributes(), numProductParameters + 6);
    EXPECT_EQ (document->getAttributeName (0), juce::String ("enable"));
    EXPECT_EQ (document->getAttributeName (numProductParameters - 1), juce::String ("solo4"));
    EXPECT_EQ (document->getStringAttribute ("plugin"), juce::String ("Zentrov Vorantis EQ"));
    EXPECT_EQ (document->getStringAttribute ("pluginversion"), juce::String ("260"));
    EXPECT_EQ (document->getStringAttribute ("samplerate"), juce::String ("48000"));

    // The host is this test executable; the state names the tail of its path, with "/"
    // between its parts on every platform.
    const auto daw = document->getStringAttribute ("daw");
    const auto executable = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                .getFullPathName().replaceCharacter ('\\', '/');
    // Together, the two checks require daw to be a trailing part of the executable's path that
    // includes at least its file name.
    EXPECT_TRUE (daw.endsWith ("/" + juce::File (executable).getFileName())) << daw;
    EXPECT_TRUE (executable.endsWith ("/" + daw)) << daw;
}

TEST_P (HostedState, RoundTripRestoresEveryParameterAndKeepsAForeignKey)
{
    // Values are ((i * 5) % 17) / 16, which stay within [0, 1]: parameter 1 gets 0.3125 and
    // parameter 3 gets 0.9375.
    const auto before = setParameters ([] (int i) { return (float) ((i * 5) % 17) / 16.0f; });

    // A state as another version of the product might have left it: one key more.
    const HostState saved (GetParam(), save());
    ASSERT_TRUE (saved.isValid());
    auto document = parseBlock (saved.ourBlock());
    ASSERT_NE (document, nullptr);
    document->setAttribute (foreignKey, foreignValue);
    juce::MemoryBlock withForeignKey;
    juce::AudioProcessor::copyXmlToBinary (*document, withForeignKey);
    // These host bytes equal the saved ones except that our block carries the extra attribute.
    const auto hostBytes = saved.with (withForeignKey);

    const auto changed = setParameters ([] (int i) { return 1.0f - (float) ((i * 5) % 17) / 16.0f; });
    // Parameter 5 is 8/16 = 0.5, which its mirror leaves unchanged, so the check compares the
    // whole vector rather than each element.
    ASSERT_NE (changed, before);

    plugin->setStateInformation (hostBytes.getData(), (int) hostBytes.getSize());

    for (int i = 0; i < numProductParameters; ++i)
        EXPECT_NEAR (plugin->getParameters()[i]->getValue(), before[(size_t) i], 0.00006f) << "parameter " << i;

    const HostState resaved (GetParam(), save());
    ASSERT_TRUE (resaved.isValid());
    const auto again = parseBlock (resaved.ourBlock());
    ASSERT_NE (again, nullptr);
    // The foreign key survives both the load and the resave, special characters included.
    EXPECT_EQ (again->getStringAttribute (foreignKey), juce::String (foreignValue));

    // Names are taken in the edited document's order, whose first 28 attributes are the
    // parameters.
    for (int i = 0; i < numProductParameters; ++i)
    {
        const auto name = document->getAttributeName (i);
        EXPECT_EQ (again->getStringAttribute (name), document->getStringAttribute (name)) << name;
    }
}

TEST_P (HostedState, RestoresSessionsSavedByTheLinuxAndTheWindowsBuild)
{
    // Parameters are first set to the mirror of the session values, so the restore has to change
    // them. This cannot move parameters 4 and 23, whose session value is 9/18 = 0.5.
    for (const juce::String platform : sessions::platforms)
    {
        SCOPED_TRACE (platform);
        juce::MemoryBlock session;
        ASSERT_TRUE (sessionFile (platform, GetParam()).loadFileAsData (session));

        setParameters ([] (int i) { return 1.0f - sessionValue (i); });
        plugin->setStateInformation (session.getData(), (int) session.getSize());

        for (int i = 0; i < numProductParameters; ++i)
            EXPECT_NEAR (plugin->getParameters()[i]->getValue(), sessionValue (i), 0.00006f) << "parameter " << i;

        const HostState resaved (GetParam(), save());
        ASSERT_TRUE (resaved.isValid());
        const auto document = parseBlock (resaved.ourBlock());
        ASSERT_NE (document, nullptr);
        // The saved_on key proves which platform's session was loaded, and that a foreign key
        // carries across platforms and through a resave.
        EXPECT_EQ (document->getStringAttribute ("saved_on"), platform);
    }
}

// How the sessions in tests/host/sessions are made: run on each platform with
// ZENTROV_WRITE_SESSIONS naming the folder.
TEST_P (HostedState, WritesThisPlatformsSessionWhenAsked)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("ZENTROV_WRITE_SESSIONS", {});

    // Without the variable, the test is skipped and nothing is written.
    if (folder.isEmpty())
        GTEST_SKIP() << "writes the " << thisPlatform << " sessions only when ZENTROV_WRITE_SESSIONS names a folder";

    setParameters (sessionValue);
    const HostState saved (GetParam(), save());
    ASSERT_TRUE (saved.isValid());
    auto document = parseBlock (saved.ourBlock());
    ASSERT_NE (document, nullptr);
    document->setAttribute ("saved_on", thisPlatform);

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*document, block);
    const auto session = saved.with (block);

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (folder)
                          .getChildFile (sessionFile (thisPlatform, GetParam()).getFileName());
    ASSERT_TRUE (file.replaceWithData (session.getData(), session.getSize())) << file.getFullPathName();
}

TEST_P (HostedDamagedState, LoadsWhatTheStateHolds)
{
    // Those with a "vst3-" name carry the VST3 wrapper's private data, which the VST2
    // module gets as bytes after our block. A state whose document cannot be read leaves
    // the state loaded before it.
    const auto& fixture = std::get<1> (GetParam());
    juce::MemoryBlock state;
    ASSERT_TRUE (juce::File (ZENTROV_STATE_FIXTURES).getChildFile (fixture.file).loadFileAsData (state));

    const HostState saved (format(), save());
    ASSERT_TRUE (saved.isValid());
    auto before = parseBlock (saved.ourBlock());
    ASSERT_NE (before, nullptr);
    // Parameter 5 stores drive1, as the assert below confirms: the text "0.7500" loads as 0.75.
    // The note is a foreign key that shows whether this earlier state is still in place.
    before->setAttribute ("drive1", "0.7500");
    before->setAttribute ("previous_note", "kept");
    juce::MemoryBlock previousBlock;
    juce::AudioProcessor::copyXmlToBinary (*before, previousBlock);
    const auto previousState = saved.with (previousBlock);
    plugin->setStateInformation (previousState.getData(), (int) previousState.getSize());
    ASSERT_FLOAT_EQ (plugin->getParameters()[5]->getValue(), 0.75f);

    // For VST2, the fixture's bytes go in place of our block in the bank; for VST3, they become
    // the whole component state.
    const auto hostBytes = saved.withState (state);
    plugin->setStateInformation (hostBytes.getData(), (int) hostBytes.getSize());

    for (int i = 0; i < numProductParameters; ++i)
    {
        const auto value = plugin->getParameters()[i]->getValue();
        // Whatever the fixture holds, every parameter must end up within the normalised range.
        EXPECT_TRUE (value >= 0.0f && value <= 1.0f) << "parameter " << i << " is " << value;
    }

    // A fixture with readable settings sets drive1 to 0.25; otherwise the earlier 0.75 remains.
    EXPECT_FLOAT_EQ (plugin->getParameters()[5]->getValue(), fixture.holdsOurSettings ? 0.25f : 0.75f);

    const HostState next (format(), save());
    ASSERT_TRUE (next.isValid());
    const auto document = parseBlock (next.ourBlock());
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->hasAttribute (fixture.key), fixture.holdsOurSettings);
    // An unreadable fixture leaves the whole earlier state in place, foreign note included, and
    // its key does not appear.
    EXPECT_EQ (document->hasAttribute ("previous_note"), ! fixture.holdsOurSettings);
}

INSTANTIATE_TEST_SUITE_P (BuiltModules, HostedState,
                          ::testing::Values (PluginFormatUnderTest::vst3, PluginFormatUnderTest::vst2),
                          formatName);

INSTANTIATE_TEST_SUITE_P (Fixtures, HostedDamagedState,
                          ::testing::Combine (::testing::Values (PluginFormatUnderTest::vst3, PluginFormatUnderTest::vst2),
                                              ::testing::ValuesIn (statetest::stateFixtures)),
                          [] (const auto& info)
                          {
                              // Names such as VST3_ or VST2_ followed by the fixture's name.
                              return (std::get<0> (info.param) == PluginFormatUnderTest::vst3 ? "VST3_" : "VST2_")
                                   + statetest::fixtureName (std::get<1> (info.param));
                          });
