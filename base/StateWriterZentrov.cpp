/*
 * Builds a saved-state block in one string: the constructor reserves the header and opens the
 * start tag, each writeAttribute appends one attribute, and writeBlock closes the element and
 * fills in the header. writeBlock belongs last, since it appends the closing text every time it
 * runs.
 */
#include "base/StateWriterZentrov.h"

#include "base/StateTextZentrov.h"

#include <cstring>

namespace juce
{

namespace
{
    /** The characters XmlElement writes as they are; every other one it escapes. */
    bool isWrittenAsItIs (uint32 c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || (c != 0 && c < 128 && std::strchr (" .,;:-()_+=?!$#@[]/|*%~{}'\\", (int) c) != nullptr);
    }
}

StateWriterZentrov::StateWriterZentrov (const String& tagName)
{
    // These eight zero bytes hold the header's place until writeBlock knows the text's length.
    text.append (StateTextZentrov::headerSize, '\0');
    text += "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <";
    writeRaw (tagName);
}

void StateWriterZentrov::writeAttribute (const String& name, const String& value)
{
    text += ' ';
    writeRaw (name);
    text += "=\"";
    writeEscaped (value);
    text += '"';
}

void StateWriterZentrov::writeBlock (MemoryBlock& destData)
{
    text += "/>";
    text += '\0';

    // The length leaves out the header and the final zero: a 60-byte string gives 51.
    const auto length = (uint32) (text.size() - (size_t) StateTextZentrov::headerSize - 1);

    for (int i = 0; i < 4; ++i)
    {
        // Both fields are little-endian, as readBlockText reads them back.
        text[(size_t) i] = (char) ((StateTextZentrov::magic >> (8 * i)) & 0xff);
        text[(size_t) (4 + i)] = (char) ((length >> (8 * i)) & 0xff);
    }

    destData.replaceAll (text.data(), text.size());
}

void StateWriterZentrov::writeRaw (const String& name)
{
    // As OutputStream writes a String: the bytes its characters take in UTF-8.
    text.append (name.toRawUTF8(), name.getNumBytesAsUTF8());
}

void StateWriterZentrov::writeEscaped (const String& value)
{
    for (auto p = value.getCharPointer();;)
    {
        const auto c = (uint32) p.getAndAdvance();

        if (c == 0)
            return;

        if (isWrittenAsItIs (c))
        {
            text += (char) c;
            continue;
        }

        switch (c)
        {
            case '&':   text += "&amp;"; break;
            case '"':   text += "&quot;"; break;
            case '>':   text += "&gt;"; break;
            case '<':   text += "&lt;"; break;
            // Any other character, such as a tab or "é", becomes a decimal reference: "é" is
            // written as "&#233;".
            default:    text += "&#" + std::to_string ((int) c) + ";"; break;
        }
    }
}

} // namespace juce
