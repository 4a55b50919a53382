#pragma once
// The ICC XYZNumber: exactly 12 bytes, the s15Fixed16 words X, Y, Z in that order, big-endian.

#include <cstdint>

#include "KroZMatrix3.h"

class KroZcmsXYZNumber {
public:
    KroZcmsXYZNumber() = default;
    // Raw s15Fixed16 integers in host order (65536 for 1.0).
    KroZcmsXYZNumber(uint32_t x, uint32_t y, uint32_t z);

    void SetX(double value);
    void SetY(double value);
    void SetZ(double value);
    double GetX() const;
    double GetY() const;
    double GetZ() const;

    // The raw s15Fixed16 integers in host order, without conversion to real numbers.
    void SetXDirect(uint32_t value);
    void SetYDirect(uint32_t value);
    void SetZDirect(uint32_t value);
    uint32_t GetXDirect() const;
    uint32_t GetYDirect() const;
    uint32_t GetZDirect() const;

    void SetXYZ(KroZVector3 const& xyz);
    KroZVector3 GetXYZ() const;

    // The engine's D50 white (these decimals, not the profile connection space's s15Fixed16 ones).
    static KroZVector3 GetXYZD50();

    uint32_t m_X = 0;
    uint32_t m_Y = 0;
    uint32_t m_Z = 0;
};
static_assert(sizeof(KroZcmsXYZNumber) == 12, "an XYZNumber is 12 bytes of tag data");
