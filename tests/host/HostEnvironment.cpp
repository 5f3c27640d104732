/*
 * Loads the built plug-in as a host would: it picks the JUCE default format whose name matches,
 * lists the plug-in types it finds in the built file and instantiates the first.
 */
#include "HostEnvironment.h"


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

        // The error text is not passed on. No matching format, no type in the file or a failed
        // creation all give null.
        juce::String error;
        return formats.createPluginInstance (*types[0], sampleRate, blockSize, error);
    }

    return nullptr;
}
