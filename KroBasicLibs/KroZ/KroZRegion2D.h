#pragma once
// A set of integer points of a plane, held as a bit mask over a rectangle with an origin inside
// it, so that points may have negative coordinates. Saturation and fringe stages keep regions of
// the signed chroma plane and ask whether a (Cb, Cr) point lies in one.
//
// The point (x, y) is mask column x + m_nOriginX, row y + m_nOriginY; that is bit (column % 8),
// least significant first, of mask byte row * m_nStride + column / 8.
//
// Threads: no lock. The owner fills a region before sharing it; Contains and IsEqualTo only read.

#include "KroZBuffer.h"
#include "KroZFileSpecify.h"

#include <cstdint>

class KroZRegion2D {
public:
    KroZRegion2D() = default;
    ~KroZRegion2D() = default;

    // A point outside the rectangle or beyond the mask bytes is not contained.
    bool Contains(int x, int y) const;
    // Same geometry, same valid mask length and the same bytes within it.
    bool IsEqualTo(const KroZRegion2D& other) const;
    // Nothing changes (0) when the other's mask is empty; -1 when the mask cannot be allocated,
    // the geometry being copied already.
    int16_t CopyFrom(const KroZRegion2D& other);
    // A size file with the line "width height 0 0" and a raw RGB image file of the mask: set
    // points white, the axes red, the rest black; flip writes the last mask row first. -1 when
    // a storage cannot be made, -2 for a size-file failure, -3 for no memory or an image-file
    // failure.
    int16_t OutputAsRGB(const KroZFileSpecify4html& sizeFile, const KroZFileSpecify4html& imageFile,
                        uint8_t flip) const;

    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nOriginX = 0;
    int32_t m_nOriginY = 0;
    int32_t m_nStride = 0;
    KroZBuffer<uint8_t> m_Mask;

private:
    bool MaskBit(int64_t column, int64_t row) const;
};
