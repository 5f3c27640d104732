#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace juce
{

/**
    Writes a saved-state block: byte for byte what AudioProcessor::copyXmlToBinary writes
    for an XmlElement with the same tag and attributes and no content, in the single-line
    form with the default header. It writes each attribute as it is given: the element's
    own setAttribute searches the attributes set so far, which makes a large settings map
    take quadratic time.
*/
class StateWriterZentrov
{
public:
    explicit StateWriterZentrov (const String& tagName);

    /** Appends an attribute; names are written as they are, values escaped as XmlElement escapes them. */
    void writeAttribute (const String& name, const String& value);

    /** Closes the element and replaces the content of destData with the whole block. */
    void writeBlock (MemoryBlock& destData);

private:
    void writeRaw (const String& name);
    void writeEscaped (const String& value);

    std::string text;
};

} // namespace juce
