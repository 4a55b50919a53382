#include "KroZcmsValueU8Fixed8.h"

#include "KroZEndian.h"
#include "KroZcmsUnsignedFixed.h"

uint16_t KroZcmsValueU8Fixed8::FromFLT64(double value)
{
    uint16_t stored = 0;
    KroZEndianBig::Set(&stored, static_cast<unsigned short>(KroZcmsUnsignedFixed::Encode<uint16_t, 8>(value)));
    return stored;
}

double KroZcmsValueU8Fixed8::ToFLT64(uint16_t stored)
{
    return KroZcmsUnsignedFixed::Decode<uint16_t, 8>(KroZEndianBig::GetWORD(&stored));
}

double KroZcmsValueU8Fixed8::operator=(double value)
{
    m_nStored = FromFLT64(value);
    return ToFLT64(m_nStored);
}
