#pragma once

// Helpers shared by the editor and slider tests: synthetic mouse events and a probe
// that tells whether a parameter still calls a listener object that has been destroyed.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace editortest
{
    /** A parameter as hosts see it, through the framework's interface (whose value is 0..1). */
    inline juce::AudioProcessorParameter& hostView (juce::AudioProcessorParameter* p) { return *p; }

    inline juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position,
                                        juce::Point<float> downPosition, juce::ModifierKeys mods, int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &target, &target, now, downPosition, now, clicks, position != downPosition };
    }

    /** A press at start, a drag to start + (0, -pixelsUp), a release. The modifier keys
        the framework reports are `heldAtPress` during the press only. */
    inline void dragVertically (juce::Component& target, float pixelsUp, juce::ModifierKeys heldAtPress)
    {
        const juce::Point<float> start { 50.0f, 300.0f };
        const juce::Point<float> end { 50.0f, 300.0f - pixelsUp };
        const auto button = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

        juce::ModifierKeys::currentModifiers = heldAtPress;
        target.mouseDown (mouseEvent (target, start, start, button.withFlags (heldAtPress.getRawFlags())));
        juce::ModifierKeys::currentModifiers = {};
        target.mouseDrag (mouseEvent (target, end, start, button));
        target.mouseUp (mouseEvent (target, end, start, {}));
    }

    /** Counts every callback that reaches any probe. */
    struct ListenerProbe : juce::AudioProcessorParameter::Listener
    {
        static inline int calls = 0;
        void parameterValueChanged (int, float) override { ++calls; }
        void parameterGestureChanged (int, bool) override { ++calls; }
    };

    /**
        Storage in which an object is built and destroyed, after which probes are built
        at the addresses its listeners had. A parameter that still holds one of those
        listeners then reaches a probe instead of freed memory.
    */
    template <typename Object>
    class ListenerGraveyard
    {
    public:
        static_assert (sizeof (ListenerProbe) <= sizeof (juce::AudioProcessorParameter::Listener));

        template <typename... Args>
        Object& build (Args&&... args) { return *new (storage.data()) Object (std::forward<Args> (args)...); }

        void destroyAndPlaceProbes (Object& object, const std::vector<juce::AudioProcessorParameter::Listener*>& at)
        {
            object.~Object();

            for (auto* address : at)
                probes.push_back (new (static_cast<void*> (address)) ListenerProbe());

            ListenerProbe::calls = 0;
        }

        ~ListenerGraveyard()
        {
            for (auto* probe : probes)
                probe->~ListenerProbe();
        }

    private:
        alignas (Object) std::array<std::byte, sizeof (Object)> storage {};
        std::vector<ListenerProbe*> probes;
    };
}
