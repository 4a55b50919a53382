#pragma once
// Conversions that show a tiled image through a second, converted image: each makes an empty
// target suited to a source and converts rectangles of the source into it. The base copies
// 4-byte pixels unchanged; the 64-to-32 conversion turns 8-byte pixels into 4-byte ones through
// a colour conversion. A conversion is used by one thread at a time.

#include "KroZRect.h"
#include "KroZStatus.h"

class KroZColorConvert;
class KroZFileFormat;
class KroZTccb;

class KroZTccbConvertBase {
public:
    KroZTccbConvertBase() = default;
    KroZTccbConvertBase(const KroZTccbConvertBase&) = default;
    KroZTccbConvertBase& operator=(const KroZTccbConvertBase&) = delete;
    virtual ~KroZTccbConvertBase() = default;

    // An empty image in the source's section sharing its default-colour block; null on failure.
    virtual KroZTccb* CreateTccbTarget(KroZTccb* pSrc);
    // Copies the rectangle to the same place; *pDone gets it, or (0, 0, 0, 0) on failure.
    virtual KROZSTATUS ConvertTccb(KroZTccb* pTarget, KroZTccb* pSrc, const KroZRect& rect, KroZRect* pDone);
    // A new conversion of the same kind and settings, owned by the caller; null when memory is short.
    virtual KroZTccbConvertBase* Dup() const;
    // Conversions have no file form: -1.
    virtual KROZSTATUS WriteTo(KroZFileFormat* pFile) const;
    virtual KROZSTATUS ReadFrom(KroZFileFormat* pFile);
};

class KroZTccbConvert64to32 : public KroZTccbConvertBase {
public:
    KroZTccbConvert64to32() = default;
    KroZTccbConvert64to32(const KroZTccbConvert64to32& other);
    ~KroZTccbConvert64to32() override;

    // A 4-byte image in the source's section whose default colour is the source's converted
    // (opaque black without a colour conversion).
    KroZTccb* CreateTccbTarget(KroZTccb* pSrc) override;
    // -1 without a colour conversion; *pDone gets the whole blocks actually converted.
    KROZSTATUS ConvertTccb(KroZTccb* pTarget, KroZTccb* pSrc, const KroZRect& rect, KroZRect* pDone) override;
    KroZTccbConvertBase* Dup() const override;
    KROZSTATUS WriteTo(KroZFileFormat* pFile) const override;
    KROZSTATUS ReadFrom(KroZFileFormat* pFile) override;
    // Holds a copy of the conversion (not null), freeing the old one. 0, or -1 when no copy can be made.
    virtual KROZSTATUS SetConvert(const KroZColorConvert* pConvert);

    const KroZColorConvert* GetConvert() const { return m_pConvert; }

private:
    KroZColorConvert* m_pConvert = nullptr;  // owned
};
