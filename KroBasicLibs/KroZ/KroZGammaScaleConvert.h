#pragma once
// One tone curve: a clamped linear or power mapping from an input range onto an output range.
// A power curve is read from a table of 16-bit fractions of the output span, so evaluating it
// never calls pow. A curve whose ranges agree and whose power is 1 is inactive and only clamps.
//
// Evaluation is const and may run on any number of threads; SetGammaScale must not overlap it.

#include <cstdint>
#include <memory>

class KroZGammaScaleConvert {
public:
    // The identity over 0..65535 without a table.
    KroZGammaScaleConvert();
    // Deep: the copy owns its own table. Throws std::bad_alloc when the table cannot be copied.
    KroZGammaScaleConvert(const KroZGammaScaleConvert& other);
    KroZGammaScaleConvert& operator=(const KroZGammaScaleConvert&) = delete;
    ~KroZGammaScaleConvert();

    // Ranges and power; a power other than 1 gets a table of tableSize entries. -10003 when the
    // table cannot be allocated (ranges and power stored, previous table kept); -1 with nothing
    // changed for a power other than 1 and fewer than 2 entries.
    int32_t SetGammaScale(double power, double inLow, double inHigh, double outLow, double outHigh,
                          int32_t tableSize);

    // The curve at v.
    double Convert(double v) const;

    // A curve with power other than 1 always holds its table; false for a curve whose table a
    // failed allocation lost.
    bool HasTableItNeeds() const { return m_dPower == 1.0 || m_pTable != nullptr; }
    int32_t GetTableSize() const { return m_nTableSize; }
    const uint16_t* GetTable() const { return m_pTable.get(); }

private:
    bool m_bActive = false;
    int32_t m_nTableSize = 0;
    std::unique_ptr<uint16_t[]> m_pTable;
    double m_dPower = 1.0;
    double m_dInLow = 0.0;
    double m_dInHigh = 65535.0;
    double m_dOutLow = 0.0;
    double m_dOutHigh = 65535.0;
    double m_dInSpan = 65535.0;
    double m_dOutSpan = 65535.0;
    double m_dTableIndexScale = 0.0;
    double m_dTableValueScale = 0.0;
    double m_dSlope = 1.0;
};
