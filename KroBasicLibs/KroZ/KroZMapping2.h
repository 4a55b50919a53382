#pragma once
// A 2-D mapping between an image's pixel coordinates (source) and another coordinate system
// (destination): destination = source * zoom + offset, one zoom for both axes. The integer forms
// beside the doubles (rounded offsets, zoom in 1/65536 units) keep rectangle conversions and
// look-up tables cheap and consistent; every setter recomputes them.

#include "KroZRect.h"
#include "KroZVector2.h"

#include <cstdint>

class KroZFileFormat;
template <class T> class KroZBuffer;

class KroZMapping2 {
public:
    KroZMapping2() = default;

    // KROZ_ERR_OUT_OF_RANGE (mapping unchanged) unless zoom is a positive finite number.
    int16_t SetMapping(double zoom, const _KROZPOINT& offset);
    int16_t SetMapping(double zoom, const _KROZVECTOR2& offset);
    void Calc0x10000Fact();
    void CalcOffsetINT();

    // The mapping that fits src into dst: inside (the smaller ratio), outside (the larger), each
    // clamped to [minZoom, maxZoom] and centred. KROZ_ERR_SINGULAR for an empty rectangle.
    int16_t Fitting(const KroZRect& src, const KroZRect& dst, double minZoom, double maxZoom);
    int16_t FittingOutSide(const KroZRect& src, const KroZRect& dst, double minZoom, double maxZoom);
    // An inside fit widened just enough that the source covers exactly the integer rectangle it
    // first converted to.
    int16_t FittingInSide(const KroZRect& src, const KroZRect& dst, double minZoom, double maxZoom);

    // Source rectangle to destination and back. Reducing maps include the destination pixel that
    // holds the last source pixel; values within 0.01 below an integer count as that integer.
    KroZRect Convert(const _KROZRECT& r) const;
    KroZRect Rconvert(const _KROZRECT& r) const;

    // Look-up tables for per-pixel loops over from .. to: entry k is the destination of source
    // from + k (Convert), or the source of destination from + k (Rconvert). -1 when to - from,
    // taken as unsigned 32 bits, is 0x7FFFFFFF or more, when to < from (even where that
    // difference wraps), or when the table cannot be allocated.
    int16_t MakeLUTConvertX(KroZBuffer<int>* table, int from, int to) const;
    int16_t MakeLUTConvertY(KroZBuffer<int>* table, int from, int to) const;
    int16_t MakeLUTRconvertX(KroZBuffer<int>* table, int from, int to) const;
    int16_t MakeLUTRconvertY(KroZBuffer<int>* table, int from, int to) const;

    // The 32-byte mapping block inside an open container-file session, in this processor's byte
    // order: version 0, the block's length, zoom, offset x, offset y. Readers skip blocks of later
    // versions by their length; a length that cannot hold what it must is refused with -10708
    // rather than sending the reader backwards. The container's statuses pass through.
    int16_t WriteTo(KroZFileFormat* file) const;
    int16_t ReadFrom(KroZFileFormat* file);

    double m_ZoomX = 1.0;
    double m_ZoomY = 1.0;   // kept equal to m_ZoomX; conversions use m_ZoomX
    double m_OffsetX = 0.0;
    double m_OffsetY = 0.0;
    int32_t m_nOffsetX = 0;
    int32_t m_nOffsetY = 0;
    int32_t m_nZoom0x10000 = 0x10000;
    int32_t m_nRZoom0x10000 = 0x10000;

    static constexpr uint32_t kBlockVersion = 0;
    static constexpr uint32_t kBlockHeaderBytes = 8;
    static constexpr uint32_t kBlockBytes = 32;

    static bool IsValidZoom(double zoom);
    // floor(v + 0.01 + tolerance), saturated.
    static int32_t Round01(double v);

private:
    struct BlockBody {
        double zoom;
        double offsetX;
        double offsetY;
    };
    int16_t SetZoomAndOffset(double zoom, double ox, double oy);
    template <class Entry> static int16_t MakeLUT(KroZBuffer<int>* table, int from, int to, Entry entry);
    int16_t Fit(const KroZRect& src, const KroZRect& dst, double minZoom, double maxZoom, bool outside);
};

// A stored record that begins with two words, the second its length from the record's start.
// Begin writes the words with a provisional length of 8 and hands back the start; End rewrites
// them with the real length and leaves the position at the record's end. Shared by the mapping
// block and the area record.
int16_t KroZBeginLengthRecord(KroZFileFormat* file, uint32_t firstWord, uint32_t* start);
int16_t KroZEndLengthRecord(KroZFileFormat* file, uint32_t firstWord, uint32_t start);

// The end position of a record that starts at start with the stored length; false when the
// length cannot hold what was already read or runs past the 32-bit position range.
bool KroZRecordEnd(uint32_t start, uint32_t length, uint32_t consumed, uint32_t* end);
