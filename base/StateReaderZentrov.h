#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace juce
{

/** The root element of a saved-state document, as far as the state uses it: its tag
    name and its attributes, in document order. */
struct StateDocumentZentrov
{
    String tagName;
    std::vector<std::pair<String, String>> attributes;
};

/**
    Reads the root element of a saved-state document in one pass, in time linear in the
    text's length and with memory bounded by it.

    It gives what juce::parseXML gives for the same text: the same texts parse and fail,
    with the same attribute names and values, including the framework's leniencies (an
    unknown entity reads as its name, a start tag cut off by the end of the text still
    counts, text after the root element is ignored). Where the framework's parser faults,
    it reads the text as the parser means to:
    - deep nesting: the framework recurses once per level and exhausts the stack; this
      reader keeps its place in a list;
    - a processing instruction followed by text inside an element: the framework loops
      forever; here it is skipped like a comment;
    - a character reference cut off by the end of the text: the framework steps over the
      terminator and reads on; here the text ends there.
    Where the framework takes quadratic time (its string appends, its pool of attribute
    names, searches repeated from each position), this reader takes linear time.

    Names are read by one rule in every locale: the framework asks the C library whether
    a character beyond ASCII is a letter or digit, so the same name loads in one host and
    not in another. See isNameCharacter.

    It refuses one construct that the framework reads: an entity that the document's DTD
    may declare. The framework's expansion of declared entities recurses without end on a
    self-reference and grows exponentially with nested ones, and this reader does not
    expand them at all.
*/
class StateReaderZentrov
{
public:
    /** The document's root element, or nothing when the text does not parse. */
    static std::optional<StateDocumentZentrov> read (const String& text);

    /** Whether a character continues a tag or attribute name. The rule is the same in
        every locale: ASCII letters, digits, "_", "-", ":" and "."; every character that
        XML 1.0 allows in names; and the few beyond those that some C library counts as
        letters or digits, so that every name the framework reads in some locale is read
        here too. A character that the locale calls whitespace still ends a name, as it
        separates names everywhere else in the reader (U+1680, an XML name character, is
        whitespace in UTF-8 locales). */
    static bool isNameCharacter (juce_wchar c) noexcept;

private:
    using Pointer = String::CharPointerType;

    /** Finds an ASCII pattern from a position on, remembering the last answer: the parser
        searches for the same pattern again from positions it has searched from before. */
    struct Finder
    {
        const char* pattern;
        const char* searchedFrom = nullptr;
        const char* found = nullptr;

        const char* find (const char* from);
    };

    struct Finders
    {
        Finder semicolon { ";" }, closingBracket { ">" }, endOfComment { "-->" }, endOfInstruction { "?>" };
    };

    enum class ElementStart { none, closed, open };
    enum class ContentStep { finished, childElement, entityElements };
    enum class FrameKind : uint8 { content, contentInText, entity };

    /** Where the text of an entity is parsed as elements, and where reading goes on after it. */
    struct EntityContext
    {
        String text;
        Pointer resumeAt;
        bool resumeOutOfData;
        Finders resumeFinders;
    };

    explicit StateReaderZentrov (const String& text);

    std::optional<StateDocumentZentrov> readDocument();
    bool readDeclarationAndDtd();
    void readElements();

    ElementStart readStartTag (bool isRoot);
    ContentStep readContent (FrameKind& kind);
    std::optional<ContentStep> readText();
    void enterEntity();
    void leaveEntity();

    String readQuotedString();
    void readEntity (std::string& result);
    void readCharacterReference (std::string& result);
    void readNamedEntity (std::string& result);

    void skipWhitespaceCommentsAndInstructions();
    bool skipPast (Finder& finder, int patternLength);
    juce_wchar readNextChar() noexcept;
    void fail() noexcept       { errorOccurred = true; }
    void carryOn() noexcept    { errorOccurred = false; }

    static Pointer findEndOfToken (Pointer p) noexcept;
    static void appendCharacter (std::string& text, juce_wchar c);

    Pointer input;
    Finders finders;
    bool outOfData = false;
    bool errorOccurred = false;
    bool dtdDeclaresEntities = false;
    bool refused = false;

    StateDocumentZentrov document;
    std::vector<FrameKind> frames;
    std::vector<EntityContext> entities;
    std::string scratch;
};

} // namespace juce
