#pragma once
// The ICC u8Fixed8Number: unsigned 8.8 fixed point held as its big-endian 16-bit byte image.

#include <cstdint>

class KroZcmsValueU8Fixed8 {
public:
    // Truncated, not rounded (2.2 is stored as 0x0233); above 255.99609375 0xFFFF, below 0 (and
    // NaN) 0.
    static uint16_t FromFLT64(double value);
    static double ToFLT64(uint16_t stored);

    double operator=(double value);
    operator double() const { return ToFLT64(m_nStored); }

    uint16_t m_nStored = 0;
};
