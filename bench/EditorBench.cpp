// Cost of one paint of the whole editor window as a window peer does it on every timer
// tick (ARGB: the X11 peer's shared-memory image; RGB: an opaque Windows window), back to
// back or with the timer's 16 ms between paints, when caches have gone cold; and of the
// first decode of the filmstrip picture, by the editor's decoder and by the framework's.

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "BinaryData.h"
#include "editor/JpegImageDecoder.h"
#include "editor/VorantisEqAudioProcessorEditor.h"
#include "eq/VorantisEqAudioProcessor.h"

namespace
{
    void paintWholeEditor (benchmark::State& state, juce::Image::PixelFormat windowFormat)
    {
        juce::ScopedJuceInitialiser_GUI gui;
        VorantisEqAudioProcessor processor;
        VorantisEqAudioProcessorEditor editor (processor);
        juce::Image window (windowFormat, 1280, 544, true);
        const auto pauseMs = (int) state.range (0);

        for (auto _ : state)
        {
            // The peer clears what it repaints unless the window is opaque.
            if (! editor.isOpaque())
                window.clear (editor.getLocalBounds());

            {
                juce::Graphics g (window);
                editor.paintEntireComponent (g, true);
            }

            benchmark::DoNotOptimize (window.getPixelAt (600, 300));

            if (pauseMs > 0)
            {
                state.PauseTiming();
                juce::Thread::sleep (pauseMs);
                state.ResumeTiming();
            }
        }
    }

    void BM_PaintIntoArgbWindow (benchmark::State& state) { paintWholeEditor (state, juce::Image::ARGB); }
    void BM_PaintIntoRgbWindow (benchmark::State& state)  { paintWholeEditor (state, juce::Image::RGB); }

    void BM_DecodeFilmstrip (benchmark::State& state)
    {
        for (auto _ : state)
            benchmark::DoNotOptimize (JpegImageDecoder::decode (BinaryData::guiFilmstripJpeg,
                                                                (size_t) BinaryData::guiFilmstripJpegSize));
    }

    void BM_DecodeFilmstripWithTheFrameworksLoader (benchmark::State& state)
    {
        for (auto _ : state)
            benchmark::DoNotOptimize (juce::ImageFileFormat::loadFrom (BinaryData::guiFilmstripJpeg,
                                                                       (size_t) BinaryData::guiFilmstripJpegSize));
    }
}

BENCHMARK (BM_PaintIntoArgbWindow)->Arg (0)->Arg (16)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PaintIntoRgbWindow)->Arg (0)->Arg (16)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_DecodeFilmstrip)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_DecodeFilmstripWithTheFrameworksLoader)->Unit (benchmark::kMillisecond);
BENCHMARK_MAIN();
