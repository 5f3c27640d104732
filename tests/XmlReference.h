#pragma once

// The framework's XML parser as the reference for the state reader: what juce::parseXML
// makes of a text, in the form the reader gives, and a conservative test of whether the
// parser can be run on a text at all (it crashes, hangs or reads past the text on some).

#include "base/StateReaderZentrov.h"

#include <optional>
#include <ostream>

namespace statetest
{
    /** The root element juce::parseXML reads from a text, or nothing. */
    inline std::optional<juce::StateDocumentZentrov> readWithJuce (const juce::String& text)
    {
        const auto element = juce::parseXML (text);

        if (element == nullptr)
            return {};

        juce::StateDocumentZentrov document { element->getTagName(), {} };

        for (int i = 0; i < element->getNumAttributes(); ++i)
            document.attributes.emplace_back (element->getAttributeName (i), element->getAttributeValue (i));

        return document;
    }

    /** Whether the framework's parser lets a character continue a name: its table for
        the first 160 code points, the C library's letters and digits in the current
        locale beyond. */
    inline bool frameworkTakesInName (juce::juce_wchar c)
    {
        static const juce::uint32 table[] = { 0, 0x7ff6000, 0x87fffffe, 0x7fffffe, 0 };

        if ((juce::uint32) c < 160)
            return (table[(juce::uint32) c >> 5] & (1u << ((juce::uint32) c & 31))) != 0;

        return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
    }

    /** False when the text holds a character that the state reader takes in a name and
        the framework's parser, in the current locale, does not: there the two differ
        by design. */
    inline bool namesReadAlike (const juce::String& text)
    {
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();

            if (juce::StateReaderZentrov::isNameCharacter (c) != frameworkTakesInName (c))
                return false;
        }

        return true;
    }

    inline int countStartTags (const juce::String& text)
    {
        int count = 0;

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
            if (p.getAndAdvance() == '<' && *p != '/' && *p != '!' && *p != '?')
                ++count;

        return count;
    }

    /** False for every text on which the framework's parser is known to fault, and for
        more: it only has to keep the reference runs safe. */
    inline bool juceParserIsSafeOn (const juce::String& text)
    {
        // Declared entities may refer to themselves: endless recursion.
        if (text.containsIgnoreCase ("<!entity"))
            return false;

        // A processing instruction followed by text inside an element: an endless loop.
        // After the first start tag, each one must be followed by the end of the text or
        // by an element or end tag.
        auto firstTag = text.getCharPointer();

        while (! firstTag.isEmpty() && ! (*firstTag == '<' && firstTag[1] != '?' && firstTag[1] != '!'))
            ++firstTag;

        const juce::String afterFirstTag (firstTag);

        for (auto start = afterFirstTag.indexOf ("<?"); start >= 0; start = afterFirstTag.indexOf (start + 2, "<?"))
        {
            const auto end = afterFirstTag.indexOf (start + 2, "?>");

            if (end < 0)
                break;

            const auto next = afterFirstTag.substring (end + 2).trimStart();

            if (next.isNotEmpty() && ! (next[0] == '<' && next[1] != '!' && next[1] != '?'))
                return false;
        }

        // A hexadecimal reference cut off by the end of the text, or of an entity's text
        // that is parsed again as elements, makes it read past the end.
        const auto lastReference = text.lastIndexOf ("&#");

        if (lastReference >= 0 && ! text.substring (lastReference).containsChar (';'))
            return false;

        if (text.contains ("&<") && text.contains ("&#"))
            return false;

        // It recurses once per level of nesting, with large frames under the sanitizers:
        // the number of start tags bounds the depth.
        return text.length() < 100000 && countStartTags (text) <= 1000;
    }
}

namespace juce
{
    inline bool operator== (const StateDocumentZentrov& a, const StateDocumentZentrov& b)
    {
        return a.tagName == b.tagName && a.attributes == b.attributes;
    }

    inline std::ostream& operator<< (std::ostream& out, const StateDocumentZentrov& document)
    {
        out << "<" << document.tagName;

        for (const auto& [name, value] : document.attributes)
            out << " " << name << "=[" << value << "]";

        return out << ">";
    }
}
