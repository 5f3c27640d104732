// The band chain against a straightforward model of itself.
//
// The product caches what does not change between updates (normalised biquad
// coefficients, the internal gain while its smoothed value stands still, the shaping
// of a zero drive signal). The model below computes every step on every frame, the
// plain way, and the two must agree bit for bit: output, meters and gains.

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "ReferenceOutput.h"

using namespace enginetest;

namespace
{
    using Pair = std::array<double, 2>;

    // A peaking biquad with a separate history for each channel. The coefficients are stored
    // without normalising, so run divides by a0 on every frame. When the gain is within the dead
    // zone the filter is inactive: run returns its input unchanged and leaves the history as it
    // was.
    struct ModelPeak
    {
        double b0 = 0, b1 = 0, b2 = 0, a0 = 0, a1 = 0, a2 = 0;
        bool active = false;
        Pair x1 {}, x2 {}, y1 {}, y2 {};

        void configure (double fs, double frequency, double gainDb, double bandwidth)
        {
            // The threshold is the float literal 0.02f widened to double, which is not exactly the
            // double 0.02, so gains right at the edge fall on the side the float value decides.
            active = std::abs (gainDb) > (double) 0.02f;
            // a = 10^(gainDb/40); for example, +12 dB gives a ≈ 1.995 and −12 dB gives a ≈ 0.501.
            const auto a = std::pow (10.0, gainDb * 0.025);
            // w0 is capped at 3.12 radians, just below half the sample rate. For example, freq
            // 20000 at a rate of 22050 would give about 5.7, and it is held at 3.12.
            const auto w0 = std::fmin (frequency * 6.283185307179586 / fs, 3.12);
            const auto s = std::sin (w0);
            const auto c = std::cos (w0);
            // The bandwidth term is clamped at 0.99 before sinh. Wide bandwidths therefore
            // saturate, and alpha stays bounded.
            const auto alpha = std::sinh (std::fmin (bandwidth * w0 / s * 0.34657359027997, 0.99)) * s;
            b0 = 1.0 + alpha * a;
            b1 = -2.0 * c;
            b2 = 1.0 - alpha * a;
            a0 = 1.0 + alpha / a;
            a1 = -2.0 * c;
            a2 = 1.0 - alpha / a;
        }

        Pair run (Pair x)
        {
            if (! active)
                return x;

            Pair y;

            for (size_t ch = 0; ch < 2; ++ch)
            {
                // The normalising factor is applied to each coefficient before it multiplies its
                // sample. This grouping fixes the rounding, and the bit-for-bit comparison depends
                // on it.
                const auto n = 1.0 / a0;
                y[ch] = n * b0 * x[ch] + n * b1 * x1[ch] + n * b2 * x2[ch] - n * a1 * y1[ch] - n * a2 * y2[ch];
                // The history shifts only after y is computed from the old values. Each channel
                // keeps two inputs and two outputs.
                x2[ch] = x1[ch];
                x1[ch] = x[ch];
                y2[ch] = y1[ch];
                y1[ch] = y[ch];
            }

            return y;
        }
    };

    // A per-channel gain that drops sharply when the gained sample exceeds the threshold and
    // creeps back toward 1 otherwise. The sample is then scaled by the gain and by 5. Gains start
    // at 0.5; threshold, attack and release come from update.
    struct ModelCompressor
    {
        float threshold = 1, attack = 1, release = 1;
        std::array<float, 2> gain { 0.5f, 0.5f };

        void step (float& x, float& g) const
        {
            if (std::fabs (x * g) > threshold)
            {
                // Louder samples divide the gain by more. For example, with threshold 0.1, x = 0.4
                // and g = 0.5, |x·g| = 0.2 exceeds the threshold, and g becomes 0.5 / (4·attack +
                // 1).
                g = g / (std::fabs (x / threshold) * attack + 1.0f);
            }
            else
            {
                // Release moves g a fraction of the way to 1, and the min caps it there.
                g = (1.0f - g) * release + g;
                g = std::fmin (g, 1.0f);
            }

            x = ((1.0f * g + 0.0f) * x) * 5.0f;
        }
    };

    /** Every step of the chain written out, with nothing cached. */
    class ModelEq
    {
    public:
        // Looks up every parameter once by its id and keeps raw pointers into p, so the model must
        // not outlive the processor it was built on.
        explicit ModelEq (Processor& p)
        {
            const auto zentrov = [&p] (const juce::String& id)
            { return dynamic_cast<juce::AudioParameterFloatZentrov*> (&parameter (p, id)); };

            enable = &parameter (p, "enable");
            lowCut = zentrov ("lowcut");
            highCut = zentrov ("highcut");
            gain = zentrov ("int.gain");

            for (size_t b = 0; b < 4; ++b)
            {
                const juce::String n (b + 1);
                level[b] = zentrov ("level" + n);
                drive[b] = zentrov ("drive" + n);
                frequency[b] = zentrov ("freq" + n);
                bandwidth[b] = zentrov ("bandw" + n);
                mode[b] = zentrov ("mode" + n);
                solo[b] = &parameter (p, "solo" + n);
            }
        }

        // Recomputes every cached quantity from the current parameter values. Between calls, the
        // model reads only int.gain (each frame) and the band drives (in the compressor modes)
        // live.
        void update (double hostRate)
        {
            // Rates outside (999, 10000000001) are ignored and the previous rate, initially 96000,
            // stays in force.
            if (hostRate > 999.0 && hostRate < 10000000001.0)
                rate = hostRate;

            // The compressor time constants use the rate rounded to float, while the filters use
            // the double rate.
            const auto inv = 1.0 / (double) (float) rate;
            // These starting values belong to band 1. After each band the thresholds halve and the
            // factors drop by 0.06, so fast thresholds run 0.1, 0.05, 0.025, 0.0125 and fast
            // attack factors run 0.75, 0.69, 0.63, 0.57 (in float).
            float fastThreshold = 0.1f, fastAttack = 0.75f, fastRelease = 0.65f;
            float slowThreshold = 0.05f, slowAttack = 0.85f, slowRelease = 0.6f;

            const auto configure = [inv] (ModelCompressor& c, float threshold, float attackFactor, float releaseFactor)
            {
                c.threshold = threshold;
                // For example, at 48000 Hz with attackFactor 0.75: 0.75·127·0.07 ≈ 6.67, exp ≈
                // 786, so attack ≈ 0.006 / 786 ≈ 7.6e-6.
                c.attack = (float) (288.0 * inv / std::exp ((double) (attackFactor * 127.0f) * 0.07));
                c.release = (float) (192.0 * inv / std::exp ((double) (releaseFactor * 127.0f) * 0.0761));
            };

            for (size_t b = 0; b < 4; ++b)
            {
                const auto f = (double) frequency[b]->convertFrom0to1 (frequency[b]->get());
                const auto bw = (double) bandwidth[b]->convertFrom0to1 (bandwidth[b]->get());
                // The emphasis is always a +12 dB peak at the band's centre. The level filter gets
                // level − 12 dB, so a level of +12 gives 0 dB, which falls in its dead zone and
                // leaves it inactive.
                emphasis[b].configure (rate, f, 12.0, bw);
                levelFilter[b].configure (rate, f, (double) (level[b]->convertFrom0to1 (level[b]->get()) - 12.0f), bw);
                configure (fast[b], fastThreshold, fastAttack, fastRelease);
                configure (slow[b], slowThreshold, slowAttack, slowRelease);
                // Maps the normalised mode to an index 0..9. Only indices 0 to 3 select a shaping
                // curve in frame.
                modes[b] = (int) std::round (9.0f * mode[b]->get());
                const auto d = (double) drive[b]->get();
                // driveSquared and cleanWeight sum to 1. Drive 0 keeps only the clean term, and
                // drive 1 keeps only the shaped term.
                driveSquared[b] = d * d;
                cleanWeight[b] = 1.0 - d * d;
                soloed[b] = solo[b]->getValue() >= 0.5f;

                fastThreshold *= 0.5f;
                slowThreshold *= 0.5f;
                fastAttack -= 0.06f;
                fastRelease -= 0.06f;
                slowAttack -= 0.06f;
                slowRelease -= 0.06f;
            }

            // A first-order high-pass whose coefficients follow the bilinear form v = 1/(2·rate +
            // w), b0 = 2·rate·v, a1 = (2·rate − w)·v.
            const auto w = (double) lowCut->convertFrom0to1 (lowCut->get()) * 6.283185958862305;
            const auto v = 1.0 / (2.0 * rate + w);
            lowB0 = v * (2.0 * rate);
            lowB1 = -lowB0;
            lowA1 = (2.0 * rate - w) * v;
            // The high cut is a one-pole smoother with coefficient cutoff·4/rate clamped to [0,
            // 1]. For example, 6000 Hz at 48000 gives 0.5; at 1 the stage passes its input
            // straight through.
            highA = std::fmax (0.0, std::fmin (1.0, (double) highCut->convertFrom0to1 (highCut->get()) * 4.0 / rate));
            enabled = enable->getValue() >= 0.5f;
        }

        // When disabled, returns the input untouched and changes no state: the gain ramp, meters,
        // count, reset request and all filter histories stay frozen.
        StereoFrame frame (StereoFrame in)
        {
            if (! enabled)
                return in;

            const auto target = gain->get();

            // The smoothed value moves 0.0001 in normalised units per frame toward the target, so
            // a full 0 to 1 ramp takes 10000 frames.
            if (smoothed < target)
                smoothed = std::fmin (smoothed + 0.0001f, target);
            else if (smoothed > target)
                smoothed = std::fmax (smoothed - 0.0001f, target);

            inputGain = std::pow (10.0, (double) gain->convertFrom0to1 (smoothed) * 0.05) * 4.0;
            // The output compensation undoes the input gain. The floor of 0.0001 keeps it finite
            // if the gain ever reaches zero.
            outputCompensation = 1.0 / std::fmax (inputGain, 0.0001);

            Pair x { in.left * inputGain, in.right * inputGain };
            Pair soloSum {};
            auto anySolo = false;

            // Bands run from 4 down to 1, and each band's level-filtered output is the input of
            // the next.
            for (size_t b = 4; b-- > 0;)
            {
                const auto e = emphasis[b].run (x);
                Pair band;

                for (size_t ch = 0; ch < 2; ++ch)
                {
                    // diff is what the +12 dB emphasis adds to the signal. It is scaled by 10 for
                    // shaping and brought back by 0.1 afterwards.
                    const auto diff = e[ch] - x[ch];
                    const auto dr = diff * 10.0;
                    auto v = driveSquared[b] * dr;

                    // Mode 0 clips v to ±π/2 and takes a scaled sine. Mode 1 is shifted so that v
                    // = 0 gives 2·atan(−1) + π/2 = 0. Indices 4 to 9 leave v as driveSquared·dr,
                    // so band becomes dr·0.1 and there is no shaping.
                    if (modes[b] == 0)
                        v = 1.41421356 * std::sin (std::fmax (-1.5707963267949, std::fmin (1.5707963267949, v)));
                    else if (modes[b] == 1)
                        v = 2.0 * std::atan (v - 1.0) + 1.5707963267949;
                    else if (modes[b] == 2 || modes[b] == 3)
                        v = compress (b, ch, (float) v);

                    band[ch] = (cleanWeight[b] * dr + v) * 0.1;
                    // The meter term is what shaping changed relative to the plain emphasis
                    // contribution. It is near zero at drive 0.
                    meterTerm[ch] = band[ch] - diff;
                }

                // Solo collects each band's contribution before its level filter, not the band's
                // output.
                if (soloed[b])
                {
                    soloSum = { soloSum[0] + band[0], soloSum[1] + band[1] };
                    anySolo = true;
                }

                const auto y = levelFilter[b].run ({ x[0] + band[0], x[1] + band[1] });

                // A pending reset clears the sum before this frame's term is added, so after a
                // reset frame the sum holds only that frame's term.
                if (meterResetRequest)
                    meters[b] = 0.0f;

                // Sums stop growing once the count reaches 10,000,000, but the count itself keeps
                // increasing and can wrap.
                if (meterCount < 10000000u)
                    meters[b] = (float) ((double) meters[b] + meterTerm[0] * meterTerm[0] + meterTerm[1] * meterTerm[1]);

                x = y;
            }

            for (size_t ch = 0; ch < 2; ++ch)
            {
                // The cut filters run even while a band is soloed, so their history keeps tracking
                // the chain and is current when solo ends.
                const auto low = lowB0 * x[ch] + lowB1 * lowX1[ch] + lowA1 * lowY1[ch];
                lowX1[ch] = x[ch];
                lowY1[ch] = low;
                highY1[ch] = highA * low + (1.0 - highA) * highY1[ch];
                x[ch] = anySolo ? soloSum[ch] * 0.31619998812675476 : highY1[ch];
            }

            // The count is incremented before the reset zeroes it, so the reset frame itself is
            // never counted and the count runs one frame behind the sums.
            ++meterCount;

            if (meterResetRequest)
            {
                meterCount = 0;
                meterResetRequest = false;
            }

            return { (float) (x[0] * outputCompensation), (float) (x[1] * outputCompensation) };
        }

        // The compressor modes scale by the drive read on this very frame.
        double compress (size_t b, size_t ch, float v)
        {
            auto& compressor = modes[b] == 2 ? fast[b] : slow[b];
            compressor.step (v, compressor.gain[ch]);
            const auto g = drive[b]->get();
            return (double) ((g * g + 1.0f) * v);
        }

        // Public so runScenario can compare them with the processor after each block.
        std::array<float, 4> meters {};
        juce::uint32 meterCount = 0;
        // Starts true, so the first processed frame clears the sums.
        bool meterResetRequest = true;
        double inputGain = 1.0, outputCompensation = 1.0;

    private:
        juce::AudioProcessorParameter* enable;
        juce::AudioParameterFloatZentrov *lowCut, *highCut, *gain;
        std::array<juce::AudioParameterFloatZentrov*, 4> level, drive, frequency, bandwidth, mode;
        std::array<juce::AudioProcessorParameter*, 4> solo;

        double rate = 96000.0;
        bool enabled = true;
        // Starts at the bottom of the range, so the first frames ramp the internal gain up from
        // there.
        float smoothed = 0.0f;
        std::array<ModelPeak, 4> emphasis, levelFilter;
        std::array<ModelCompressor, 4> fast, slow;
        std::array<int, 4> modes {};
        std::array<bool, 4> soloed {};
        std::array<double, 4> driveSquared {}, cleanWeight {};
        Pair meterTerm {};
        double lowB0 = 0, lowB1 = 0, lowA1 = 0, highA = 1;
        Pair lowX1 {}, lowY1 {}, highY1 {};
    };

    /** Random settings that visit the corners: level +12 and its dead zone, w0 beyond its limit,
        bandwidth saturation, every mode index, drive 0 and 1, solos. */
    void randomiseSettings (Processor& p, juce::Random& random, int forcedMode)
    {
        // Returns one of the listed corners with probability n/(n + 2), otherwise a uniform value;
        // with four corners that is 4 in 6.
        const auto pick = [&random] (std::initializer_list<float> corners)
        {
            const auto i = random.nextInt ((int) corners.size() + 2);
            return i < (int) corners.size() ? corners.begin()[i] : random.nextFloat();
        };

        for (int b = 1; b <= 4; ++b)
        {
            const juce::String n (b);
            set (p, "level" + n, pick ({ 1.0f, 0.9995f, 0.5f, 0.0f }));
            set (p, "drive" + n, pick ({ 0.0f, 1.0f, 0.7f }));
            set (p, "freq" + n, pick ({ 1.0f, 0.0f }));
            set (p, "bandw" + n, pick ({ 1.0f, 0.0f, 0.678f }));
            // With a forced mode, three bands in four on average take it; the rest get any of the
            // ten indices, including the unnamed ones.
            set (p, "mode" + n, forcedMode >= 0 && random.nextInt (4) != 0 ? modeValue (forcedMode)
                                                                            : modeValue (random.nextInt (10)));
            set (p, "solo" + n, random.nextInt (6) == 0 ? 1.0f : 0.0f);
        }

        set (p, "lowcut", pick ({ 0.0f, 1.0f }));
        set (p, "highcut", pick ({ 1.0f, 0.0f }));
        set (p, "int.gain", pick ({ 0.5f, 0.0f, 1.0f }));
        set (p, "enable", random.nextInt (10) == 0 ? 0.0f : 1.0f);
    }

    float randomSample (juce::Random& random, int i, double amplitude)
    {
        // About one sample in 500 is a fixed spike of 20 or −30, whatever the amplitude, to push
        // the shapers and compressors hard.
        if (random.nextInt (500) == 0)
            return random.nextBool() ? 20.0f : -30.0f;

        return (float) (amplitude * (0.6 * std::sin (0.0123 * i) + 0.3 * std::sin (0.31 * i) + 0.1 * (random.nextDouble() * 2 - 1)));
    }

    /** Passes when the product's float has the model's bits; otherwise names what was
        compared and shows both values with their bits. */
    testing::AssertionResult sameAsModel (const char* what, float product, float model)
    {
        // Compares the values returned by bitsOf rather than the floats themselves.
        if (bitsOf (product) == bitsOf (model))
            return testing::AssertionSuccess();

        return testing::AssertionFailure() << what << ": the model gives " << referenceoutput::describe (model)
                                           << ", the product " << referenceoutput::describe (product);
    }

    // Drives the processor and the model side by side through 40 blocks of 512 frames. Each
    // frame's outputs must match, and after each block the meters, count, reset flag and gains
    // must match as well.
    void runScenario (int seed, int forcedMode)
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        Processor product;
        ModelEq model (product);
        juce::Random random (seed);
        const double rates[] = { 48000.0, 44100.0, 96000.0, 22050.0, 500.0 };
        auto frameIndex = 0;

        for (int block = 0; block < 40; ++block)
        {
            // Updates happen on block 0 and two blocks in three after that. Settings changed in a
            // skipped block reach both sides only through the values read live.
            const auto update = block == 0 || random.nextInt (3) != 0;

            // A rate of 500 is below the accepted range, so it checks that the previous rate is
            // kept.
            if (block == 0 || random.nextInt (4) == 0)
                product.setRateAndBufferSizeDetails (rates[random.nextInt (5)], 512);

            if (random.nextInt (2) == 0)
                randomiseSettings (product, random, forcedMode);
            else if (random.nextBool())
                set (product, "drive" + juce::String (1 + random.nextInt (4)), random.nextFloat());  // read at once in compressor modes
            else
                set (product, "int.gain", random.nextFloat());

            if (update)
            {
                product.updateCoefficients();
                // The model gets the product's sample rate and applies the same accepted range
                // itself.
                model.update (product.getSampleRate());
            }

            if (random.nextInt (4) == 0)
                product.meterResetRequest = model.meterResetRequest = true;

            // The amplitude spans 10^−2.5 to 10^0.5, about 0.003 to 3.2.
            const auto amplitude = std::pow (10.0, random.nextDouble() * 3.0 - 2.5);

            for (int i = 0; i < 512; ++i, ++frameIndex)
            {
                // The right channel reads the same waveform 77 frames ahead, so the two channels
                // differ.
                const StereoFrame in { randomSample (random, frameIndex, amplitude),
                                       randomSample (random, frameIndex + 77, amplitude) };
                const auto expected = model.frame (in);
                const auto actual = product.processSample (in);
                ASSERT_TRUE (sameAsModel ("output, left channel", actual.left, expected.left))
                    << "block " << block << ", frame " << frameIndex;
                ASSERT_TRUE (sameAsModel ("output, right channel", actual.right, expected.right))
                    << "block " << block << ", frame " << frameIndex;
            }

            SCOPED_TRACE ("after block " + std::to_string (block));

            for (size_t b = 0; b < 4; ++b)
                ASSERT_TRUE (sameAsModel ("meter sum", product.meterAccumulators[b].load(), model.meters[b])) << "band " << b + 1;

            ASSERT_EQ (product.meterSampleCount.load(), model.meterCount) << "meter frame count";
            ASSERT_EQ (product.meterResetRequest.load(), model.meterResetRequest) << "meter reset request";
            ASSERT_EQ (product.inputGain, model.inputGain) << "input gain";
            ASSERT_EQ (product.outputCompensation, model.outputCompensation) << "output compensation";
        }
    }
}

// Seeds 100 to 103, one per shaping mode, with most bands forced into that mode.
TEST (BandChainModel, AgreesBitForBitWithAllBandsInEachMode)
{
    for (int mode = 0; mode < 4; ++mode)
        runScenario (100 + mode, mode);
}

// Leaves modes fully random, so indices 4 to 9 are covered too.
TEST (BandChainModel, AgreesBitForBitWithRandomModesIncludingTheUnnamedOnes)
{
    for (int seed = 1; seed <= 3; ++seed)
        runScenario (seed, -1);
}
