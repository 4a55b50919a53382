#pragma once
// measurementType, 36 bytes: standard observer at 8, backing XYZNumber at 12, geometry at 24,
// flare (raw u16Fixed16) at 28, illuminant at 32.

#include "KroZcmsElement.h"
#include "KroZcmsXYZNumber.h"

class KroZcmsProfile::KroZcmsElementMeasurement : public KroZcmsProfile::KroZcmsElement {
public:
    static constexpr uint32_t kBytes = 36;

    // Takes a block of exactly 36 bytes; otherwise makes a zeroed 'meas' body of its own.
    KroZcmsElementMeasurement(uint8_t* pData, uint32_t size);
    bool DumpTo(KroZString& text) const override;

    icStandardObserver StdObserver() const { return static_cast<icStandardObserver>(ReadU32(8)); }
    void SetStdObserver(icStandardObserver observer) { WriteU32(8, observer); }
    KroZcmsXYZNumber const* Backing() const;
    void SetBacking(KroZcmsXYZNumber const& xyz);
    icMeasurementGeometry Geometry() const { return static_cast<icMeasurementGeometry>(ReadU32(24)); }
    void SetGeometry(icMeasurementGeometry geometry) { WriteU32(24, geometry); }
    uint32_t Flare() const { return ReadU32(28); }
    void SetFlare(uint32_t flare) { WriteU32(28, flare); }
    icIlluminant Illuminant() const { return static_cast<icIlluminant>(ReadU32(32)); }
    void SetIlluminant(icIlluminant illuminant) { WriteU32(32, illuminant); }
};
