// Saving and restoring the processor's state: the bytes written, the document inside
// them, and how tolerant the reader is of what hosts and older states hand back.

#include <gtest/gtest.h>

#include "HostLocales.h"
#include "StateBlocks.h"
#include "eq/VorantisEqAudioProcessor.h"
#include "platform/UserName.h"
#include "platform/UtcTime.h"

#include <limits>
#include <cstdio>
#include <map>
#include <random>
#include <stdexcept>
#include <vector>

using statetest::frameBlock;
using statetest::parseDocument;
using statetest::settingsBlock;

namespace
{
    // The 28 parameter IDs in the order the processor registers them; every attribute-order check
    // starts from this list, and tests that fill a vector of 0.3 values use its size as the
    // parameter count.
    const std::vector<std::string> productParameterIds {
        "enable", "lowcut", "highcut", "int.gain",
        "level1", "drive1", "freq1", "bandw1", "mode1", "solo1",
        "level2", "drive2", "freq2", "bandw2", "mode2", "solo2",
        "level3", "drive3", "freq3", "bandw3", "mode3", "solo3",
        "level4", "drive4", "freq4", "bandw4", "mode4", "solo4"
    };

    // The keys the writer adds besides the parameters, sorted by code point, which is also the
    // order they are expected to appear in when the settings map holds no other key.
    const std::vector<std::string> sixKeysInOrder {
        "date_modified", "daw", "plugin", "pluginversion", "samplerate", "username"
    };

    // Collects names in the element's own attribute order, so equality with an expected vector
    // checks both which attributes were written and the order they were written in.
    std::vector<std::string> attributeNames (const juce::XmlElement& element)
    {
        std::vector<std::string> names;

        for (int i = 0; i < element.getNumAttributes(); ++i)
            names.push_back (element.getAttributeName (i).toStdString());

        return names;
    }

    // Each test gets a freshly constructed processor, so defaults, the settings map and the
    // pending-update flag start clean in every TEST_F.
    class SavedState : public ::testing::Test
    {
    protected:
        juce::MemoryBlock save()
        {
            juce::MemoryBlock block;
            processor.getStateInformation (block);
            return block;
        }

        // EXPECT_NE only records a failure and still returns the null pointer, so a caller that
        // goes on to use the result needs its own ASSERT_NE to stop there.
        std::unique_ptr<juce::XmlElement> saveAndParse()
        {
            auto document = parseDocument (save());
            EXPECT_NE (document, nullptr);
            return document;
        }

        void load (const juce::MemoryBlock& block)
        {
            // The block's size is narrowed to int because that is the type setStateInformation
            // takes.
            processor.setStateInformation (block.getData(), (int) block.getSize());
        }

        void setAllParameters (float value)
        {
            for (auto* parameter : processor.getParameters())
                parameter->setValue (value);
        }

        std::vector<float> parameterValues()
        {
            std::vector<float> values;

            for (auto* parameter : processor.getParameters())
                values.push_back (parameter->getValue());

            return values;
        }

        // A linear search by paramID over the registered parameters; an unknown ID throws, so a
        // mistyped name fails the test instead of reading some other parameter.
        juce::AudioProcessorParameter& parameter (const juce::String& id)
        {
            for (auto* p : processor.getParameters())
                if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
                    if (withId->paramID == id)
                        return *p;

            throw std::runtime_error ("no parameter " + id.toStdString());
        }

        VorantisEqAudioProcessor processor;
    };
}

// The expected frame is a 4-byte magic, a 4-byte length, the text and one trailing zero byte, so
// the length field is the block size minus 9; a 300-byte block, for example, must carry 291.
TEST_F (SavedState, BlockIsMagicLengthSingleLineTextAndZeroByte)
{
    const auto block = save();
    const auto* bytes = static_cast<const unsigned char*> (block.getData());
    ASSERT_GT (block.getSize(), 9u);

    EXPECT_EQ (std::string (reinterpret_cast<const char*> (bytes), 4), "VC2!");
    // The length field is read little-endian, with byte 4 as the lowest and byte 7 as the highest.
    const auto length = (juce::uint32) bytes[4] | ((juce::uint32) bytes[5] << 8)
                      | ((juce::uint32) bytes[6] << 16) | ((juce::uint32) bytes[7] << 24);
    EXPECT_EQ (length, block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = statetest::documentText (block);
    EXPECT_EQ (text.find ('\n'), std::string::npos);
    EXPECT_EQ (text.find ('\r'), std::string::npos);
    EXPECT_EQ (text.find ('\0'), std::string::npos);
    // rfind at position 0 is a prefix test: the declaration, one space and the root element with
    // enable as its first attribute must open the text.
    EXPECT_EQ (text.rfind ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <settings enable=\"", 0), 0u) << text;
    // The root element is self-closing, with no children and no closing tag.
    EXPECT_EQ (text.substr (text.size() - 2), "/>");
}

// Foreign keys from a loaded state are kept and mixed with the writer's own keys, all sorted after
// the parameters by code point, so the upper-case "Zeta" (0x5A) comes before "alpha" (0x61).
TEST_F (SavedState, WritesParametersInRegistrationOrderThenKeysInCodePointOrder)
{
    // Three keys that are not parameters, so none of them can be taken as a parameter value.
    load (settingsBlock ("alpha=\"1\" Zeta=\"2\" note=\"3\""));

    const auto document = saveAndParse();
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getTagName(), "settings");
    EXPECT_EQ (document->getNumChildElements(), 0);

    auto expected = productParameterIds;
    // The six writer keys merge into the sorted run with the loaded keys, not after them.
    for (const auto* key : { "Zeta", "alpha", "date_modified", "daw", "note",
                             "plugin", "pluginversion", "samplerate", "username" })
        expected.push_back (key);

    EXPECT_EQ (attributeNames (*document), expected);
    EXPECT_EQ (document->getStringAttribute ("Zeta"), "2");
    EXPECT_EQ (document->getStringAttribute ("alpha"), "1");
    EXPECT_EQ (document->getStringAttribute ("note"), "3");
}

// With nothing loaded, the text is the 28 parameters at their defaults followed by exactly the six
// writer keys.
TEST_F (SavedState, FreshProcessorWritesDefaultsAndTheSixKeys)
{
    const auto document = saveAndParse();
    ASSERT_NE (document, nullptr);

    auto expected = productParameterIds;
    expected.insert (expected.end(), sixKeysInOrder.begin(), sixKeysInOrder.end());
    EXPECT_EQ (attributeNames (*document), expected);

    EXPECT_EQ (document->getStringAttribute ("enable"), "1.0000");
    EXPECT_EQ (document->getStringAttribute ("int.gain"), "0.5000");
    EXPECT_EQ (document->getStringAttribute ("bandw1"), "0.6780");
    EXPECT_EQ (document->getStringAttribute ("mode1"), "0.1111");
    EXPECT_EQ (document->getStringAttribute ("plugin"), "Zentrov Vorantis EQ");
    EXPECT_EQ (document->getStringAttribute ("pluginversion"), "260");
    // No sample rate has been set yet, so the stored rate is written as 0.
    EXPECT_EQ (document->getStringAttribute ("samplerate"), "0");
}

// Both bounds are cut to whole seconds, the resolution of the saved text, so a save within the
// same second as the first reading still passes.
TEST_F (SavedState, DateIsCurrentUtcTime)
{
    const auto before = juce::Time::getCurrentTime().toMilliseconds() / 1000;
    const auto date = saveAndParse()->getStringAttribute ("date_modified");
    const auto after = juce::Time::getCurrentTime().toMilliseconds() / 1000;

    // 20 characters is the length of the second-resolution ISO 8601 text with a trailing Z that
    // formatUtcTime produces.
    ASSERT_EQ (date.length(), 20) << date;
    const auto written = juce::Time::fromISO8601 (date).toMilliseconds() / 1000;
    EXPECT_GE (written, before);
    EXPECT_LE (written, after);
}

TEST_F (SavedState, HostPathAndUserName)
{
    const auto document = saveAndParse();
    const auto executable = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    // The host is recorded as the tail of the running executable's path, as pathTail computes it.
    EXPECT_EQ (document->getStringAttribute ("daw"),
               juce::AudioProcessorZentrov::pathTail (executable.getFullPathName()));

   #if _WIN32
    // The name Windows gives the logged-on user in every process's environment (under
    // Wine, whose USERNAME stays the prefix's first user, WINEUSERNAME carries it); one of
    // more than 254 UTF-16 units is saved as the empty text. (The Windows tree runs this
    // test again under Wine with user names of 254 and 255 units.)
    const auto wineName = juce::SystemStats::getEnvironmentVariable ("WINEUSERNAME", {});
    // When neither variable is set, the fallback "<unset>" becomes the expected name.
    const auto name = wineName.isNotEmpty() ? wineName : juce::SystemStats::getEnvironmentVariable ("USERNAME", "<unset>");
    // sizeInBytes counts the terminating null unit, hence the minus one; "user1" gives 12 bytes, 6
    // units, and so 5.
    const auto units = (int) (name.toUTF16().sizeInBytes() / sizeof (juce::CharPointer_UTF16::CharType)) - 1;
    EXPECT_EQ (document->getStringAttribute ("username"), units <= 254 ? name : juce::String()) << units;
   #else
    // The login name as the system's own tool reports it.
    juce::ChildProcess id;
    // ChildProcess::start fails if the command cannot run, and the test stops there instead of
    // comparing against empty output.
    ASSERT_TRUE (id.start ("id -un"));
    // trim drops the newline the command prints after the name.
    EXPECT_EQ (document->getStringAttribute ("username"), id.readAllProcessOutput().trim());
   #endif
}

// Values are written rounded to four decimals, not truncated: 0.123456 becomes "0.1235", and
// 0.99996 rounds up to "1.0000".
TEST_F (SavedState, ValuesHaveFourDecimals)
{
    const std::vector<std::pair<float, const char*>> cases {
        { 0.0f, "0.0000" }, { 0.5f, "0.5000" }, { 1.0f, "1.0000" }, { 0.123456f, "0.1235" }, { 0.99996f, "1.0000" }
    };

    for (const auto& [value, text] : cases)
    {
        // The same parameter is set and saved again on each pass, so each case checks a fresh
        // save.
        parameter ("drive2").setValue (value);
        EXPECT_EQ (saveAndParse()->getStringAttribute ("drive2"), text) << value;
    }
}

// The rate is truncated toward zero, so 88199.9 is written as "88199" and never rounded up to
// 88200.
TEST_F (SavedState, SampleRateIsTruncated)
{
    EXPECT_EQ (saveAndParse()->getStringAttribute ("samplerate"), "0");

    for (const auto& [rate, text] : std::vector<std::pair<double, const char*>> { { 44100.0, "44100" },
                                                                                  { 88199.9, "88199" } })
    {
        // 512 is only the block size the call requires; the test reads only the rate.
        processor.setRateAndBufferSizeDetails (rate, 512);
        EXPECT_EQ (saveAndParse()->getStringAttribute ("samplerate"), text) << rate;
    }
}

// Every slash cuts, empty tokens between slashes are kept, a trailing slash adds no token, and an
// empty string gives no tokens at all; "/" therefore yields one empty token.
TEST (StatePaths, SplitPathCutsAtEverySlash)
{
    const std::vector<std::pair<const char*, std::vector<juce::String>>> cases {
        { "", {} },
        { "studio.exe", { "studio.exe" } },
        { "C:/Tools/host.exe", { "C:", "Tools", "host.exe" } },
        { "a//b", { "a", "", "b" } },
        { "a/b/", { "a", "b" } },
        { "/", { "" } },
        { "/usr/bin", { "", "usr", "bin" } },
        { "//server/share/x.exe", { "", "", "server", "share", "x.exe" } },
        { "Mixer \xc3\xa9/\xe6\x97\xa5.exe", { juce::String::fromUTF8 ("Mixer \xc3\xa9"), juce::String::fromUTF8 ("\xe6\x97\xa5.exe") } },
    };

    // Multi-byte UTF-8 text must split on the slash only, never inside a character.
    for (const auto& [text, tokens] : cases)
    {
        const auto split = juce::AudioProcessorZentrov::splitPath (juce::String::fromUTF8 (text));
        EXPECT_EQ (std::vector<juce::String> (split.begin(), split.end()), tokens) << text;
    }
}

// Backslashes separate like slashes, and the cases fit keeping the tokens from index n/2 (integer
// division) on, joined with '/', with a lone token dropped: n = 5 keeps three and n = 8 keeps
// four.
TEST (StatePaths, TailKeepsTheLastHalfOfThePath)
{
    const std::vector<std::pair<const char*, const char*>> cases {
        { "C:\\Program Files\\Studio\\studio.exe", "Studio/studio.exe" },
        { "D:\\Audio\\Hosts\\Mixer 9\\x64\\mixer64.exe", "Mixer 9/x64/mixer64.exe" },
        { "C:\\Tools\\host.exe", "Tools/host.exe" },
        { "", "" },                                   // n = 0
        { "host.exe", "" },                           // n = 1
        { "C:\\host.exe", "host.exe" },               // n = 2
        { "C:\\Tools\\", "Tools" },                   // trailing separator adds no token
        { "a/b/c/d/e", "c/d/e" },                     // n = 5
        { "a/b/c/d/e/f/g", "d/e/f/g" },               // n = 7
        { "a/b/c/d/e/f/g/h", "e/f/g/h" },             // n = 8
        { "\\\\server\\share\\Host\\host.exe", "share/Host/host.exe" }, // two empty tokens count
        { "C:\\a\\\\b\\c.exe", "/b/c.exe" },          // empty token in the middle is kept
        { "/usr/local/bin/host", "local/bin/host" },
    };

    for (const auto& [path, tail] : cases)
        EXPECT_EQ (juce::AudioProcessorZentrov::pathTail (path), tail) << path;
}

// A numeric prefix is read the way C parsing does, then clamped to 0..1. Text without a leading
// number reads as 0, a dangling or signless exponent is ignored ("0.75e" gives 0.75), hexadecimal
// stops at the x, and infinities clamp to the ends.
TEST_F (SavedState, LoaderReadsNumbersClampsThemAndKeepsMissingOnes)
{
    struct Case { const char* attributes; float expected; };
    const std::vector<Case> cases {
        { "lowcut=\"0.625\"", 0.625f },
        { "lowcut=\"1.5\"", 1.0f },
        { "lowcut=\"-0.2\"", 0.0f },
        { "lowcut=\"abc\"", 0.0f },
        { "lowcut=\"0,5\"", 0.0f },
        { "lowcut=\"\"", 0.0f },
        { "lowcut=\"-0\"", 0.0f },
        { "lowcut=\"1e999\"", 1.0f },
        { "lowcut=\"0.25e1x\"", 1.0f },
        { "lowcut=\" \t+.5\"", 0.5f },
        { "lowcut=\"5e-1\"", 0.5f },
        { "lowcut=\"0.75e\"", 0.75f },
        { "lowcut=\"0.75E+\"", 0.75f },
        { "lowcut=\"0.625.5\"", 0.625f },
        { "lowcut=\"0x1p-1\"", 0.0f },
        { "lowcut=\"nan\"", 0.0f },
        { "lowcut=\"INF\"", 1.0f },
        { "lowcut=\"-inf\"", 0.0f },
        { "lowcut=\"  n\"", 0.0f },
        { "lowcut=\"1e99999999999999\"", 1.0f },      // an exponent beyond any int
        { "lowcut=\"1e-99999999999999\"", 0.0f },
        { "Lowcut=\"0.75\"", 0.3f },                 // names compare case-sensitively
        { "other=\"0.75\"", 0.3f },                  // missing: unchanged
        { "lowcut=\"0.125\" lowcut=\"0.875\"", 0.125f } // the first attribute of a name counts
    };

    for (const auto& c : cases)
    {
        // 0.3 is a value no case expects, so any parameter the load touched shows up as changed.
        setAllParameters (0.3f);
        // Cleared before each load so that the check below sees each load raise the flag, even
        // when the attribute is missing or misnamed.
        processor.updatePending = false;
        load (settingsBlock (c.attributes));

        const auto lowcut = parameter ("lowcut").getValue();
        EXPECT_FLOAT_EQ (lowcut, c.expected) << c.attributes;
        // EXPECT_FLOAT_EQ treats -0 and +0 as equal, so this is what catches "-0" or a negative
        // value clamped to a negative zero.
        EXPECT_FALSE (std::signbit (lowcut)) << c.attributes;
        EXPECT_TRUE (processor.updatePending) << c.attributes;

        // Only the named parameter may change; a load never resets the parameters it does not
        // mention.
        for (auto* other : processor.getParameters())
        {
            if (other != &parameter ("lowcut"))
            {
                EXPECT_EQ (other->getValue(), 0.3f) << c.attributes;
            }
        }
    }
}

// The settings map keeps every attribute with a non-empty value, parameters included. For a
// repeated name, the later value wins here ("again"), while a parameter takes the first.
TEST_F (SavedState, LoadFillsTheSettingsMapWithNonEmptyAttributes)
{
    load (settingsBlock ("drive1=\"0.5\" empty=\"\" note=\"hi\" note=\"again\" plugin=\"Old\""));

    const std::map<juce::String, juce::String> expected {
        { "drive1", "0.5" }, { "note", "again" }, { "plugin", "Old" }
    };
    // Copied into an ordered std::map so the comparison does not depend on the container type or
    // iteration order of settingsMap.
    const std::map<juce::String, juce::String> stored (processor.settingsMap.begin(), processor.settingsMap.end());
    EXPECT_EQ (stored, expected);

    // The next save writes the parameter's own value under its name, once, and drops the key.
    parameter ("drive1").setValue (0.25f);
    const auto document = saveAndParse();
    // At save time the parameter's live value replaces the loaded text under its name, and the
    // writer's own plugin name replaces the stored "Old".
    EXPECT_EQ (document->getStringAttribute ("drive1"), "0.2500");
    EXPECT_EQ (document->getStringAttribute ("plugin"), "Zentrov Vorantis EQ");
    EXPECT_EQ (processor.settingsMap.count ("drive1"), 0u);
    EXPECT_FALSE (document->hasAttribute ("empty"));
    // 28 parameters, six writer keys and "note": "plugin" is one of the six, "empty" was never
    // stored, and "drive1" was removed from the map.
    EXPECT_EQ (attributeNames (*document).size(), productParameterIds.size() + 7);
}

// The root tag is compared ignoring letter case, and both the parameters and the extra keys are
// taken from any of these spellings.
TEST_F (SavedState, RootTagMatchesInAnyLetterCase)
{
    for (const auto* tag : { "settings", "SETTINGS", "Settings" })
    {
        setAllParameters (0.3f);
        load (settingsBlock ("drive3=\"0.75\" extra=\"x\"", tag));
        EXPECT_EQ (parameter ("drive3").getValue(), 0.75f) << tag;
        EXPECT_EQ (processor.settingsMap.count ("extra"), 1u) << tag;
    }
}

// Each unusable block leaves the parameters and the settings map exactly as they were, yet still
// raises updatePending.
TEST_F (SavedState, UnusableBlocksChangeNothingButRaiseTheUpdateRequest)
{
    const auto good = settingsBlock ("drive3=\"0.75\" extra=\"x\"");
    const std::string goodText = statetest::documentText (good);

    // Frames the valid text behind a length field that does not match it.
    auto withLength = [&] (juce::uint32 length) { return frameBlock (goodText, length); };

    // 0x80000010 and 0xffffffff are negative when read as signed 32-bit values; cutting the block
    // in half removes both the end of the document and the zero byte.
    const std::vector<std::pair<const char*, juce::MemoryBlock>> cases {
        { "empty block", juce::MemoryBlock() },
        { "8 bytes", juce::MemoryBlock (good.getData(), 8) },
        { "wrong magic", frameBlock (goodText, (juce::uint32) goodText.size(), "VC1!") },
        { "zero length", withLength (0) },
        { "negative length", withLength (0x80000010u) },
        { "length -1", withLength (0xffffffffu) },
        { "cut text", juce::MemoryBlock (good.getData(), good.getSize() / 2) },
        { "not XML", frameBlock ("settings drive3=0.75") },
        { "wrong root", settingsBlock ("drive3=\"0.75\" extra=\"x\"", "preset") },
        { "unclosed", frameBlock ("<settings drive3=\"0.75\">") },
    };

    for (const auto& [name, block] : cases)
    {
        setAllParameters (0.3f);
        // A single sentinel entry, so a load that cleared or replaced the map would show up in the
        // size or key checks.
        processor.settingsMap = { { "kept", "yes" } };
        processor.updatePending = false;

        load (block);

        EXPECT_EQ (parameterValues(), std::vector<float> (productParameterIds.size(), 0.3f)) << name;
        ASSERT_EQ (processor.settingsMap.size(), 1u) << name;
        EXPECT_EQ (processor.settingsMap.begin()->first, "kept") << name;
        EXPECT_TRUE (processor.updatePending) << name;
    }

    // A null pointer with a positive size must leave the state unchanged.
    processor.setStateInformation (nullptr, 100);
    EXPECT_EQ (parameter ("drive3").getValue(), 0.3f);
}

TEST_F (SavedState, ReaderRefusesOnlyTheConstructsThatFault)
{
    // Each construct on which the framework's XML parser faults, next to its well-formed
    // neighbour. The reader reads what it can read soundly and refuses the rest.
    auto repeat = [] (const std::string& piece, int times)
    {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += piece;
        return text;
    };

    const std::string start = "<settings drive3=\"0.75\"";
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

    struct Case { const char* name; std::string text; bool loads; };
    // When a case loads, drive3 becomes 0.75 and the map is replaced wholesale, so "kept"
    // disappears; when it is refused, both stay as they were.
    const std::vector<Case> cases {
        { "plain DOCTYPE", declaration + "<!DOCTYPE settings>" + start + "/>", true },
        { "DOCTYPE with an internal subset", "<!DOCTYPE settings [<!ELEMENT settings ANY>]>" + start + "/>", true },
        { "declared entity, not used", "<!DOCTYPE s [<!ENTITY a \"x\">]>" + start + "/>", true },
        { "declared entity, used", "<!DOCTYPE s [<!ENTITY a \"x\">]>" + start + " note=\"&a;\"/>", false },
        { "self-referring entity", "<!DOCTYPE s [<!ENTITY a \"x&a;\">]>" + start + " note=\"&a;\"/>", false },
        { "instruction after the declaration", declaration + "<?app data?>" + start + "/>", true },
        { "comment holding <?", declaration + "<!-- <? -->" + start + "/>", true },
        { "instruction then text in the element", start + "><?pi?>x</settings>", true },
        { "instruction in the element never closed", start + "><?pi x</settings>", false },
        { "entity read as an element", start + ">&<a b=\"1\"/>;</settings>", true },
        { "entity read as an element cut off", start + ">&<a>&#x;</settings>", false },
        { "hexadecimal reference", start + " note=\"&#x41;\"/>", true },
        { "hexadecimal reference cut off", start + " note=\"&#x4", false },
        { "200,000 levels of nesting", start + ">" + repeat ("<a>", 200000) + repeat ("</a>", 200000) + "</settings>", true },
        { "200,000 levels never closed", start + ">" + repeat ("<a>", 200000), false },
        { "5,000 elements side by side", start + ">" + repeat ("<a/>", 5000) + "</settings>", true },
    };

    for (const auto& c : cases)
    {
        setAllParameters (0.3f);
        processor.settingsMap = { { "kept", "yes" } };
        load (frameBlock (c.text));

        EXPECT_EQ (parameter ("drive3").getValue(), c.loads ? 0.75f : 0.3f) << c.name;
        // The map is replaced on a successful load, not merged, which is why "kept" counts 0
        // there.
        EXPECT_EQ (processor.settingsMap.count ("kept"), c.loads ? 0u : 1u) << c.name;
    }
}

TEST_F (SavedState, LengthBeyondTheBlockReadsTheBytesPresent)
{
    const auto good = settingsBlock ("drive3=\"0.75\"");
    // A length field larger than the block is limited to the bytes actually present, and the
    // document still loads.
    load (frameBlock (statetest::documentText (good), 100000));
    EXPECT_EQ (parameter ("drive3").getValue(), 0.75f);

    // A shorter length field cuts the text: here inside the document, which then does not parse.
    setAllParameters (0.3f);
    // 20 bytes end inside the XML declaration, before the root element, so nothing is read and
    // drive3 keeps 0.3.
    load (frameBlock (statetest::documentText (good), 20));
    EXPECT_EQ (parameter ("drive3").getValue(), 0.3f);

    // Text after the first zero byte is not read.
    load (frameBlock (statetest::documentText (good) + std::string (1, '\0') + "<junk", 1000));
    EXPECT_EQ (parameter ("drive3").getValue(), 0.75f);
}

// A note value with a truncated lead byte still lands in the map, and the save that follows still
// produces a parseable document.
TEST_F (SavedState, MalformedUtf8IsReadWithoutRunningPastTheText)
{
    // Lead bytes without their continuation bytes, the last one at the very end of the text.
    load (frameBlock ("<?pi \xff\xff?><settings drive3=\"0.75\" note=\"a\xc3\"/>\xf0"));
    EXPECT_EQ (parameter ("drive3").getValue(), 0.75f);
    EXPECT_EQ (processor.settingsMap.count ("note"), 1u);
    EXPECT_NE (parseDocument (save()), nullptr);
}

// The saved block must match byte for byte what copyXmlToBinary writes for an element holding each
// parameter as "%.4f" in registration order, then every map entry in the map's iteration order.
TEST_F (SavedState, BlockIsWhatXmlElementAndCopyXmlToBinaryWrite)
{
    // Values of every kind the map can hold: escaped characters, control characters,
    // text beyond ASCII, and code points beyond Unicode that character references give.
    load (settingsBlock ("drive1=\"0.1\" marks=\"&amp;&lt;&gt;&quot;&apos;\" controls=\"&#9;&#10;&#13;&#1;&#127;\" "
                         "\xc3\xa9t\xc3\xa9=\"\xe6\x97\xa5 \xf0\x9f\x98\x80\" far=\"&#x110000;&#x7FFFFFFF;&#xFFFFFFFF;\""));

    // A fixed seed makes the 300 random keys and values the same on every run.
    std::mt19937 random (7);

    for (int i = 0; i < 300; ++i)
    {
        juce::String key ("k"), value;

        // Runs the body length times, 0 to 11, so key and value grow together; a length of 0
        // leaves the key "k" with an empty value.
        for (int length = (int) (random() % 12); --length >= 0;)
        {
            key += juce::String::charToString ((juce::juce_wchar) ("abcXYZ09_.-:"[random() % 12]));
            // Half of the characters are ASCII (1..0x7F) and half may be any code point up to
            // 0x10FFFF; neither is ever the null character.
            value += juce::String::charToString ((juce::juce_wchar) (1 + random() % (random() % 2 == 0 ? 0x80 : 0x10ffff)));
        }

        // Keys can repeat across iterations; the later value then replaces the earlier one.
        processor.settingsMap[key] = value;
    }

    // Values come in steps of 1/10000, so their four-decimal text is exact.
    for (auto* p : processor.getParameters())
        p->setValue ((float) (random() % 10001) / 10000.0f);

    const auto saved = save();

    juce::XmlElement reference ("settings");

    for (auto* p : processor.getParameters())
    {
        char text[32];
        std::snprintf (text, sizeof (text), "%.4f", (double) p->getValue());
        reference.setAttribute (dynamic_cast<juce::AudioProcessorParameterWithID*> (p)->paramID, text);
    }

    // For the blocks to match, the map must by now hold every non-parameter key the save wrote, in
    // the order the save wrote them.
    for (const auto& [key, value] : processor.settingsMap)
        reference.setAttribute (key, value);

    juce::MemoryBlock expected;
    juce::AudioProcessor::copyXmlToBinary (reference, expected);
    // Comparing sizes first gives a clearer message than the byte comparison alone when the
    // lengths differ.
    ASSERT_EQ (saved.getSize(), expected.getSize());
    EXPECT_EQ (saved, expected);
}

TEST_F (SavedState, RoundTripKeepsValuesAndForeignKeysWithEscapedCharacters)
{
    // Holds every character XML must escape, along with one character beyond ASCII.
    const juce::String folder = juce::String::fromUTF8 ("C:/Tom & Jerry's <\"Studio\"> \xc3\xa9");
    juce::XmlElement foreign ("settings");
    foreign.setAttribute ("folder", folder);
    foreign.setAttribute ("Zeta", "z");
    juce::MemoryBlock foreignBlock;
    juce::AudioProcessor::copyXmlToBinary (foreign, foreignBlock);
    load (foreignBlock);

    // (i + 1) / 29 gives 28 distinct values strictly between 0 and 1, so a parameter swapped with
    // another or left at its default would show.
    for (int i = 0; i < (int) processor.getParameters().size(); ++i)
        processor.getParameters()[i]->setValue ((float) (i + 1) / 29.0f);

    const auto first = save();
    // The ampersand in the loaded value must be written escaped.
    EXPECT_NE (statetest::documentText (first).find ("Tom &amp; Jerry"), std::string::npos);

    // All parameters are zeroed first, so the second save can only show the values that the reload
    // brought back.
    setAllParameters (0.0f);
    load (first);
    const auto second = save();

    const auto a = parseDocument (first);
    const auto b = parseDocument (second);
    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);

    for (const auto& id : productParameterIds)
        EXPECT_EQ (a->getStringAttribute (id), b->getStringAttribute (id)) << id;

    EXPECT_EQ (b->getStringAttribute ("folder"), folder);
    EXPECT_EQ (b->getStringAttribute ("Zeta"), "z");
    EXPECT_EQ (attributeNames (*a), attributeNames (*b));

    // Saving again without a load keeps the same attributes in the same order.
    EXPECT_EQ (attributeNames (*parseDocument (save())), attributeNames (*b));
}

TEST_F (SavedState, NamesBeyondAsciiLoadInEveryLocaleAndAreSavedBackUnchanged)
{
    const char* names[] {
        "\xc3\xa9t\xc3\xa9",                          // été
        "a\xc2\xb7" "b",                               // a·b: the middle dot
        "\xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1",      // Ωμέγα
        "\xe5\x90\x8d\xe5\x89\x8d",                    // 名前
        "x\xcc\x81",                                   // x and a combining acute accent
        "\xe2\x80\xbf" "tie",                          // ‿tie: the undertie
        "\xf0\x9d\x92\xb3",                            // 𝒳: beyond the Basic Multilingual Plane
        "\xc2\xaa\xc2\xba",                            // ªº: letters to some C libraries only
    };

    for (const auto* localeName : statetest::hostLocales)
    {
        const statetest::ScopedLocale locale (localeName);
        ASSERT_TRUE (locale.applied) << localeName;

        // Copied into std::string so it can be concatenated with the attribute text.
        for (const std::string name : names)
        {
            SCOPED_TRACE ("key " + name + " in the locale \"" + localeName + "\"");
            setAllParameters (0.0f);
            load (settingsBlock ("drive1=\"0.25\" " + name + "=\"\xe6\x97\xa5 1\""));

            EXPECT_FLOAT_EQ (parameter ("drive1").getValue(), 0.25f) << "the state was refused";

            const auto saved = statetest::documentText (save());
            // The writer escapes every character of a value beyond ASCII, as the framework's does.
            EXPECT_NE (saved.find (" " + name + "=\"&#26085; 1\""), std::string::npos) << saved;
        }
    }
}

// The limit counts UTF-16 units, not code points: a character beyond the Basic Multilingual Plane
// counts as two units, and a two-byte UTF-8 character as one, so 254 copies of é are kept.
TEST (PlatformStandIns, UserNameLongerThan254Utf16UnitsIsEmpty)
{
    const juce::String clef = juce::String::fromUTF8 ("\xf0\x9d\x84\x9e"); // two UTF-16 units

    auto repeat = [] (const juce::String& s, int times)
    {
        juce::String result;
        for (int i = 0; i < times; ++i)
            result += s;
        return result;
    };

    const std::vector<std::pair<juce::String, bool>> cases {
        { "", true },
        { "user1", true },
        { repeat ("a", 254), true },
        { repeat ("a", 255), false },
        { repeat (clef, 127), true },            // 254 units in 127 code points
        { repeat (clef, 127) + "a", false },     // 255 units
        { repeat (juce::String::fromUTF8 ("\xc3\xa9"), 254), true },
    };

    for (const auto& [name, kept] : cases)
        EXPECT_EQ (zentrov::platform::limitUserName (name), kept ? name : juce::String()) << name.length();
}

TEST (PlatformStandIns, UtcTimeText)
{
    // The input is seconds since the Unix epoch, and the output is the 20-character UTC text that
    // DateIsCurrentUtcTime checks.
    EXPECT_EQ (zentrov::platform::formatUtcTime (0), "1970-01-01T00:00:00Z");
    EXPECT_EQ (zentrov::platform::formatUtcTime (951782400), "2000-02-29T00:00:00Z");
    EXPECT_EQ (zentrov::platform::formatUtcTime (1742031667), "2025-03-15T09:41:07Z");

    // The input is past the largest signed 32-bit second count, so the formatter must handle
    // 64-bit time.
    EXPECT_EQ (zentrov::platform::formatUtcTime (4102444800), "2100-01-01T00:00:00Z");

    // Beyond what calendar time can hold: no text rather than a wrong one.
    EXPECT_EQ (zentrov::platform::formatUtcTime (std::numeric_limits<int64_t>::max()), "");
}
