#pragma once
// XYZType holding one XYZNumber at 8.

#include "KroZcmsElement.h"
#include "KroZcmsXYZNumber.h"

class KroZcmsProfile::KroZcmsElementXYZ : public KroZcmsProfile::KroZcmsElement {
public:
    static constexpr uint32_t kBytes = 20;

    // Takes a block of exactly 20 bytes; without data it makes a zeroed 'XYZ ' body of its own;
    // any other size leaves it without data.
    KroZcmsElementXYZ(uint8_t* pData, uint32_t size);

    // Always 'XYZ ', with data or without.
    icTagTypeSignature TagType() const override { return icSigXYZType; }
    bool DumpTo(KroZString& text) const override;

    double X() const;
    double Y() const;
    double Z() const;
    uint32_t Xdirect() const { return ReadU32(8); }
    uint32_t Ydirect() const { return ReadU32(12); }
    uint32_t Zdirect() const { return ReadU32(16); }
    void SetX(double value);
    void SetY(double value);
    void SetZ(double value);
    void SetXdirect(uint32_t value) { WriteU32(8, value); }
    void SetYdirect(uint32_t value) { WriteU32(12, value); }
    void SetZdirect(uint32_t value) { WriteU32(16, value); }
    void SetXYZ(KroZVector3 const& xyz);
    KroZcmsElementXYZ& operator=(KroZcmsXYZNumber const& xyz);
    // The XYZNumber in the tag data; null without data.
    KroZcmsXYZNumber* data();
    KroZcmsXYZNumber const* data() const;
};
