#pragma once
// A divisor with a fixed-point reciprocal for pixel loops.

#include <cstdint>

#include "KroZStatus.h"

class KroZDiv {
public:
    // KROZ_ERR_INVALID_ARG for 0, changing nothing; nothing happens when the divisor is unchanged.
    KROZSTATUS SetDiv(int divisor);

    // x divided by the divisor (0 before the first SetDiv), rounded toward minus infinity (so equal to x / divisor for x >= 0),
    // exact for every |x| < 2^32. The bare (x * reciprocal) >> 31 can fall one or two short,
    // e.g. 65025 * 255 / 65025 gives 254; Div corrects that.
    int64_t Div(int64_t x) const;

    int GetDiv() const { return m_nDiv; }
    int GetHalfDiv() const { return m_nHalfDiv; }
    // floor(2^31 / divisor), 0x7FFFFFFF for a divisor of 1.
    int GetReciprocal() const { return m_nReciprocal; }

private:
    int m_nDiv = 0;
    int m_nHalfDiv = 0;
    int m_nReciprocal = 0;
};
