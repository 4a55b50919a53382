#include "KroZcmsXYZNumber.h"

#include "KroZEndian.h"
#include "KroZcmsValueS15Fixed16.h"

namespace {

uint32_t StoredOf(uint32_t raw)
{
    uint32_t stored = 0;
    KroZEndianBig::Set(&stored, static_cast<unsigned int>(raw));
    return stored;
}

} // namespace

KroZcmsXYZNumber::KroZcmsXYZNumber(uint32_t x, uint32_t y, uint32_t z)
    : m_X(StoredOf(x)), m_Y(StoredOf(y)), m_Z(StoredOf(z))
{
}

void KroZcmsXYZNumber::SetX(double value) { m_X = KroZcmsValueS15Fixed16::FromFLT64(value); }
void KroZcmsXYZNumber::SetY(double value) { m_Y = KroZcmsValueS15Fixed16::FromFLT64(value); }
void KroZcmsXYZNumber::SetZ(double value) { m_Z = KroZcmsValueS15Fixed16::FromFLT64(value); }
double KroZcmsXYZNumber::GetX() const { return KroZcmsValueS15Fixed16::ToFLT64(m_X); }
double KroZcmsXYZNumber::GetY() const { return KroZcmsValueS15Fixed16::ToFLT64(m_Y); }
double KroZcmsXYZNumber::GetZ() const { return KroZcmsValueS15Fixed16::ToFLT64(m_Z); }

void KroZcmsXYZNumber::SetXDirect(uint32_t value) { m_X = StoredOf(value); }
void KroZcmsXYZNumber::SetYDirect(uint32_t value) { m_Y = StoredOf(value); }
void KroZcmsXYZNumber::SetZDirect(uint32_t value) { m_Z = StoredOf(value); }
uint32_t KroZcmsXYZNumber::GetXDirect() const { return KroZEndianBig::GetDWORD(&m_X); }
uint32_t KroZcmsXYZNumber::GetYDirect() const { return KroZEndianBig::GetDWORD(&m_Y); }
uint32_t KroZcmsXYZNumber::GetZDirect() const { return KroZEndianBig::GetDWORD(&m_Z); }

void KroZcmsXYZNumber::SetXYZ(KroZVector3 const& xyz)
{
    SetX(xyz.v[0]);
    SetY(xyz.v[1]);
    SetZ(xyz.v[2]);
}

KroZVector3 KroZcmsXYZNumber::GetXYZ() const
{
    return KroZVector3(GetX(), GetY(), GetZ());
}

KroZVector3 KroZcmsXYZNumber::GetXYZD50()
{
    return KroZVector3(0.964294, 1.0, 0.825104);
}
