#include "KroZMatrix3INT32S.h"

#include <cmath>
#include <cstdlib>

namespace {

// A third of the 32-bit range: three products below it sum without overflow.
constexpr int32_t kThirdRange = 715827882;

}  // namespace

int32_t KroZMatrix3INT32S::FixedPoint(double v, double scale)
{
    const double x = std::floor(v * scale + 0.5);
    if (std::isnan(x))
        return 0;
    if (x >= 2147483647.0)
        return INT32_MAX;
    if (x <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(x);
}

KroZMatrix3INT32S::KroZMatrix3INT32S(const KroZMatrix3INT32S& other)
{
    *this = other;
}

KroZMatrix3INT32S& KroZMatrix3INT32S::operator=(const KroZMatrix3INT32S& other)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m_k[r][c] = other.m_k[r][c];
    UpdateBounds();
    return *this;
}

KroZMatrix3INT32S& KroZMatrix3INT32S::operator=(const _KROZMATRIX3& m)
{
    // An element beyond +-32768 saturates rather than keeping an older coefficient, so the result
    // never depends on what the matrix held before.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m_k[r][c] = FixedPoint(m.v[c].v[r], 65536.0);
    UpdateBounds();
    return *this;
}

void KroZMatrix3INT32S::UpdateBounds()
{
    for (int c = 0; c < 3; ++c) {
        int32_t bound = INT32_MAX;
        for (int r = 0; r < 3; ++r) {
            const int64_t k = std::llabs(static_cast<int64_t>(m_k[r][c]));
            if (k != 0 && kThirdRange / k < bound)
                bound = static_cast<int32_t>(kThirdRange / k);
        }
        m_Bound[c] = bound;
    }
}

KroZMatrix3INT32S_XMM::KroZMatrix3INT32S_XMM(const _KROZMATRIX3& m)
{
    int32_t w[3][3];
    int32_t g[3];
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r)
            w[r][c] = KroZMatrix3INT32S::FixedPoint(m.v[c].v[r], 65536.0);
        g[c] = KroZMatrix3INT32S::FixedPoint(m.v[c].v[1], 4096.0);
    }
    SetWeights(w, g);
}

KroZMatrix3INT32S_XMM::KroZMatrix3INT32S_XMM(const int* k, int s)
{
    int32_t w[3][3] = {};
    int32_t g[3] = {};
    if (k != nullptr && s > 0) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                w[r][c] = KroZMatrix3INT32S::SaturateInt32(static_cast<int64_t>(k[r * 3 + c]) * 65536 / s);
        for (int c = 0; c < 3; ++c)
            g[c] = KroZMatrix3INT32S::SaturateInt32(static_cast<int64_t>(k[3 + c]) * 4096 / s);
    }
    SetWeights(w, g);
}

void KroZMatrix3INT32S_XMM::SetWeights(const int32_t w[3][3], const int32_t g[3])
{
    for (int c = 0; c < 3; ++c) {
        const int32_t lanes[4] = {w[0][c], 0, w[2][c], 0};
        for (int lane = 0; lane < 4; ++lane) {
            const bool bNegative = lanes[lane] < 0;
            const uint32_t bits = static_cast<uint32_t>(lanes[lane]);
            m_A[c][lane] = bNegative ? 0u - bits : bits;
            m_S[c][lane] = bNegative ? 0xFFFFFFFFu : 0u;
        }
        m_g[c] = g[c];
    }
}

void KroZMatrix3INT32S_XMM::MulUnsignedScalar(int* out0, int* out1, int* out2, int in0, int in1, int in2) const
{
    const uint32_t in[3] = {static_cast<uint32_t>(in0), static_cast<uint32_t>(in1), static_cast<uint32_t>(in2)};
    uint32_t sum[2] = {0, 0};
    for (int c = 0; c < 3; ++c) {
        for (int o = 0; o < 2; ++o) {
            const int lane = o * 2;
            const uint32_t term = static_cast<uint32_t>((static_cast<uint64_t>(in[c]) * m_A[c][lane]) >> 16);
            sum[o] += (term ^ m_S[c][lane]) - m_S[c][lane];
        }
    }
    *out0 = static_cast<int32_t>(sum[0]);
    *out2 = static_cast<int32_t>(sum[1]);
    *out1 = Middle(in0, in1, in2);
}
