#include "KroZMatrix3INT32S.h"

#include <gtest/gtest.h>
#include <random>

namespace {

_KROZMATRIX3 Rows(const double (&rows)[3][3])
{
    _KROZMATRIX3 m{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.v[c].v[r] = rows[r][c];
    return m;
}

void ExpectLanes(const uint32_t (&lanes)[4], uint32_t l0, uint32_t l1, uint32_t l2, uint32_t l3)
{
    EXPECT_EQ(lanes[0], l0);
    EXPECT_EQ(lanes[1], l1);
    EXPECT_EQ(lanes[2], l2);
    EXPECT_EQ(lanes[3], l3);
}

}  // namespace

TEST(KroZMatrix3INT32S, IdentityCoefficientsBoundsAndSIMDLayout)
{
    KroZMatrix3INT32S m;
    EXPECT_EQ(m.m_k[1][1], 0);
    EXPECT_EQ(m.m_Bound[0], 0);
    m = KroZMatrix3::m_unit;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(m.m_k[r][c], r == c ? 65536 : 0);
        EXPECT_EQ(m.m_Bound[r], 10922);
    }
    const KroZMatrix3INT32S_XMM x(KroZMatrix3::m_unit);
    ExpectLanes(x.m_A[0], 65536, 0, 0, 0);
    ExpectLanes(x.m_A[1], 0, 0, 0, 0);
    ExpectLanes(x.m_A[2], 0, 0, 65536, 0);
    EXPECT_EQ(x.m_g[0], 0);
    EXPECT_EQ(x.m_g[1], 4096);
    EXPECT_EQ(x.m_g[2], 0);
    for (int v : {0, 1, 4095, 32768, 65535}) {
        int o0 = -1, o1 = -1, o2 = -1;
        x.MulUnsigned(&o0, &o1, &o2, v, 65535 - v, v / 2);
        EXPECT_EQ(o0, v);
        EXPECT_EQ(o1, 65535 - v);
        EXPECT_EQ(o2, v / 2);
    }
}

TEST(KroZMatrix3INT32S, HalfCoefficientRoundsInScalarAndTruncatesInSIMD)
{
    struct Case {
        double coefficient;
        int scalar;
        int simd;
    };
    for (const Case& c : {Case{0.5, 2, 1}, Case{-0.5, -1, -1}}) {
        const _KROZMATRIX3 m = Rows({{c.coefficient, 0, 0}, {0, 0, 0}, {0, 0, c.coefficient}});
        KroZMatrix3INT32S s;
        s = m;
        int32_t out[3];
        s.MulRound(out, 3, 0, 3);
        EXPECT_EQ(out[0], c.scalar) << c.coefficient;
        int o0, o1, o2;
        KroZMatrix3INT32S_XMM(m).MulUnsigned(&o0, &o1, &o2, 3, 0, 3);
        EXPECT_EQ(o0, c.simd) << c.coefficient;
        EXPECT_EQ(o2, c.simd) << c.coefficient;
    }
}

TEST(KroZMatrix3INT32S, BoundsFollowTheLargestCoefficientOfEachColumn)
{
    KroZMatrix3INT32S m;
    m = Rows({{0.25, 0, -2.0}, {-0.5, 0, 1.0}, {0.125, 0, 0}});
    EXPECT_EQ(m.m_Bound[0], 715827882 / 32768);
    EXPECT_EQ(m.m_Bound[1], 2147483647);  // a zero column
    EXPECT_EQ(m.m_Bound[2], 715827882 / 131072);
    // Within the bounds the 32-bit path and beyond them the 64-bit path give the exact rounding.
    for (int32_t in0 : {0, 21845, 21846, 1 << 20}) {
        int32_t out[3];
        m.MulRound(out, in0, 7, 5461);
        EXPECT_EQ(out[0], (int64_t{16384} * in0 - int64_t{131072} * 5461 + 32768) >> 16);
        EXPECT_EQ(out[1], (int64_t{-32768} * in0 + int64_t{65536} * 5461 + 32768) >> 16);
    }
    const KroZMatrix3INT32S copy(m);
    EXPECT_EQ(copy.m_Bound[2], m.m_Bound[2]);
}

TEST(KroZMatrix3INT32S, OutOfRangeElementsSaturateInBothForms)
{
    KroZMatrix3INT32S m;
    m = Rows({{0.5, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    // The result never depends on what the matrix held before.
    m = Rows({{40000.0, 0, 0}, {0, -40000.0, 0}, {0, 0, std::nan("")}});
    EXPECT_EQ(m.m_k[0][0], 2147483647);
    EXPECT_EQ(m.m_k[1][1], -2147483647 - 1);
    EXPECT_EQ(m.m_k[2][2], 0);
    const KroZMatrix3INT32S_XMM x(Rows({{40000.0, 0, 0}, {0, 0, 0}, {0, 0, -40000.0}}));
    EXPECT_EQ(x.m_A[0][0], 2147483647u);
    EXPECT_EQ(x.m_A[2][2], 2147483648u);
    EXPECT_EQ(x.m_S[2][2], 0xFFFFFFFFu);
}

TEST(KroZMatrix3INT32S, SIMDFromIntegersScalesWithoutOverflow)
{
    // Coefficients x 1024, as the back-end conversion keeps them.
    const int k[9] = {1024, 0, -40000, 0, 2048, 0, 40000, 0, 1024};
    const KroZMatrix3INT32S_XMM x(k, 1024);
    EXPECT_EQ(x.m_A[0][0], 65536u);
    EXPECT_EQ(x.m_A[2][0], 40000u * 64u);
    EXPECT_EQ(x.m_S[2][0], 0xFFFFFFFFu);
    EXPECT_EQ(x.m_A[0][2], 40000u * 64u);
    EXPECT_EQ(x.m_g[1], 8192);
    // k * 65536 beyond 32 bits saturates instead of wrapping.
    const KroZMatrix3INT32S_XMM big(k, 1);
    EXPECT_EQ(big.m_A[0][2], 2147483647u);
    EXPECT_EQ(big.m_A[2][0], 2147483648u);
    for (int scale : {0, -3}) {
        const KroZMatrix3INT32S_XMM zero(k, scale);
        int o0 = 1, o1 = 1, o2 = 1;
        zero.MulUnsigned(&o0, &o1, &o2, 100, 200, 300);
        EXPECT_EQ(o0 | o1 | o2, 0) << scale;
    }
}

TEST(KroZMatrix3INT32S, SIMDEqualsScalarReferenceOnRandomMatricesAndInputs)
{
    std::mt19937 rng(32);
    std::uniform_real_distribution<double> coefficient(-4.0, 4.0);
    std::uniform_int_distribution<uint32_t> wide;
    std::uniform_int_distribution<int> pixel(0, 65535);
    for (int n = 0; n < 1000; ++n) {
        double rows[3][3];
        for (auto& row : rows)
            for (double& e : row)
                e = coefficient(rng);
        const KroZMatrix3INT32S_XMM x(Rows(rows));
        for (int i = 0; i < 1000; ++i) {
            // Mostly pixel values, sometimes any 32-bit pattern.
            const bool bWide = i % 16 == 0;
            const int in[3] = {bWide ? static_cast<int>(wide(rng)) : pixel(rng), pixel(rng),
                               bWide ? static_cast<int>(wide(rng)) : pixel(rng)};
            int s[3], v[3];
            x.MulUnsignedScalar(&s[0], &s[1], &s[2], in[0], in[1], in[2]);
            const __m128i lanes = x.MulUnsigned(&v[0], &v[1], &v[2], in[0], in[1], in[2]);
            ASSERT_EQ(s[0], v[0]);
            ASSERT_EQ(s[1], v[1]);
            ASSERT_EQ(s[2], v[2]);
            alignas(16) int32_t packed[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(packed), lanes);
            ASSERT_EQ(packed[0], v[0]);
            ASSERT_EQ(packed[2], v[2]);
        }
    }
}
