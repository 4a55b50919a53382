#pragma once
// Palette reduction of 8-bit RGB images to at most 256 colours: a colour histogram over an
// 8 x 8 x 8 grid of a gamma-compressed colour space, a palette chosen by adaptive clustering
// per grid cell, and the mapping of every pixel to a palette index, nearest or with error
// diffusion.
//
// The reducer never touches an image: the caller gives a pixel reader, a pixel writer and a
// progress callback. Channels c0, c1, c2 are red, green and blue.
//
// A reducer belongs to one thread at a time. Two reducers run at once without sharing anything;
// the tiled image binds its pixels per call.

#include "KroZPixel.h"
#include "KroZStatus.h"

#include <cstdint>
#include <functional>

enum : int16_t {
    KROZ_ERR_DECOLOR_NO_FUNC = -10801,     // a callback the operation needs is missing
    KROZ_ERR_DECOLOR_READ = -10802,        // the read callback failed
    KROZ_ERR_DECOLOR_INDEX = -10803,       // palette index outside 0..255
    KROZ_ERR_DECOLOR_KIND = -10804,        // palette kind that cannot be set
    KROZ_ERR_DECOLOR_WRITE = -10805,       // the write callback failed
};

class KroZDecolor {
public:
    // The colour of pixel (x, y) into c0..c2 (0..255) and its weight: 0 to skip it, kTransparent
    // for a transparent pixel, negative when it cannot be read.
    using ReadFunc = std::function<int(int x, int y, int* c0, int* c1, int* c2)>;
    // Stores a palette index; 0 on success.
    using WriteFunc = std::function<int(int x, int y, int index)>;
    // Phase 0 histogram, 1 palette scan, 2 mapping; percent 0..100.
    using ProgressFunc = std::function<void(int phase, int percent)>;
    // The same; a negative result cancels and becomes the operation's status.
    using ProgressFunc2 = std::function<int(int phase, int percent)>;

    static constexpr int kTransparent = 0x7FFF;
    static constexpr int kPaletteSize = 256;
    static constexpr int kGrid = 8;
    static constexpr int kMaxRange = 4096;

    enum Kind : uint8_t {
        KIND_FREE = 0,
        KIND_FIXED = 1,        // given by the caller: matched and kept
        KIND_RESERVED = 2,     // never matched
        KIND_SCANNED = 3,      // chosen by the scan
        KIND_MERGED = 4,       // merged into another entry; still matched
        KIND_TRANSPARENT = 5,
    };

    struct _PAL_BODY {
        uint8_t kind;
        int32_t c[3];     // gamma domain
        uint32_t weight;
        int32_t next;     // next entry of the same grid cell, -1 at the end
    };
    struct _PAL_HIST {
        uint32_t count;
        uint32_t quota;
        int32_t entries;
        int32_t mergeDistance;
        int32_t head;     // -1 for an empty list
    };

    KroZDecolor();
    ~KroZDecolor() = default;

    // Strength 0..100, threshold 0..50 (clamped); a format outside 0..3 becomes 0 (exact colours;
    // 1 5-6-5, 2 5-5-5, 3 4-4-4 bits) and a kernel outside 0..2 becomes 2. 0.
    int16_t SetParam(int strength, int threshold, int format, int kernel);
    void GetParam(int* strength, int* threshold, int* format, int* kernel) const;
    int16_t SetFunc(ReadFunc read, WriteFunc write, ProgressFunc progress);
    int16_t SetFunc2(ReadFunc read, WriteFunc write, ProgressFunc2 progress);
    // Gamma per channel with its range (clamped to 256..4096). -1 with the tables kept for a
    // gamma that is not a finite positive number.
    int16_t SetGamma(double g0, double g1, double g2, int n0, int n1, int n2);
    // Forward (256 entries onto 0..n) and reverse (n + 1 entries onto 0..255) tables.
    static void make_gamma_tbl(int32_t* table, double gamma, int n);
    static void make_Rgamma_tbl(int32_t* table, double gamma, int n);

    // Kinds 0, 1, 2 and 5 may be set. -10803 for an index outside 0..255, -10804 for another kind.
    int16_t SetPalette(int index, _KROZPIXEL32 colour, int kind);
    // Every used entry back in 8 bits (B, G, R, 0), free entries zero; 256.
    int GetPalette(_KROZPIXEL32* palette) const;
    const _PAL_BODY& GetEntry(int index) const { return m_Palette[index]; }

    // Finds the transparent entry and empties the grid; runs before the first scan.
    void PreScan();
    int16_t ScanHist(int width, int height);
    int16_t Scan(int width, int height);
    int16_t Decolor(int width, int height);

    // The palette index used for a gamma-domain colour.
    int GetNearest(int c0, int c1, int c2) const;
    // The forward-mapped colour of an 8-bit colour.
    void ToGamma(const int rgb[3], int out[3]) const;

    // Merges a colour of weight w into entry e.
    void add_weight(int e, const int32_t c[3], uint32_t w);
    // Smallest distance between two entries of a cell's list of which one at least was scanned.
    int get_min_length(int cell) const;
    // Merges the scanned entries of a cell lying within its merge distance of an earlier entry;
    // the last one merged, or -1.
    int compress(int cell);
    static int color_len(const int32_t a[3], const int32_t b[3]);

    // The same operations with pixels bound by the caller for this call only.
    int16_t ScanHistWith(const ReadFunc& read, int width, int height);
    int16_t ScanWith(const ReadFunc& read, int width, int height);
    int16_t DecolorWith(const ReadFunc& read, const WriteFunc& write, int width, int height);

private:
    int CellOf(const int32_t c[3]) const;
    // Reads every pixel of width x height row by row, forward-mapped, into perPixel(x, y, weight,
    // colour); endRow(y) after each row. Progress of the phase; the first non-zero status ends it.
    template <class PerPixel, class EndRow>
    int16_t Walk(const ReadFunc& read, int width, int height, int phase, PerPixel perPixel, EndRow endRow);
    static int16_t NoRowEnd(int) { return 0; }
    // Reports progress; a negative result to return.
    int Progress(int phase, int percent) const;
    void AllocateQuotas();
    void MapToCells(int e);
    // One pixel of the palette scan.
    void ScanPixel(const int32_t v[3], uint32_t w);
    // What the output can show of entry e, in the gamma domain.
    void Shown(int e, int32_t out[3]) const;
    int16_t MapNearest(const ReadFunc& read, const WriteFunc& write, int width, int height);
    int16_t MapDiffused(const ReadFunc& read, const WriteFunc& write, int width, int height);
    // Searches one cell's list; true when the search may stop.
    bool SearchCell(int cell, const int32_t v[3], int& best, int& bestLength, bool& seen) const;

    _PAL_BODY m_Palette[kPaletteSize];
    _PAL_HIST m_Grid[kGrid * kGrid * kGrid];
    int32_t m_Range[3];
    int32_t m_Forward[3][256];
    int32_t m_Reverse[3][kMaxRange];
    int32_t m_nStrength = 90;
    int32_t m_nThreshold = 0;
    int32_t m_nFormat = 0;
    int32_t m_nKernel = 2;
    bool m_bQuotaDone = false;
    uint64_t m_nTotal = 0;
    int32_t m_nBudget = 0;
    int32_t m_nTransparent = -1;
    ReadFunc m_Read;
    WriteFunc m_Write;
    ProgressFunc m_Progress;
    ProgressFunc2 m_Progress2;
};
