#include "KroZSpeed.h"

#include "KroZMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kDivPlanePairs = 512;

// floor(sqrt(i) + 1e-10) is the integer square root: no root of an integer up to 65025 lies
// within 1e-10 below a whole number.
constexpr std::array<uint8_t, KroZSpeed::kSqrtTblSize> MakeSqrtTable()
{
    std::array<uint8_t, KroZSpeed::kSqrtTblSize> t{};
    int r = 0;
    for (int i = 0; i < KroZSpeed::kSqrtTblSize; ++i) {
        while ((r + 1) * (r + 1) <= i)
            ++r;
        t[static_cast<size_t>(i)] = static_cast<uint8_t>(r);
    }
    return t;
}

constexpr std::array<std::array<uint16_t, 256>, 256> MakeMulTable()
{
    std::array<std::array<uint16_t, 256>, 256> t{};
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            t[static_cast<size_t>(a)][static_cast<size_t>(b)] = static_cast<uint16_t>(a * b);
    return t;
}

constexpr std::array<uint8_t, KroZSpeed::kSqrtTblSize> MakeDiv255Table()
{
    std::array<uint8_t, KroZSpeed::kSqrtTblSize> t{};
    for (int k = 1; k < KroZSpeed::kSqrtTblSize; ++k)
        t[static_cast<size_t>(k)] = static_cast<uint8_t>((k + 254) / 255);
    return t;
}

} // namespace

std::atomic<uint8_t> KroZSpeed::m_bTblCreated{0};
constinit const std::array<uint8_t, KroZSpeed::kSqrtTblSize> KroZSpeed::m_SqrtTbl = MakeSqrtTable();
constinit const std::array<std::array<uint16_t, 256>, 256> KroZSpeed::m_MulTbl = MakeMulTable();
constinit const std::array<uint8_t, KroZSpeed::kSqrtTblSize> KroZSpeed::m_Div255Tbl = MakeDiv255Table();

void KroZSpeed::Init()
{
    m_bTblCreated.store(1, std::memory_order_release);
}

int KroZSpeed::SqrtBig(int n)
{
    return static_cast<int>(std::sqrt(static_cast<double>(n)));
}

int16_t KroZSpeed::Mul2Bunkai(int n, int* pairs, int capacity)
{
    if (n < 0)
        return KROZ_ERR_DOMAIN;
    const int s = n < kSqrtTblSize ? m_SqrtTbl[static_cast<size_t>(n)] : SqrtBig(n);
    int count = 0;
    for (int d = 1; d <= s; ++d) {
        if (n % d != 0)
            continue;
        if (count >= capacity / 2)
            return KROZ_ERR_PAIRS_TOO_MANY;
        pairs[2 * count] = d;
        pairs[2 * count + 1] = n / d;
        ++count;
    }
    return static_cast<int16_t>(count);
}

void KroZSpeed::DivPlane(int w, int h, int n, int* nx, int* ny)
{
    if (h < w) {
        DivPlane(h, w, n, ny, nx);
        return;
    }
    *nx = 1;
    *ny = n;
    int best = 0;
    int pairs[2 * kDivPlanePairs];
    for (int64_t k = n; k < 2 * static_cast<int64_t>(n); ++k) {
        const int count = Mul2Bunkai(static_cast<int>(k), pairs, 2 * kDivPlanePairs);
        for (int i = 0; i < count; ++i) {
            const int d = pairs[2 * i];
            const int e = pairs[2 * i + 1];
            const int q = std::min(w / d, h / e);
            if (q > best) {
                best = q;
                *nx = d;
                *ny = e;
            }
        }
    }
}
