#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "QuietXErrors.h"

#include <memory>
#include <ostream>

/** Which built deliverable module a hosted test loads. */
enum class PluginFormatUnderTest
{
    vst3,
    vst2
};

/** How a test's report names the format. */
inline void PrintTo (PluginFormatUnderTest format, std::ostream* out)
{
    *out << (format == PluginFormatUnderTest::vst3 ? "VST3" : "VST2");
}

/** The file a host opens for the given format: the VST3 bundle or the VST2 module
    (defined per test executable, which knows where the build put them). */
juce::File builtPluginFile (PluginFormatUnderTest format);

/** Loads the built plug-in through JUCE's format manager, as a host would. Fails the test on error. */
std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin (PluginFormatUnderTest format,
                                                            double sampleRate = 48000.0,
                                                            int blockSize = 512);
