// The state reader against the framework's XML parser, which defines what a saved
// document means: the same texts must parse and fail, with the same root element.

#include <gtest/gtest.h>

#include "XmlReference.h"

#include <random>
#include <string>
#include <vector>

using statetest::juceParserIsSafeOn;
using statetest::readWithJuce;

namespace
{
    juce::String utf8 (const std::string& text)
    {
        return juce::String::fromUTF8 (text.c_str(), (int) text.size());
    }
}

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

    for (const auto& text : texts)
    {
        const auto reading = utf8 (text);
        ASSERT_TRUE (juceParserIsSafeOn (reading)) << text;
        EXPECT_EQ (juce::StateReaderZentrov::read (reading), readWithJuce (reading)) << text;
    }
}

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

    std::mt19937 random (20250315);
    int compared = 0;

    for (int i = 0; i < 40000; ++i)
    {
        std::string text;
        const auto count = 1 + random() % 14;

        for (size_t j = 0; j < count; ++j)
            text += pieces[random() % pieces.size()];

        const auto reading = utf8 (text);

        if (! juceParserIsSafeOn (reading))
            continue;

        ++compared;
        ASSERT_EQ (juce::StateReaderZentrov::read (reading), readWithJuce (reading)) << text;
    }

    EXPECT_GT (compared, 25000);
}
