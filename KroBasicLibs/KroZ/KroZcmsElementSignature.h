#pragma once
// signatureType: one four-character signature at 8.

#include "KroZcmsElement.h"

class KroZcmsProfile::KroZcmsElementSignature : public KroZcmsProfile::KroZcmsElement {
public:
    // Takes a block of exactly 12 bytes; otherwise makes a zeroed 'sig ' body of its own.
    KroZcmsElementSignature(uint8_t* pData, uint32_t size);
    bool DumpTo(KroZString& text) const override;

    uint32_t GetSignature() const { return ReadU32(8); }
    void SetSignature(uint32_t signature) { WriteU32(8, signature); }
};
