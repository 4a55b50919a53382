#pragma once
// The BMP info header in host form for the older image codecs: 64-bit width, height and
// resolutions, converted from and to the 40-byte little-endian file form. The size rules are the
// bitmap class's.

#include <cstdint>

#include "KroYWinTypes.h"

class KroBGBitMapInfoHeader : public tagBITMAPINFOHEADER {
public:
    static constexpr int kFileBytes = 40;

    KroBGBitMapInfoHeader() = default;  // fields undefined until set
    explicit KroBGBitMapInfoHeader(tagBITMAPINFOHEADER header) : tagBITMAPINFOHEADER(header) {}
    explicit KroBGBitMapInfoHeader(const void* pBytes) { Set(pBytes); }

    // Reads the 40-byte file form; width, height and resolutions are widened with their sign.
    void Set(const void* pBytes);
    // Writes the 40-byte file form; width, height and resolutions as their low 32 bits.
    void Get(void* pBytes) const;

    int64_t GetWidth() const { return biWidth; }
    // The absolute value of the height's low 32 bits.
    int64_t GetHeight() const;
    // 0 for sizes the bitmap class cannot express.
    uint32_t GetSizeImage() const;
    uint32_t GetWidthBytes() const;
    void InitParam(int nWidth, int nHeight, int nBitCount);

    static uint32_t CalcHeaderSize(int nBitCount, int nPaletteNum);
    static uint32_t CalcSizeImage(int nWidth, int nHeight, int nBitCount);
    static uint32_t CalcWidthBytes(int nWidth, int nBitCount);
};
