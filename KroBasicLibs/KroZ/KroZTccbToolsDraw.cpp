// Lines, rectangles, circles, arrows and digit texts drawn into tiled images.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "KroZLine2D.h"
#include "KroZMath.h"
#include "KroZTccb.h"
#include "KroZTccbPixelsIO.h"
#include "KroZTccbTools.h"

namespace {

// 15 glyphs of 5 rows of 4 columns: '0'..'9', '.', '-', '*', '%', and one for anything else.
constexpr int kGlyphWidth = 4;
constexpr int kGlyphHeight = 5;
constexpr int kAdvance = 5;
constexpr int kLineAdvance = 6;
constexpr const char* kGlyphs[15][kGlyphHeight] = {
    {"####", "#..#", "#..#", "#..#", "####"}, {"..#.", "..#.", "..#.", "..#.", "..#."},
    {"####", "...#", "####", "#...", "####"}, {"####", "...#", "####", "...#", "####"},
    {"#..#", "#..#", "####", "...#", "...#"}, {"####", "#...", "####", "...#", "####"},
    {"#...", "#...", "####", "#..#", "####"}, {"####", "...#", "...#", "...#", "...#"},
    {"####", "#..#", "####", "#..#", "####"}, {"####", "#..#", "####", "...#", "...#"},
    {"....", "....", "....", "..#.", "..#."}, {"....", "....", "####", "....", "...."},
    {"#..#", ".##.", "####", ".##.", "#..#"}, {"....", "#..#", "..#.", ".#..", "#..#"},
    {"#..#", ".##.", ".##.", ".##.", "#..#"},
};

int GlyphIndex(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    switch (c) {
    case '.':
        return 10;
    case '-':
        return 11;
    case '*':
        return 12;
    case '%':
        return 13;
    default:
        return 14;
    }
}

bool Fits(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// Single writes whose statuses the figures do not examine; positions off the plane are skipped.
void Plot(KroZTccb* pTccb, int64_t x, int64_t y, const void* pPixel)
{
    if (Fits(x) && Fits(y))
        pTccb->SetPixel(static_cast<int32_t>(x), static_cast<int32_t>(y), pPixel);
}

// The integer DDA anchored at the start: every point from the start on, excluding the end.
template <class Visit>
void Dda(int64_t x1, int64_t y1, int64_t x2, int64_t y2, Visit visit)
{
    const int64_t dx = x2 - x1, dy = y2 - y1;
    if (std::llabs(dx) > std::llabs(dy)) {
        const int64_t step = dx > 0 ? 1 : -1;
        for (int64_t i = 0; i != dx; i += step)
            visit(x1 + i, y1 + i * dy / dx);
    } else {
        const int64_t step = dy > 0 ? 1 : -1;
        for (int64_t i = 0; i != dy; i += step)
            visit(x1 + i * dx / dy, y1 + i);
    }
}

void Line(KroZTccb* pTccb, const KroZPoint& from, const KroZPoint& to, const void* pPixel)
{
    Plot(pTccb, from.x, from.y, pPixel);
    Dda(from.x, from.y, to.x, to.y, [&](int64_t x, int64_t y) { Plot(pTccb, x, y, pPixel); });
    Plot(pTccb, to.x, to.y, pPixel);
}

int32_t Saturate(double v)
{
    if (!(v >= static_cast<double>(INT32_MIN)))
        return INT32_MIN;
    return v > static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(v);
}

int32_t Add(int64_t a, int64_t b) { return static_cast<int32_t>(std::clamp<int64_t>(a + b, INT32_MIN, INT32_MAX)); }

bool FourBytes(const KroZTccb* pTccb) { return pTccb != nullptr && pTccb->GetPixelBytes() == 4; }

// The fill reads one pixel of the image's size from the colour: 4-byte images only.
void Fill(KroZTccb* pTccb, int64_t l, int64_t t, int64_t r, int64_t b, const KroZPixel32& color)
{
    if (FourBytes(pTccb))
        KroZTccbTools::FillArea(pTccb, KroZRect(Add(l, 0), Add(t, 0), Add(r, 0), Add(b, 0)), &color);
}

} // namespace

void KroZTccbTools::DrawLine(KroZTccb* pTccb, const KroZPoint& from, const KroZPoint& to, const KroZPixel32& color)
{
    if (FourBytes(pTccb))
        Line(pTccb, from, to, &color);
}

void KroZTccbTools::DrawLineWithAntialiasing(KroZTccb* pTccb, const KroZVector2& from, const KroZVector2& to,
                                             const KroZPixel32& color, double width)
{
    if (!FourBytes(pTccb))
        return;
    KroZLine2D line;
    line.SetPoints(from, to);
    const KroZPoint start(Saturate(std::trunc(from.x)), Saturate(std::trunc(from.y)));
    const KroZPoint end(Saturate(std::trunc(to.x)), Saturate(std::trunc(to.y)));
    pTccb->SetPixelWithAntialiasing(start, line, &color, width, nullptr);
    KroZPoint previous = start;
    Dda(start.x, start.y, end.x, end.y, [&](int64_t x, int64_t y) {
        const KroZPoint p(static_cast<int32_t>(x), static_cast<int32_t>(y));
        pTccb->SetPixelWithAntialiasing(p, line, &color, width, &previous);
        previous = p;
    });
    pTccb->SetPixelWithAntialiasing(end, line, &color, width, &previous);
}

void KroZTccbTools::DrawLineWithAntialiasing(KroZTccb* pTccb, const KroZPoint& from, const KroZPoint& to,
                                             const KroZPixel32& color, double width)
{
    DrawLineWithAntialiasing(pTccb, KroZVector2(from.x, from.y), KroZVector2(to.x, to.y), color, width);
}

void KroZTccbTools::DrawHorizontalLine(KroZTccb* pTccb, const KroZPoint& start, int length, const KroZPixel32& color)
{
    if (pTccb != nullptr)
        Fill(pTccb, start.x, start.y, static_cast<int64_t>(start.x) + length, static_cast<int64_t>(start.y) + 1, color);
}

void KroZTccbTools::DrawVerticalLine(KroZTccb* pTccb, const KroZPoint& start, int length, const KroZPixel32& color)
{
    if (pTccb != nullptr)
        Fill(pTccb, start.x, start.y, static_cast<int64_t>(start.x) + 1, static_cast<int64_t>(start.y) + length, color);
}

void KroZTccbTools::DrawRect(KroZTccb* pTccb, const KroZRect& r, const KroZPixel32& color)
{
    Draw3DRect(pTccb, r, color, color);
}

void KroZTccbTools::DrawRect(KroZTccb* pTccb, const KroZRect& r, const KroZPixel32& color, int width)
{
    if (pTccb == nullptr || width <= 0)
        return;
    if (width == 1) {
        DrawRect(pTccb, r, color);
        return;
    }
    const int64_t half = static_cast<int64_t>(std::floor(width * 0.5 + 0.5)) - 1;
    const int64_t inset = width / 2 + 1;
    const int64_t ol = r.left - half, ot = r.top - half, orr = r.right + half, ob = r.bottom + half;
    const int64_t il = r.left + inset, it = r.top + inset, ir = r.right - inset, ib = r.bottom - inset;
    const bool outerEmpty = ol >= orr || ot >= ob, innerEmpty = il >= ir || it >= ib;
    const bool overlap = il < orr && ol < ir && it < ob && ot < ib;
    if (outerEmpty || innerEmpty || !overlap) {
        Fill(pTccb, ol, ot, orr, ob, color);
        return;
    }
    const int64_t rowsTop = std::max(ot, it), rowsBottom = std::min(ob, ib);
    const int64_t sides[4][4] = {
        {ol, ot, orr, it}, {ol, rowsTop, il, rowsBottom}, {ir, rowsTop, orr, rowsBottom}, {ol, ib, orr, ob}};
    for (const auto& p : sides) {
        if (p[0] < p[2] && p[1] < p[3])
            Fill(pTccb, p[0], p[1], p[2], p[3], color);
    }
}

void KroZTccbTools::Draw3DRect(KroZTccb* pTccb, const KroZRect& r, const KroZPixel32& topLeft,
                               const KroZPixel32& bottomRight)
{
    if (pTccb == nullptr)
        return;
    Fill(pTccb, r.left, static_cast<int64_t>(r.bottom) - 1, r.right, r.bottom, bottomRight);
    Fill(pTccb, static_cast<int64_t>(r.right) - 1, r.top, r.right, r.bottom, bottomRight);
    Fill(pTccb, r.left, r.top, r.right, static_cast<int64_t>(r.top) + 1, topLeft);
    Fill(pTccb, r.left, r.top, static_cast<int64_t>(r.left) + 1, r.bottom, topLeft);
}

KROZSTATUS KroZTccbTools::DrawCircle(KroZTccb* pTccb, const KroZPoint& centre, int radius, const KroZPixel32& color)
{
    if (pTccb == nullptr || radius < 0)
        return KROZ_ERR_FAILED;
    if (pTccb->GetPixelBytes() != 4)
        return KROZ_ERR_TCCB_PIXEL_BYTES;
    const int64_t r = radius;
    if (!Fits(centre.x - r) || !Fits(centre.x + r + 1) || !Fits(centre.y - r) || !Fits(centre.y + r + 1))
        return KROZ_ERR_FAILED;
    const _KROZRECT square{static_cast<int32_t>(centre.x - r), static_cast<int32_t>(centre.y - r),
                           static_cast<int32_t>(centre.x + r + 1), static_cast<int32_t>(centre.y + r + 1)};
    constexpr auto kTopLeft = KroZTiffExifTypeDefine::ORIENTATION_TOPLEFT_TO_TOPRIGHT;
    KroZTccbPixelsIO reader, writer;
    _KROZRECT touched;
    if (reader.BeginAccess(pTccb, kTopLeft, 0, &square, 1) != KROZ_OK)
        return KROZ_ERR_FAILED;
    if (writer.BeginAccess(pTccb, kTopLeft, 1, &square, 1) != KROZ_OK) {
        reader.EndAccess(&touched);
        return KROZ_ERR_FAILED;
    }
    const size_t width = static_cast<size_t>(2 * r + 1);
    std::unique_ptr<KroZPixel32[]> row(new (std::nothrow) KroZPixel32[width]);
    KROZSTATUS status = row != nullptr ? KROZ_OK : KROZ_ERR_NO_MEMORY;
    const auto half = [r](int64_t dy) {
        return static_cast<int64_t>(std::floor(std::sqrt(static_cast<double>(r * r - dy * dy)) + 0.5));
    };
    for (int64_t dy = -r; status == KROZ_OK && dy <= r; ++dy) {
        status = reader.GetPixels(row.get());
        if (status != KROZ_OK)
            break;
        const int64_t a = half(dy), b = half(std::min(dy + 1, r));
        if (a == b) {
            row[static_cast<size_t>(r - a)] = color;
            row[static_cast<size_t>(r + a)] = color;
        } else {
            for (int64_t k = std::min(a, b); k < std::max(a, b); ++k) {
                row[static_cast<size_t>(r - k)] = color;
                row[static_cast<size_t>(r + k)] = color;
            }
        }
        status = writer.SetPixels(row.get());
    }
    writer.EndAccess(&touched);
    reader.EndAccess(&touched);
    return status;
}

KROZSTATUS KroZTccbTools::DrawCircle_HS(KroZTccb* pTccb, int x, int y, int radius, const void* pPixel)
{
    if (radius < 0)
        return KROZ_ERR_FAILED;
    if (pTccb == nullptr || pPixel == nullptr)
        return KROZ_ERR_FAILED;
    const int64_t cx = x, cy = y, r = radius;
    if (r == 0) {
        Plot(pTccb, cx, cy, pPixel);
        return KROZ_OK;
    }
    if (r >= 2) {
        const auto n = static_cast<int64_t>(
            std::ceil(std::sqrt(static_cast<double>((r * r) / 2)) - KroZMath::m_allowance));
        for (int64_t i = 1; i <= n; ++i) {
            const auto f = static_cast<int64_t>(std::floor(std::sqrt(static_cast<double>(r * r - i * i)) + 0.5));
            for (const int64_t sx : {-1, 1}) {
                for (const int64_t sy : {-1, 1}) {
                    Plot(pTccb, cx + sx * f, cy + sy * i, pPixel);
                    Plot(pTccb, cx + sx * i, cy + sy * f, pPixel);
                }
            }
        }
    }
    Plot(pTccb, cx, cy - r, pPixel);
    Plot(pTccb, cx, cy + r, pPixel);
    Plot(pTccb, cx - r, cy, pPixel);
    Plot(pTccb, cx + r, cy, pPixel);
    return KROZ_OK;
}

KROZSTATUS KroZTccbTools::DrawArrow(KroZTccb* pTccb, const KroZPoint& tail, const KroZPoint& tip,
                                    const KroZPixel32& color, int headLength)
{
    if (pTccb == nullptr)
        return KROZ_ERR_FAILED;
    if (pTccb->GetPixelBytes() != 4)
        return KROZ_ERR_TCCB_PIXEL_BYTES;
    Line(pTccb, tip, tail, &color);
    const double ux0 = static_cast<double>(tail.x) - tip.x, uy0 = static_cast<double>(tail.y) - tip.y;
    const double length = std::hypot(ux0, uy0);
    const double vx = length > 0 ? headLength * ux0 / length : 0.0;
    const double vy = length > 0 ? headLength * uy0 / length : 0.0;
    for (const double angle : {M_PI / 4, -M_PI / 4}) {
        const double c = std::cos(angle), s = std::sin(angle);
        const KroZPoint end(Add(tip.x, Saturate(std::floor(vx * c - vy * s + 0.5))),
                            Add(tip.y, Saturate(std::floor(vx * s + vy * c + 0.5))));
        Line(pTccb, tip, end, &color);
    }
    return KROZ_OK;
}

KROZSTATUS KroZTccbTools::DrawDigit(KroZTccb* pTccb, int x, int y, const char& character, const void* pPixel)
{
    if (pTccb == nullptr || pPixel == nullptr)
        return KROZ_ERR_FAILED;
    if (character == ' ')
        return KROZ_OK;
    const auto& glyph = kGlyphs[GlyphIndex(character)];
    for (int row = 0; row < kGlyphHeight; ++row) {
        for (int col = 0; col < kGlyphWidth; ++col) {
            if (glyph[row][col] != '#')
                continue;
            const int64_t px = static_cast<int64_t>(x) + col, py = static_cast<int64_t>(y) + row;
            if (!Fits(px) || !Fits(py))
                return KROZ_ERR_OUT_OF_RANGE;
            if (const KROZSTATUS status = pTccb->SetPixel(static_cast<int32_t>(px), static_cast<int32_t>(py), pPixel);
                status != KROZ_OK)
                return status;
        }
    }
    return KROZ_OK;
}

KROZSTATUS KroZTccbTools::DrawDigit(KroZTccb* pTccb, int x, int y, const char* pText, const void* pPixel)
{
    if (pTccb == nullptr || pText == nullptr || pPixel == nullptr)
        return KROZ_ERR_FAILED;
    int64_t penX = x, penY = y;
    for (const char* p = pText; *p != '\0'; ++p) {
        if (*p == '\n') {
            penX = x;
            penY += kLineAdvance;
        } else if (*p == '\r') {
            penX = x;
        } else {
            if (*p != ' ') {
                if (!Fits(penX) || !Fits(penY))
                    return KROZ_ERR_OUT_OF_RANGE;
                if (const KROZSTATUS status = DrawDigit(pTccb, static_cast<int>(penX), static_cast<int>(penY), *p, pPixel);
                    status != KROZ_OK)
                    return status;
            }
            penX += kAdvance;
        }
    }
    return KROZ_OK;
}
