#include "platform/DefaultTypefaceName.h"

namespace zentrov
{
   #if _WIN32
    // Every Windows has the face; were it missing, the system would substitute one.
    juce::String defaultSansSerifTypefaceName()
    {
        return windowsSansSerifTypefaceName;
    }
   #else
    juce::String defaultSansSerifTypefaceName()
    {
        static const auto installed = juce::Font::findAllTypefaceNames().contains (windowsSansSerifTypefaceName);
        return installed ? juce::String (windowsSansSerifTypefaceName) : juce::String();
    }
   #endif
}
