#include "KroZcmsValueU8Fixed8.h"

#include "KroZEndian.h"

#include <cmath>

uint16_t KroZcmsValueU8Fixed8::FromFLT64(double value)
{
    uint16_t integer = 0;
    if (value > 255.99609375) {
        integer = 0xFFFF;
    } else if (value >= 0.0) {
        double const whole = std::floor(value);
        integer = static_cast<uint16_t>(static_cast<unsigned>(whole) << 8 |
                                        static_cast<unsigned>(std::floor((value - whole) * 256.0)));
    }
    uint16_t stored = 0;
    KroZEndianBig::Set(&stored, static_cast<unsigned short>(integer));
    return stored;
}

double KroZcmsValueU8Fixed8::ToFLT64(uint16_t stored)
{
    uint16_t const v = KroZEndianBig::GetWORD(&stored);
    return static_cast<double>(v >> 8) + static_cast<double>(v & 0xFFu) / 256.0;
}

double KroZcmsValueU8Fixed8::operator=(double value)
{
    m_nStored = FromFLT64(value);
    return ToFLT64(m_nStored);
}
