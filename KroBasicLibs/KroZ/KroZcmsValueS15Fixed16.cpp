#include "KroZcmsValueS15Fixed16.h"

#include "KroZEndian.h"

#include <cmath>

uint32_t KroZcmsValueS15Fixed16::FromFLT64(double value)
{
    double const scaled = std::floor(value * 65536.0 + 0.5);
    uint32_t integer;
    if (std::isnan(value) || scaled < -2147483648.0) {
        integer = 0x80000000u;
    } else if (scaled > 2147483647.0) {
        integer = 0x7FFFFFFFu;
    } else {
        integer = static_cast<uint32_t>(static_cast<int32_t>(scaled));
    }
    uint32_t stored = 0;
    KroZEndianBig::Set(&stored, static_cast<unsigned int>(integer));
    return stored;
}

double KroZcmsValueS15Fixed16::ToFLT64(uint32_t stored)
{
    auto const s = static_cast<int32_t>(KroZEndianBig::GetDWORD(&stored));
    // Magnitude and sign apart, so the most negative word decodes without overflow.
    uint32_t const magnitude = s < 0 ? 0u - static_cast<uint32_t>(s) : static_cast<uint32_t>(s);
    double const value = static_cast<double>(magnitude >> 16) + static_cast<double>(magnitude & 0xFFFFu) / 65536.0;
    return s < 0 ? -value : value;
}

double KroZcmsValueS15Fixed16::operator=(double value)
{
    m_nStored = FromFLT64(value);
    return ToFLT64(m_nStored);
}
