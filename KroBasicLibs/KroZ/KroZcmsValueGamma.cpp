#include "KroZcmsValueGamma.h"

#include "KroZNoThrowAlloc.h"

#include <algorithm>
#include <cmath>

KroZcmsValueGamma::KroZcmsValueGamma(KroZcmsValueGamma const& other)
{
    *this = other;
}

KroZcmsValueGamma& KroZcmsValueGamma::operator=(KroZcmsValueGamma const& other)
{
    if (this == &other) {
        return *this;
    }
    if (other.m_nCount == 0 || !AllocGammaTbl(other.m_nCount)) {
        PurgeGammaTbl();
        return *this;
    }
    std::copy(other.m_pTable, other.m_pTable + other.m_nCount, m_pTable);
    return *this;
}

KroZcmsValueGamma::~KroZcmsValueGamma()
{
    PurgeGammaTbl();
}

bool KroZcmsValueGamma::AllocGammaTbl(uint32_t count)
{
    PurgeGammaTbl();
    if (count == 0) {
        return false;
    }
    m_pTable = KroZNewArrayNoThrow<uint16_t>(count);
    if (m_pTable == nullptr) {
        return false;
    }
    m_nCount = count;
    return true;
}

bool KroZcmsValueGamma::SetValue(uint32_t index, uint16_t value)
{
    if (index >= m_nCount) {
        return false;
    }
    m_pTable[index] = value;
    return true;
}

void KroZcmsValueGamma::ClearGammaTbl()
{
    std::fill(m_pTable, m_pTable + m_nCount, uint16_t{0});
}

void KroZcmsValueGamma::PurgeGammaTbl()
{
    delete[] m_pTable;
    m_pTable = nullptr;
    m_nCount = 0;
}

bool KroZcmsValueGamma::BuildGamma(uint32_t count, double power)
{
    if (!AllocGammaTbl(count)) {
        return false;
    }
    if (power == 0.0 || count == 1) {
        return true;
    }
    for (uint32_t j = 0; j < count; ++j) {
        double const x = static_cast<double>(j) / static_cast<double>(count - 1);
        double const v = std::floor(std::pow(x, power) * 65535.0);
        // Truncated to 16 bits as a plain conversion would; a NaN power gives 0.
        m_pTable[j] = std::isfinite(v) ? static_cast<uint16_t>(static_cast<int64_t>(std::clamp(v, -1e15, 1e15)))
                                       : uint16_t{0};
    }
    return true;
}

bool KroZcmsValueGamma::BuildSimpleGamma()
{
    if (!AllocGammaTbl(2)) {
        return false;
    }
    m_pTable[1] = 65535;
    return true;
}

uint16_t KroZcmsValueGamma::LinearInterpLUT16(uint16_t x) const
{
    if (m_nCount == 0) {
        return 0;
    }
    if (x == 65535 || m_nCount == 1) {
        return m_pTable[m_nCount - 1];
    }
    double const p = static_cast<double>(m_nCount - 1) * (static_cast<double>(x) / 65535.0);
    auto const i = static_cast<uint32_t>(std::floor(p));
    double const low = m_pTable[i];
    double const high = m_pTable[std::min(i + 1, m_nCount - 1)];
    return static_cast<uint16_t>(static_cast<int64_t>(std::floor((high - low) * (p - i) + low + 0.5)));
}

uint16_t KroZcmsValueGamma::ReverseLinearInterpLUT16(uint16_t y) const
{
    // Search indices 1 .. 65536 stand for the inputs 0 .. 65535. The search also probes the last
    // candidate left (low == high), or an exact input at either end would be missed.
    int32_t low = 1;
    int32_t high = 65536;
    int32_t mid = 0;
    do {
        mid = (low + high) / 2;
        uint16_t const v = LinearInterpLUT16(static_cast<uint16_t>(mid - 1));
        if (v == y) {
            break;
        }
        if (v > y) {
            high = mid - 1;
        } else {
            low = mid + 1;
        }
    } while (high >= low);
    return static_cast<uint16_t>(mid - 1);
}

bool KroZcmsValueGamma::Join(KroZcmsValueGamma const& first, KroZcmsValueGamma const& second)
{
    // Built apart first: either table may be this one.
    KroZcmsValueGamma joined;
    if (!joined.AllocGammaTbl(256)) {
        PurgeGammaTbl();
        return false;
    }
    for (uint32_t k = 0; k < 256; ++k) {
        joined.m_pTable[k] = second.ReverseLinearInterpLUT16(first.LinearInterpLUT16(static_cast<uint16_t>(257 * k)));
    }
    *this = joined;
    return m_nCount == 256;
}
