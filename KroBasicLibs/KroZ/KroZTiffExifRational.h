#pragma once
// The TIFF RATIONAL value: unsigned numerator, then unsigned denominator.

#include <cstdint>

class KroZTiffExifRational {
public:
    KroZTiffExifRational() = default;
    KroZTiffExifRational(uint32_t numerator, uint32_t denominator)
        : m_nNumerator(numerator), m_nDenominator(denominator) {}
    bool operator==(KroZTiffExifRational const&) const = default;

    uint32_t m_nNumerator = 0;
    uint32_t m_nDenominator = 0;
};
