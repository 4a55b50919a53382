#pragma once
// A profile that, while open, also holds a colour-management reference on its bytes, which the
// platform colour transforms work with. InitializeRGB makes it a matrix-and-gamma RGB profile
// built in memory.
//
// No lock of its own: one task uses a profile at a time.

#include <cstdint>

#include "KroZMatrix3.h"
#include "KroZcmsProfile.h"

class KroYPathSpecA;
typedef struct OpaqueCMProfileRef* CMProfileRef;

class KroXcmsProfile : public KroZcmsProfile {
public:
    KroXcmsProfile();
    KroXcmsProfile(KroXcmsProfile const& other);
    explicit KroXcmsProfile(KroZcmsProfileData const& data);
    ~KroXcmsProfile() override;
    // The base assignment; the reference is left as it is.
    KroXcmsProfile& operator=(KroZcmsProfile const& other);

    // Opens the base and, when the data offer a location, a reference (a failure to get one is
    // not reported: GetHandle is then null).
    int16_t Open(unsigned char mode) override;
    int16_t Close() override;
    // The colour-management reference, or null.
    void* GetHandle() const override;
    bool IsValid() const override;
    // A closed copy over a copy of the data; null while open or without data.
    KroXcmsProfile* Dup() const override;

    // Makes this profile an RGB display profile of the given colorants and gammas. White and
    // black points default to D65 (62289, 65536, 71372 in s15.16) and zero, the header
    // illuminant to D50. The profile changes only when the new profile was written.
    bool InitializeRGB(KroZString const& description, KroZVector3 const& red, KroZVector3 const& green,
                       KroZVector3 const& blue, double gammaR, double gammaG, double gammaB,
                       icProfileClassSignature profileClass, KroZVector3 const* pWhite = nullptr,
                       KroZVector3 const* pBlack = nullptr, KroZVector3 const* pIlluminant = nullptr);

    static bool CreateICCFile(KroYPathSpecA const& path, void const* pBytes, unsigned size);
    static bool CreateICCFile(KroYPathSpecA const& path, KroZString const& description, KroZVector3 const& red,
                              KroZVector3 const& green, KroZVector3 const& blue, double gammaR, double gammaG,
                              double gammaB, KroZVector3 const* pWhite = nullptr, KroZVector3 const* pBlack = nullptr,
                              KroZVector3 const* pIlluminant = nullptr);

private:
    CMProfileRef m_pRef = nullptr;
};
