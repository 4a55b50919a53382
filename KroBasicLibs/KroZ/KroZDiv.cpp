#include "KroZDiv.h"

KROZSTATUS KroZDiv::SetDiv(int divisor)
{
    if (divisor == 0)
        return KROZ_ERR_INVALID_ARG;
    if (divisor == m_nDiv)
        return KROZ_OK;
    m_nDiv = divisor;
    m_nHalfDiv = divisor / 2;
    m_nReciprocal = divisor == 1 ? 0x7FFFFFFF : static_cast<int>((int64_t{1} << 31) / divisor);
    return KROZ_OK;
}

int64_t KroZDiv::Div(int64_t x) const
{
    const int64_t d = m_nDiv;
    if (d == 0)
        return 0;
    // The reciprocal is short of 2^31 / d by less than one unit, so for |x| < 2^32 the shifted
    // product lies within two of the floored quotient; step it onto the exact value.
    int64_t q = (x * m_nReciprocal) >> 31;
    if (d > 0) {
        while (q * d > x)
            --q;
        while ((q + 1) * d <= x)
            ++q;
    } else {
        while (q * d < x)
            --q;
        while ((q + 1) * d >= x)
            ++q;
    }
    return q;
}
