#pragma once
// Rectangle copies between flat pixel buffers whose row pitch is their width. Stateless: any
// number of threads may copy between buffers that do not overlap.

#include <cstdint>

#include "KroZRect.h"

class KroZTccbTools {
public:
    using BlendFunc = unsigned char (*)(const void*, int, int, const void*, int, int);

    // Source pixel (x, y) of srcRect goes to (dstPos.x + x - srcRect.left, dstPos.y + y -
    // srcRect.top) wherever both buffers hold it; everything else is left alone.
    static void BlockBitBlt(const void* pSrc, KroZPoint srcSize, KroZRect srcRect, void* pDst, KroZPoint dstSize,
                            KroZPoint dstPos);
    // The same for 8-byte pixels.
    static void BlockBitBlt64(const void* pSrc, KroZPoint srcSize, KroZRect srcRect, void* pDst, KroZPoint dstSize,
                              KroZPoint dstPos);
    // Clipped as BlockBitBlt; the colour bytes are blended by the source alpha and the
    // destination alpha is kept. The function is not called. 0.
    static unsigned char BlockBitBltEx(const void* pSrc, KroZPoint srcSize, KroZRect srcRect, void* pDst,
                                       KroZPoint dstSize, KroZPoint dstPos, BlendFunc pFunc);
};
