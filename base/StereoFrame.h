#pragma once

/** One stereo frame: the argument and the result of a product's processSample. */
struct StereoFrame
{
    float left = 0.0f;
    float right = 0.0f;
};
