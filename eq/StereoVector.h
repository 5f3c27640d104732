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

    /** A pair kept in two fields of a record. */
    static StereoVector load (const double& left, const double& right) noexcept
    {
        return { _mm_loadh_pd (_mm_load_sd (&left), &right) };
    }

    void store (double& left, double& right) const noexcept
    {
        _mm_storel_pd (&left, lanes);
        _mm_storeh_pd (&right, lanes);
    }

    /** A pair kept in two adjacent fields of a record, left first, aligned to 16 bytes. */
    static StereoVector loadPair (const double& left) noexcept { return { _mm_load_pd (&left) }; }
    void storePair (double& left) const noexcept { _mm_store_pd (&left, lanes); }

    double left() const noexcept { return _mm_cvtsd_f64 (lanes); }
    double right() const noexcept { return _mm_cvtsd_f64 (_mm_unpackhi_pd (lanes, lanes)); }

    /** True when both lanes hold a zero (of either sign). */
    bool isZero() const noexcept { return _mm_movemask_pd (_mm_cmpeq_pd (lanes, _mm_setzero_pd())) == 3; }
};

inline StereoVector operator+ (StereoVector a, StereoVector b) noexcept { return { _mm_add_pd (a.lanes, b.lanes) }; }
inline StereoVector operator- (StereoVector a, StereoVector b) noexcept { return { _mm_sub_pd (a.lanes, b.lanes) }; }
inline StereoVector operator* (StereoVector a, StereoVector b) noexcept { return { _mm_mul_pd (a.lanes, b.lanes) }; }
