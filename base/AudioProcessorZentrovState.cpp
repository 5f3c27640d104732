// Saved state and program list of AudioProcessorZentrov.

#include "base/AudioProcessorZentrov.h"
#include "base/StateReaderZentrov.h"
#include "base/StateTextZentrov.h"
#include "base/StateWriterZentrov.h"

#include "eq/PluginIdentity.h"
#include "platform/HostExecutable.h"
#include "platform/UserName.h"
#include "platform/UtcTime.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>
#include <unordered_map>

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
    std::optional<StateDocumentZentrov> readStateDocument (const void* data, int sizeInBytes)
    {
        const auto text = StateTextZentrov::readBlockText (data, sizeInBytes);

        if (text.isEmpty())
            return {};

        return StateReaderZentrov::read (text);
    }

    using Attributes = std::vector<std::pair<String, String>>;

    /** Sets an attribute as XmlElement::setAttribute does: a name already set keeps its
        place and takes the new value. */
    void setAttribute (Attributes& attributes, const String& name, const String& value)
    {
        for (auto& attribute : attributes)
        {
            if (attribute.first == name)
            {
                attribute.second = value;
                return;
            }
        }

        attributes.emplace_back (name, value);
    }

    /** Sets each parameter from the first attribute of its name; one without keeps its value. */
    void restoreParameters (const Array<AudioProcessorParameter*>& parameters, const Attributes& attributes)
    {
        // The first attribute of each parameter's name, found in one pass over the attributes.
        struct Hash { size_t operator() (const String& s) const noexcept { return s.hash(); } };
        std::unordered_map<String, const String*, Hash> storedValues;

        for (auto* parameter : parameters)
            if (auto* withId = dynamic_cast<AudioProcessorParameterWithID*> (parameter))
                storedValues.emplace (withId->paramID, nullptr);

        for (const auto& [name, value] : attributes)
        {
            const auto found = storedValues.find (name);

            if (found != storedValues.end() && found->second == nullptr)
                found->second = &value;
        }

        for (auto* parameter : parameters)
        {
            if (auto* withId = dynamic_cast<AudioProcessorParameterWithID*> (parameter))
            {
                const auto* stored = storedValues.at (withId->paramID);
                const double value = stored != nullptr ? StateTextZentrov::readNumber (*stored) : withId->getValue();
                withId->setValue (toNormalisedValue (value));
            }
        }
    }

    /** An attribute to store, with its name's bytes at hand for sorting. */
    struct MapEntry
    {
        std::string_view name;
        std::pair<String, String>* attribute;

        bool operator< (const MapEntry& other) const noexcept { return name < other.name; }
    };

    /** Refills the map with the attributes that have a name and a value; of equal names
        the last one counts. The attributes are moved into the map. */
    void refillSettingsMap (std::map<String, String, CodePointOrder>& settingsMap, Attributes& attributes)
    {
        std::vector<MapEntry> entries;

        for (auto& attribute : attributes)
            if (attribute.first.isNotEmpty() && attribute.second.isNotEmpty())
                entries.push_back ({ { attribute.first.toRawUTF8(), attribute.first.getNumBytesAsUTF8() }, &attribute });

        // In key order (UTF-8 bytes sort as their code points do) each entry goes to the
        // end of the map in constant time. The stable sort keeps equal names in document order.
        if (! std::is_sorted (entries.begin(), entries.end()))
            std::stable_sort (entries.begin(), entries.end());

        settingsMap.clear();

        for (size_t i = 0; i < entries.size(); ++i)
        {
            const auto isReplacedByTheNext = i + 1 < entries.size() && entries[i + 1].name == entries[i].name;

            if (! isReplacedByTheNext)
                settingsMap.emplace_hint (settingsMap.end(), std::move (entries[i].attribute->first),
                                          std::move (entries[i].attribute->second));
        }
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
    setSetting ("plugin", zentrov::identity::pluginName);
    setSetting ("pluginversion", String (zentrov::identity::minorVersion));
    setSetting ("date_modified", String (zentrov::platform::currentUtcTime()));
    setSetting ("daw", pathTail (zentrov::platform::hostExecutablePath()));
    setSetting ("samplerate", formatSampleRate (getSampleRate()));
    setSetting ("username", zentrov::platform::currentUserName());

    Attributes parameterAttributes;

    for (auto* parameter : getParameters())
    {
        if (auto* withId = dynamic_cast<AudioProcessorParameterWithID*> (parameter))
        {
            setAttribute (parameterAttributes, withId->paramID, formatNormalisedValue (withId->getValue()));
            settingsMap.erase (withId->paramID);
        }
    }

    // No key of the map is a parameter ID any more: each one follows the parameters.
    StateWriterZentrov writer (rootTag);

    for (const auto& [name, value] : parameterAttributes)
        writer.writeAttribute (name, value);

    for (const auto& [key, value] : settingsMap)
        writer.writeAttribute (key, value);

    writer.writeBlock (destData);
}

void AudioProcessorZentrov::setStateInformation (const void* data, int sizeInBytes)
{
    auto document = readStateDocument (data, sizeInBytes);

    if (document.has_value() && document->tagName.equalsIgnoreCase (rootTag))
    {
        restoreParameters (getParameters(), document->attributes);

        refillSettingsMap (settingsMap, document->attributes);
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
    if (const auto document = StateReaderZentrov::read (text))
    {
        StateWriterZentrov writer (document->tagName);

        for (const auto& [name, value] : document->attributes)
            writer.writeAttribute (name, value);

        writer.writeBlock (programStateBlock);
    }
    else
    {
        programStateBlock.setSize (0);
    }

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
