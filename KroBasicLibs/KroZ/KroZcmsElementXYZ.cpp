#include "KroZcmsElementXYZ.h"

#include "KroZcmsValueS15Fixed16.h"

#include <cstring>

using XYZ = KroZcmsProfile::KroZcmsElementXYZ;

XYZ::KroZcmsElementXYZ(uint8_t* pData, uint32_t size)
{
    if (pData == nullptr) {
        AllocBlank(kBytes, icSigXYZType);
    } else if (size == kBytes) {
        Adopt(pData, size);
    }
}

KroZcmsXYZNumber* XYZ::data()
{
    return reinterpret_cast<KroZcmsXYZNumber*>(At(8, sizeof(KroZcmsXYZNumber)));
}

KroZcmsXYZNumber const* XYZ::data() const
{
    return reinterpret_cast<KroZcmsXYZNumber const*>(At(8, sizeof(KroZcmsXYZNumber)));
}

double XYZ::X() const { return data() != nullptr ? data()->GetX() : 0.0; }
double XYZ::Y() const { return data() != nullptr ? data()->GetY() : 0.0; }
double XYZ::Z() const { return data() != nullptr ? data()->GetZ() : 0.0; }

void XYZ::SetX(double value)
{
    if (KroZcmsXYZNumber* const xyz = data()) {
        xyz->SetX(value);
    }
}

void XYZ::SetY(double value)
{
    if (KroZcmsXYZNumber* const xyz = data()) {
        xyz->SetY(value);
    }
}

void XYZ::SetZ(double value)
{
    if (KroZcmsXYZNumber* const xyz = data()) {
        xyz->SetZ(value);
    }
}

void XYZ::SetXYZ(KroZVector3 const& xyz)
{
    if (KroZcmsXYZNumber* const number = data()) {
        number->SetXYZ(xyz);
    }
}

XYZ& XYZ::operator=(KroZcmsXYZNumber const& xyz)
{
    if (KroZcmsXYZNumber* const number = data()) {
        *number = xyz;
    }
    return *this;
}

bool XYZ::DumpTo(KroZString& text) const
{
    return DumpBuilt(text, [&](KroZcmsDumpText& out) { out.Add("X=%f\r\nY=%f\r\nZ=%f", X(), Y(), Z()); });
}
