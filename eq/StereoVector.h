#pragma once

#include <emmintrin.h>

/**
    A stereo pair of doubles in one SSE2 register, left in the low lane and right in the high
    one. Each operation is the IEEE double operation of the scalar code, lane by lane, so a
    chain of them gives bit for bit the results of the same chain on each channel alone.
    (SSE2 is part of every deliverable: x86-64, and i386 built with -msse2.)
*/
struct StereoVector
{
    __m128d lanes;

    static StereoVector of (double left, double right) noexcept { return { _mm_set_pd (right, left) }; }
    static StereoVector both (double value) noexcept { return { _mm_set1_pd (value) }; }

    /** A pair that a record keeps in two adjacent fields, left first, aligned to 16 bytes. */
    static StereoVector loadPair (const double& left) noexcept { return { _mm_load_pd (&left) }; }
    void storePair (double& left) const noexcept { _mm_store_pd (&left, lanes); }

    double left() const noexcept { return _mm_cvtsd_f64 (lanes); }
    double right() const noexcept { return _mm_cvtsd_f64 (_mm_unpackhi_pd (lanes, lanes)); }
};

inline StereoVector operator+ (StereoVector a, StereoVector b) noexcept { return { _mm_add_pd (a.lanes, b.lanes) }; }
inline StereoVector operator- (StereoVector a, StereoVector b) noexcept { return { _mm_sub_pd (a.lanes, b.lanes) }; }
inline StereoVector operator* (StereoVector a, StereoVector b) noexcept { return { _mm_mul_pd (a.lanes, b.lanes) }; }
