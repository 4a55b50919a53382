#pragma once
// viewingConditionsType, 36 bytes: illuminant XYZNumber at 8, surround XYZNumber at 20, standard
// illuminant code at 32.

#include "KroZcmsElement.h"
#include "KroZcmsXYZNumber.h"

class KroZcmsProfile::KroZcmsElementView : public KroZcmsProfile::KroZcmsElement {
public:
    static constexpr uint32_t kBytes = 36;

    // Takes a block of exactly 36 bytes; otherwise makes a zeroed 'view' body of its own.
    KroZcmsElementView(uint8_t* pData, uint32_t size);
    bool DumpTo(KroZString& text) const override;

    KroZcmsXYZNumber* Iluminant() { return XYZAt(8); }
    KroZcmsXYZNumber* Surround() { return XYZAt(20); }
    KroZcmsXYZNumber const* Iluminant() const { return XYZAt(8); }
    KroZcmsXYZNumber const* Surround() const { return XYZAt(20); }
    icIlluminant StdIluminant() const { return static_cast<icIlluminant>(ReadU32(32)); }
    void SetIluminant(KroZcmsXYZNumber const& xyz);
    void SetSurround(KroZcmsXYZNumber const& xyz);
    void SetStdIluminant(icIlluminant illuminant) { WriteU32(32, illuminant); }

private:
    KroZcmsXYZNumber* XYZAt(uint32_t offset);
    KroZcmsXYZNumber const* XYZAt(uint32_t offset) const;
};
