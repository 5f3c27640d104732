// The state reader against the framework's XML parser, which defines what a saved
// document means: the same texts must parse and fail, with the same root element.

#include <gtest/gtest.h>

#include "HostLocales.h"
#include "XmlReference.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using statetest::juceParserIsSafeOn;
using statetest::namesReadAlike;
using statetest::readWithJuce;

namespace
{
    // Passes the byte count along with the pointer, so the conversion reads exactly the bytes of
    // the text; an empty text gives an empty string.
    juce::String utf8 (const std::string& text)
    {
        return juce::String::fromUTF8 (text.c_str(), (int) text.size());
    }
}

// Each text is converted once, then read by both readers, and the two results must be equal,
// whether the text parses or fails.
TEST (StateReader, ReadsWhatTheFrameworkParserReads)
{
    const std::vector<std::string> texts {
        // What the writer writes, and what other writers may.
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <settings enable=\"1.0000\" note=\"Tom &amp; Jerry\"/>",
        "<settings a='single' b=\"dou'ble\" c='sin\"gle'/>",
        "\n\t <settings\n a = \"1\"\tb=\"2\" />",
        "<settings a=\"1\"></settings>",
        "<settings a=\"1\"><child b=\"2\">text<![CDATA[<raw>]]></child>tail</settings>",
        "<settings a=\"1\"></other>",
        "<SETTINGS a=\"1\"/>",
        "< settings a=\"1\"/>",
        "<settings a=\"&amp;&lt;&gt;&quot;&apos;&AMP;&Lt;\"/>",
        "<settings a=\"&#65;&#x42;&#X43;&#x1F600;&#233;\"/>",
        "<settings a=\"&#0;&#x0;x\"/>",
        "<settings a=\"&#1a2;&#99999999999;&#1234567890123;\"/>",
        "<settings a=\"&#x123456789;&#xFFFFFFFF;&#xG;&#;&#q;\"/>",
        "<settings a=\"&unknown;&; & b\" c=\"2\"/>",
        "<settings a=\"x\" a=\"y\" b=\"\"/>",
        "<settings \xc3\xa9t\xc3\xa9=\"\xe6\x97\xa5\" n.a-m_e:x=\"1\"/>",
        // Comments, processing instructions and declarations where the parser skips them.
        "<!-- note --><?pi data?>\n<settings a=\"1\"/>",
        "<?xml version=\"1.0\"?><!-- a <? in a comment --><settings a=\"1\"/>",
        "<?xml version=\"1.0\"?><?other instruction?><settings a=\"1\"/>",
        "<!DOCTYPE settings><settings a=\"&x;\"/>",
        "<!DOCTYPE settings SYSTEM \"settings.dtd\"><settings a=\"1\"/>",
        "<!DOCTYPE settings [<!ELEMENT settings ANY>]><settings a=\"1\"/>",
        "<!DOCTYPE settings><!DOCTYPE again><settings a=\"1\"/>",
        "<settings <!-- c --> a=\"1\" <?pi?>",
        "<settings a=\"1\"><!-- c --><?pi?><b/></settings>",
        "<settings a=\"1\">text<!-- c -->more</settings>",
        // The parser's leniencies.
        "<settings a=\"1\"",
        "<settings a=\"1\" ",
        "<settings a=\"",
        "<settings a=\"1\" b=2 c=\"3\"/>",
        "<settings a=\"1\"/> trailing <junk",
        "<settings a=\"1\"><b c=></settings>",
        "<settings a=\"1\">&unknown;</settings>",
        "<settings a=\"1\">&<b c=\"2\"/>;</settings>",
        "<settings a=\"1\">&<b c=\"2\">;</settings>",
        "<settings a=\"1\">&<b c;</settings>",
        // An error the parser carries on from clears an earlier one.
        "<settings a=\"1\"><b c></b>&unknown;</settings>",
        "<settings a=\"1\"><b c></b></settings>",
        // Texts that do not parse.
        "",
        "   ",
        "text",
        "<",
        "<>",
        "<settings a=\"1\">",
        "<settings a=\"1\"><b>",
        "<settings a=\"1\" b/>",
        "<settings a=\"1\" %/>",
        "<settings a=\"1\x22 b=\"2",
        "<settings a=\"x&amp;",
        "<settings a=\"1\"><![CDATA[never closed</settings>",
        "<settings a=\"1\"><!-- never closed</settings>",
        "<!-- never closed <settings a=\"1\"/>",
        "<?never closed <settings a=\"1\"/>",
        "<!DOCTYPE never closed <settings a=\"1\"/>",
        "<settings a=\"1\">&#x41;&amp</settings>",
        "<settings a=\"1\"><!x/></settings>",
    };

    // In a locale where the framework takes letters beyond ASCII in names, as ours does.
    const statetest::ScopedLocale locale (statetest::lettersLocale);
    // Stops the test if the locale cannot be set, so no text is compared under the wrong locale's
    // character rules.
    ASSERT_TRUE (locale.applied);

    for (const auto& text : texts)
    {
        const auto reading = utf8 (text);
        // Every listed text must satisfy both checks. The test stops at the first one that does
        // not, rather than skipping it as the generated-text test does.
        ASSERT_TRUE (juceParserIsSafeOn (reading) && namesReadAlike (reading)) << text;
        // Needs an equality operator between the two readings; the text is printed with any
        // mismatch.
        EXPECT_EQ (juce::StateReaderZentrov::read (reading), readWithJuce (reading)) << text;
    }
}

// Same comparison as the listed texts, but on 40000 random concatenations of grammar fragments, so
// unusual orderings get covered.
TEST (StateReader, ReadsWhatTheFrameworkParserReadsInGeneratedTexts)
{
    // Random sequences of the pieces the grammar is made of, with a fixed seed.
    const std::vector<std::string> pieces {
        "<?xml version=\"1.0\"?>", " ", "\n", "<!-- c -->", "<!--", "-->", "<?pi?>", "<?", "?>",
        "<!DOCTYPE settings>", "<!DOCTYPE s [<!ELEMENT s ANY>]>", "<settings", "<Settings", "<a", "<b",
        ">", "/>", "</settings>", "</a>", "</", " a=\"1\"", " b='x'", " c=\"&amp;&lt;&quot;\"",
        " d=\"&#65;&#x42;\"", " e=\"&foo;\"", " f=\"&\"", " g=\"&#xZZ;\"", " h=\"&#123456789012345;\"",
        " i=unquoted", " j", " =\"v\"", "=", "\"", "'", "&", ";", "&<b k=\"2\"/>;", "text",
        "<![CDATA[x]]>", "<![CDATA[", "]]>", "&#65;", "&#", "\xc3\xa9", "<\xc3\xa9 \xc3\xa9=\"1\"/>", "\t",
        " drive1=\"0.5\"", " /", "< ", "&unknown;", "&#x41;",
    };

    const statetest::ScopedLocale locale (statetest::lettersLocale);
    ASSERT_TRUE (locale.applied);

    // A fixed seed makes every run generate the same texts, so a failure can be repeated.
    std::mt19937 random (20250315);
    int compared = 0;

    for (int i = 0; i < 40000; ++i)
    {
        std::string text;
        // Between 1 and 14 pieces: a raw value of 27 gives 27 % 14 = 13, plus 1, so 14 pieces.
        const auto count = 1 + random() % 14;

        for (size_t j = 0; j < count; ++j)
            text += pieces[random() % pieces.size()];

        const auto reading = utf8 (text);

        // Texts outside either check are skipped and not counted in the compared total.
        if (! juceParserIsSafeOn (reading) || ! namesReadAlike (reading))
            continue;

        ++compared;
        // Stops at the first mismatch and prints that text, instead of reporting every later
        // failure.
        ASSERT_EQ (juce::StateReaderZentrov::read (reading), readWithJuce (reading)) << text;
    }

    // More than 25000 of the 40000 texts must be compared, so the skip above cannot quietly
    // discard most inputs.
    EXPECT_GT (compared, 25000);
}

namespace
{
    /** XML 1.0's NameStartChar and NameChar productions, from U+00A0 on. */
    bool isXmlNameCharacter (juce::juce_wchar c)
    {
        // Inclusive ranges. Anything below U+00B7, including ASCII letters, returns false here.
        // For example, 0xD7 falls between { 0xC0, 0xD6 } and { 0xD8, 0xF6 }, so it is refused, and
        // 0xE9 lies inside { 0xD8, 0xF6 }.
        static const std::pair<juce::uint32, juce::uint32> ranges[] {
            { 0xB7, 0xB7 }, { 0xC0, 0xD6 }, { 0xD8, 0xF6 }, { 0xF8, 0x2FF }, { 0x300, 0x36F },
            { 0x370, 0x37D }, { 0x37F, 0x1FFF }, { 0x200C, 0x200D }, { 0x203F, 0x2040 },
            { 0x2070, 0x218F }, { 0x2C00, 0x2FEF }, { 0x3001, 0xD7FF }, { 0xF900, 0xFDCF },
            { 0xFDF0, 0xFFFD }, { 0x10000, 0xEFFFF }
        };

        for (const auto& [first, last] : ranges)
            if (first <= (juce::uint32) c && (juce::uint32) c <= last)
                return true;

        return false;
    }

    std::string hex (const std::vector<juce::juce_wchar>& characters)
    {
        std::string text;

        // Lists at most the first 20 code points, each without leading zeros, so 0xE9 prints as "
        // U+E9". Longer lists end with " ...".
        for (size_t i = 0; i < std::min<size_t> (characters.size(), 20); ++i)
            text += " U+" + juce::String::toHexString ((int) characters[i]).toUpperCase().toStdString();

        return characters.size() > 20 ? text + " ..." : text;
    }
}

// For each host locale, every code point is checked in two ways. Anything the framework accepts in
// a name there must be accepted by ours. Any XML name character must also be accepted, unless that
// locale treats it as whitespace.
TEST (StateReader, NamesTakeEveryCharacterTheFrameworkTakesInSomeLocaleAndEveryXmlNameCharacter)
{
    for (const auto* localeName : statetest::hostLocales)
    {
        SCOPED_TRACE (std::string ("locale \"") + localeName + "\"");
        const statetest::ScopedLocale locale (localeName);
        // Without the locale applied, the framework's character rules would come from another
        // locale and the comparison would be meaningless.
        ASSERT_TRUE (locale.applied);

        std::vector<juce::juce_wchar> frameworkOnly, xmlRefused;

        // Covers all 0x110000 code points, surrogates included, once per locale.
        for (juce::juce_wchar c = 0; c < 0x110000; ++c)
        {
            // Ours must not depend on the locale, yet has to agree with the framework's choice in
            // each one.
            const auto ours = juce::StateReaderZentrov::isNameCharacter (c);

            // Collects the characters the framework takes in names in this locale but ours
            // refuses.
            if (statetest::frameworkTakesInName (c) && ! ours)
                frameworkOnly.push_back (c);

            // Where the locale calls an XML name character whitespace, it ends the name.
            if (isXmlNameCharacter (c) && ! ours && ! juce::CharacterFunctions::isWhitespace (c))
                xmlRefused.push_back (c);
        }

        EXPECT_TRUE (frameworkOnly.empty()) << "refused, though the framework takes them here:" << hex (frameworkOnly);
        EXPECT_TRUE (xmlRefused.empty()) << "XML name characters refused:" << hex (xmlRefused);
    }

    // The same rule in every locale.
    EXPECT_TRUE (juce::StateReaderZentrov::isNameCharacter (0xE9));   // é
    // Falls in the first range, { 0xB7, 0xB7 }, of the XML table above.
    EXPECT_TRUE (juce::StateReaderZentrov::isNameCharacter (0xB7));   // middle dot
    // Sits in the gap between the XML ranges { 0xC0, 0xD6 } and { 0xD8, 0xF6 }.
    EXPECT_FALSE (juce::StateReaderZentrov::isNameCharacter (0xD7));  // multiplication sign
    // '=' ends a name and starts an attribute's value, so accepting it would merge the two.
    EXPECT_FALSE (juce::StateReaderZentrov::isNameCharacter ('='));
}
