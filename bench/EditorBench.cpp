// Cost of one paint of the whole editor window as the platform's window peer does it on
// every timer tick, into an image of the window's pixel format: back to back, and with the
// timer's 16 ms between paints, by when the caches have gone cold. And the cost of the first
// decode of the filmstrip picture, by the editor's decoder and by the framework's loader.

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "BinaryData.h"
#include "editor/JpegImageDecoder.h"
#include "editor/VorantisEqAudioProcessorEditor.h"
#include "eq/VorantisEqAudioProcessor.h"
#include "platform/WindowPixelFormat.h"

namespace
{
    void BM_PaintWholeEditor (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI gui;
        VorantisEqAudioProcessor processor;
        VorantisEqAudioProcessorEditor editor (processor);
        juce::Image window (zentrov::windowPixelFormat(), 1280, 544, true);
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

BENCHMARK (BM_PaintWholeEditor)->Arg (0)->Arg (16)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_DecodeFilmstrip)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_DecodeFilmstripWithTheFrameworksLoader)->Unit (benchmark::kMillisecond);
BENCHMARK_MAIN();
