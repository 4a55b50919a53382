#pragma once
// The engine's abstract ICC colour transform. The platform implementation converts pixel runs;
// this class adds what every implementation shares: converting a region of a tiled image row by
// row, either with the 8-bit conversion or via 48 bits, widening each 8-bit channel to 16 bits
// (with an ordered dither when the pixels' position is known) for the 16-bit-in, 8-bit-out
// conversion.
//
// The transform holds no state here and takes no lock; the in-place forms take the image's lock
// only while copying it. Statuses: 0 success, 1 cancelled, -1 failure; a non-zero status of the
// pixel access is passed on as it is.

#include <cstdint>

#include "KroZObjContainer.h"
#include "KroZPixel.h"
#include "KroZRect.h"

class KroZDIB;
class KroZProgress;
class KroZTccb;
class KroZcmsProfile;
class KroZcmsPixelBridge;
class KroYPathSpecA;
enum COLOR_XFER_MODE : int32_t;

class KroZcmsTransform : public KroZObjContents {
public:
    // The position of a run that has none: no dither.
    static constexpr int kNoPosition = INT32_MIN;
    // The 4 x 4 ordered-dither matrix scaled by 16, row by y, column by x; every entry is below
    // 256, so a widened value never exceeds 65535.
    static constexpr uint8_t kDither[4][4] = {
        {0, 128, 32, 160},
        {192, 64, 224, 96},
        {48, 176, 16, 144},
        {240, 112, 208, 80},
    };

    KroZcmsTransform() = default;
    ~KroZcmsTransform() override = default;

    virtual int16_t Create(KroZcmsProfile* pSource, KroZcmsProfile* pDestination, COLOR_XFER_MODE mode,
                           unsigned char flag, KroYPathSpecA const* pPath, unsigned int flags) = 0;
    virtual bool IsValid() const = 0;
    virtual void DeleteObject() = 0;
    virtual bool TranslateColor(KroZcmsPixelBridge& out, KroZcmsPixelBridge const& in) const = 0;
    // Runs of count pixels; true when the whole run was converted.
    virtual bool Translate(_KROZPIXEL24 const* pSource, _KROZPIXEL24* pDest, unsigned count) const = 0;
    virtual bool Translate(_KROZPIXEL32 const* pSource, _KROZPIXEL32* pDest, unsigned count) const = 0;
    virtual bool Translate(_KROZPIXEL48 const* pSource, _KROZPIXEL32* pDest, unsigned count) const = 0;
    virtual bool Translate(_KROZPIXEL48 const* pSource, _KROZPIXEL48* pDest, unsigned count) const = 0;
    // The region (null: the valid rectangle) of the image in place, with the 8-bit conversion.
    virtual int16_t Translate(KroZTccb* pImage, _KROZRECT const* pRect, KroZProgress* pProgress) const;
    // The region of the source into the same region of the destination.
    virtual int16_t Translate(KroZTccb* pDest, KroZTccb* pSource, _KROZRECT const* pRect,
                              KroZProgress* pProgress) const;
    // Does nothing: 0.
    virtual int16_t Translate(KroZDIB& dib) const;

    // The same with the via-48 conversion.
    int16_t TranslateVia48(KroZTccb* pImage, _KROZRECT const* pRect, KroZProgress* pProgress) const;
    int16_t TranslateVia48(KroZTccb* pDest, KroZTccb* pSource, _KROZRECT const* pRect, KroZProgress* pProgress) const;
    // One run via 48 bits; (x, y) is the image position of its first pixel, or kNoPosition for
    // both when it has none. Source and destination may be the same run. The fourth byte of each
    // pixel is carried over when the conversion succeeded.
    bool TranslateVia48(_KROZPIXEL32 const* pSource, _KROZPIXEL32* pDest, unsigned count, int x, int y) const;

private:
    enum class Path { kDirect, kVia48 };
    int16_t TranslateTiles(KroZTccb* pDest, KroZTccb* pSource, _KROZRECT const* pRect, KroZProgress* pProgress,
                           Path path) const;
    int16_t TranslateInPlace(KroZTccb* pImage, _KROZRECT const* pRect, KroZProgress* pProgress, Path path) const;
};
