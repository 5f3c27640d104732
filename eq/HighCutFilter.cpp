/*
 * Turns a cutoff into the one-pole weights: a = 4 cutoff / sampleRate, clamped, and 1 - a.
 */
#include "eq/HighCutFilter.h"

void HighCutFilter::setCutoff (double sampleRate, float cutoff)
{
    auto a = (double) cutoff * 4.0 / sampleRate;

    // At 1 the filter passes its input. A NaN fails a >= 0 and so gets 0, which makes every frame
    // repeat the last output.
    if (a > 1.0)
        a = 1.0;
    else if (! (a >= 0.0))
        a = 0.0;

    inputWeight = a;
    feedbackWeight = 1.0 - a;
    inputWeightPair = StereoVector::both (inputWeight);
    feedbackWeightPair = StereoVector::both (feedbackWeight);
}
