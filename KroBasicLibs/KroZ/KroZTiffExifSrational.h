#pragma once
// The TIFF SRATIONAL value: signed numerator, then signed denominator.

#include <cstdint>

class KroZTiffExifSrational {
public:
    KroZTiffExifSrational() = default;
    KroZTiffExifSrational(int32_t numerator, int32_t denominator)
        : m_nNumerator(numerator), m_nDenominator(denominator) {}
    bool operator==(KroZTiffExifSrational const&) const = default;

    int32_t m_nNumerator = 0;
    int32_t m_nDenominator = 0;
};
