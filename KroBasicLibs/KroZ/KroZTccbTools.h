#pragma once
// Stateless operations on pixels: rectangle copies between flat buffers, and copies, scaled
// copies, conversions, fills and simple drawing on tiled images. Any number of threads may run
// them for different images, or for regions of one image that share no block.

#include <cstdint>

#include "KroZBuffer.h"
#include "KroZPixel.h"
#include "KroZRect.h"
#include "KroZStatus.h"
#include "KroZVector2.h"

class KroZArea;
class KroZColorBlend;
class KroZColorConvert;
class KroZMapping2;
class KroZPolygon2;
class KroZProgress;
class KroZTccb;

class KroZTccbTools {
public:
    using BlendFunc = unsigned char (*)(const void*, int, int, const void*, int, int);

    enum _ALPHABLEND_METHOD : int32_t {
        ALPHABLEND_COPY = 0,
        ALPHABLEND_BLEND = 1,        // colour by the source alpha, destination alpha kept
        ALPHABLEND_COMPOSITE = 2,    // source over destination, colour and alpha
        ALPHABLEND_ALPHA_MULTIPLY = 3,
    };
    // Accepted for the callers' sake; sampling is always the nearest source pixel.
    enum _ZOOMQUALITY : int32_t {
        ZOOMQUALITY_0 = 0,
        ZOOMQUALITY_1 = 1,
        ZOOMQUALITY_2 = 2,
        ZOOMQUALITY_3 = 3,
        ZOOMQUALITY_4 = 4,
    };

    // ---- flat buffers ----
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

    // ---- transfers between tiled images ----
    // In every transfer the destination rectangle is the source rectangle's size at the
    // destination point, and the destination's valid rectangle grows by it, also after a failure.

    // Block by block, 4-byte pixels only (else KROZ_ERR_TCCB_PIXEL_BYTES). 0 done, 1 cancelled,
    // or the status of a block that could not be locked. Overlapping copies within one image read
    // from a duplicate that shares the image's blocks.
    static KROZSTATUS BlockTransfer(KroZTccb* pSrc, const KroZRect& srcRect, KroZTccb* pDst, const KroZPoint& dstPos,
                                    KroZProgress* pProgress);
    // Line by line, blended by the method (any method above 1 composites). 0 for an empty
    // rectangle; KROZ_ERR_TCCB_PIXEL_BYTES; KROZ_ERR_TCCB_NO_ACCESS when a line cannot be had.
    static KROZSTATUS BlockTransferEx(KroZTccb* pSrc, const KroZRect& srcRect, KroZTccb* pDst,
                                      const KroZPoint& dstPos, _ALPHABLEND_METHOD method, _ZOOMQUALITY quality,
                                      KroZProgress* pProgress);
    // Run by run through bulk pixel access; null destination: the source. -1 for a null source
    // or different pixel sizes; otherwise the first failing access status.
    static KROZSTATUS BlockXFer(KroZTccb* pSrc, const _KROZRECT& srcRect, const _KROZPOINT& dstPos, KroZTccb* pDst);

    // Point-sampled scaling of the part of the source that the mapping (null: 1:1) sends into
    // the destination rectangle. 0 done, 1 cancelled, or a failure status.
    static KROZSTATUS StretchTransferEx(KroZTccb* pSrc, KroZTccb* pDst, const KroZRect& dstRect,
                                        const KroZMapping2* pMapping, _ALPHABLEND_METHOD method,
                                        _ZOOMQUALITY quality, const KroZColorBlend* pBlend, KroZProgress* pProgress);
    static KROZSTATUS StretchTransferExInternal(KroZTccb* pSrc, KroZTccb* pDst, const KroZRect& dstRect,
                                                const KroZMapping2* pMapping, _ALPHABLEND_METHOD method,
                                                _ZOOMQUALITY quality, KroZProgress* pProgress);

    // ---- conversions ----
    // Channel selectors of XchgChannelData.
    enum : int {
        XCHG_SAME = -100,
        XCHG_SELF = -99,              // .. -96: byte 0 .. 3 of the pixel
        XCHG_SELF_INVERTED = -95,     // .. -92
        XCHG_OTHER = -91,             // .. -88: byte 0 .. 3 of the other image's pixel
        XCHG_OTHER_INVERTED = -87,    // .. -84
        XCHG_MAX_GREEN_RED = -83,
    };
    // Rebuilds each 4-byte pixel of the rectangle from the selectors (any other value is a
    // constant byte; for byte 3 with bScale, value x alpha / 255). The other image is read over
    // pOtherRect when it has the rectangle's size, else over the rectangle. -1 for a wrong image
    // or other image, or a selector that names an other image not given.
    static KROZSTATUS XchgChannelData(KroZTccb* pTccb, KroZRect rect, int sel0, int sel1, int sel2, int sel3,
                                      const KroZTccb* pOther, KroZRect* pOtherRect, unsigned char bScale);
    // 8-byte source to 4-byte destination through the converter. With pCovered the rectangle is
    // first widened to whole blocks of both images, and pCovered receives it when all rows went.
    static KROZSTATUS Convert64to32(KroZTccb* pDst, KroZTccb* pSrc, const KroZRect& rect, KroZColorConvert* pConvert,
                                    KroZRect* pCovered);
    // Packed red, green, blue rows (bytes from 4-byte pixels, 16-bit values from 8-byte ones) of
    // the rectangle (null: the valid rectangle).
    static KROZSTATUS MakeRGBPixelBuffer(KroZTccb* pTccb, KroZBuffer<unsigned char>* pBuffer, const KroZRect* pRect);

    // ---- fills ----
    // Every pixel of the rectangle set to one pixel of the image's size. 0 for an empty rectangle.
    static KROZSTATUS FillArea(KroZTccb* pTccb, const KroZRect& rect, const void* pPixel);
    // The pixels of the area (bInside) or of the target outside it get the colour bytes and/or
    // the alpha byte given. The target is the area bounds cut by the limit (inside), or the limit
    // else the valid rectangle (outside).
    static KROZSTATUS FillArea(KroZTccb* pTccb, const KroZArea* pArea, const KroZMapping2* pMapping,
                               const void* pColor, const void* pAlpha, const KroZRect* pLimit, unsigned char bInside,
                               KroZProgress* pProgress, unsigned char optimise);
    // Even-odd scan-line fill of a 4-byte image; bSmooth blends the edge pixels by coverage.
    static KROZSTATUS FillPolygon(KroZTccb* pTccb, const KroZPolygon2& polygon, const KroZPixel32& color,
                                  unsigned char bSmooth);
    // One run of length >= 1 written straight into the blocks of a 4-byte image.
    static KROZSTATUS DrawHorizontalLine_HS(KroZTccb* pTccb, const KroZPoint& start, int length,
                                            const KroZPixel32& color);

    // ---- drawing (4-byte images where the colour is a KroZPixel32) ----
    static void DrawLine(KroZTccb* pTccb, const KroZPoint& from, const KroZPoint& to, const KroZPixel32& color);
    static void DrawLineWithAntialiasing(KroZTccb* pTccb, const KroZVector2& from, const KroZVector2& to,
                                         const KroZPixel32& color, double width);
    static void DrawLineWithAntialiasing(KroZTccb* pTccb, const KroZPoint& from, const KroZPoint& to,
                                         const KroZPixel32& color, double width);
    static void DrawHorizontalLine(KroZTccb* pTccb, const KroZPoint& start, int length, const KroZPixel32& color);
    static void DrawVerticalLine(KroZTccb* pTccb, const KroZPoint& start, int length, const KroZPixel32& color);
    static void DrawRect(KroZTccb* pTccb, const KroZRect& rect, const KroZPixel32& color);
    // A frame of the width centred on the outline; width 1 is the outline.
    static void DrawRect(KroZTccb* pTccb, const KroZRect& rect, const KroZPixel32& color, int width);
    static void Draw3DRect(KroZTccb* pTccb, const KroZRect& rect, const KroZPixel32& topLeft,
                           const KroZPixel32& bottomRight);
    static KROZSTATUS DrawCircle(KroZTccb* pTccb, const KroZPoint& centre, int radius, const KroZPixel32& color);
    // pPixel is one pixel of the image's size. -1 for a negative radius.
    static KROZSTATUS DrawCircle_HS(KroZTccb* pTccb, int x, int y, int radius, const void* pPixel);
    static KROZSTATUS DrawArrow(KroZTccb* pTccb, const KroZPoint& tail, const KroZPoint& tip,
                                const KroZPixel32& color, int headLength);
    // Glyphs of the 4 x 5 digit font; a text advances 5 columns a character and 6 rows a line.
    static KROZSTATUS DrawDigit(KroZTccb* pTccb, int x, int y, const char& character, const void* pPixel);
    static KROZSTATUS DrawDigit(KroZTccb* pTccb, int x, int y, const char* pText, const void* pPixel);
};
