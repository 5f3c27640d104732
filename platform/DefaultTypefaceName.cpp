#include "platform/DefaultTypefaceName.h"

namespace zentrov
{
    juce::String defaultSansSerifTypefaceName()
    {
        static const auto installed = juce::Font::findAllTypefaceNames().contains (windowsSansSerifTypefaceName);
        return installed ? juce::String (windowsSansSerifTypefaceName) : juce::String();
    }
}
