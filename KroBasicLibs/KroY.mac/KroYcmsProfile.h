#pragma once
// Writing ICC profiles to files. Files are written beside their destination and renamed into
// place, so a reader never sees a half-written profile and a failed write leaves the old file.

#include <cstdint>
#include <vector>

#include "KroZMatrix3.h"
#include "KroZString.h"
#include "KroZcmsSignature.h"

class KroYPathSpecA;
class KroZcmsProfileWriter;

class KroYcmsProfile {
public:
    // The bytes as the whole file; false for null bytes, size 0 or a failed write.
    static bool CreateICCFile(KroYPathSpecA const& path, void const* pBytes, unsigned size);
    // An RGB display profile of the given colorants and gammas as the whole file.
    static bool CreateICCFile(KroYPathSpecA const& path, KroZString const& description, KroZVector3 const& red,
                              KroZVector3 const& green, KroZVector3 const& blue, double gammaR, double gammaG,
                              double gammaB, KroZVector3 const* pWhite = nullptr, KroZVector3 const* pBlack = nullptr,
                              KroZVector3 const* pIlluminant = nullptr);

    // Fills a writer open for writing with an RGB profile: header (InitForKRO with the
    // illuminant, then the class), copyright, description, white and black points (defaults D65
    // and zero), colorants and gammas, in this order. False at the first step that fails.
    static bool FillRGBProfile(KroZcmsProfileWriter& writer, icProfileClassSignature profileClass,
                               KroZString const& description, KroZVector3 const& red, KroZVector3 const& green,
                               KroZVector3 const& blue, double gammaR, double gammaG, double gammaB,
                               KroZVector3 const* pWhite, KroZVector3 const* pBlack, KroZVector3 const* pIlluminant);
    // The bytes of an RGB profile made by FillRGBProfile; empty on failure.
    static bool MakeRGBProfile(std::vector<uint8_t>& bytes, icProfileClassSignature profileClass,
                               KroZString const& description, KroZVector3 const& red, KroZVector3 const& green,
                               KroZVector3 const& blue, double gammaR, double gammaG, double gammaB,
                               KroZVector3 const* pWhite, KroZVector3 const* pBlack, KroZVector3 const* pIlluminant);
};
