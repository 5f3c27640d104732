// Saved state and program list of AudioProcessorZentrov.
// Placeholder until the state issue lands: loads and saves nothing yet.

#include "base/AudioProcessorZentrov.h"

namespace juce
{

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

int AudioProcessorZentrov::getCurrentProgram() { return currentProgram; }

void AudioProcessorZentrov::setCurrentProgram (int index) { currentProgram = index; }

const String AudioProcessorZentrov::getProgramName (int index)
{
    ensureDefaultProgram();
    return programs[(size_t) index].first;
}

void AudioProcessorZentrov::changeProgramName (int, const String&) { ensureDefaultProgram(); }

void AudioProcessorZentrov::setSetting (String key, String value) { settingsMap[key] = value; }

StringArray AudioProcessorZentrov::splitPath (const String&) { return {}; }

void AudioProcessorZentrov::getStateInformation (MemoryBlock& destData) { destData.reset(); }

void AudioProcessorZentrov::setStateInformation (const void*, int) { requestUpdate(); }

} // namespace juce
