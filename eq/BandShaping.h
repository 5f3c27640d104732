#pragma once

#include <cmath>

/** A band's saturation mode: the choice index of its mode parameter. The parameter has ten
    steps; indices 4 to 9 name no mode and leave the driven signal unshaped. */
enum class BandMode : int
{
    transistor = 0,
    tube = 1,
    compressorFast = 2,
    compressorSlow = 3
};

/** The saturation curves of the Transistor and Tube modes, applied to each channel's driven
    signal. Both constants are literals of their own, not pi / 2 and sqrt 2 to full precision. */
namespace saturation
{
    constexpr double halfPi = 1.5707963267949;
    constexpr double transistorScale = 1.41421356;

    // sin at the clamp limits and the Tube curve at 0, worked out once: heavily driven bands
    // sit at the limits much of the time, and a band at drive 0 always feeds the curves 0.
    inline const double transistorAtUpperLimit = transistorScale * std::sin (halfPi);
    inline const double transistorAtLowerLimit = transistorScale * std::sin (-halfPi);
    inline const double tubeAtZero = 2.0 * std::atan (-1.0) + halfPi;

    /** 1.41421356 sin (v), with v clamped to +-1.5707963267949. */
    inline double transistorCurve (double v) noexcept
    {
        if (v >= halfPi)
            return transistorAtUpperLimit;

        if (v <= -halfPi)
            return transistorAtLowerLimit;

        if (v == 0.0)
            return v; // sin keeps a zero of either sign

        return transistorScale * std::sin (v);
    }

    /** 2 atan (v - 1) + 1.5707963267949: about 0 at 0 with slope 1, asymmetric, tending to
        about -pi/2 below and 3 pi/2 above. */
    inline double tubeCurve (double v) noexcept
    {
        return v == 0.0 ? tubeAtZero : 2.0 * std::atan (v - 1.0) + halfPi;
    }
}
