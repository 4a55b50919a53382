// Pixel-level reads and writes of the tiled image: single pixels, point lists, rectangles and
// antialiased strokes, each reaching its pixels through the block protocol.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "KroZLine2D.h"
#include "KroZPixel.h"
#include "KroZStorage.h"
#include "KroZTccb.h"
#include "KroZTccbSection.h"
#include "KroZTccbTools.h"

namespace {

int32_t Floor32(int64_t a, int64_t b) { return static_cast<int32_t>(KroZTccb::FloorDiv(a, b)); }

// Copies from the first differing byte on; true when anything differed.
bool CopyChanged(unsigned char* pDst, const unsigned char* pSrc, size_t n)
{
    const auto* end = pSrc + n;
    const auto diff = std::mismatch(pSrc, end, pDst);
    if (diff.first == end)
        return false;
    std::memcpy(diff.second, diff.first, static_cast<size_t>(end - diff.first));
    return true;
}

// The part of a rectangle inside [0, size) on both axes.
_KROZRECT ClipToSize(const _KROZRECT& r, const KroZPoint& size)
{
    return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, size.x), std::min(r.bottom, size.y)};
}

// Walks the blocks a non-empty rectangle touches, top row first, left to right; visit(column,
// row, part of the rectangle in that block) returns a status that ends the walk when not 0.
template <class Visit>
KROZSTATUS ForEachBlock(const KroZTccb& t, const _KROZRECT& rect, Visit visit)
{
    const int32_t w = t.GetBlockWidth();
    const int32_t h = t.GetBlockHeight();
    const int32_t c0 = Floor32(rect.left, w), c1 = Floor32(static_cast<int64_t>(rect.right) - 1, w);
    const int32_t r0 = Floor32(rect.top, h), r1 = Floor32(static_cast<int64_t>(rect.bottom) - 1, h);
    for (int64_t row = r0; row <= r1; ++row) {
        for (int64_t column = c0; column <= c1; ++column) {
            const _KROZRECT part{static_cast<int32_t>(std::max<int64_t>(rect.left, column * w)),
                                 static_cast<int32_t>(std::max<int64_t>(rect.top, row * h)),
                                 static_cast<int32_t>(std::min<int64_t>(rect.right, (column + 1) * w)),
                                 static_cast<int32_t>(std::min<int64_t>(rect.bottom, (row + 1) * h))};
            if (const KROZSTATUS status = visit(static_cast<int32_t>(column), static_cast<int32_t>(row), part);
                status != KROZ_OK)
                return status;
        }
    }
    return KROZ_OK;
}

bool SameSize(const _KROZRECT& a, const _KROZRECT& b)
{
    return static_cast<int64_t>(a.right) - a.left == static_cast<int64_t>(b.right) - b.left &&
           static_cast<int64_t>(a.bottom) - a.top == static_cast<int64_t>(b.bottom) - b.top;
}

// Coverage of a pixel disc of diameter 1 whose centre lies d beyond the stroke's edge (d < 0:
// inside): the part of the disc on the stroke's side of the edge.
double DiscCoverage(double d)
{
    if (d * d > 0.25)
        return 1.0;
    constexpr double kQuarterPi = 0.78539816339744830962;
    const double g = std::sqrt(0.25 - d * d);
    const double k = std::fabs(d);
    const double segment = k == 0.0 ? kQuarterPi / 2.0 : 0.25 * std::atan(g / k) - k * g;
    return d >= 0.0 ? segment / kQuarterPi : 1.0 - segment / kQuarterPi;
}

void PaintCovered(_KROZPIXEL32& d, const _KROZPIXEL32& colour, double coverage)
{
    const unsigned alpha = static_cast<unsigned>(colour.a * coverage);
    if (d.a != 0) {
        d.b = static_cast<uint8_t>((d.b * (255 - alpha) + alpha * colour.b) / 255);
        d.g = static_cast<uint8_t>((d.g * (255 - alpha) + alpha * colour.g) / 255);
        d.r = static_cast<uint8_t>((d.r * (255 - alpha) + alpha * colour.r) / 255);
        d.a = static_cast<uint8_t>(std::max<unsigned>(d.a, alpha));
    } else {
        d = colour;
        d.a = static_cast<uint8_t>(alpha);
    }
}

std::atomic<KroZTccb::DecolorFunc> g_pDecolorFunc{nullptr};

int DecolorRead(const KroZTccbDecolorAccess& access, int x, int y, int* pRed, int* pGreen, int* pBlue)
{
    unsigned char pixel[8] = {};
    if (access.pSrc->GetPixel(access.nOffsetX + x, access.nOffsetY + y, pixel) != KROZ_OK)
        return -1;
    *pRed = pixel[2];
    *pGreen = pixel[1];
    *pBlue = pixel[0];
    if (access.nChannels == 4 && (pixel[3] != 0) != (access.bInverted != 0))
        return 0x7FFF;
    return 7;
}

KROZSTATUS DecolorWrite(const KroZTccbDecolorAccess& access, int x, int y, int nIndex)
{
    const auto index = static_cast<unsigned char>(nIndex);
    return access.pDst->SetPixel(access.nOffsetX + x, access.nOffsetY + y, &index);
}

} // namespace

size_t KroZTccb::PixelOffset(int32_t x, int32_t y) const
{
    const int64_t bx = x - FloorDiv(x, m_nBlockWidth) * m_nBlockWidth;
    const int64_t by = y - FloorDiv(y, m_nBlockHeight) * m_nBlockHeight;
    return static_cast<size_t>((by * m_nBlockWidth + bx) * m_nPixelBytes);
}

// ---- one pixel ----

KROZSTATUS KroZTccb::GetPixel(int32_t x, int32_t y, void* pDst)
{
    KroZTccbPixelBlock block;
    const KROZSTATUS status = LockPixelBlockForReference(&block, Floor32(x, m_nBlockWidth), Floor32(y, m_nBlockHeight));
    if (status != KROZ_OK)
        return status;
    std::memcpy(pDst, static_cast<const unsigned char*>(block.m_pBytes) + PixelOffset(x, y),
                static_cast<size_t>(m_nPixelBytes));
    return UnlockPixelBlock(&block, 0);
}

KROZSTATUS KroZTccb::SetPixel(int32_t x, int32_t y, const void* pSrc)
{
    KroZTccbPixelBlock block;
    const KROZSTATUS status = LockPixelBlockForModify(&block, Floor32(x, m_nBlockWidth), Floor32(y, m_nBlockHeight), 0);
    if (status != KROZ_OK)
        return status;
    const bool bChanged = CopyChanged(static_cast<unsigned char*>(block.m_pBytes) + PixelOffset(x, y),
                                      static_cast<const unsigned char*>(pSrc), static_cast<size_t>(m_nPixelBytes));
    UpdateValidRect(x, y);
    return UnlockPixelBlock(&block, bChanged ? 1 : 0);
}

KROZSTATUS KroZTccb::GetPixel(const _KROZPOINT* pPoints, int nCount, void* pDst)
{
    KROZSTATUS first = KROZ_OK;
    auto* p = static_cast<unsigned char*>(pDst);
    for (int i = 0; i < nCount; ++i, p += m_nPixelBytes) {
        const KROZSTATUS status = GetPixel(pPoints[i].x, pPoints[i].y, p);
        if (first == KROZ_OK)
            first = status;
    }
    return first;
}

KROZSTATUS KroZTccb::SetPixel(const _KROZPOINT* pPoints, int nCount, const void* pSrc)
{
    KROZSTATUS first = KROZ_OK;
    const auto* p = static_cast<const unsigned char*>(pSrc);
    for (int i = 0; i < nCount; ++i, p += m_nPixelBytes) {
        const KROZSTATUS status = SetPixel(pPoints[i].x, pPoints[i].y, p);
        if (first == KROZ_OK)
            first = status;
    }
    return first;
}

// ---- rectangles ----

KROZSTATUS KroZTccb::GetPixel(const KroZRect& imageRect, const KroZRect& bufferRect, void* pBuffer,
                              const KroZPoint& bufferSize)
{
    if (!SameSize(imageRect, bufferRect))
        return KROZ_ERR_TCCB_RECT_SIZE;
    if (m_nPixelBytes != 4 && m_nPixelBytes != 8)
        return KROZ_ERR_TCCB_PIXEL_BYTES;
    if (imageRect.IsEmpty())
        return KROZ_OK;
    const KroZPoint blockSize(m_nBlockWidth, m_nBlockHeight);
    return ForEachBlock(*this, imageRect, [&](int32_t column, int32_t row, const _KROZRECT& part) {
        KroZTccbPixelBlock block;
        const KROZSTATUS status = LockPixelBlockForReference(&block, column, row);
        if (status != KROZ_OK)
            return status;
        const int32_t bx = column * m_nBlockWidth, by = row * m_nBlockHeight;
        const KroZRect source(part.left - bx, part.top - by, part.right - bx, part.bottom - by);
        const KroZPoint position(bufferRect.left + (part.left - imageRect.left),
                                 bufferRect.top + (part.top - imageRect.top));
        if (m_nPixelBytes == 4)
            KroZTccbTools::BlockBitBlt(block.m_pBytes, blockSize, source, pBuffer, bufferSize, position);
        else
            KroZTccbTools::BlockBitBlt64(block.m_pBytes, blockSize, source, pBuffer, bufferSize, position);
        UnlockPixelBlock(&block, 0);
        return static_cast<KROZSTATUS>(KROZ_OK);
    });
}

KROZSTATUS KroZTccb::SetPixel(const KroZRect& imageRect, const KroZRect& bufferRect, const void* pBuffer,
                              const KroZPoint& bufferSize)
{
    if (!SameSize(imageRect, bufferRect))
        return KROZ_ERR_TCCB_RECT_SIZE;
    if (m_nPixelBytes != 4)
        return KROZ_ERR_TCCB_PIXEL_BYTES;
    if (imageRect.IsEmpty())
        return KROZ_OK;
    const KroZPoint blockSize(m_nBlockWidth, m_nBlockHeight);
    const size_t rowPitch = static_cast<size_t>(std::max(bufferSize.x, 0)) * 4;
    const KROZSTATUS status = ForEachBlock(*this, imageRect, [&](int32_t column, int32_t row, const _KROZRECT& part) {
        const int32_t bx = column * m_nBlockWidth, by = row * m_nBlockHeight;
        const _KROZRECT wanted{bufferRect.left + (part.left - imageRect.left), bufferRect.top + (part.top - imageRect.top),
                               bufferRect.left + (part.right - imageRect.left),
                               bufferRect.top + (part.bottom - imageRect.top)};
        const _KROZRECT source = ClipToSize(wanted, bufferSize);
        if (KroZRectIsEmpty(source))
            return static_cast<KROZSTATUS>(KROZ_OK);
        // The old content may be dropped only when the buffer really covers the whole block.
        const bool bWhole = source.right - source.left == m_nBlockWidth && source.bottom - source.top == m_nBlockHeight;
        KroZTccbPixelBlock block;
        KROZSTATUS status = LockPixelBlockForModify(&block, column, row, bWhole ? 1 : 0);
        if (status != KROZ_OK)
            return status;
        auto* pBlock = static_cast<unsigned char*>(block.m_pBytes);
        const int32_t dx = part.left - bx + (source.left - wanted.left);
        const int32_t dy = part.top - by + (source.top - wanted.top);
        const size_t rowBytes = static_cast<size_t>(source.right - source.left) * 4;
        bool bChanged = bWhole;
        for (int32_t y = source.top; y < source.bottom && !bChanged; ++y) {
            const auto* s = static_cast<const unsigned char*>(pBuffer) + static_cast<size_t>(y) * rowPitch +
                            static_cast<size_t>(source.left) * 4;
            const auto* d = pBlock + (static_cast<size_t>(dy + y - source.top) * m_nBlockWidth + dx) * 4;
            bChanged = std::memcmp(s, d, rowBytes) != 0;
        }
        if (bChanged)
            KroZTccbTools::BlockBitBlt(pBuffer, bufferSize, KroZRect(source), pBlock, blockSize, KroZPoint(dx, dy));
        status = UnlockPixelBlock(&block, bChanged ? 1 : 0);
        return status;
    });
    if (status == KROZ_OK)
        UpdateValidRect(imageRect);
    return status;
}

// ---- antialiased stroke ----

KROZSTATUS KroZTccb::SetPixelWithAntialiasing(const KroZPoint& centre, const KroZLine2D& line, const void* pColor,
                                              double width, const KroZPoint* pPrevious)
{
    const double half = 0.5 * width;
    const double r = 0.5 + 0.5 * width;
    const int32_t n = r >= 1.0 && r < 2147483647.0 ? static_cast<int32_t>(r) : 1;
    _KROZPIXEL32 colour{};
    std::memcpy(&colour, pColor, 4);

    KroZTccbPixelBlock block;
    bool bHeld = false;
    bool bChanged = false;
    KROZSTATUS status = KROZ_OK;
    for (int64_t y = static_cast<int64_t>(centre.y) - n; y <= static_cast<int64_t>(centre.y) + n; ++y) {
        for (int64_t x = static_cast<int64_t>(centre.x) - n; x <= static_cast<int64_t>(centre.x) + n; ++x) {
            if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX)
                continue;
            if (pPrevious != nullptr && std::llabs(pPrevious->x - x) <= n && std::llabs(pPrevious->y - y) <= n)
                continue;
            if (!(width >= 1.0))
                continue;
            double beyond = 0.0;
            const double distance = line.CalcDistance(KroZVector2(static_cast<double>(x), static_cast<double>(y)),
                                                      nullptr, &beyond);
            const double d = distance - half;
            if (d >= 0.5)
                continue;
            double coverage = 1.0;
            if (d * d <= 0.25) {
                coverage = DiscCoverage(d);
                if (beyond != 0.0) {
                    const double m = 1.0 - (r - beyond);
                    if (m >= 1.0)
                        continue;
                    if (m > 0.0)
                        coverage *= 1.0 - m;
                }
            }
            const int32_t px = static_cast<int32_t>(x), py = static_cast<int32_t>(y);
            const int32_t column = Floor32(px, m_nBlockWidth), row = Floor32(py, m_nBlockHeight);
            if (!bHeld || column != block.m_nBlockColumn || row != block.m_nBlockRow) {
                if (bHeld) {
                    bHeld = false;
                    if ((status = UnlockPixelBlock(&block, bChanged ? 1 : 0)) != KROZ_OK)
                        return status;
                }
                if ((status = LockPixelBlockForModify(&block, column, row, 0)) != KROZ_OK)
                    return status;
                bHeld = true;
                bChanged = false;
            }
            if (m_nPixelBytes == 4) {
                auto* pPixel = reinterpret_cast<_KROZPIXEL32*>(static_cast<unsigned char*>(block.m_pBytes) +
                                                               PixelOffset(px, py));
                PaintCovered(*pPixel, colour, coverage);
                bChanged = true;
            }
            UpdateValidRect(px, py);
        }
    }
    return bHeld ? UnlockPixelBlock(&block, bChanged ? 1 : 0) : status;
}

// ---- palette reduction ----

void KroZTccb::SetDecolorFunc(DecolorFunc pFunc) { g_pDecolorFunc.store(pFunc); }

KROZSTATUS KroZTccb::RunDecolor(DecolorOperation operation, KroZDecolor* pDecolor, KroZTccb* pDst, int x, int y,
                                int nWidth, int nHeight, bool bInverted)
{
    if (m_nPixelBytes != 3 && m_nPixelBytes != 4)
        return KROZ_ERR_DECOLOR_CHANNELS;
    const _KROZRECT valid = GetValidRect();
    const int64_t validWidth = std::max<int64_t>(0, static_cast<int64_t>(valid.right) - valid.left);
    const int64_t validHeight = std::max<int64_t>(0, static_cast<int64_t>(valid.bottom) - valid.top);
    if (x < 0 || y < 0 || x >= validWidth || y >= validHeight)
        return KROZ_ERR_DECOLOR_START;
    const DecolorFunc pFunc = g_pDecolorFunc.load();
    if (operation == DECOLOR_MAP && (pDst == nullptr || pDst->GetPixelBytes() != 1))
        return KROZ_ERR_INVALID_ARG;
    if (pFunc == nullptr)
        return KROZ_ERR_NOT_OFFERED;
    const KroZTccbDecolorAccess access{DecolorRead,
                                       DecolorWrite,
                                       this,
                                       pDst,
                                       x,
                                       y,
                                       static_cast<int32_t>(std::clamp<int64_t>(nWidth, 0, validWidth - x)),
                                       static_cast<int32_t>(std::clamp<int64_t>(nHeight, 0, validHeight - y)),
                                       m_nPixelBytes,
                                       static_cast<uint8_t>(bInverted ? 1 : 0)};
    return pFunc(pDecolor, operation, access);
}

KROZSTATUS KroZTccb::DecolorScanHist(KroZDecolor* pDecolor, int x, int y, int nWidth, int nHeight)
{
    return RunDecolor(DECOLOR_SCAN_HIST, pDecolor, nullptr, x, y, nWidth, nHeight, false);
}

KROZSTATUS KroZTccb::DecolorScanHist2(KroZDecolor* pDecolor, int x, int y, int nWidth, int nHeight)
{
    return RunDecolor(DECOLOR_SCAN_HIST, pDecolor, nullptr, x, y, nWidth, nHeight, true);
}

KROZSTATUS KroZTccb::DecolorScan(KroZDecolor* pDecolor, int x, int y, int nWidth, int nHeight)
{
    return RunDecolor(DECOLOR_SCAN, pDecolor, nullptr, x, y, nWidth, nHeight, false);
}

KROZSTATUS KroZTccb::DecolorScan2(KroZDecolor* pDecolor, int x, int y, int nWidth, int nHeight)
{
    return RunDecolor(DECOLOR_SCAN, pDecolor, nullptr, x, y, nWidth, nHeight, true);
}

KROZSTATUS KroZTccb::Decolor(KroZDecolor* pDecolor, KroZTccb* pDst, int x, int y, int nWidth, int nHeight)
{
    return RunDecolor(DECOLOR_MAP, pDecolor, pDst, x, y, nWidth, nHeight, false);
}

KROZSTATUS KroZTccb::Decolor2(KroZDecolor* pDecolor, KroZTccb* pDst, int x, int y, int nWidth, int nHeight)
{
    return RunDecolor(DECOLOR_MAP, pDecolor, pDst, x, y, nWidth, nHeight, true);
}
