#pragma once
// A pixel buffer this object owns and a Core Graphics bitmap context drawing into it. The pixels
// are in the context's native layout: premultiplied 32-bit words whose bytes in memory are blue,
// green, red, alpha, the order of _KROZPIXEL32, so engine pixel records go in and out unchanged.
// Rows are width x 4 bytes, top row first.
//
// Copies carry the pixels and the size, never a drawing context. An object belongs to one thread
// at a time.

#include <cstdint>

#include "CoreGraphics.h"
#include "KroZBuffer.h"
#include "KroZPixel.h"

class KroMBitmapContext {
public:
    KroMBitmapContext();
    KroMBitmapContext(const KroMBitmapContext& other);
    KroMBitmapContext& operator=(const KroMBitmapContext& other);
    virtual ~KroMBitmapContext();

    // Pixels (not cleared) and a drawing context over them, in a device RGB space when the space
    // is null. 0, or -1 for a side of 0 or less or beyond 32767, when memory is short or the
    // context cannot be made; the size stays stored. A context and pixels held before are
    // released first.
    int16_t Init(int32_t width, int32_t height, CGColorSpaceRef space);
    // A new object the caller owns, every pixel set to the record when one is given (copied as it
    // is, not premultiplied); null on failure.
    static KroMBitmapContext* CreateBitmapContext(int32_t width, int32_t height, const _KROZPIXEL32* fill,
                                                  CGColorSpaceRef space);

    KroZBuffer<unsigned char> m_PixelBuffer;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    CGContextRef m_pCGContext = nullptr;

private:
    void ReleaseContext();
    // Takes the other's pixels and size; without memory for them, no pixels and size 0 x 0.
    void CopyPixelsFrom(const KroMBitmapContext& other);
};
