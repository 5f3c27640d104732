#pragma once

/** A stereo pair in double precision, as the filters pass it along the band chain. */
struct StereoSample
{
    double left = 0.0;
    double right = 0.0;
};
