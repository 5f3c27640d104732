#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The pixels that the screen shows for a component's desktop window, child windows
    (such as a plug-in's view) included. Null when there is no window. One implementation
    per platform: WindowCaptureX11.cpp, WindowCaptureWindows.cpp. */
juce::Image captureDesktopWindow (juce::Component& onDesktop);

/** How many different colours a sample of every fourth pixel, both ways, holds: a window
    that shows the editor's picture has hundreds, an empty one a handful. */
int countDistinctColours (const juce::Image& image);

/** The resident set size (on Windows, the working set) of this process, in bytes. */
juce::int64 residentMemoryBytes();
