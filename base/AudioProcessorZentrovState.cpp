// Saved state and program list of AudioProcessorZentrov.

#include "base/AudioProcessorZentrov.h"
#include "base/StateTextZentrov.h"

#include "eq/PluginIdentity.h"
#include "platform/HostExecutable.h"
#include "platform/UserName.h"
#include "platform/UtcTime.h"

#include <charconv>
#include <limits>

namespace juce
{

namespace
{
    const char* const rootTag = "settings";

    String formatNormalisedValue (float value)
    {
        // Four decimals with a period, independent of the C locale a host may have set.
        char text[64] = {};
        const auto result = std::to_chars (text, text + sizeof (text) - 1, (double) value,
                                           std::chars_format::fixed, 4);
        *result.ptr = 0;
        return String (text);
    }

    String formatSampleRate (double rate)
    {
        // Truncated toward zero; a rate an int cannot hold gives what the x86 truncating
        // conversion gives, the lowest int, instead of undefined behaviour.
        constexpr auto lowest = (double) std::numeric_limits<int>::min();
        constexpr auto highest = (double) std::numeric_limits<int>::max();

        if (! (rate > lowest - 1.0 && rate < highest + 1.0))
            return String (std::numeric_limits<int>::min());

        return String ((int) rate);
    }

    /** A stored value as a normalised parameter value: values outside 0..1 take the
        nearer bound, and anything that is not a positive number (NaN, -0) becomes +0.
        Narrowing to float and clamping to the exact float bounds 0 and 1 commute, so
        clamping first gives the same value as narrowing first. */
    float toNormalisedValue (double stored) noexcept
    {
        if (! (stored > 0.0))
            return 0.0f;

        if (stored >= 1.0)
            return 1.0f;

        return (float) stored;
    }

    /** The document of a saved block, or nothing when the block holds none. */
    std::unique_ptr<XmlElement> readStateDocument (const void* data, int sizeInBytes)
    {
        const auto text = StateTextZentrov::readBlockText (data, sizeInBytes);
        return text.isEmpty() ? nullptr : StateTextZentrov::parse (text);
    }
}

//==============================================================================
void AudioProcessorZentrov::setSetting (String key, String value)
{
    settingsMap[std::move (key)] = std::move (value);
}

StringArray AudioProcessorZentrov::splitPath (const String& text)
{
    StringArray tokens;
    String current;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (c == '/')
        {
            tokens.add (current);
            current.clear();
        }
        else
        {
            current += c;
        }
    }

    if (current.isNotEmpty())
        tokens.add (current);

    return tokens;
}

String AudioProcessorZentrov::pathTail (const String& path)
{
    const auto tokens = splitPath (path.replaceCharacter ('\\', '/'));
    const auto n = tokens.size();
    const auto first = jmax (1, n / 2);

    StringArray taken;

    for (int i = first; i < n; ++i)
        taken.add (tokens[i]);

    return taken.joinIntoString ("/");
}

//==============================================================================
void AudioProcessorZentrov::getStateInformation (MemoryBlock& destData)
{
    XmlElement root (rootTag);

    setSetting ("plugin", zentrov::identity::pluginName);
    setSetting ("pluginversion", String (zentrov::identity::minorVersion));
    setSetting ("date_modified", String (zentrov::platform::currentUtcTime()));
    setSetting ("daw", pathTail (zentrov::platform::hostExecutablePath()));
    setSetting ("samplerate", formatSampleRate (getSampleRate()));
    setSetting ("username", zentrov::platform::currentUserName());

    for (auto* parameter : getParameters())
    {
        if (auto* withId = dynamic_cast<AudioProcessorParameterWithID*> (parameter))
        {
            root.setAttribute (withId->paramID, formatNormalisedValue (withId->getValue()));
            settingsMap.erase (withId->paramID);
        }
    }

    for (const auto& [key, value] : settingsMap)
        root.setAttribute (key, value);

    copyXmlToBinary (root, destData);
}

void AudioProcessorZentrov::setStateInformation (const void* data, int sizeInBytes)
{
    const auto document = readStateDocument (data, sizeInBytes);

    if (document != nullptr && document->getTagName().equalsIgnoreCase (rootTag))
    {
        for (auto* parameter : getParameters())
        {
            if (auto* withId = dynamic_cast<AudioProcessorParameterWithID*> (parameter))
            {
                double stored = withId->getValue();

                if (document->hasAttribute (withId->paramID))
                    stored = StateTextZentrov::readNumber (document->getStringAttribute (withId->paramID));

                withId->setValue (toNormalisedValue (stored));
            }
        }

        settingsMap.clear();

        for (int i = 0; i < document->getNumAttributes(); ++i)
        {
            const auto name = document->getAttributeName (i);
            const auto value = document->getAttributeValue (i);

            if (name.isNotEmpty() && value.isNotEmpty())
                setSetting (name, value);
        }
    }

    requestUpdate();
}

//==============================================================================
void AudioProcessorZentrov::ensureDefaultProgram()
{
    if (programs.empty())
        programs.emplace_back ("Default", "");
}

int AudioProcessorZentrov::getNumPrograms()
{
    ensureDefaultProgram();
    return (int) programs.size();
}

int AudioProcessorZentrov::getCurrentProgram()
{
    return currentProgram;
}

void AudioProcessorZentrov::setCurrentProgram (int index)
{
    currentProgram = index;

    // A request the audio thread has not served yet: record the choice, load nothing.
    if (updatePending.load (std::memory_order_acquire))
        return;

    if (getNumPrograms() <= 1 || currentProgram == lastLoadedProgram)
        return;

    // A derived class may report more programs than the list holds.
    if (! isPositiveAndBelow (currentProgram, (int) programs.size()))
        return;

    lastLoadedProgram = currentProgram;

    const auto text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <settings "
                    + programs[(size_t) currentProgram].second + " />";

    // A text that is not a well-formed element loads like a state that does not parse.
    if (const auto element = StateTextZentrov::parse (text))
        copyXmlToBinary (*element, programStateBlock);
    else
        programStateBlock.setSize (0);

    setStateInformation (programStateBlock.getData(), (int) programStateBlock.getSize());
}

const String AudioProcessorZentrov::getProgramName (int index)
{
    ensureDefaultProgram();

    if (! isPositiveAndBelow (index, (int) programs.size()))
        return {};

    return programs[(size_t) index].first;
}

void AudioProcessorZentrov::changeProgramName (int, const String&)
{
    ensureDefaultProgram();
}

} // namespace juce
