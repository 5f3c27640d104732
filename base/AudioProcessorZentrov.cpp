#include "base/AudioProcessorZentrov.h"

#include <cmath>

#include <xmmintrin.h>

namespace juce
{

AudioProcessorZentrov::AudioProcessorZentrov (const BusesProperties& layout)
    : AudioProcessor (layout)
{
}

AudioProcessorZentrov::~AudioProcessorZentrov() = default;

void AudioProcessorZentrov::prepareToPlay (double, int maximumExpectedSamplesPerBlock)
{
    oversamplerBlockSize = (size_t) jmax (0, maximumExpectedSamplesPerBlock);
    requestUpdate();
}

void AudioProcessorZentrov::requestUpdate() noexcept
{
    updatePending.store (true, std::memory_order_release);
    samplesSinceUpdate.store (0, std::memory_order_relaxed);
}

void AudioProcessorZentrov::prepareBlock (AudioBuffer<float>&, int) {}

namespace
{
    /** Both channels' input limits at once (left in lane 0, right in lane 1). maxps and minps
        give their second operand when either is NaN, so the order of the two decides where a
        NaN goes: to the lower bound (64-bit deliverable) or to the upper one (32-bit). */
    inline __m128 limitSamples (__m128 samples, __m128 lowerBounds, zentrov::Deliverable deliverable) noexcept
    {
        const auto upper = _mm_set1_ps (AudioProcessorZentrov::upperBound);

        if (deliverable == zentrov::Deliverable::vst3x64)
            return _mm_min_ps (_mm_max_ps (samples, lowerBounds), upper);

        return _mm_max_ps (_mm_min_ps (samples, upper), lowerBounds);
    }
}

float AudioProcessorZentrov::limitInputSample (float sample, float lowerBound,
                                               zentrov::Deliverable deliverable) noexcept
{
    return _mm_cvtss_f32 (limitSamples (_mm_set_ss (sample), _mm_set_ss (lowerBound), deliverable));
}

void AudioProcessorZentrov::processBlock (AudioBuffer<float>& buffer, MidiBuffer&)
{
    ScopedNoDenormals noDenormals;

    const auto numIn = getTotalNumInputChannels();
    const auto numOut = getTotalNumOutputChannels();
    const auto numChannels = buffer.getNumChannels();
    const auto blockLength = buffer.getNumSamples();

    updateOversampling (numChannels);

    auto frameCount = (int) std::round ((float) oversamplingFactor * (float) blockLength);

    // Only the oversampler is bound to the 2^19 frame limit; at factor 1 every frame of
    // an over-long block is still processed rather than passed through dry.
    if (frameCount != blockLength)
        frameCount = jmin (frameCount, maxFramesPerBlock);

    for (int channel = numIn; channel < jmin (numOut, numChannels); ++channel)
        buffer.clear (channel, 0, blockLength);

    prepareBlock (buffer, frameCount);

    if (frameCount != blockLength && oversampler != nullptr)
    {
        dsp::AudioBlock<float> block (buffer);
        auto upsampled = oversampler->processSamplesUp (block);
        frameCount = (int) upsampled.getNumSamples();

        float* channels[2] = {};
        const auto numUpChannels = jmin ((int) upsampled.getNumChannels(), 2);

        for (int channel = 0; channel < numUpChannels; ++channel)
            channels[channel] = upsampled.getChannelPointer ((size_t) channel);

        runFrames (channels, numUpChannels, frameCount, numIn, numOut);
        oversampler->processSamplesDown (block);
        return;
    }

    runFrames (buffer.getArrayOfWritePointers(), numChannels, frameCount, numIn, numOut);
}

namespace
{
    /** The frame loop with the way frames are read and written left to the caller, so that
        the common stereo case runs without per-frame channel checks. Per frame: count it,
        serve a pending or due update, process. The update counter lives in a register and
        the frames since the last request are added to samplesSinceUpdate in one go, at each
        update served and at the end: neither needs a memory round trip per frame. */
    template <typename ReadFrame, typename WriteFrame>
    void runFrameLoop (AudioProcessorZentrov& processor, int numFrames, ReadFrame&& read, WriteFrame&& write)
    {
        auto counter = processor.updateCounter;
        auto uncounted = 0;

        const auto addUncounted = [&]
        {
            auto& count = processor.samplesSinceUpdate;
            count.store (count.load (std::memory_order_relaxed) + uncounted, std::memory_order_relaxed);
            uncounted = 0;
        };

        for (int i = 0; i < numFrames; ++i)
        {
            const auto frame = read (i);
            ++uncounted;
            counter = (counter + 1) & 0xffffu;

            if (counter == 0 || processor.updatePending.load (std::memory_order_relaxed))
            {
                // A request zeroes the count, so this frame is the first one after it; a forced
                // update only adds up what has been counted so far.
                if (processor.updatePending.load (std::memory_order_relaxed))
                {
                    processor.samplesSinceUpdate.store (1, std::memory_order_relaxed);
                    uncounted = 0;
                }
                else
                {
                    addUncounted();
                }

                processor.updateCounter = counter;

                // Cleared before the update, so a request raised meanwhile is served next frame.
                processor.updatePending.exchange (false, std::memory_order_acquire);
                processor.updateCoefficients();
            }

            write (i, processor.processSample (frame));
        }

        processor.updateCounter = counter;
        addUncounted();
    }

    StereoFrame frameOf (__m128 samples) noexcept
    {
        return { _mm_cvtss_f32 (samples), _mm_cvtss_f32 (_mm_shuffle_ps (samples, samples, _MM_SHUFFLE (1, 1, 1, 1))) };
    }
}

void AudioProcessorZentrov::runFrames (float* const* channels, int numChannels, int numFrames,
                                       int numIn, int numOut)
{
    auto* left = numChannels > 0 ? channels[0] : nullptr;
    auto* right = numChannels > 1 ? channels[1] : nullptr;
    const auto stereoIn = numIn > 1 && right != nullptr;
    const auto writeRight = numOut > 1 && right != nullptr;

    if (stereoIn && writeRight)
    {
        const auto lowerBounds = _mm_setr_ps (leftLowerBound, rightLowerBound, 0.0f, 0.0f);

        runFrameLoop (*this, numFrames,
                      [=] (int i)
                      {
                          const auto samples = _mm_unpacklo_ps (_mm_load_ss (left + i), _mm_load_ss (right + i));
                          return frameOf (limitSamples (samples, lowerBounds, zentrov::currentDeliverable));
                      },
                      [=] (int i, StereoFrame out)
                      {
                          left[i] = out.left;
                          right[i] = out.right;
                      });
        return;
    }

    // Mono, or channels missing: the same loop with the checks per frame.
    runFrameLoop (*this, numFrames,
                  [=] (int i)
                  {
                      StereoFrame frame;
                      frame.left = limitInputSample (left != nullptr ? left[i] : 0.0f, leftLowerBound);
                      frame.right = stereoIn ? limitInputSample (right[i], rightLowerBound) : frame.left;
                      return frame;
                  },
                  [=] (int i, StereoFrame out)
                  {
                      if (left != nullptr)
                          left[i] = out.left;

                      if (writeRight)
                          right[i] = out.right;
                  });
}

void AudioProcessorZentrov::updateOversampling (int numChannels)
{
    if ((int) builtOversamplingFactor == oversamplingFactor)
        return;

    builtOversamplingFactor = (float) oversamplingFactor;
    oversampler.reset();

    size_t stages = 0;

    for (auto factor = oversamplingFactor; factor > 1; factor /= 2)
        ++stages;

    oversampler = std::make_unique<dsp::Oversampling<float>> (
        (size_t) jmax (1, numChannels), stages,
        dsp::Oversampling<float>::filterHalfBandFIREquiripple, true, false);
    oversampler->reset();
    oversampler->initProcessing (oversamplerBlockSize);

    setLatencySamples ((int) oversampler->getLatencyInSamples());
}

} // namespace juce
