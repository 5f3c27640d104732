#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace juce
{

/**
    Reads saved-state blocks and the texts inside them. A block comes from the host and
    may be damaged or hostile, so the reader keeps the framework's XML parser and number
    reader away from the inputs on which they crash, hang or read past the text.
*/
struct StateTextZentrov
{
    /** The magic at the start of a saved block: "VC2!" as a little-endian 32-bit value. */
    static constexpr uint32 magic = 0x21324356;
    static constexpr int headerSize = 8;

    /** The document text of a block: the bytes after the header, as many as the length
        field says and the block holds, up to the first zero byte, decoded as UTF-8.
        Empty when the block is too short, has another magic or a length of 0 or less. */
    static String readBlockText (const void* data, int sizeInBytes);

    /** The XML element of a text, or nothing when it does not parse, or when it is one of
        the texts the framework's parser cannot handle safely (see the .cpp). */
    static std::unique_ptr<XmlElement> parse (const String& text);

    /** The number at the start of a text, read as String::getDoubleValue reads it; 0 when
        there is none. */
    static double readNumber (const String& text);
};

} // namespace juce
