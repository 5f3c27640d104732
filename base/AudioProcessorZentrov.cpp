#include "base/AudioProcessorZentrov.h"

#include <cmath>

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

float AudioProcessorZentrov::limitInputSample (float sample, float lowerBound,
                                               zentrov::Deliverable deliverable) noexcept
{
    if (std::isnan (sample))
        return deliverable == zentrov::Deliverable::vst3x64 ? lowerBound : upperBound;

    if (sample < lowerBound)
        return lowerBound;

    if (sample > upperBound)
        return upperBound;

    return sample;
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

void AudioProcessorZentrov::runFrames (float* const* channels, int numChannels, int numFrames,
                                       int numIn, int numOut)
{
    auto* left = numChannels > 0 ? channels[0] : nullptr;
    auto* right = numChannels > 1 ? channels[1] : nullptr;
    const auto stereoIn = numIn > 1 && right != nullptr;
    const auto writeRight = numOut > 1 && right != nullptr;

    for (int i = 0; i < numFrames; ++i)
    {
        const auto leftIn = left != nullptr ? left[i] : 0.0f;

        StereoFrame frame;
        frame.left = limitInputSample (leftIn, leftLowerBound);
        frame.right = stereoIn ? limitInputSample (right[i], rightLowerBound) : frame.left;

        // Nobody reads this count; a plain load and store keep the frame free of locked
        // read-modify-write instructions.
        samplesSinceUpdate.store (samplesSinceUpdate.load (std::memory_order_relaxed) + 1,
                                  std::memory_order_relaxed);
        updateCounter = (updateCounter + 1) & 0xffffu;

        if (updateCounter == 0 || updatePending.load (std::memory_order_relaxed))
        {
            // Cleared before the update, so a request raised meanwhile is served next frame.
            updatePending.exchange (false, std::memory_order_acquire);
            updateCoefficients();
        }

        const auto out = processSample (frame);

        if (left != nullptr)
            left[i] = out.left;

        if (writeRight)
            right[i] = out.right;
    }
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
