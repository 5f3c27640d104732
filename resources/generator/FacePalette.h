/*
 * Fixed colours of the face, all fully opaque, grouped by what they paint: the panel with its
 * bevels and grooves, lettering, value windows, gold knob parts, meters, lit buttons and mode
 * plates.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

/** The face's colours, kept together so that the parts stay consistent. */
namespace palette
{
    // The two ends of the panel's gradient, lighter at the top than at the bottom.
    const juce::Colour panelTop       { 0xff1a4a4e };
    const juce::Colour panelBottom    { 0xff0f3236 };
    const juce::Colour bevelLight     { 0xff5a9ea2 };
    const juce::Colour bevelDark      { 0xff04100f };
    const juce::Colour grooveDark     { 0xff061a1c };
    const juce::Colour grooveLight    { 0xff2f6d71 };

    const juce::Colour brandGold      { 0xffe2c371 };
    const juce::Colour bandCaption    { 0xffe9cf86 };
    const juce::Colour knobCaption    { 0xffd6e9e5 };
    const juce::Colour legend         { 0xff9cc4be };
    const juce::Colour scaleTick      { 0xffa8cdc7 };

    // The value windows' dark fill and the grid that GridWindowArt draws over it.
    const juce::Colour windowFill     { 0xff081113 };
    const juce::Colour windowGrid     { 0xff15292b };

    const juce::Colour goldLight      { 0xfff8e6a0 };
    const juce::Colour goldMid        { 0xffc9a04a };
    const juce::Colour goldDark       { 0xff6a4c16 };
    const juce::Colour pointer        { 0xfff3efe2 };

    const juce::Colour meterGlow      { 0xffff4a14 };
    const juce::Colour meterHot       { 0xffffa060 };

    // The colour the solo buttons glow in; FilmstripRenderer hands it to GlassButtonArt.
    const juce::Colour soloLit        { 0xffffd98a };

    // The mode selectors' plates: green, blue-violet, brown and grey-brown.
    const juce::Colour transistorPlate { 0xff2e8b46 };
    const juce::Colour tubePlate       { 0xff5a48c0 };
    const juce::Colour fastCompPlate   { 0xff8c5424 };
    const juce::Colour slowCompPlate   { 0xff7b6d5e };
    // The colour the enable button glows in, passed the same way.
    const juce::Colour enableLit      { 0xffff2414 };
}
