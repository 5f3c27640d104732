#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The pixels that the X server shows for a component's desktop window, child windows
    of other clients (such as a plug-in's view) included. Null when there is no window. */
juce::Image captureDesktopWindow (juce::Component& onDesktop);

/** The resident set size of this process, in bytes. */
juce::int64 residentMemoryBytes();
