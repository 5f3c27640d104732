#pragma once

// Helpers shared by the equaliser engine's tests: parameter access by ID, running
// audio through the whole product and measuring responses.

#include "eq/VorantisEqAudioProcessor.h"

#include <cmath>
#include <complex>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

namespace enginetest
{
    using Processor = VorantisEqAudioProcessor;
    using Complex = std::complex<double>;

    constexpr double twoPi = 6.283185307179586476925286766559;

    inline juce::AudioProcessorParameter& parameter (Processor& processor, const juce::String& id)
    {
        for (auto* p : processor.getParameters())
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
                if (withId->paramID == id)
                    return *p;

        throw std::runtime_error ("no parameter " + id.toStdString());
    }

    inline void set (Processor& processor, const juce::String& id, float normalised)
    {
        parameter (processor, id).setValue (normalised);
    }

    /** The normalised value of a band's mode parameter that selects choice index i. */
    inline float modeValue (int index) { return (float) index / 9.0f; }

    /** A processor running at the given rate, with its internal gain already at its target. */
    inline void prepare (Processor& processor, double rate = 48000.0, int blockSize = 512)
    {
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
        processor.internalGainParam->smoothedValue = processor.internalGainParam->get();
    }

    /** Raises an update request as the editor does after a knob change. */
    inline void requestUpdate (Processor& processor) { processor.requestUpdate(); }

    /** Runs a stereo signal through processBlock in blocks; returns the output in place. */
    inline void process (Processor& processor, std::vector<float>& left, std::vector<float>& right,
                         int blockSize = 512)
    {
        juce::MidiBuffer midi;
        const auto total = (int) left.size();

        for (int start = 0; start < total; start += blockSize)
        {
            const auto n = juce::jmin (blockSize, total - start);
            float* channels[] = { left.data() + start, right.data() + start };
            juce::AudioBuffer<float> buffer (channels, 2, n);
            processor.processBlock (buffer, midi);
        }
    }

    inline std::vector<float> sine (double frequency, double rate, int length, double amplitude = 0.25)
    {
        std::vector<float> signal ((size_t) length);

        for (int i = 0; i < length; ++i)
            signal[(size_t) i] = (float) (amplitude * std::sin (twoPi * frequency / rate * i));

        return signal;
    }

    /** The complex amplitude C of a sinusoid of known frequency in a signal segment, such that
        the segment is |C| sin (phase + arg C); a least-squares fit, exact for any length. */
    inline Complex fitSinusoid (const std::vector<float>& signal, int start, int length, double frequency,
                                double rate)
    {
        double cc = 0, ss = 0, cs = 0, yc = 0, ys = 0;

        for (int i = start; i < start + length; ++i)
        {
            const auto phase = twoPi * frequency / rate * i;
            const auto c = std::cos (phase), s = std::sin (phase);
            const auto y = (double) signal[(size_t) i];
            cc += c * c; ss += s * s; cs += c * s; yc += y * c; ys += y * s;
        }

        const auto determinant = cc * ss - cs * cs;
        const auto a = (yc * ss - ys * cs) / determinant;   // weight of cos
        const auto b = (ys * cc - yc * cs) / determinant;   // weight of sin
        return { b, a };
    }

    /** The cookbook peaking equaliser as the bilinear transform of its analog prototype,
        prewarped at w0, with the bandwidth in octaves and the filter's own two limits. */
    inline Complex analyticPeak (double rate, double centre, double gainDb, double octaves, double w)
    {
        const auto w0 = std::min (twoPi * centre / rate, 3.12);
        const auto q = 1.0 / (2.0 * std::sinh (std::min (std::log (2.0) / 2.0 * octaves * w0 / std::sin (w0), 0.99)));
        const auto a = std::pow (10.0, gainDb / 40.0);
        const Complex s (0.0, std::tan (w / 2.0) / std::tan (w0 / 2.0));
        return (s * s + s * (a / q) + 1.0) / (s * s + s / (a * q) + 1.0);
    }

    /** First-order analog high-pass s / (s + wc), bilinear transform without prewarping. */
    inline Complex analyticLowCut (double rate, double cutoff, double w)
    {
        const Complex s (0.0, 2.0 * rate * std::tan (w / 2.0));
        return s / (s + twoPi * cutoff);
    }

    /** The frequency response of a stereo record at angular frequency w, from its impulse response. */
    template <typename Record>
    Complex responseOf (Record record, double w, int length)
    {
        Complex sum;
        auto y = record.processFrame (1.0, 1.0);

        for (int n = 0; n < length; ++n)
        {
            sum += y.left * std::polar (1.0, -w * n);
            y = record.processFrame (0.0, 0.0);
        }

        return sum;
    }

    inline juce::uint32 bitsOf (float value)
    {
        juce::uint32 bits;
        std::memcpy (&bits, &value, sizeof (bits));
        return bits;
    }
}
