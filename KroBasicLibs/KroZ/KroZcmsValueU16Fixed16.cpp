#include "KroZcmsValueU16Fixed16.h"

#include "KroZEndian.h"
#include "KroZcmsUnsignedFixed.h"

uint32_t KroZcmsValueU16Fixed16::FromFLT64(double value)
{
    uint32_t stored = 0;
    KroZEndianBig::Set(&stored, static_cast<unsigned int>(KroZcmsUnsignedFixed::Encode<uint32_t, 16>(value)));
    return stored;
}

double KroZcmsValueU16Fixed16::ToFLT64(uint32_t stored)
{
    return KroZcmsUnsignedFixed::Decode<uint32_t, 16>(KroZEndianBig::GetDWORD(&stored));
}

double KroZcmsValueU16Fixed16::operator=(double value)
{
    m_nStored = FromFLT64(value);
    return ToFLT64(m_nStored);
}
