#include "KroZTccbTools.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "KroZPixel.h"

namespace {

// The part of a copy that both buffers hold, in each buffer's own coordinates.
struct BlitSpan {
    int64_t srcX, srcY, dstX, dstY, width, height;
    bool IsEmpty() const { return width <= 0 || height <= 0; }
};

// Each source pixel keeps its offset from the rectangle's corner, so a cut on either side never
// moves the picture. Computed in 64 bits: positions near the int32 limits must not wrap.
BlitSpan ClipBlit(KroZPoint srcSize, KroZRect srcRect, KroZPoint dstSize, KroZPoint dstPos)
{
    const int64_t shiftX = int64_t{dstPos.x} - srcRect.left;
    const int64_t shiftY = int64_t{dstPos.y} - srcRect.top;
    const int64_t left = std::max<int64_t>({srcRect.left, 0, -shiftX});
    const int64_t top = std::max<int64_t>({srcRect.top, 0, -shiftY});
    const int64_t right = std::min<int64_t>({srcRect.right, srcSize.x, dstSize.x - shiftX});
    const int64_t bottom = std::min<int64_t>({srcRect.bottom, srcSize.y, dstSize.y - shiftY});
    return {left, top, left + shiftX, top + shiftY, right - left, bottom - top};
}

template <typename RowOp>
void ForEachRow(const void* pSrc, KroZPoint srcSize, KroZRect srcRect, void* pDst, KroZPoint dstSize,
                KroZPoint dstPos, size_t pixelBytes, RowOp rowOp)
{
    if (pSrc == nullptr || pDst == nullptr)
        return;
    const BlitSpan span = ClipBlit(srcSize, srcRect, dstSize, dstPos);
    if (span.IsEmpty())
        return;
    const size_t srcPitch = static_cast<size_t>(srcSize.x) * pixelBytes;
    const size_t dstPitch = static_cast<size_t>(dstSize.x) * pixelBytes;
    const auto* src = static_cast<const uint8_t*>(pSrc) + static_cast<size_t>(span.srcY) * srcPitch +
                      static_cast<size_t>(span.srcX) * pixelBytes;
    auto* dst = static_cast<uint8_t*>(pDst) + static_cast<size_t>(span.dstY) * dstPitch +
                static_cast<size_t>(span.dstX) * pixelBytes;
    for (int64_t row = 0; row < span.height; ++row, src += srcPitch, dst += dstPitch)
        rowOp(src, dst, static_cast<size_t>(span.width));
}

void CopyRow(size_t pixelBytes, const uint8_t* src, uint8_t* dst, size_t count)
{
    std::memcpy(dst, src, count * pixelBytes);
}

}  // namespace

void KroZTccbTools::BlockBitBlt(const void* pSrc, KroZPoint srcSize, KroZRect srcRect, void* pDst,
                                KroZPoint dstSize, KroZPoint dstPos)
{
    ForEachRow(pSrc, srcSize, srcRect, pDst, dstSize, dstPos, 4,
               [](const uint8_t* s, uint8_t* d, size_t n) { CopyRow(4, s, d, n); });
}

void KroZTccbTools::BlockBitBlt64(const void* pSrc, KroZPoint srcSize, KroZRect srcRect, void* pDst,
                                  KroZPoint dstSize, KroZPoint dstPos)
{
    ForEachRow(pSrc, srcSize, srcRect, pDst, dstSize, dstPos, 8,
               [](const uint8_t* s, uint8_t* d, size_t n) { CopyRow(8, s, d, n); });
}

unsigned char KroZTccbTools::BlockBitBltEx(const void* pSrc, KroZPoint srcSize, KroZRect srcRect, void* pDst,
                                           KroZPoint dstSize, KroZPoint dstPos, BlendFunc)
{
    ForEachRow(pSrc, srcSize, srcRect, pDst, dstSize, dstPos, sizeof(_KROZPIXEL32),
               [](const uint8_t* s, uint8_t* d, size_t n) {
                   const auto* src = reinterpret_cast<const _KROZPIXEL32*>(s);
                   auto* dst = reinterpret_cast<_KROZPIXEL32*>(d);
                   for (size_t i = 0; i < n; ++i) {
                       const uint32_t a = src[i].a;
                       // Truncating keeps full scale: 255 over 255 stays 255 at any alpha.
                       auto mix = [a](uint32_t sv, uint32_t dv) {
                           return static_cast<uint8_t>((sv * a + dv * (255 - a)) / 255);
                       };
                       dst[i].b = mix(src[i].b, dst[i].b);
                       dst[i].g = mix(src[i].g, dst[i].g);
                       dst[i].r = mix(src[i].r, dst[i].r);
                   }
               });
    return 0;
}
