/*
 * Looks up the host process's executable through the framework's special locations.
 */
#include "platform/HostExecutable.h"

namespace zentrov::platform
{

juce::String hostExecutablePath()
{
    return juce::File::getSpecialLocation (juce::File::hostApplicationPath).getFullPathName();
}

} // namespace zentrov::platform
