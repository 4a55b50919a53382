#pragma once
// A transparent bitmap context to draw into, read back by pixel in y-up rows (row y covers y to
// y + 1 above the bottom edge), bytes blue, green, red, alpha.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "KroMBitmapContext.h"

struct BitmapCanvas {
    BitmapCanvas(int w, int h) : width(w), height(h)
    {
        const _KROZPIXEL32 clear = {0, 0, 0, 0};
        bitmap.reset(KroMBitmapContext::CreateBitmapContext(w, h, &clear, nullptr));
    }
    CGContextRef cg() const { return bitmap->m_pCGContext; }
    std::vector<uint8_t> At(int x, int y) const
    {
        CGContextFlush(cg());
        const uint8_t* p = bitmap->m_PixelBuffer.m_pBuffer + (size_t(height - 1 - y) * width + x) * 4;
        return std::vector<uint8_t>(p, p + 4);
    }
    int Alpha(int x, int y) const { return At(x, y)[3]; }
    bool Painted(int x, int y) const { return Alpha(x, y) != 0; }
    bool RowInked(int y, int from, int to) const
    {
        for (int x = from; x < to; ++x)
            if (Painted(x, y))
                return true;
        return false;
    }
    bool SamePixels(const BitmapCanvas& other) const
    {
        CGContextFlush(cg());
        CGContextFlush(other.cg());
        return std::equal(bitmap->m_PixelBuffer.m_pBuffer, bitmap->m_PixelBuffer.m_pBuffer + width * height * 4,
                          other.bitmap->m_PixelBuffer.m_pBuffer);
    }

    int width, height;
    std::unique_ptr<KroMBitmapContext> bitmap;
};
