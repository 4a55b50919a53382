#pragma once
// Division of unsigned 32-bit integers by one divisor through a multiplication with its
// reciprocal, for loops where one divisor serves many dividends. The quotient is exact over the
// whole 32-bit domain, so full scale maps to full scale.

#include <cstdint>

class KroZDivU {
public:
    explicit KroZDivU(uint32_t divisor = 1) { SetDivisor(divisor); }

    // A divisor of 0 is taken as 1.
    void SetDivisor(uint32_t divisor)
    {
        m_Divisor = divisor == 0 ? 1 : divisor;
        // ceil(2^64 / d): with a 64-bit reciprocal the rounding error stays below 1 / d for every
        // 32-bit dividend, so the truncated product is the true quotient. d = 1 needs none.
        m_Reciprocal = m_Divisor == 1 ? 0 : UINT64_MAX / m_Divisor + 1;
    }
    uint32_t GetDivisor() const { return m_Divisor; }

    // Self-check into the trace log: every 16-bit dividend and divisor, then randomPairs random
    // 32-bit pairs. True when every quotient is right.
    static bool TestCode(int64_t randomPairs = 2147483647);

    uint32_t Div(uint32_t n) const
    {
        if (m_Divisor == 1)
            return n;
        return static_cast<uint32_t>((static_cast<unsigned __int128>(n) * m_Reciprocal) >> 64);
    }

private:
    uint32_t m_Divisor = 1;
    uint64_t m_Reciprocal = 0;
};
