#pragma once
// Layout helpers the sources of KroZDIB share (life cycle and pixels, RLE, blits). Not part of
// the bitmap's interface.

#include <cstdint>
#include <limits>

#include "KroZDIB.h"

namespace KroZDIBInternal {

constexpr uint32_t kHeaderBytes = 40;
constexpr uint64_t kMax32 = std::numeric_limits<uint32_t>::max();

// Row and image sizes in 64 bits; false for a negative width or sizes beyond 32 bits.
inline bool PlanRows(int64_t width, int64_t height, int bitCount, uint64_t* pLine, uint64_t* pImage)
{
    if (width < 0 || bitCount <= 0)
        return false;
    const uint64_t line = (static_cast<uint64_t>(width) * static_cast<uint64_t>(bitCount) + 31) / 32 * 4;
    const uint64_t rows = static_cast<uint64_t>(height < 0 ? -height : height);
    if (line > kMax32 || (rows != 0 && line > kMax32 / rows))
        return false;
    *pLine = line;
    *pImage = line * rows;
    return true;
}

inline void Store16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

inline uint16_t Pack565(const tagKRO_WRGBQUAD& c)
{
    return static_cast<uint16_t>((c.rgbRed / 8) << 11 | (c.rgbGreen / 4) << 5 | (c.rgbBlue / 8));
}

// The four bytes of a colour in memory order; as a 32-bit value blue is the low byte.
inline uint32_t ColourValue(const tagKRO_WRGBQUAD& c)
{
    return static_cast<uint32_t>(c.rgbBlue) | static_cast<uint32_t>(c.rgbGreen) << 8 |
           static_cast<uint32_t>(c.rgbRed) << 16 | static_cast<uint32_t>(c.rgbReserved) << 24;
}

inline bool IsRowBitCount(int bitCount)
{
    return KroZDIB::CalcPaletteNum(bitCount) >= 0;
}

}  // namespace KroZDIBInternal
