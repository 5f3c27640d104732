/*
 * Runs every hosted test with JUCE's GUI initialised and X errors quieted. builtPluginFile
 * resolves the build's paths against the working directory.
 */
#include <gtest/gtest.h>

#include "HostEnvironment.h"

juce::File builtPluginFile (PluginFormatUnderTest format)
{
    const juce::String path = format == PluginFormatUnderTest::vst3 ? ZENTROV_VST3_BUNDLE : ZENTROV_VST2_MODULE;
    return juce::File (juce::File::getCurrentWorkingDirectory().getChildFile (path).getFullPathName());
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    installQuietXErrorHandler();
    return RUN_ALL_TESTS();
}
