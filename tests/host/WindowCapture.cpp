#include "WindowCapture.h"

#include <set>

// The platform's own capture and memory figures are in WindowCaptureX11.cpp and
// WindowCaptureWindows.cpp.

int countDistinctColours (const juce::Image& image)
{
    std::set<juce::uint32> colours;

    for (int y = 0; y < image.getHeight(); y += 4)
        for (int x = 0; x < image.getWidth(); x += 4)
            colours.insert (image.getPixelAt (x, y).getARGB());

    return (int) colours.size();
}
