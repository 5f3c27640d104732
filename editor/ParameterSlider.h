#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "base/AudioParameterFloatZentrov.h"
#include "editor/ValueChangeListener.h"

/**
    A rotary knob that, once bound with attachToParameter(), is a view of one
    parameter's normalised value: it covers the parameter's choices or its whole
    0..1 range, shows the parameter's own display text and returns to the default
    on double-click or Ctrl+click. It never writes the parameter itself; the editor
    listens to it and copies the parameter back into it on its timer.
*/
class ParameterSlider : public juce::Slider
{
public:
    ParameterSlider();
    ~ParameterSlider() override;

    /** Binds the slider to p, which must outlive it. Call at most once. */
    void attachToParameter (juce::AudioParameterFloatZentrov* p);

    /** The bound parameter; null for a slider that is never bound (the drive meters). */
    juce::AudioParameterFloatZentrov* parameter = nullptr;
    ValueChangeListener valueChangeListener;

    static constexpr int dragPixelsForFullRange = 250;
    static constexpr int fineDragPixelsForFullRange = 2500;

private:
    void setRangeFromParameter();
    void setGestureBehaviour();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterSlider)
};
