#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    A black knob with a gold rim, a light pointer and a ring of scale ticks. The
    pointer turns clockwise through three quarters of a turn: lower left at position
    0, straight up at 0.5, lower right at 1.
*/
namespace KnobArt
{
    /** The pointer's angle in radians, clockwise from straight up. */
    float pointerAngle (double position);

    /** The outermost radius the knob paints (its scale ticks), for a given rim radius. */
    float outerRadius (float rimRadius);

    void paint (juce::Graphics& g, juce::Point<float> centre, float rimRadius, double position);
}
