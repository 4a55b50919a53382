#pragma once
// curveType: a count at 8 and that many 16-bit entries from 12. Count 0 is the identity, count 1
// a gamma value as a u8Fixed8Number.

#include "KroZcmsElement.h"

class KroZcmsValueGamma;

class KroZcmsProfile::KroZcmsElementCurve : public KroZcmsProfile::KroZcmsElement {
public:
    // Takes the block only when its size is exactly 12 + 2 x its count; without data it makes the
    // identity curve of its own.
    KroZcmsElementCurve(uint8_t* pData, uint32_t size);

    bool DumpTo(KroZString& text) const override;

    uint16_t Get(uint32_t index) const;
    uint16_t operator[](uint32_t index) const { return Get(index); }
    void Set(uint32_t index, uint16_t value);
    // A new zeroed curve of count entries; the old entries are not kept. Nothing changes when
    // the block cannot be made.
    void SetNum(uint32_t count);
    // Makes the curve a single gamma value (truncated to 1/256).
    void SetGammaValue(double gamma);
    double GetGammaValue() const;
    // A table of the curve owned by the caller, or null: the identity for count 0, entries built
    // from the gamma for count 1, a copy of the entries otherwise.
    KroZcmsValueGamma* GetGammaTbl(uint32_t entries) const;

    bool operator==(KroZcmsElementCurve const& other) const;

    uint32_t m_nCount = 0;
};
