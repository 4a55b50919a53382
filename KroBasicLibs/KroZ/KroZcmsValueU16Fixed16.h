#pragma once
// The ICC u16Fixed16Number: unsigned 16.16 fixed point held as its big-endian 32-bit byte image.

#include <cstdint>

class KroZcmsValueU16Fixed16 {
public:
    // Truncated, not rounded. Values outside 0 .. 65535.99998 saturate (NaN gives 0): the
    // conversion of such a value to an integer would be undefined.
    static uint32_t FromFLT64(double value);
    static double ToFLT64(uint32_t stored);

    double operator=(double value);
    operator double() const { return ToFLT64(m_nStored); }

    uint32_t m_nStored = 0;
};
