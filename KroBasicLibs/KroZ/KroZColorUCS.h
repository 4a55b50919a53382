#pragma once
// Converts lines of 48-bit RGB pixels of a working RGB space into UCS pixels (CIE L* and the
// CIE 1976 u'v' chromaticity measured from the white point) and back, so that a stage can work
// on lightness apart from chromaticity. Lightness goes through tables; chromaticity through
// 16.16 integer matrices. A converter is fixed by the space's matrix relative to sRGB (or its
// primaries) and the white level, the pixel value of full-scale white.
//
// Converters are shared, reference-counted objects: KroZColorUCSServer::GetUCSConv hands them out
// from one process-wide cache. Apart from the colour limit a handed-out converter never changes,
// and every conversion is const, so any number of threads may convert through one converter.
// Every conversion reads a pixel before writing it: lines may be converted in place.
//
// The colour limit is not part of the cache key: a stage that sets one on a converter shared with
// others changes it for all of them, so such a stage converts through its own copy. The limit is
// one atomic word, read once per call, so setting it never tears a conversion running elsewhere.

#include <atomic>
#include <cstdint>

#include "KroZBuffer.h"
#include "KroZCacheMan.h"
#include "KroZMatrix3.h"
#include "KroZMatrix3INT32S.h"
#include "KroZObjContainer.h"
#include "KroZPixel.h"
#include "KroZRect.h"
#include "KroZStatus.h"
#include "KroZTiffExifTypeDefine.h"

class KroZTccb;

class KroZColorUCS : public KroZObjContents {
public:
    // No tables: a converter cannot convert before Set succeeds.
    KroZColorUCS();
    // Everything, both tables and the colour limit included; a table that cannot be allocated is
    // missing from the copy (see CopiedCompletely).
    KroZColorUCS(const KroZColorUCS& other);
    KroZColorUCS& operator=(const KroZColorUCS&) = delete;
    ~KroZColorUCS() override;

    // Primaries are the xy of red, green and blue. Rebuilds the tables when the white level
    // changes and the matrices when the primaries change. 0; -1 for a white level outside
    // 1..65535 (nothing changed) or a table that cannot be allocated; KROZ_ERR_SINGULAR when the
    // matrix cannot be formed or is singular. After a failure the converter is not to be used.
    KROZSTATUS Set(const _KROZVECTOR2* primaries, int whiteLevel);
    // The working space's matrix relative to sRGB; the identity selects the sRGB primaries.
    KROZSTATUS Set(const _KROZMATRIX3& matrix, int whiteLevel);
    // Luminance and hue factors of the hue-preserving limit (1/256) applied on the way back to
    // RGB. A negative value switches the limit off; -1 (nothing changed) for a value above 256.
    KROZSTATUS SetColorLimit(int luminanceLimit, int hueLimit);

    // RGB to UCS in integer arithmetic only.
    KROZSTATUS ConvertHS(const _KROZPIXEL48* src, _KROZPIXEL48UCS* dst, int count) const;
    KROZSTATUS ConvertHS_ASM(const _KROZPIXEL48* src, _KROZPIXEL48UCS* dst, int count) const;
    // UCS to RGB with the SIMD inverse matrix.
    KROZSTATUS RconvertHS_SSE2(const _KROZPIXEL48UCS* src, _KROZPIXEL48* dst, int count) const;
    // The same with the rounded 16.16 inverse matrix: the reference the SIMD form stays close to.
    KROZSTATUS RconvertHS(const _KROZPIXEL48UCS* src, _KROZPIXEL48* dst, int count) const;
    // The exact forms, through xy chromaticity.
    KROZSTATUS Convert(const _KROZPIXEL48* src, _KROZPIXEL48UCS* dst, int count) const;
    KROZSTATUS Rconvert(const _KROZPIXEL48UCS* src, _KROZPIXEL48* dst, int count) const;
    // An 8-bit sRGB image (4-byte pixels) into a UCS image (6-byte pixels) over the area (null:
    // the source's valid rectangle) through a 12-bit linear table. -1 for missing images, wrong
    // pixel sizes, a colour space other than sRGB, an empty area or a failed allocation.
    static KROZSTATUS Convert(KroZTccb* dst, KroZTccb* src, KroZTiffExifTypeDefine::_COLORSPACE colorSpace,
                              const _KROZRECT* rect);
    // The table of that conversion: 256 sRGB byte values to linear values of white level 4095.
    static KROZSTATUS MakesRGBLinearTable(uint16_t* table);

    KROZSTATUS MakeUpLUT();
    KROZSTATUS MakeUpRLUT();
    KROZSTATUS MakeUpIntegerMatrix();

    // True when every table the source has came through its copy.
    bool CopiedCompletely(const KroZColorUCS& source) const;

    int GetForwardTop() const { return m_nForwardTop; }
    int GetUOffset() const { return m_nUOffset; }
    int GetVOffset() const { return m_nVOffset; }
    bool IsColorLimitOn() const { return (m_ColorLimit.load(std::memory_order_relaxed) & kLimitOn) != 0; }
    const KroZMatrix3INT32S& GetIntegerM() const { return m_IntM; }
    const KroZMatrix3INT32S& GetIntegerK() const { return m_IntK; }
    const KroZMatrix3INT32S& GetIntegerRevM() const { return m_IntRevM; }
    const KroZMatrix3INT32S_XMM& GetSIMDRevM() const { return m_XmmRevM; }

private:
    static constexpr uint32_t kLimitOn = 0x80000000u;

    void UpdateWhite();
    // Words 1 and 2 to u'v' x 65536, raised to their floors.
    void ChromaFromWords(const _KROZPIXEL48UCS& p, int64_t* u, int64_t* v) const;
    uint32_t ReverseY(uint16_t lightness) const;
    // Stores an RGB result, through the colour limit when the word says so.
    static void StoreRGB(_KROZPIXEL48* dst, int32_t r, int32_t g, int32_t b, uint32_t limit);
    template <bool kSIMD>
    void RconvertHSLine(const _KROZPIXEL48UCS* src, _KROZPIXEL48* dst, int count) const;

    _KROZMATRIX3 m_M;
    _KROZVECTOR3 m_WhitePoint;  // x, y of sRGB white; Y = white level of the tables
    // Switch (top bit), luminance limit (bits 0-8) and hue limit (bits 16-24).
    std::atomic<uint32_t> m_ColorLimit{0};
    _KROZMATRIX3 m_RevM;
    _KROZVECTOR3 m_WhiteXYZ;
    _KROZVECTOR3 m_WhiteuvY;
    int32_t m_nUOffset = 0;
    int32_t m_nVOffset = 0;
    int32_t m_nForwardTop = -1;
    KroZBuffer<unsigned short> m_Forward;
    int32_t m_nReverseTop = -1;
    KroZBuffer<unsigned short> m_Reverse;
    KroZMatrix3INT32S m_IntM;
    KroZMatrix3INT32S m_IntK;
    KroZMatrix3INT32S m_IntRevM;
    KroZMatrix3INT32S_XMM m_XmmM;
    KroZMatrix3INT32S_XMM m_XmmK;
    KroZMatrix3INT32S_XMM m_XmmRevM;
};

class KroZColorUCSServer {
public:
    // The converter for a matrix relative to sRGB and a white level, shared through out. A newly
    // built converter starts with the colour limit off. The status of sRGB2vRGB or Set on
    // failure; out then keeps what it held.
    static KROZSTATUS GetUCSConv(KroZObjContainer<KroZColorUCS>* out, const _KROZMATRIX3& matrix, int whiteLevel);

    static KroZCacheMan<KroZColorUCS>& m_CacheMan;
};
