#pragma once

#include <xmmintrin.h>

/** Stereo gain-riding compressor, all in single precision; each channel keeps its own gain. */
struct BandCompressor
{
    float threshold = 1.0f;
    float attack = 1.0f;
    float gainLeft = 0.5f;
    float gainRight = 0.5f;
    float release = 1.0f;
    float gainScale = 0.75f;
    float gainOffset = 0.5f;
    float outputScale = 1.0f;

    void configure (float newThreshold, float newAttack, float newRelease);

    void compressorStep (float& left, float& right) noexcept
    {
        const auto x = compressorStep (_mm_setr_ps (left, right, 0.0f, 0.0f));
        left = _mm_cvtss_f32 (x);
        right = _mm_cvtss_f32 (_mm_shuffle_ps (x, x, _MM_SHUFFLE (1, 1, 1, 1)));
    }

    /**
        Both channels at once, left in lane 0 and right in lane 1. Per channel with gain g:
        if |x g| > threshold (the previous frame's gain), g = g / (|x / threshold| attack + 1);
        otherwise g = (1 - g) release + g, at most 1. Then x = ((gainScale g + gainOffset) x)
        outputScale. Each lane takes its own branch, with the same single-precision operations
        as the scalar formulas; the attack branch (two divisions) is worked out only when a
        lane needs it.
    */
    __m128 compressorStep (__m128 x) noexcept
    {
        const auto signBit = _mm_set1_ps (-0.0f);
        const auto one = _mm_set1_ps (1.0f);
        const auto limit = _mm_set1_ps (threshold);
        const auto g = _mm_loadl_pi (_mm_setzero_ps(), reinterpret_cast<const __m64*> (&gainLeft));

        const auto attacking = _mm_cmpgt_ps (_mm_andnot_ps (signBit, _mm_mul_ps (x, g)), limit);
        // min (1, r) gives 1 < r ? 1 : r, which keeps a NaN as the scalar "if (g > 1) g = 1" does.
        const auto released = _mm_min_ps (one, _mm_add_ps (_mm_mul_ps (_mm_sub_ps (one, g), _mm_set1_ps (release)), g));
        auto gain = released;

        if (_mm_movemask_ps (attacking) != 0)
        {
            const auto pulled = _mm_div_ps (g, _mm_add_ps (_mm_mul_ps (_mm_andnot_ps (signBit, _mm_div_ps (x, limit)),
                                                                       _mm_set1_ps (attack)),
                                                            one));
            gain = _mm_or_ps (_mm_and_ps (attacking, pulled), _mm_andnot_ps (attacking, released));
        }

        _mm_storel_pi (reinterpret_cast<__m64*> (&gainLeft), gain);

        // As configured (scale 1, offset 0), 1 g + 0 is g itself: the gain is never -0 nor NaN
        // (it starts at 0.5, and both branches keep it at or above +0).
        const auto scaled = gainScale == 1.0f && gainOffset == 0.0f
                          ? gain
                          : _mm_add_ps (_mm_mul_ps (_mm_set1_ps (gainScale), gain), _mm_set1_ps (gainOffset));

        return _mm_mul_ps (_mm_mul_ps (scaled, x), _mm_set1_ps (outputScale));
    }
};
