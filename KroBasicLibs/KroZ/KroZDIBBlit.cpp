#include "KroZDIB.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "KroZDIBInternal.h"

using namespace KroZDIBInternal;

namespace {

// The rectangle clipped to a bitmap of the given size; sums are taken in 64 bits.
KroZRect ClipTo(int64_t left, int64_t top, int64_t right, int64_t bottom, int width, int lines)
{
    const int64_t l = std::max<int64_t>(left, 0);
    const int64_t t = std::max<int64_t>(top, 0);
    const int64_t r = std::min<int64_t>(right, width);
    const int64_t b = std::min<int64_t>(bottom, lines);
    if (r <= l || b <= t)
        return KroZRect();
    return KroZRect(static_cast<int32_t>(l), static_cast<int32_t>(t), static_cast<int32_t>(r), static_cast<int32_t>(b));
}

KroZRect ClipTo(const KroZRect& rect, const KroZDIB& dib)
{
    return ClipTo(rect.left, rect.top, rect.right, rect.bottom, dib.GetWidth(), dib.GetLineCount());
}

KroZRect Sorted(const KroZRect& r)
{
    return KroZRect(std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                    std::max(r.top, r.bottom));
}

bool IsTrueColour(int bitCount)
{
    return bitCount == 24 || bitCount == 32;
}

// 24 and 32 bits in any combination: three bytes, except 32 from 32 which takes all four; a
// 32-bit target of a 24-bit source gets a zero fourth byte when asked.
void CopyTrueColour(uint8_t* target, int targetBits, const uint8_t* source, int sourceBits, bool bZeroFourth)
{
    std::memcpy(target, source, targetBits == 32 && sourceBits == 32 ? 4 : 3);
    if (bZeroFourth && targetBits == 32 && sourceBits == 24)
        target[3] = 0;
}

// Quarter turns use exact cosines and sines: the rounding error of cos(pi / 2) would otherwise
// move truncated source positions by a whole pixel.
void CosSin(double angle, double* pCos, double* pSin)
{
    const double quarters = angle / 90.0;
    if (quarters == std::floor(quarters) && std::fabs(quarters) < 1e15) {
        static const double kCos[4] = {1, 0, -1, 0};
        static const double kSin[4] = {0, 1, 0, -1};
        const int k = static_cast<int>(((static_cast<int64_t>(quarters) % 4) + 4) % 4);
        *pCos = kCos[k];
        *pSin = kSin[k];
        return;
    }
    const double rad = angle * M_PI / 180.0;
    *pCos = std::cos(rad);
    *pSin = std::sin(rad);
}

int64_t Trunc(double v)
{
    return static_cast<int64_t>(std::trunc(v));
}

}  // namespace

int KroZDIB::BitBlt(const KroZDIB& source, int sourceX, int sourceY, int width, int height, int targetX, int targetY)
{
    if (m_pInfoHeader == nullptr)
        return 0;
    const KroZRect clipped = ClipTo(sourceX, sourceY, int64_t{sourceX} + width, int64_t{sourceY} + height,
                                    source.GetWidth(), source.GetLineCount());
    const int64_t dx = int64_t{targetX} - sourceX;
    const int64_t dy = int64_t{targetY} - sourceY;
    const KroZRect target = ClipTo(clipped.left + dx, clipped.top + dy, clipped.right + dx, clipped.bottom + dy,
                                   GetWidth(), GetLineCount());
    if (clipped.IsEmpty() || target.IsEmpty())
        return 1;
    const int x0 = static_cast<int>(target.left - dx);
    const int y0 = static_cast<int>(target.top - dy);
    const int w = target.right - target.left;
    const int h = target.bottom - target.top;
    const int targetBits = GetBitCount();
    const int sourceBits = source.GetBitCount();

    if (targetBits == sourceBits) {
        const uint64_t bits = static_cast<uint64_t>(w) * static_cast<uint64_t>(targetBits);
        const size_t bytes = static_cast<size_t>(bits / 8);
        const int restBits = static_cast<int>(bits % 8);
        const uint8_t keepMask = static_cast<uint8_t>(0xFF >> restBits);
        for (int row = 0; row < h; ++row) {
            const uint8_t* from = source.GetPixelAddress(x0, y0 + row);
            uint8_t* to = GetPixelAddress(target.left, target.top + row);
            std::memmove(to, from, bytes);
            if (restBits != 0)
                to[bytes] = static_cast<uint8_t>((to[bytes] & keepMask) | (from[bytes] & ~keepMask));
        }
        return 1;
    }
    if (targetBits != 16 && targetBits != 24 && targetBits != 32 && targetBits != 48)
        return 0;
    // Sources the table has no conversion for leave the target as it is.
    if (sourceBits == 64 || (sourceBits == 48 && targetBits == 16) || !IsRowBitCount(sourceBits))
        return 1;
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            const int sx = x0 + col;
            const uint8_t* from = source.GetPixelAddress(sx, y0 + row);
            uint8_t* to = GetPixelAddress(target.left + col, target.top + row);
            tagKRO_WRGBQUAD c{};
            if (sourceBits == 24 || sourceBits == 32)
                c = {from[0], from[1], from[2], 0};
            else
                source.ColourOf(from, sx, false, &c);
            switch (targetBits) {
            case 16:
                Store16(to, Pack565(c));
                break;
            case 24:
                to[0] = c.rgbBlue;
                to[1] = c.rgbGreen;
                to[2] = c.rgbRed;
                break;
            case 32: {
                const uint32_t v = ColourValue(c);
                std::memcpy(to, &v, 4);
                break;
            }
            default:
                Store16(to, static_cast<uint16_t>(c.rgbBlue << 4));
                Store16(to + 2, static_cast<uint16_t>(c.rgbGreen << 4));
                Store16(to + 4, static_cast<uint16_t>(c.rgbRed << 4));
                break;
            }
        }
    }
    return 1;
}

int KroZDIB::BitBlt(const KroZDIB& source, const KroZRect& sourceRect, const KroZPoint& target)
{
    const int64_t w = std::abs(int64_t{sourceRect.right} - sourceRect.left);
    const int64_t h = std::abs(int64_t{sourceRect.bottom} - sourceRect.top);
    return BitBlt(source, sourceRect.left, sourceRect.top, static_cast<int>(std::min<int64_t>(w, INT32_MAX)),
                  static_cast<int>(std::min<int64_t>(h, INT32_MAX)), target.x, target.y);
}

// Nearest neighbour from the clipped source rectangle into the clipped target rectangle; a
// mirrored axis walks the source backwards from its last column or row.
int KroZDIB::StretchCore(const KroZDIB& source, const KroZRect& sourceRect, const KroZRect& targetRect, bool bMirrorX,
                         bool bMirrorY)
{
    const KroZRect s = ClipTo(sourceRect, source);
    const KroZRect t = ClipTo(targetRect, *this);
    if (s.IsEmpty() || t.IsEmpty())
        return 0;
    const int targetBits = GetBitCount();
    const int sourceBits = source.GetBitCount();
    if (!IsTrueColour(targetBits))
        return 0;
    if (!IsTrueColour(sourceBits))
        return 1;
    const double xs = static_cast<double>(s.right - s.left) / (t.right - t.left);
    const double ys = static_cast<double>(s.bottom - s.top) / (t.bottom - t.top);
    const double fx = bMirrorX ? 0.0 : xs * s.left - std::floor(xs * s.left);
    const double fy = bMirrorY ? 0.0 : ys * s.top - std::floor(ys * s.top);
    const int64_t startX = bMirrorX ? s.right - 1 : s.left;
    const int64_t startY = bMirrorY ? s.bottom - 1 : s.top;
    const double stepX = bMirrorX ? -xs : xs;
    const double stepY = bMirrorY ? -ys : ys;
    for (int row = 0; row < t.bottom - t.top; ++row) {
        const int64_t sy = startY + Trunc(fy + row * stepY);
        if (sy < 0 || sy >= source.GetLineCount())
            continue;
        for (int col = 0; col < t.right - t.left; ++col) {
            const int64_t sx = startX + Trunc(fx + col * stepX);
            const uint8_t* from = source.GetPixelAddress(static_cast<int>(sx), static_cast<int>(sy));
            if (from != nullptr)
                CopyTrueColour(GetPixelAddress(t.left + col, t.top + row), targetBits, from, sourceBits, true);
        }
    }
    return 1;
}

int KroZDIB::StretchBlt(const KroZDIB& source, const KroZRect& sourceRect, const KroZRect& targetRect)
{
    return StretchCore(source, sourceRect, targetRect, false, false);
}

int KroZDIB::StretchBlt(const KroZDIB& source, int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                        int targetX, int targetY, int targetWidth, int targetHeight)
{
    const KroZRect s(sourceX, sourceY, sourceX + sourceWidth, sourceY + sourceHeight);
    const KroZRect t(targetX, targetY, targetX + targetWidth, targetY + targetHeight);
    return StretchBlt(source, s, t);
}

namespace {

// Strict callers must give ordered corners; otherwise an axis given reversed in exactly one of
// the two rectangles is mirrored.
bool PrepareMirror(const KroZRect& s, const KroZRect& t, uint8_t bStrict, bool* pMirrorX, bool* pMirrorY)
{
    const bool sx = s.right < s.left;
    const bool sy = s.bottom < s.top;
    const bool tx = t.right < t.left;
    const bool ty = t.bottom < t.top;
    if (bStrict && (sx || sy || tx || ty))
        return false;
    *pMirrorX = sx != tx;
    *pMirrorY = sy != ty;
    return true;
}

}  // namespace

int KroZDIB::StretchBltR(const KroZDIB& source, const KroZRect& sourceRect, const KroZRect& targetRect,
                         uint8_t bStrict)
{
    bool mirrorX = false;
    bool mirrorY = false;
    if (!PrepareMirror(sourceRect, targetRect, bStrict, &mirrorX, &mirrorY))
        return 0;
    return StretchCore(source, Sorted(sourceRect), Sorted(targetRect), mirrorX, mirrorY);
}

int KroZDIB::RotateBltR(const KroZDIB& source, const KroZRect& sourceRect, const KroZRect& targetRect, double angle,
                        uint8_t bStrict)
{
    if (angle == 0.0)
        return StretchBltR(source, sourceRect, targetRect, bStrict);
    bool mirrorX = false;
    bool mirrorY = false;
    if (!PrepareMirror(sourceRect, targetRect, bStrict, &mirrorX, &mirrorY))
        return 0;
    const KroZRect given = Sorted(targetRect);
    const KroZRect s = ClipTo(Sorted(sourceRect), source);
    const KroZRect t = ClipTo(given, *this);
    if (s.IsEmpty() || t.IsEmpty())
        return 0;
    const double xs = static_cast<double>(s.right - s.left) / (t.right - t.left) * (mirrorX ? -1 : 1);
    const double ys = static_cast<double>(s.bottom - s.top) / (t.bottom - t.top) * (mirrorY ? -1 : 1);
    const double a = mirrorX ? s.right - 1 : s.left;
    const double b = mirrorY ? s.bottom - 1 : s.top;
    double c = 1;
    double sn = 0;
    CosSin(angle, &c, &sn);
    const double cx = (static_cast<double>(given.left) + given.right - 1) / 2;
    const double cy = (static_cast<double>(given.top) + given.bottom - 1) / 2;

    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    const double cornersX[2] = {static_cast<double>(given.left), given.right - 1.0};
    const double cornersY[2] = {static_cast<double>(given.top), given.bottom - 1.0};
    for (double px : cornersX) {
        for (double py : cornersY) {
            const double rx = cx + (px - cx) * c - (py - cy) * sn;
            const double ry = cy + (px - cx) * sn + (py - cy) * c;
            minX = std::min(minX, rx), maxX = std::max(maxX, rx);
            minY = std::min(minY, ry), maxY = std::max(maxY, ry);
        }
    }
    const KroZRect region = ClipTo(Trunc(minX), Trunc(minY), static_cast<int64_t>(std::ceil(maxX)) + 1,
                                   static_cast<int64_t>(std::ceil(maxY)) + 1, GetWidth(), GetLineCount());
    if (region.IsEmpty())
        return 1;
    const int targetBits = GetBitCount();
    const int sourceBits = source.GetBitCount();
    if (!IsTrueColour(targetBits) || !IsTrueColour(sourceBits))
        return 0;
    for (int y = region.top; y < region.bottom; ++y) {
        for (int x = region.left; x < region.right; ++x) {
            const double u = ((x - cx) * c + (y - cy) * sn + cx - t.left) * xs;
            const double v = (-(x - cx) * sn + (y - cy) * c + cy - t.top) * ys;
            const int64_t sx = Trunc(u + a);
            const int64_t sy = Trunc(v + b);
            if (sx < 0 || sy < 0 || sx >= source.GetWidth() || sy >= source.GetLineCount())
                continue;
            CopyTrueColour(GetPixelAddress(x, y), targetBits,
                           source.GetPixelAddress(static_cast<int>(sx), static_cast<int>(sy)), sourceBits, false);
        }
    }
    return 1;
}
