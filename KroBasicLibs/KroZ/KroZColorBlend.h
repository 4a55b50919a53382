#pragma once
// How a source pixel is laid over a destination pixel: a mode word, three 256 x 256 channel
// tables (entry dst * 256 + src is the blended level before alpha weighting), an alpha table of
// 256 weights in 2^23 units (full weight 0x80007F = 255 * 32897), per-channel range tables the
// channel tables are built from, a trimming rectangle with its level table, and the thresholds,
// replacement pixels and marks of the exposure-warning overlays.
//
// Pixels are _KROZPIXEL32; channel c is byte c (blue, green, red). Blends only read the record,
// so one record may serve several threads at once; building it is for one thread.

#include <cstdint>

#include "KroZFileFormat.h"
#include "KroZLookUpTable.h"
#include "KroZPixel.h"
#include "KroZRect.h"

// Mode word.
enum : uint32_t {
    KROZ_BLEND_FUNCTION_MASK = 0x000000FF,  // blend function the channel tables are filled with
    KROZ_BLEND_NO_TABLES = 0x00000800,      // no tables: every blend leaves the destination
    KROZ_BLEND_KIND_MASK = 0x0000F000,
    KROZ_BLEND_TRIMMING = 0x00010000,       // honoured by kinds 0x8000 and 0x9000
    KROZ_BLEND_NONE = 0x00001000,           // exactly this mode: no colour blend at all
};

// Blend kinds (mode & KROZ_BLEND_KIND_MASK).
enum : uint32_t {
    KROZ_BLEND_KIND_ALPHA = 0x1000,
    KROZ_BLEND_KIND_SCALED_SOURCE = 0x2000,
    KROZ_BLEND_KIND_SCALED_INVERSE = 0x3000,
    KROZ_BLEND_KIND_LIFTED_SOURCE = 0x4000,
    KROZ_BLEND_KIND_DISSOLVE = 0x5000,
    KROZ_BLEND_KIND_INVERT_OVER = 0x6000,
    KROZ_BLEND_KIND_THRESHOLD = 0x7000,
    KROZ_BLEND_KIND_WARNING = 0x8000,
    KROZ_BLEND_KIND_COPY = 0x9000,
};

enum : int16_t {
    KROZ_ERR_COLORBLEND_NOT_SUPPORTED = -10006,
};

constexpr uint32_t kKroZBlendFullWeight = 0x80007F;
constexpr uint32_t kKroZBlendChannelTableBytes = 65536;
constexpr uint32_t kKroZBlendAlphaTableBytes = 1024;
constexpr uint32_t kKroZBlendRangeBytes = 256;
// The record's file form: the mode word and six 256-byte range tables.
constexpr uint32_t kKroZBlendRecordBytes = 4 + 6 * kKroZBlendRangeBytes;

// A warning mark: its colour, or inversion when the flag is 0.
struct _KROZCOLORBLEND_MARK {
    _KROZPIXEL24 color;
    uint8_t flag;
};

class KroZColorBlend {
public:
    KroZColorBlend();
    // Default construction followed by Copy.
    KroZColorBlend(const KroZColorBlend& other);
    ~KroZColorBlend();

    // Builds the tables for a mode; mode 0x1000 stores the mode and builds nothing. The alpha
    // table, once present, is kept; warning, trimming and mark fields are kept. 1, or 0 when a
    // table cannot be allocated.
    int Init(uint32_t mode);
    // Builds the record from per-channel ranges (256 bytes each, any may be null; all 255 is the
    // same as missing). 0 with bit 0x800 (only the mode is stored) or a failed allocation, else 1.
    int InitIndividualRange(uint32_t mode, const uint8_t* pSrcRange0, const uint8_t* pSrcRange1,
                            const uint8_t* pSrcRange2, const uint8_t* pDstRange0, const uint8_t* pDstRange1,
                            const uint8_t* pDstRange2);
    // Fills a 65536-byte channel table from the mode's blend function and the destination range
    // (strength per destination level; null or shorter than 256 bytes is full strength). The
    // source range is accepted and not used. Nothing is written with bit 0x800 or into a table
    // shorter than 65536 bytes.
    static void SetTable(KroZLookUpTable& table, uint32_t mode, const KroZLookUpTable* pSrcRange,
                         const KroZLookUpTable* pDstRange);

    // The alpha forms write into an owned 1024-byte table, made first when the table is missing,
    // borrowed or of another length. 0 when it cannot be allocated.
    // Ramp: entry i = floor(i * level / 255) * 32897.
    int InitAlphaLUT(uint8_t level);
    // Kind 0 ramp, kind 1 step (level * 32897 above the threshold, else 0); other kinds only make
    // sure a table exists (a new one is zeroed).
    int InitAlphaLUT(uint32_t kind, uint8_t threshold, uint8_t level);
    // Copies 256 weights; 0 for a null pointer.
    int InitAlphaLUT(const uint32_t* pTable);

    // Copies a table (65536 bytes for 0..2, 1024 for 3) into m_LUT[index], then shares equal
    // channel tables. Channel tables that shared the old bytes keep them. 0 for a bad index or a
    // null table.
    int SetLUT(const void* pTable, int index);
    // Channel tables with the same bytes share the first one's storage.
    void TableOptimize();
    void SetTrimmingLUT(const KroZLookUpTable& table);

    // Neither unshares; null for an index out of range.
    const KroZLookUpTable* GetLUT(int index) const;
    KroZLookUpTable* GetLUTForModify(int index);
    const KroZLookUpTable* GetSrcRange(int index) const;
    const KroZLookUpTable* GetDstRange(int index) const;

    int SetMode(uint32_t mode)
    {
        m_Mode = mode;
        return 1;
    }
    uint32_t GetMode() const { return m_Mode; }

    // 0 for the whiteness 0 (identity curves) or an unchanged value; -10006, nothing changed, for
    // other whitenesses, whose curves are not offered.
    int SetSkinWhiteness(int32_t whiteness);
    int32_t GetSkinWhiteness() const;

    // The mark of the first active warning kind (highlight, shadow, extra); flag 0 and the colour
    // unwritten when none is active.
    void GetDisplayColor(_KROZPIXEL24& color, uint8_t& flag) const;

    // Frees the four channel and alpha tables; the others stay. 1.
    int End();

    // Builds this record from another (Init with its mode, its tables and warning fields; the
    // ranges stay as Init left them). Copying a record into itself changes nothing.
    KroZColorBlend& Copy(const KroZColorBlend& other);
    KroZColorBlend& operator=(const KroZColorBlend& other) { return Copy(other); }

    // The 1540-byte record inside the caller's open session: 0, or the write's failure status.
    int16_t WriteTo(KroZFileFormat& file) const;
    // 0; -1 when the record ends early (the record is then unchanged) or cannot be applied.
    int16_t ReadFrom(KroZFileFormat& file);

    int CanBlendZoom() const;
    int CanBlendWithAlpha() const;

    // One pixel: the new destination pixel.
    _KROZPIXEL32 Blend(_KROZPIXEL32 src, _KROZPIXEL32 dst) const;
    // count pixels blended into the destination; x, y is the destination position of the first
    // (trimming only). 1 when done; 0, nothing written, for a null run, a negative count, a kind
    // outside 0x1000..0x9000 or tables too short for the kind.
    int Blend(const _KROZPIXEL32* pSrc, _KROZPIXEL32* pDst, int count, int x, int y) const;
    // Output pixel i takes source pixel floor(num * (start + i) / den); kinds 0x8000 and 0x9000
    // only. The source must reach the largest sampled index. 0 when CanBlendZoom is false, for
    // null runs or den <= 0.
    int BlendZoom(const _KROZPIXEL32* pSrc, _KROZPIXEL32* pDst, int count, int num, int den, int start, int x,
                  int y) const;
    // Modes 0x1001 and 0x1002: blends by source alpha over the destination's own alpha and
    // composites the alphas; other modes are the run form at 0, 0. 0 for null runs or a short
    // alpha table.
    uint8_t BlendWithAlpha(const _KROZPIXEL32* pSrc, _KROZPIXEL32* pDst, int count) const;

    KroZLookUpTable m_LUT[4];
    KroZLookUpTable m_SrcRange[3];
    KroZLookUpTable m_DstRange[3];
    uint32_t m_Mode = 0;
    KroZLookUpTable m_TrimmingLUT;
    int32_t m_SkinWhiteness = INT32_MIN;
    int32_t m_SkinTblS[256] = {};
    int32_t m_SkinTblV[256] = {};
    uint8_t m_HilightLevel[3] = {255, 255, 255};
    _KROZPIXEL32 m_OverPixel = {255, 255, 255, 255};
    _KROZPIXEL32 m_UnderPixel = {255, 255, 255, 255};
    uint8_t m_ShadowLevel = 0;
    uint8_t m_ExtraEnable = 0;
    uint8_t m_OverEnable = 1;
    uint8_t m_UnderEnable = 1;
    uint8_t m_OverAnyChannel = 1;
    uint8_t m_UnderAnyChannel = 1;
    uint8_t m_BandEnable = 0;
    uint8_t m_BandLow[3] = {255, 255, 255};
    uint8_t m_BandHigh[3] = {255, 255, 255};
    _KROZPIXEL32 m_BandPixel = {255, 255, 255, 255};
    _KROZRECT m_TrimmingRect = {0, 0, 0, 0};
    _KROZCOLORBLEND_MARK m_HilightMark = {};
    _KROZCOLORBLEND_MARK m_ShadowMark = {};
    _KROZCOLORBLEND_MARK m_ExtraMark = {};

private:
    void MakeUpTblS();
    void MakeUpTblV();
    // A new alpha table of 1024 owned bytes unless it is one already.
    bool OwnAlphaTable();
    // The alpha weight of a source alpha, at most full weight.
    uint32_t Weight(uint8_t alpha) const;
    bool TablesFitKind(uint32_t kind) const;
    bool TrimmingActive() const;
    // The run form differs from the pixel form only for kinds 0x5000 and 0x9000.
    _KROZPIXEL32 BlendPixel(_KROZPIXEL32 src, _KROZPIXEL32 dst, bool run) const;
    // Threshold colouring's replacement pixel for source channels s, or null to blend.
    const _KROZPIXEL32* ThresholdPixel(const uint8_t* s) const;
    _KROZPIXEL32 WarningPixel(_KROZPIXEL32 src, bool inversionOnly) const;
    _KROZPIXEL32 TrimmedPixel(_KROZPIXEL32 src, _KROZPIXEL32 dst, int64_t x, int64_t y) const;
    template <typename SourceIndex>
    int BlendRun(const _KROZPIXEL32* pSrc, _KROZPIXEL32* pDst, int count, int x, int y,
                 SourceIndex sourceIndex) const;
};
