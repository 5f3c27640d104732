#pragma once

#include <juce_graphics/juce_graphics.h>

#include "FaceFonts.h"

/**
    Everything on the face that never changes: the panel with its bevelled border,
    the lettering, the value windows, the separators and the recesses around the
    controls. Nothing of it lies inside a control's rectangle.
*/
namespace PanelArt
{
    juce::Image render (const FaceFonts& fonts);
}
