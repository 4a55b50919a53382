#include "KroZcmsValueU16Fixed16.h"

#include "KroZEndian.h"

#include <cmath>

uint32_t KroZcmsValueU16Fixed16::FromFLT64(double value)
{
    uint32_t integer = 0;
    if (value >= 65536.0) {
        integer = 0xFFFFFFFFu;
    } else if (value >= 0.0) {
        double const whole = std::floor(value);
        integer = static_cast<uint32_t>(whole) << 16 | static_cast<uint32_t>(std::floor((value - whole) * 65536.0));
    }
    uint32_t stored = 0;
    KroZEndianBig::Set(&stored, static_cast<unsigned int>(integer));
    return stored;
}

double KroZcmsValueU16Fixed16::ToFLT64(uint32_t stored)
{
    uint32_t const v = KroZEndianBig::GetDWORD(&stored);
    return static_cast<double>(v >> 16) + static_cast<double>(v & 0xFFFFu) / 65536.0;
}

double KroZcmsValueU16Fixed16::operator=(double value)
{
    m_nStored = FromFLT64(value);
    return ToFLT64(m_nStored);
}
