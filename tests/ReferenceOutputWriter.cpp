// Renders the reference output through the product and writes it to the file named on the
// command line (the build's update_reference_output target passes tests/data's file).

#include <juce_gui_basics/juce_gui_basics.h>

#include "ReferenceOutput.h"
#include "eq/VorantisEqAudioProcessor.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <reference output file>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    std::vector<std::vector<float>> renderings;

    for (const auto& setting : referenceoutput::settings())
    {
        VorantisEqAudioProcessor processor;
        renderings.push_back (referenceoutput::render (processor, setting));
    }

    if (! referenceoutput::writeFile (argv[1], renderings))
    {
        std::cerr << "cannot write " << argv[1] << "\n";
        return 1;
    }

    std::cout << "wrote " << renderings.size() << " settings of " << referenceoutput::numFrames << " frames to "
              << argv[1] << "\n";
    return 0;
}
