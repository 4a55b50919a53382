#include "KroZcmsElementView.h"

#include <cstring>

using View = KroZcmsProfile::KroZcmsElementView;

View::KroZcmsElementView(uint8_t* pData, uint32_t size)
{
    AdoptExactOrBlank(pData, size, kBytes, icSigViewingConditionsType);
}

KroZcmsXYZNumber* View::XYZAt(uint32_t offset)
{
    return reinterpret_cast<KroZcmsXYZNumber*>(At(offset, sizeof(KroZcmsXYZNumber)));
}

KroZcmsXYZNumber const* View::XYZAt(uint32_t offset) const
{
    return reinterpret_cast<KroZcmsXYZNumber const*>(At(offset, sizeof(KroZcmsXYZNumber)));
}

void View::SetIluminant(KroZcmsXYZNumber const& xyz)
{
    WriteBytes(8, &xyz, sizeof xyz);
}

void View::SetSurround(KroZcmsXYZNumber const& xyz)
{
    WriteBytes(20, &xyz, sizeof xyz);
}

bool View::DumpTo(KroZString& text) const
{
    KroZcmsXYZNumber const none;
    KroZcmsXYZNumber const& illuminant = Iluminant() != nullptr ? *Iluminant() : none;
    KroZcmsXYZNumber const& surround = Surround() != nullptr ? *Surround() : none;
    return DumpBuilt(text, [&](KroZcmsDumpText& out) {
        out.Add("Iluminant : X=%f Y=%f Z=%f\r\nSurround :  X=%f Y=%f Z=%f\r\nStdIluminant =%d", illuminant.GetX(),
                illuminant.GetY(), illuminant.GetZ(), surround.GetX(), surround.GetY(), surround.GetZ(),
                static_cast<int>(StdIluminant()));
    });
}
