#pragma once
// The look-up table behind a 3D colour mapping: 52 x 52 x 52 colour triples over the colour cube
// (grid point k of an axis stands for k * 255 / 50, point 51 lies one step beyond full scale so
// that interpolation at full scale has an upper neighbour; entries use 20000 for full scale), and
// the identifier its mapping data carries.
//
// The LUT stream (WriteDlt / ReadDlt) is the table's file form; mapping data is that stream as one
// Huffman-coded container session of type 302 (differences) or 304 (prediction residuals).
// ReadMappingData goes through a replaceable reader, the stream reader by default, so that
// loaders can be tested with data of their own.
//
// No lock for the entries: concurrent conversions may read them, and whoever fills a table or
// reads a stream into it owns it alone meanwhile. The identifier is atomic because searches on
// other threads read it.

#include <atomic>
#include <cstdint>

#include "KroZBuffer.h"
#include "KroZColor3DTypeDefine.h"
#include "KroZObjContainer.h"
#include "KroZPixel.h"

class KroZStorage;

// One residual of the prediction stream: one signed byte for -126..127, else 0x80 and an int16,
// else 0x81 and an int32 (little-endian). The storage's write status.
int16_t WriteData(KroZStorage* storage, int32_t value);

class KroZColor3DLut : public KroZColor3DTypeDefine, public KroZObjContents {
public:
    // Reads the mapping data from the storage into the table and sets its identifier; 0 or a
    // failure status.
    using MappingDataReader = int16_t (*)(KroZColor3DLut& lut, KroZStorage& storage);

    static constexpr int32_t kIntervals = 50;
    static constexpr uint32_t kSessionDifference = 302;
    static constexpr uint32_t kSessionPrediction = 304;
    static constexpr int kRescaleInterval = 32767;

    // Entries are left undefined; when they cannot be allocated every stream operation and
    // conversion through the table answers -1.
    KroZColor3DLut();
    ~KroZColor3DLut() override;

    int32_t GetN() const { return m_N; }
    int32_t GetLutSize() const { return (m_N + 2) * (m_N + 2) * (m_N + 2); }
    bool HasEntries() const { return m_Entries.GetBuffer() != nullptr; }
    // Unchecked: a, b and c lie in 0..N+1 (plane, row, column).
    int32_t SeekLUT(int32_t a, int32_t b, int32_t c) const { return (a * (m_N + 2) + b) * (m_N + 2) + c; }
    _KROZPIXEL48* GetpLutPt(int32_t a, int32_t b, int32_t c) const { return m_Entries.GetBuffer() + SeekLUT(a, b, c); }
    void SetLutPt(int32_t a, int32_t b, int32_t c, const _KROZPIXEL48& p) { *GetpLutPt(a, b, c) = p; }
    _KROZPIXEL48* GetEntries() const { return m_Entries.GetBuffer(); }

    // Header (three int32 of N+2), then the body; -1 after the header for an unknown compression.
    int16_t WriteDlt(KroZStorage* storage, _COMPRESSION_3DLUT compression) const;
    // Reads a stream into this grid (never resizing it); the marker ends just behind the bytes
    // consumed, also on failure, which may leave the grid partly overwritten.
    int16_t ReadDlt(KroZStorage* storage, unsigned char bBigEndian, _COMPRESSION_3DLUT compression);
    int16_t SaveMappingData(KroZStorage* storage, _COMPRESSION_3DLUT compression) const;
    int16_t ReadMappingData(KroZStorage* storage);

    _ID_3DLUT GetID() const { return m_ID.load(std::memory_order_acquire); }
    void SetID(_ID_3DLUT id) { m_ID.store(id, std::memory_order_release); }

    // Installs the reader (null restores the stream reader); returns the one it replaces.
    static MappingDataReader SetMappingDataReader(MappingDataReader reader);
    // The stream reader: session 302, else 304, decoded and read into the table.
    static int16_t ReadMappingDataFromStream(KroZColor3DLut& lut, KroZStorage& storage);

private:
    KroZBuffer<_KROZPIXEL48> m_Entries;
    int32_t m_N = kIntervals;
    // Set by a reader while a loader holds the table alone, read by searches on other threads.
    std::atomic<_ID_3DLUT> m_ID{_ID_3DLUT_NONE};

    static std::atomic<MappingDataReader> ms_pReader;
};

// 8-bit Y, Cb, Cr.
struct _KROZPIXEL24YCC {
    uint8_t y;
    int8_t cb;
    int8_t cr;
};

// A small table for 8-bit Y/Cb/Cr pixels with 33 or 9 points on every axis, converted by
// trilinear interpolation. Entry (y, cb, cr) lies at (y * sizeCb + cb) * sizeCr + cr.
class KroZColor3DLutYCC24 {
public:
    KroZColor3DLutYCC24() = default;
    // Sizes of the Y (slowest), Cb and Cr (fastest) axes; the entries start at zero. -1 for a size
    // below 1 or when memory runs out (the table is then empty).
    int16_t SetSize(int32_t sizeY, int32_t sizeCb, int32_t sizeCr);
    // Unchecked entry access; indices lie within the sizes.
    _KROZPIXEL24YCC& At(int32_t y, int32_t cb, int32_t cr);

    // -1 for missing pixels, an empty table or sizes other than all 33 or all 9; otherwise 0.
    int32_t Convert(_KROZPIXEL24YCC* dst, const _KROZPIXEL24YCC* src, int32_t count) const;

private:
    KroZBuffer<_KROZPIXEL24YCC> m_Entries;
    int32_t m_SizeCr = 0;
    int32_t m_SizeCb = 0;
    int32_t m_SizeY = 0;
};
