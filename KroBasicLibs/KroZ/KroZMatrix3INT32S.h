#pragma once
// Fixed-point forms of a 3x3 colour matrix for the pixel converters.
//
// KroZMatrix3INT32S holds the nine coefficients in 16.16, row by row, with one overflow bound per
// input: while every input lies in 0..its bound no product exceeds a third of the 32-bit range,
// so the three-term sum is formed in 32 bits; larger inputs take 64-bit sums.
//
// KroZMatrix3INT32S_XMM is the SSE2 layout: one packed unsigned multiply per input gives that
// input's terms of outputs 0 and 2 (magnitudes in 16.16 with sign masks); output 1 uses scalar
// 4.12 weights. Its results truncate each term, so they may differ from the rounded 16.16 product
// by a few units.
//
// Both are written only while their owner sets them up; any number of threads may multiply with
// one matrix afterwards.

#include <cstdint>
#include <emmintrin.h>

#include "KroZMatrix3.h"

class KroZMatrix3INT32S {
public:
    KroZMatrix3INT32S() = default;
    // Takes the coefficients as they are and recomputes the bounds.
    KroZMatrix3INT32S(const KroZMatrix3INT32S& other);
    KroZMatrix3INT32S& operator=(const KroZMatrix3INT32S& other);
    // k = floor(M * 65536 + 0.5), saturated to the 32-bit range (a NaN element gives 0).
    KroZMatrix3INT32S& operator=(const _KROZMATRIX3& m);

    // out_r = (sum_c k[r][c] * in_c + 32768) >> 16 (arithmetic), 32-bit sums while every input
    // is within its bound and 64-bit sums otherwise.
    void MulRound(int32_t* out, int32_t in0, int32_t in1, int32_t in2) const
    {
        MulOffset<kRoundShift>(out, in0, in1, in2);
    }
    // out_r = (sum_c k[r][c] * in_c + 8192) / 16384 (truncating): a product in channel units x 4
    // for table indices of quarter steps.
    void MulQuarter(int32_t* out, int32_t in0, int32_t in1, int32_t in2) const
    {
        MulOffset<kQuarterDivide>(out, in0, in1, in2);
    }

    // The three 16.16 sums in 64 bits, unrounded.
    void MulWide(int64_t* out, int64_t in0, int64_t in1, int64_t in2) const
    {
        for (int r = 0; r < 3; ++r)
            out[r] = m_k[r][0] * in0 + m_k[r][1] * in1 + m_k[r][2] * in2;
    }

    bool WithinBounds(int32_t in0, int32_t in1, int32_t in2) const
    {
        return in0 >= 0 && in1 >= 0 && in2 >= 0 && in0 <= m_Bound[0] && in1 <= m_Bound[1] && in2 <= m_Bound[2];
    }

    static int32_t SaturateInt32(int64_t v)
    {
        return v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v));
    }
    // floor(v * scale + 0.5) saturated to the 32-bit range; NaN gives 0.
    static int32_t FixedPoint(double v, double scale);

    int32_t m_k[3][3] = {};   // row by row
    int32_t m_Bound[3] = {};  // per input

private:
    static constexpr int kRoundShift = 0;
    static constexpr int kQuarterDivide = 1;

    void UpdateBounds();

    template <int kMode>
    static int64_t Finish(int64_t sum)
    {
        if constexpr (kMode == kRoundShift)
            return (sum + 32768) >> 16;
        else
            return (sum + 8192) / 16384;
    }

    template <int kMode>
    void MulOffset(int32_t* out, int32_t in0, int32_t in1, int32_t in2) const
    {
        if (WithinBounds(in0, in1, in2)) {
            for (int r = 0; r < 3; ++r) {
                const int32_t sum = m_k[r][0] * in0 + m_k[r][1] * in1 + m_k[r][2] * in2;
                out[r] = static_cast<int32_t>(Finish<kMode>(sum));
            }
            return;
        }
        for (int r = 0; r < 3; ++r) {
            const int64_t sum = static_cast<int64_t>(m_k[r][0]) * in0 + static_cast<int64_t>(m_k[r][1]) * in1 +
                                static_cast<int64_t>(m_k[r][2]) * in2;
            out[r] = SaturateInt32(Finish<kMode>(sum));
        }
    }

};

struct alignas(16) KroZMatrix3INT32S_XMM {
    KroZMatrix3INT32S_XMM() = default;
    explicit KroZMatrix3INT32S_XMM(const _KROZMATRIX3& m);
    // The matrix k / s from nine 16.16 coefficients row by row; a scale of 0 or less gives the
    // zero matrix.
    KroZMatrix3INT32S_XMM(const int* k, int s);

    // Inputs are taken as unsigned 32-bit values. Outputs 0 and 2 sum each term's magnitude
    // (product >> 16) with its sign in 32-bit lanes; output 1 is (sum g_c * in_c) / 4096 in
    // 64 bits, truncated and saturated. Returns outputs 0 and 2 in lanes 0 and 2 (lanes 1 and 3
    // zero).
    __m128i MulUnsigned(int* out0, int* out1, int* out2, int in0, int in1, int in2) const
    {
        const __m128i t0 = Term(0, in0);
        const __m128i t1 = Term(1, in1);
        const __m128i t2 = Term(2, in2);
        const __m128i sum = _mm_and_si128(_mm_add_epi32(_mm_add_epi32(t0, t1), t2), _mm_set_epi32(0, -1, 0, -1));
        *out0 = _mm_cvtsi128_si32(sum);
        *out2 = _mm_cvtsi128_si32(_mm_srli_si128(sum, 8));
        *out1 = Middle(in0, in1, in2);
        return sum;
    }

    // The same results in plain integer arithmetic: the reference the SIMD form is held to.
    void MulUnsignedScalar(int* out0, int* out1, int* out2, int in0, int in1, int in2) const;

    uint32_t m_A[3][4] = {};  // per input: |w0c|, 0, |w2c|, 0
    uint32_t m_S[3][4] = {};  // all ones where the weight in the same lane of m_A is negative
    int32_t m_g[3] = {};      // weights of the inputs in output 1, 4.12

private:
    void SetWeights(const int32_t w[3][3], const int32_t g[3]);

    __m128i Term(int c, int in) const
    {
        const __m128i a = _mm_load_si128(reinterpret_cast<const __m128i*>(m_A[c]));
        const __m128i s = _mm_load_si128(reinterpret_cast<const __m128i*>(m_S[c]));
        const __m128i p = _mm_srli_epi64(_mm_mul_epu32(_mm_set1_epi32(in), a), 16);
        return _mm_sub_epi32(_mm_xor_si128(p, s), s);
    }

    int32_t Middle(int in0, int in1, int in2) const
    {
        const int64_t sum = static_cast<int64_t>(m_g[0]) * static_cast<uint32_t>(in0) +
                            static_cast<int64_t>(m_g[1]) * static_cast<uint32_t>(in1) +
                            static_cast<int64_t>(m_g[2]) * static_cast<uint32_t>(in2);
        return KroZMatrix3INT32S::SaturateInt32(sum / 4096);
    }
};
