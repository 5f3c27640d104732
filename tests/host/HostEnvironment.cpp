#include "HostEnvironment.h"

#if ! _WIN32
 #include <X11/Xlib.h>
#endif

std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin (PluginFormatUnderTest format, double sampleRate,
                                                            int blockSize)
{
    juce::AudioPluginFormatManager formats;
    formats.addDefaultFormats();

    const auto file = builtPluginFile (format);
    const juce::String formatName = format == PluginFormatUnderTest::vst3 ? "VST3" : "VST";

    for (auto* candidate : formats.getFormats())
    {
        if (candidate->getName() != formatName)
            continue;

        juce::OwnedArray<juce::PluginDescription> types;
        candidate->findAllTypesForFile (types, file.getFullPathName());

        if (types.isEmpty())
            return nullptr;

        juce::String error;
        return formats.createPluginInstance (*types[0], sampleRate, blockSize, error);
    }

    return nullptr;
}

#if _WIN32
void installQuietXErrorHandler() {}
#else
namespace
{
    int ignoreXError (Display*, XErrorEvent*) { return 0; }
}

void installQuietXErrorHandler()
{
    XSetErrorHandler (ignoreXError);
}
#endif
