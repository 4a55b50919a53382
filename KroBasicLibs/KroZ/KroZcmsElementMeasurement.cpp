#include "KroZcmsElementMeasurement.h"

#include <cstring>

using Measurement = KroZcmsProfile::KroZcmsElementMeasurement;

Measurement::KroZcmsElementMeasurement(uint8_t* pData, uint32_t size)
{
    AdoptExactOrBlank(pData, size, kBytes, icSigMeasurementType);
}

KroZcmsXYZNumber const* Measurement::Backing() const
{
    return reinterpret_cast<KroZcmsXYZNumber const*>(At(12, sizeof(KroZcmsXYZNumber)));
}

void Measurement::SetBacking(KroZcmsXYZNumber const& xyz)
{
    WriteBytes(12, &xyz, sizeof xyz);
}

bool Measurement::DumpTo(KroZString& text) const
{
    KroZcmsXYZNumber const none;
    KroZcmsXYZNumber const& backing = Backing() != nullptr ? *Backing() : none;
    return DumpBuilt(text, [&](KroZcmsDumpText& out) {
        out.Add("StdObserver=%d\r\nBacking :  X=%f Y=%f Z=%f\r\nGeometry=%d\r\nFlare=%d\r\nIlluminant=%d",
                static_cast<int>(StdObserver()), backing.GetX(), backing.GetY(), backing.GetZ(),
                static_cast<int>(Geometry()), static_cast<int>(Flare()), static_cast<int>(Illuminant()));
    });
}
