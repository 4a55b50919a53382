#include "KroZSpeed.h"

#include "KroZBase.h"
#include "KroZMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>

std::atomic<uint8_t> KroZSpeed::m_bTblCreated{0};
uint8_t KroZSpeed::m_SqrtTbl[kSqrtTblSize];
uint16_t KroZSpeed::m_MulTbl[256][256];
uint8_t KroZSpeed::m_Div255Tbl[kSqrtTblSize];

namespace {

constexpr int kDivPlanePairs = 512;

// Engine start builds the tables through the core library's table-builder slot.
[[maybe_unused]] const bool g_Registered =
    KroZBase::RegisterTableBuilder(KroZBase::TABLE_SPEED, [] {
        KroZSpeed::Init();
        return 0;
    }) == 0;

int SqrtFloor(int n)
{
    return static_cast<int>(std::floor(std::sqrt(static_cast<double>(n)) + KroZMath::m_allowance));
}

} // namespace

void KroZSpeed::Init()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int i = 0; i < kSqrtTblSize; ++i)
            m_SqrtTbl[i] = static_cast<uint8_t>(SqrtFloor(i));
        for (int a = 0; a < 256; ++a) {
            uint16_t v = 0;
            for (int b = 0; b < 256; ++b, v = static_cast<uint16_t>(v + a))
                m_MulTbl[a][b] = v;
        }
        m_Div255Tbl[0] = 0;
        for (int k = 1; k < kSqrtTblSize; ++k)
            m_Div255Tbl[k] = static_cast<uint8_t>((k + 254) / 255);
        m_bTblCreated.store(1, std::memory_order_release);
    });
}

int KroZSpeed::SqrtBig(int n)
{
    return static_cast<int>(std::sqrt(static_cast<double>(n)));
}

int16_t KroZSpeed::Mul2Bunkai(int n, int* pairs, int capacity)
{
    if (n < 0)
        return KROZ_ERR_DOMAIN;
    // The same value the square-root table holds, without depending on Init having run.
    const int s = n < kSqrtTblSize ? SqrtFloor(n) : SqrtBig(n);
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
