#include "base/StateReaderZentrov.h"

#include <algorithm>
#include <cstring>

namespace juce
{

// The reader follows the steps of the framework's XML parser (juce_XmlDocument.cpp) so
// that it accepts and refuses the same texts, error flag included: an error that the
// parser may carry on from clears the flag that an earlier hard error set. Each element
// the parser would read by recursion is a frame in a list here.

const char* StateReaderZentrov::Finder::find (const char* from)
{
    // No occurrence between the last start and the last find means none from here either.
    if (searchedFrom != nullptr && searchedFrom <= from && (found == nullptr || from <= found))
        return found;

    searchedFrom = from;
    found = std::strstr (from, pattern);
    return found;
}

std::optional<StateDocumentZentrov> StateReaderZentrov::read (const String& text)
{
    return StateReaderZentrov (text).readDocument();
}

StateReaderZentrov::StateReaderZentrov (const String& text)
    : input (text.getCharPointer())
{
}

std::optional<StateDocumentZentrov> StateReaderZentrov::readDocument()
{
    if (input.isEmpty() || ! readDeclarationAndDtd())
        return {};

    const auto root = readStartTag (true);

    if (root == ElementStart::none)
        return {};

    if (root == ElementStart::open)
        frames.push_back (FrameKind::content);

    readElements();

    if (errorOccurred || refused)
        return {};

    return std::move (document);
}

bool StateReaderZentrov::readDeclarationAndDtd()
{
    // The XML declaration is skipped like any other processing instruction.
    skipWhitespaceCommentsAndInstructions();

    if (CharacterFunctions::compareUpTo (input, CharPointer_ASCII ("<!DOCTYPE"), 9) != 0)
        return true;

    input += 9;
    const auto dtdStart = input;

    for (int depth = 1; depth > 0;)
    {
        const auto c = readNextChar();

        if (outOfData)
            return false;

        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
    }

    dtdDeclaresEntities = String (dtdStart, input).containsIgnoreCase ("<!entity");
    return true;
}

void StateReaderZentrov::readElements()
{
    while (! frames.empty() && ! refused)
    {
        if (frames.back() == FrameKind::entity)
        {
            // Elements parsed from an entity's text, until none is left.
            const auto start = readStartTag (false);

            if (start == ElementStart::none)
            {
                leaveEntity();
                frames.pop_back();
            }
            else if (start == ElementStart::open)
            {
                frames.push_back (FrameKind::content);
            }

            continue;
        }

        switch (readContent (frames.back()))
        {
            case ContentStep::finished:
                frames.pop_back();
                break;

            case ContentStep::childElement:
            {
                const auto start = readStartTag (false);

                if (start == ElementStart::none)
                    frames.pop_back();
                else if (start == ElementStart::open)
                    frames.push_back (FrameKind::content);

                break;
            }

            case ContentStep::entityElements:
                enterEntity();
                frames.push_back (FrameKind::entity);
                break;
        }
    }
}

StateReaderZentrov::ElementStart StateReaderZentrov::readStartTag (bool isRoot)
{
    skipWhitespaceCommentsAndInstructions();

    if (outOfData || *input != '<')
        return ElementStart::none;

    ++input;
    auto endOfTag = findEndOfToken (input);

    if (endOfTag == input)
    {
        // A gap between "<" and the name is allowed.
        skipWhitespaceCommentsAndInstructions();
        endOfTag = findEndOfToken (input);

        if (endOfTag == input)
        {
            fail();
            return ElementStart::none;
        }
    }

    if (isRoot)
        document.tagName = String (input, endOfTag);

    input = endOfTag;

    for (;;)
    {
        skipWhitespaceCommentsAndInstructions();
        const auto c = *input;

        if (c == '/' && input[1] == '>')
        {
            input += 2;
            return ElementStart::closed;
        }

        if (c == '>')
        {
            ++input;
            return ElementStart::open;
        }

        if (! isNameCharacter (c))
        {
            // The end of the text inside a start tag is no error.
            if (! outOfData)
                fail();

            return ElementStart::closed;
        }

        const auto nameStart = input;
        const auto nameEnd = findEndOfToken (input);
        input = nameEnd;
        skipWhitespaceCommentsAndInstructions();

        if (readNextChar() != '=')
        {
            fail();
            return ElementStart::closed;
        }

        skipWhitespaceCommentsAndInstructions();

        // An unquoted value ends the attributes without an error.
        if (*input != '"' && *input != '\'')
            return ElementStart::closed;

        auto value = readQuotedString();

        if (isRoot)
            document.attributes.emplace_back (String (nameStart, nameEnd), std::move (value));
    }
}

StateReaderZentrov::ContentStep StateReaderZentrov::readContent (FrameKind& kind)
{
    for (;;)
    {
        if (kind == FrameKind::contentInText)
        {
            if (const auto step = readText())
                return *step;

            kind = FrameKind::content;
        }

        const auto beforeWhitespace = input;
        skipWhitespaceCommentsAndInstructions();

        if (outOfData)
        {
            fail();
            return ContentStep::finished;
        }

        if (*input != '<')
        {
            // A text, read from the whitespace before it on.
            input = beforeWhitespace;
            kind = FrameKind::contentInText;
            continue;
        }

        const auto next = input[1];

        if (next == '/')
        {
            // The element's end tag, whatever name it gives.
            skipPast (finders.closingBracket, 1);
            return ContentStep::finished;
        }

        if (next != '!' || CharacterFunctions::compareUpTo (input + 2, CharPointer_ASCII ("[CDATA["), 7) != 0)
            return ContentStep::childElement;

        for (input += 9;; ++input)
        {
            if (input.isEmpty())
            {
                fail();
                outOfData = true;
                break;
            }

            if (*input == ']' && input[1] == ']' && input[2] == '>')
            {
                input += 3;
                break;
            }
        }
    }
}

std::optional<StateReaderZentrov::ContentStep> StateReaderZentrov::readText()
{
    for (;;)
    {
        const auto c = *input;

        if (c == 0)
        {
            fail();
            outOfData = true;
            return ContentStep::finished;
        }

        if (c == '<')
        {
            const auto isComment = input[1] == '!' && input[2] == '-' && input[3] == '-';

            // A processing instruction is skipped like a comment: the framework's parser
            // stops its text there and then skips it as whitespace before the text again,
            // without end.
            // The text ends at any other markup.
            if (! isComment && input[1] != '?')
                return {};

            input += isComment ? 4 : 2;

            if (! skipPast (isComment ? finders.endOfComment : finders.endOfInstruction, isComment ? 3 : 2))
            {
                fail();
                outOfData = true;
                return ContentStep::finished;
            }

            continue;
        }

        if (c == '&')
        {
            scratch.clear();
            readEntity (scratch);

            // An entity that reads as markup is parsed as elements.
            if (scratch.size() > 1 && scratch[0] == '<')
                return ContentStep::entityElements;

            continue;
        }

        while (*input != '<' && *input != '&' && ! input.isEmpty())
            ++input;
    }
}

void StateReaderZentrov::enterEntity()
{
    entities.push_back ({ String (CharPointer_UTF8 (scratch.data()), CharPointer_UTF8 (scratch.data() + scratch.size())),
                          input, outOfData, finders });
    input = entities.back().text.getCharPointer();
    outOfData = false;
    finders = {};
}

void StateReaderZentrov::leaveEntity()
{
    const auto& context = entities.back();
    input = context.resumeAt;
    outOfData = context.resumeOutOfData;
    finders = context.resumeFinders;
    entities.pop_back();
}

String StateReaderZentrov::readQuotedString()
{
    std::string result;
    const auto quote = readNextChar();

    while (! outOfData)
    {
        const auto c = readNextChar();

        if (c == quote)
            break;

        // At the end of the text this steps back over the last character, as the framework does.
        --input;

        if (c == '&')
        {
            readEntity (result);
            continue;
        }

        const auto start = input;

        while (*input != quote && *input != '&' && ! input.isEmpty())
            ++input;

        if (input.isEmpty())
        {
            fail();
            outOfData = true;
            break;
        }

        result.append (start.getAddress(), (size_t) (input.getAddress() - start.getAddress()));

        if (*input == quote)
        {
            ++input;
            break;
        }
    }

    return String (CharPointer_UTF8 (result.data()), CharPointer_UTF8 (result.data() + result.size()));
}

void StateReaderZentrov::readEntity (std::string& result)
{
    ++input;

    static const std::pair<const char*, char> predefined[] {
        { "amp;", '&' }, { "quot;", '"' }, { "apos;", '\'' }, { "lt;", '<' }, { "gt;", '>' }
    };

    // The first letter tells whether a name can match; case conversion is slow.
    const auto first = CharacterFunctions::toUpperCase (*input);

    for (const auto& [name, character] : predefined)
    {
        const auto length = (int) std::strlen (name);

        if (first == CharacterFunctions::toUpperCase ((juce_wchar) name[0])
             && input.compareIgnoreCaseUpTo (CharPointer_ASCII (name), length) == 0)
        {
            input += length;
            result += character;
            return;
        }
    }

    if (*input == '#')
        readCharacterReference (result);
    else
        readNamedEntity (result);
}

void StateReaderZentrov::readCharacterReference (std::string& result)
{
    int64 code = 0;
    ++input;

    if (*input == 'x' || *input == 'X')
    {
        ++input;

        for (int digits = 0; *input != ';'; ++input)
        {
            const auto digit = CharacterFunctions::getHexDigitValue (*input);

            if (digit < 0 || ++digits > 8)
            {
                carryOn();
                break;
            }

            code = (code << 4) | digit;
        }

        // The character that ends the number is skipped; the framework skips the
        // terminator too and reads on past the text.
        if (! input.isEmpty())
            ++input;
    }
    else if (*input >= '0' && *input <= '9')
    {
        for (int digits = 0;; ++input)
        {
            const auto c = *input;

            if (c == 0)
            {
                carryOn();
                return;
            }

            if (c == ';')
                break;

            if (++digits > 12)
            {
                carryOn();
                break;
            }

            // Any character counts as a digit here, as in the framework.
            code = code * 10 + ((int) c - '0');
        }

        ++input;
    }
    else
    {
        carryOn();
        result += '&';
        return;
    }

    appendCharacter (result, (juce_wchar) (uint32) code);
}

void StateReaderZentrov::readNamedEntity (std::string& result)
{
    const auto nameStart = input.getAddress();
    const auto* semicolon = finders.semicolon.find (nameStart);

    if (semicolon == nullptr)
    {
        outOfData = true;
        result += '&';
        return;
    }

    input = Pointer (const_cast<char*> (semicolon + 1));

    if (dtdDeclaresEntities)
    {
        refused = true;
        return;
    }

    // An unknown entity reads as its name.
    carryOn();
    result.append (nameStart, (size_t) (semicolon - nameStart));
}

void StateReaderZentrov::skipWhitespaceCommentsAndInstructions()
{
    for (;;)
    {
        input.incrementToEndOfWhitespace();

        if (input.isEmpty())
        {
            outOfData = true;
            return;
        }

        if (*input != '<')
            return;

        if (input[1] == '!' && input[2] == '-' && input[3] == '-')
        {
            input += 4;

            if (! skipPast (finders.endOfComment, 3))
            {
                outOfData = true;
                return;
            }
        }
        else if (input[1] == '?')
        {
            input += 2;

            if (! skipPast (finders.endOfInstruction, 2))
            {
                outOfData = true;
                return;
            }
        }
        else
        {
            return;
        }
    }
}

bool StateReaderZentrov::skipPast (Finder& finder, int patternLength)
{
    const auto* found = finder.find (input.getAddress());

    if (found == nullptr)
        return false;

    input = Pointer (const_cast<char*> (found + patternLength));
    return true;
}

juce_wchar StateReaderZentrov::readNextChar() noexcept
{
    const auto c = input.getAndAdvance();

    if (c == 0)
    {
        outOfData = true;
        --input;
    }

    return c;
}

bool StateReaderZentrov::isNameCharacter (juce_wchar c) noexcept
{
    // The framework's table for the first 160 code points.
    static const uint32 asciiNameChars[] = { 0, 0x7ff6000, 0x87fffffe, 0x7fffffe, 0 };

    if ((uint32) c < (uint32) numElementsInArray (asciiNameChars) * 32)
        return (asciiNameChars[(uint32) c >> 5] & (1u << ((uint32) c & 31))) != 0;

    // XML 1.0's name characters from U+00A0 on, with the letters and digits that a C
    // library may add: ª µ º (glibc), ² ³ ¹ (Windows) and the circled letters (glibc).
    // Beyond the Basic Multilingual Plane, Windows' C library tests only the low 16 bits,
    // so any such character can pass there.
    static const std::pair<uint32, uint32> ranges[] {
        { 0xaa, 0xaa }, { 0xb2, 0xb3 }, { 0xb5, 0xb5 }, { 0xb7, 0xb7 }, { 0xb9, 0xba },
        { 0xc0, 0xd6 }, { 0xd8, 0xf6 }, { 0xf8, 0x37d }, { 0x37f, 0x1fff }, { 0x200c, 0x200d },
        { 0x203f, 0x2040 }, { 0x2070, 0x218f }, { 0x24b6, 0x24e9 }, { 0x2c00, 0x2fef },
        { 0x3001, 0xd7ff }, { 0xf900, 0xfdcf }, { 0xfdf0, 0xfffd }, { 0x10000, 0xffffffff }
    };

    const auto code = (uint32) c;
    const auto inRanges = std::any_of (std::begin (ranges), std::end (ranges),
                                       [code] (const auto& range) { return range.first <= code && code <= range.second; });

    return inRanges && ! CharacterFunctions::isWhitespace (c);
}

StateReaderZentrov::Pointer StateReaderZentrov::findEndOfToken (Pointer p) noexcept
{
    while (isNameCharacter (*p))
        ++p;

    return p;
}

void StateReaderZentrov::appendCharacter (std::string& text, juce_wchar c)
{
    // The framework's String append stops at a zero character: it adds nothing.
    if (c == 0)
        return;

    char buffer[8] = {};
    CharPointer_UTF8 end (buffer);
    end.write (c);
    text.append (buffer, (size_t) (end.getAddress() - buffer));
}

} // namespace juce
