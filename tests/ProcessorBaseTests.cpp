// The block loop of the processor base: frames, input limits, update scheduling, channels.

#include <gtest/gtest.h>

#include "MinimalProcessor.h"

#include <cmath>
#include <limits>
#include <numeric>

namespace
{
    using Deliverable = zentrov::Deliverable;
    using Base = juce::AudioProcessorZentrov;

    /** A product that records what the base asks of it; its output is (2 left, 3 right). */
    class RecordingProcessor : public MinimalProcessor
    {
    public:
        using MinimalProcessor::MinimalProcessor;

        void updateCoefficients() override
        {
            // Records the frame an update comes before, framesProcessed+1, since it runs before
            // that frame's processSample. It also records the pending flag, which the tests expect
            // to be already cleared.
            updateFrames.push_back (framesProcessed + 1);
            pendingSeenByUpdate.push_back (updatePending.load());

            if (requestFromInsideUpdate)
            {
                // The flag is cleared before requesting, so the request from inside an update
                // happens once, not on every update.
                requestFromInsideUpdate = false;
                requestUpdate();
            }
        }

        StereoFrame processSample (StereoFrame frame) override
        {
            ++framesProcessed;
            inputs.push_back (frame);

            if (framesProcessed == requestAtFrame)
                requestUpdate();

            // The gains of 2 on the left and 3 on the right let tests tell which input side
            // produced each output channel.
            return { frame.left * 2.0f, frame.right * 3.0f };
        }

        void prepareBlock (juce::AudioBuffer<float>& buffer, int numFrames) override
        {
            // Also records which channels are silent at this point, showing which outputs the base
            // cleared before preparing the block.
            preparedFrames.push_back (numFrames);
            silentChannelsAtPrepare.clear();

            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                silentChannelsAtPrepare.push_back (buffer.getMagnitude (channel, 0, buffer.getNumSamples()) == 0.0f);
        }

        void process (juce::AudioBuffer<float>& buffer)
        {
            juce::MidiBuffer midi;
            processBlock (buffer, midi);
        }

        void processSilence (int numFrames)
        {
            // One buffer serves both input and output, so it is sized for the larger of the two
            // channel counts.
            juce::AudioBuffer<float> buffer (juce::jmax (getTotalNumInputChannels(), getTotalNumOutputChannels()),
                                             numFrames);
            buffer.clear();
            process (buffer);
        }

        long long framesProcessed = 0;
        bool requestFromInsideUpdate = false;
        long long requestAtFrame = -1;   // raise a request while this frame is processed
        std::vector<long long> updateFrames;
        std::vector<bool> pendingSeenByUpdate;
        std::vector<StereoFrame> inputs;
        std::vector<int> preparedFrames;
        std::vector<bool> silentChannelsAtPrepare;
    };

    juce::AudioBuffer<float> filledBuffer (int channels, int frames, float value)
    {
        juce::AudioBuffer<float> buffer (channels, frames);

        // Channel c holds value + c, so every channel can be told apart.
        for (int channel = 0; channel < channels; ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), value + (float) channel, frames);

        return buffer;
    }
}

TEST (ProcessorBase, UpdatesOnFirstFrameAndEvery65536FramesForAnyBlockSplit)
{
    // Each split reaches at least 131072 frames. The splits include a single block, exact
    // 65536-frame blocks, a zero-frame block and 1-frame blocks on either side of the update
    // frames.
    const std::vector<std::vector<int>> splits {
        { 131073 },
        std::vector<int> (257, 512),
        { 1, 65534, 1, 2, 65535 },
        { 65535, 1, 0, 65536, 1 },
        { 4097, 33333, 12345, 81298 },
    };

    for (const auto& split : splits)
    {
        RecordingProcessor processor;

        for (auto frames : split)
            processor.processSilence (frames);

        const auto total = std::accumulate (split.begin(), split.end(), 0LL);
        ASSERT_GE (total, 131072);
        // Updates fall on frames 1, 65536 and 131072 whatever the split. These periodic updates
        // leave samplesSinceUpdate counting, so it ends equal to the total.
        EXPECT_EQ (processor.updateFrames, (std::vector<long long> { 1, 65536, 131072 }));
        EXPECT_EQ (processor.framesProcessed, total);
        EXPECT_EQ (processor.samplesSinceUpdate.load(), total) << "a forced update raises no request";
    }
}

TEST (ProcessorBase, RequestBetweenBlocksTakesEffectAtNextFrameAndIsClearedFirst)
{
    RecordingProcessor processor;
    processor.processSilence (100);
    processor.requestUpdate();
    processor.samplesSinceUpdate = 0;
    processor.processSilence (10);

    // The request is served before frame 101, and the count restarts there: frames 101..110 give
    // 10.
    EXPECT_EQ (processor.updateFrames, (std::vector<long long> { 1, 101 }));
    EXPECT_EQ (processor.pendingSeenByUpdate, (std::vector<bool> { false, false }));
    EXPECT_EQ (processor.samplesSinceUpdate.load(), 10);

    // A request raised while the coefficients are computed is served on the next frame.
    processor.requestFromInsideUpdate = true;
    processor.requestUpdate();
    processor.processSilence (3);
    // The update at 111 raises a new request, which is served at 112. The count restarts there,
    // and frames 112 and 113 give 2.
    EXPECT_EQ (processor.updateFrames, (std::vector<long long> { 1, 101, 111, 112 }));
    EXPECT_EQ (processor.samplesSinceUpdate.load(), 2);
}

TEST (ProcessorBase, RequestWithinABlockIsServedAtTheNextFrameAndCountedFromThere)
{
    RecordingProcessor processor;
    processor.requestAtFrame = 17;   // raised while frame 17 is processed
    processor.processSilence (30);

    // Raised during frame 17, the request is served before frame 18. Frames 18..30 give 13.
    EXPECT_EQ (processor.updateFrames, (std::vector<long long> { 1, 18 }));
    EXPECT_EQ (processor.samplesSinceUpdate.load(), 13);
}

TEST (ProcessorBase, ZeroFrameBlockOnlyPreparesTheBlock)
{
    RecordingProcessor processor;
    // With no frames, the base still prepares the block, but no update runs and the initial
    // pending request stays set.
    processor.processSilence (0);

    EXPECT_EQ (processor.preparedFrames, (std::vector<int> { 0 }));
    EXPECT_TRUE (processor.updateFrames.empty());
    EXPECT_EQ (processor.updateCounter, 0u);
    EXPECT_EQ (processor.samplesSinceUpdate.load(), 0);
    EXPECT_TRUE (processor.updatePending.load());
}

TEST (ProcessorBase, LimitsInputSamplesPerChannelAndDeliverable)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<float>::infinity();

    struct Case { float sample, lower, expected64, expected32; };
    // The upper bound is 20 on both sides; the lower bound is -30 on the left and -20 on the
    // right. Infinities clamp to the bounds. NaN goes to the lower bound on vst3x64 and to 20 on
    // vst2x86.
    const Case cases[] {
        { 25.0f, Base::leftLowerBound, 20.0f, 20.0f },
        { -25.0f, Base::leftLowerBound, -25.0f, -25.0f },
        { -25.0f, Base::rightLowerBound, -20.0f, -20.0f },
        { -35.0f, Base::leftLowerBound, -30.0f, -30.0f },
        { 19.5f, Base::rightLowerBound, 19.5f, 19.5f },
        { inf, Base::leftLowerBound, 20.0f, 20.0f },
        { -inf, Base::rightLowerBound, -20.0f, -20.0f },
        { nan, Base::leftLowerBound, -30.0f, 20.0f },
        { nan, Base::rightLowerBound, -20.0f, 20.0f },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (Base::limitInputSample (c.sample, c.lower, Deliverable::vst3x64), c.expected64) << c.sample;
        EXPECT_EQ (Base::limitInputSample (c.sample, c.lower, Deliverable::vst2x86), c.expected32) << c.sample;
    }
}

TEST (ProcessorBase, BlockLoopFeedsLimitedFramesWithoutWritingTheInput)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<float>::infinity();
    // The expected result for NaN follows the deliverable this build targets, matching the table
    // above.
    const auto nanIsUpper = zentrov::currentDeliverable == Deliverable::vst2x86;
    const auto nanLeft = nanIsUpper ? 20.0f : -30.0f;
    const auto nanRight = nanIsUpper ? 20.0f : -20.0f;

    // A mono input takes the left channel's bounds for both sides of the frame.
    struct Case { const char* layout; std::vector<float> left, right; std::vector<StereoFrame> expected; };
    const Case cases[] {
        { "stereo", { 25.0f, -35.0f, nan }, { -25.0f, 19.5f, nan },
          { { 20.0f, -20.0f }, { -30.0f, 19.5f }, { nanLeft, nanRight } } },
        { "mono", { nan, inf, -inf, -35.0f, 25.0f }, {},
          { { nanLeft, nanLeft }, { 20.0f, 20.0f }, { -30.0f, -30.0f }, { -30.0f, -30.0f }, { 20.0f, 20.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.layout);
        const auto stereo = ! c.right.empty();
        const auto channels = stereo ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::mono();
        RecordingProcessor processor (channels, channels);
        const auto frames = (int) c.left.size();
        juce::AudioBuffer<float> buffer (stereo ? 2 : 1, frames);
        buffer.copyFrom (0, 0, c.left.data(), frames);

        if (stereo)
            buffer.copyFrom (1, 0, c.right.data(), frames);

        processor.process (buffer);
        ASSERT_EQ (processor.inputs.size(), c.expected.size());

        for (int i = 0; i < frames; ++i)
        {
            const auto& expected = c.expected[(size_t) i];
            EXPECT_EQ (processor.inputs[(size_t) i].left, expected.left) << "frame " << i;
            EXPECT_EQ (processor.inputs[(size_t) i].right, expected.right) << "frame " << i;
            // Channel 0 holds twice the limited left sample, so the output comes from the limited
            // frame that processSample received.
            EXPECT_EQ (buffer.getSample (0, i), expected.left * 2.0f) << "frame " << i;

            if (stereo)
                EXPECT_EQ (buffer.getSample (1, i), expected.right * 3.0f) << "frame " << i;
        }
    }
}

TEST (ProcessorBase, MonoInputFeedsBothSidesAndOnlyExistingOutputsAreWritten)
{
    {
        RecordingProcessor monoToMono (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono());
        auto buffer = filledBuffer (1, 4, -25.0f);
        monoToMono.process (buffer);

        EXPECT_EQ (monoToMono.inputs[0].left, -25.0f);
        EXPECT_EQ (monoToMono.inputs[0].right, -25.0f);
        EXPECT_EQ (buffer.getSample (0, 3), -50.0f);
    }

    {
        RecordingProcessor monoToStereo (juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo());
        auto buffer = filledBuffer (2, 4, 1.0f);
        monoToStereo.process (buffer);

        // Channel 1 held 2.0 but is silent at prepare, because output channels without an input
        // are cleared before prepareBlock. The mono input feeds both sides, giving 1*2 and 1*3.
        EXPECT_EQ (monoToStereo.silentChannelsAtPrepare, (std::vector<bool> { false, true }));
        EXPECT_EQ (buffer.getSample (0, 0), 2.0f);
        EXPECT_EQ (buffer.getSample (1, 0), 3.0f);
    }

    {
        RecordingProcessor stereoToQuad (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::quadraphonic());
        auto buffer = filledBuffer (4, 4, 1.0f);
        stereoToQuad.process (buffer);

        EXPECT_EQ (stereoToQuad.silentChannelsAtPrepare, (std::vector<bool> { false, false, true, true }));
        // Channel 1 held 2.0, and the right-side gain of 3 gives 6. The quad outputs 2 and 3 have
        // no stereo side and stay zero.
        EXPECT_EQ (buffer.getSample (1, 0), 6.0f);
        EXPECT_EQ (buffer.getMagnitude (2, 0, 4), 0.0f);
        EXPECT_EQ (buffer.getMagnitude (3, 0, 4), 0.0f);
    }
}

TEST (ProcessorBase, OversamplingRunsFactorTimesTheFramesAndReportsLatency)
{
    for (int factor : { 2, 4, 8 })
    {
        RecordingProcessor processor;
        processor.prepareToPlay (48000.0, 256);
        // The factor is set after prepareToPlay and before the block. The base then runs
        // 256*factor frames and reports the oversampler's latency.
        processor.oversamplingFactor = factor;
        processor.processSilence (256);

        EXPECT_EQ (processor.framesProcessed, 256 * factor);
        ASSERT_NE (processor.oversampler, nullptr);
        EXPECT_EQ (processor.getLatencySamples(), (int) processor.oversampler->getLatencyInSamples());
        EXPECT_GT (processor.getLatencySamples(), 0);
    }

    RecordingProcessor plain;
    // Without a factor, no oversampler exists and the latency stays 0.
    plain.processSilence (256);
    EXPECT_EQ (plain.oversampler, nullptr);
    EXPECT_EQ (plain.getLatencySamples(), 0);
}
