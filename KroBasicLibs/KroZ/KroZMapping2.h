#pragma once
// A 2-D mapping between an image's pixel coordinates (source) and another coordinate system
// (destination): destination = source * zoom + offset, one zoom for both axes. The integer forms
// beside the doubles (rounded offsets, zoom in 1/65536 units) keep rectangle conversions and
// look-up tables cheap and consistent; every setter recomputes them.

#include "KroZRect.h"
#include "KroZVector2.h"

#include <cstdint>

template <class T> class KroZBuffer;

enum : int16_t {
    KROZ_ERR_RECORD_FORMAT = -10708,   // a stored record of unknown version or impossible length
};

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

    // The 32-byte mapping block inside an open container-file session: version 0, the block's
    // length, zoom, offset x, offset y. Readers skip blocks of later versions by their length.
    template <class File> int16_t WriteTo(File* file) const;
    template <class File> int16_t ReadFrom(File* file);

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

// Writes a header, the data, then rewrites the header with the record's real length. Shared by
// the mapping block and the area record.
template <class File, class Body>
int16_t KroZWriteLengthRecord(File* file, uint32_t firstWord, Body writeBody)
{
    unsigned int start = 0, end = 0;
    int16_t status = file->GetFilePointer(&start);
    uint32_t header[2] = {firstWord, 8};
    if (status == 0)
        status = file->Write(header, sizeof header);
    if (status == 0)
        status = writeBody();
    if (status == 0)
        status = file->GetFilePointer(&end);
    if (status == 0)
        status = file->SetFilePointer(start);
    header[1] = end - start;
    if (status == 0)
        status = file->Write(header, sizeof header);
    if (status == 0)
        status = file->SetFilePointer(end);
    return status;
}

// The end position of a record that starts at start with the stored length; false when the
// length cannot hold what was already read or runs past the 32-bit position range.
inline bool KroZRecordEnd(unsigned int start, uint32_t length, unsigned int consumed, unsigned int* end)
{
    if (length < consumed || length > UINT32_MAX - start)
        return false;
    *end = start + length;
    return true;
}

template <class File> int16_t KroZMapping2::WriteTo(File* file) const
{
    return KroZWriteLengthRecord(file, kBlockVersion, [&] {
        const BlockBody body{m_ZoomX, m_OffsetX, m_OffsetY};
        return file->Write(&body, sizeof body);
    });
}

template <class File> int16_t KroZMapping2::ReadFrom(File* file)
{
    unsigned int start = 0, end = 0;
    int16_t status = file->GetFilePointer(&start);
    uint32_t header[2] = {0, 0};
    if (status == 0)
        status = file->Read(header, sizeof header);
    if (status != 0)
        return status;
    const bool known = header[0] == kBlockVersion;
    if (!KroZRecordEnd(start, header[1], known ? kBlockBytes : kBlockHeaderBytes, &end))
        return KROZ_ERR_RECORD_FORMAT;
    if (known) {
        BlockBody body{};
        status = file->Read(&body, sizeof body);
        if (status != 0) {
            file->SetFilePointer(end);
            return status;
        }
        SetZoomAndOffset(body.zoom, body.offsetX, body.offsetY);
    }
    return file->SetFilePointer(end);
}
