#include "KroZGammaScaleConvert.h"

#include "KroZStatus.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

KroZGammaScaleConvert::KroZGammaScaleConvert() = default;

KroZGammaScaleConvert::KroZGammaScaleConvert(const KroZGammaScaleConvert& other)
    : m_bActive(other.m_bActive),
      m_nTableSize(other.m_nTableSize),
      m_dPower(other.m_dPower),
      m_dInLow(other.m_dInLow),
      m_dInHigh(other.m_dInHigh),
      m_dOutLow(other.m_dOutLow),
      m_dOutHigh(other.m_dOutHigh),
      m_dInSpan(other.m_dInSpan),
      m_dOutSpan(other.m_dOutSpan),
      m_dTableIndexScale(other.m_dTableIndexScale),
      m_dTableValueScale(other.m_dTableValueScale),
      m_dSlope(other.m_dSlope)
{
    if (other.m_pTable != nullptr) {
        m_pTable = std::make_unique<uint16_t[]>(static_cast<size_t>(m_nTableSize));
        std::memcpy(m_pTable.get(), other.m_pTable.get(), static_cast<size_t>(m_nTableSize) * sizeof(uint16_t));
    }
}

KroZGammaScaleConvert::~KroZGammaScaleConvert() = default;

int32_t KroZGammaScaleConvert::SetGammaScale(double power, double inLow, double inHigh, double outLow, double outHigh,
                                             int32_t tableSize)
{
    // A table of one entry would divide 0 by 0 for its only index.
    if (power != 1.0 && tableSize < 2)
        return KROZ_ERR_FAILED;

    m_dInLow = inLow;
    m_dInHigh = inHigh;
    m_dInSpan = inHigh - inLow;
    m_dOutLow = outLow;
    m_dOutHigh = outHigh;
    m_dOutSpan = outHigh - outLow;
    m_dSlope = m_dOutSpan / m_dInSpan;
    // Written so that a NaN on either side counts as a difference.
    m_bActive = !(inLow == outLow) || !(inHigh == outHigh);
    m_dPower = power;
    if (power == 1.0) {
        m_pTable.reset();
        m_nTableSize = 0;
        return KROZ_OK;
    }

    m_bActive = true;
    std::unique_ptr<uint16_t[]> table(new (std::nothrow) uint16_t[static_cast<size_t>(tableSize)]);
    if (table == nullptr)
        return KROZ_ERR_NO_MEMORY;
    const double last = static_cast<double>(tableSize - 1);
    for (int32_t i = 0; i < tableSize; ++i) {
        const double value = std::trunc(std::pow(i / last, power) * 65535.0);
        // NaN (a NaN power) reads as 0.
        table[static_cast<size_t>(i)] = value >= 65535.0 ? uint16_t{65535} : value > 0.0 ? static_cast<uint16_t>(value) : uint16_t{0};
    }
    m_pTable = std::move(table);
    m_nTableSize = tableSize;
    m_dTableIndexScale = last / m_dInSpan;
    m_dTableValueScale = m_dOutSpan / 65535.0;
    return KROZ_OK;
}

double KroZGammaScaleConvert::Convert(double v) const
{
    if (!m_bActive) {
        if (v < m_dOutLow)
            return m_dOutLow;
        if (v > m_dOutHigh)
            return m_dOutHigh;
        return v;
    }
    const double x = v - m_dInLow;
    if (!(x > 0.0))
        return m_dOutLow;
    if (x >= m_dInSpan)
        return m_dOutHigh;
    if (m_pTable != nullptr) {
        const double position = x * m_dTableIndexScale;
        const auto index = position < static_cast<double>(m_nTableSize - 1) ? static_cast<size_t>(position)
                                                                             : static_cast<size_t>(m_nTableSize - 1);
        return m_dOutLow + m_pTable[index] * m_dTableValueScale;
    }
    return m_dOutLow + x * m_dSlope;
}
