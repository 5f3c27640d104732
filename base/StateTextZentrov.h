#pragma once

#include <juce_core/juce_core.h>

namespace juce
{

/**
    Reads the document text of a saved-state block and the numbers inside it. A block
    comes from the host and may be damaged or hostile, so nothing here reads past the
    block or the text; the document itself is read by StateReaderZentrov.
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

    /** The number at the start of a text, read as String::getDoubleValue reads it; 0 when
        there is none. */
    static double readNumber (const String& text);
};

} // namespace juce
