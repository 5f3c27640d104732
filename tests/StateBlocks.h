#pragma once

// Builds and reads saved-state blocks byte by byte, without the processor's own code,
// so the tests check the format against an independent reading of it.

#include <juce_core/juce_core.h>

#include <cstring>
#include <string>

namespace statetest
{
    /** A block with the given magic, length field and text, followed by a zero byte. */
    inline juce::MemoryBlock frameBlock (const std::string& text, juce::uint32 lengthField,
                                         const char* magic = "VC2!")
    {
        juce::MemoryBlock block (8 + text.size() + 1, true);
        auto* bytes = static_cast<unsigned char*> (block.getData());
        std::memcpy (bytes, magic, 4);

        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = (unsigned char) ((lengthField >> (8 * i)) & 0xff);

        std::memcpy (bytes + 8, text.data(), text.size());
        return block;
    }

    /** A well-framed block holding the given document text. */
    inline juce::MemoryBlock frameBlock (const std::string& text)
    {
        return frameBlock (text, (juce::uint32) text.size());
    }

    /** A block holding a "settings" document with the given attribute text. */
    inline juce::MemoryBlock settingsBlock (const std::string& attributes, const std::string& tag = "settings")
    {
        return frameBlock ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <" + tag + " " + attributes + "/>");
    }

    /** The document text of a saved block: the bytes after the 8-byte header, without the zero byte. */
    inline std::string documentText (const juce::MemoryBlock& block)
    {
        if (block.getSize() < 9)
            return {};

        return std::string (static_cast<const char*> (block.getData()) + 8, block.getSize() - 9);
    }

    /** The block's document, parsed by JUCE's XML parser. */
    inline std::unique_ptr<juce::XmlElement> parseDocument (const juce::MemoryBlock& block)
    {
        return juce::parseXML (juce::String::fromUTF8 (documentText (block).c_str()));
    }
}
