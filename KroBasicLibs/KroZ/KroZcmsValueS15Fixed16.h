#pragma once
// The ICC s15Fixed16Number: a signed 32-bit integer that is the value times 65536, held as its
// big-endian byte image so that tag data can be read and written through it in place.

#include <cstdint>

class KroZcmsValueS15Fixed16 {
public:
    // The stored word (its bytes in memory big-endian) of a real number: rounded with ties towards
    // plus infinity, saturated to the 32-bit range, NaN giving 0x80000000.
    static uint32_t FromFLT64(double value);
    // The real number of a stored word; 0x80000000 decodes to -32768.0.
    static double ToFLT64(uint32_t stored);

    // Stores the value and answers it as stored (rounded), so the caller sees what was kept.
    double operator=(double value);
    operator double() const { return ToFLT64(m_nStored); }

    uint32_t m_nStored = 0;
};
