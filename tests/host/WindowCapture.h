#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The pixels that the screen shows for a component's desktop window, child windows
    (such as a plug-in's view) included. Null when there is no window. One implementation
    per platform: WindowCapture.cpp (X11), WindowCaptureWindows.cpp. */
juce::Image captureDesktopWindow (juce::Component& onDesktop);

/** The resident set size (on Windows, the working set) of this process, in bytes. */
juce::int64 residentMemoryBytes();
