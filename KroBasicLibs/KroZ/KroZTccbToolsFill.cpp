// Rectangle, area and polygon fills of tiled images.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "KroZArea.h"
#include "KroZMapping2.h"
#include "KroZMath.h"
#include "KroZPolygon2.h"
#include "KroZProgress.h"
#include "KroZTccb.h"
#include "KroZTccbDuplicate.h"
#include "KroZTccbSequentialHolder.h"
#include "KroZTccbTools.h"

namespace {

constexpr double kEps = KroZMath::m_allowance;
constexpr int kMaxAreaCrossings = 1024;
constexpr int kMaxPolygonCrossings = 64;

int32_t Saturate(double v)
{
    if (!(v >= static_cast<double>(INT32_MIN)))
        return INT32_MIN;
    if (v > static_cast<double>(INT32_MAX))
        return INT32_MAX;
    return static_cast<int32_t>(v);
}

KroZRect Intersect(const KroZRect& a, const KroZRect& b)
{
    const KroZRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                     std::min(a.bottom, b.bottom));
    return r.IsEmpty() ? KroZRect() : r;
}

// Where the area lies in image pixels, and how area values map to columns.
struct AreaGeometry {
    double s = 1, ox = 0, oy = 0;
    KroZRect bounds;

    AreaGeometry(const KroZArea& area, const KroZMapping2* pMapping)
    {
        if (pMapping != nullptr) {
            s = pMapping->m_ZoomX;
            ox = pMapping->m_OffsetX;
            oy = pMapping->m_OffsetY;
        }
        const KroZRectW v = area.GetValidRect();
        bounds = KroZRect(Saturate(std::floor((v.left - ox) / s + kEps)), Saturate(std::floor((v.top - oy) / s + kEps)),
                          Saturate(std::ceil((v.right - ox) / s - kEps)), Saturate(std::ceil((v.bottom - oy) / s - kEps)));
    }
    int32_t Column(double x, const KroZRect& target) const
    {
        return static_cast<int32_t>(std::clamp<double>(std::floor((x - ox) / s + 0.5), target.left, target.right));
    }
};

// The spans [begin, end) of one target row to fill, in image columns.
using Spans = std::vector<std::pair<int32_t, int32_t>>;

// Spans of a row from an area that answers crossings; a negative count is a failure status.
KROZSTATUS CrossingSpans(const KroZArea& area, const AreaGeometry& g, const KroZRect& target, int32_t row,
                         bool bInside, Spans* pSpans)
{
    double cross[kMaxAreaCrossings];
    const int n = area.CalcCrossPoint(row * g.s + g.oy, cross, kMaxAreaCrossings);
    if (n < 0)
        return static_cast<KROZSTATUS>(n);
    pSpans->clear();
    if (n < 2) {
        if (!bInside)
            pSpans->emplace_back(target.left, target.right);
        return KROZ_OK;
    }
    const int pairs = n / 2;
    int32_t previous = target.left;
    for (int i = 0; i < pairs; ++i) {
        const int32_t a = g.Column(cross[2 * i], target), b = g.Column(cross[2 * i + 1], target);
        if (bInside)
            pSpans->emplace_back(a, b);
        else
            pSpans->emplace_back(previous, a);
        previous = b;
    }
    if (!bInside)
        pSpans->emplace_back(previous, target.right);
    return KROZ_OK;
}

// Spans of a row outside the area bounds.
void OutsideSpans(const KroZRect& bounds, const KroZRect& target, int32_t row, Spans* pSpans)
{
    pSpans->clear();
    if (row < bounds.top || row >= bounds.bottom) {
        pSpans->emplace_back(target.left, target.right);
        return;
    }
    pSpans->emplace_back(target.left, std::clamp(bounds.left, target.left, target.right));
    pSpans->emplace_back(std::clamp(bounds.right, target.left, target.right), target.right);
}

// True when the fill should stop for the progress object.
bool Cancelled(KroZProgress* pProgress, const KroZRect& target, int32_t row)
{
    if (pProgress == nullptr)
        return false;
    const int64_t height = static_cast<int64_t>(target.bottom) - target.top;
    pProgress->SetPos(static_cast<int32_t>((static_cast<int64_t>(row) - target.top) * 100 / height));
    return pProgress->IsCancel();
}

// Rows read, the spans of each filled with the masked bytes of the fill value, and written.
template <class SpansOf>
KROZSTATUS FillRowsBySpans(KroZTccb* pTccb, const KroZRect& target, uint32_t fill, uint32_t mask,
                           KroZProgress* pProgress, SpansOf spansOf)
{
    KroZTccbSequentialHolder reader(pTccb, target, 0, 0, 0, KroZTccb::TRANSFER_COPY, nullptr, nullptr);
    KroZTccbSequentialHolder writer(pTccb, target, 1, 1, 1, KroZTccb::TRANSFER_COPY, nullptr, nullptr);
    if (!reader || !writer)
        return KROZ_ERR_TCCB_NO_ACCESS;
    const size_t width = static_cast<size_t>(static_cast<int64_t>(target.right) - target.left);
    std::unique_ptr<uint32_t[]> line(new (std::nothrow) uint32_t[width]);
    if (line == nullptr)
        return KROZ_ERR_NO_MEMORY;
    Spans spans;
    for (int32_t row = target.top; row < target.bottom; ++row) {
        if (Cancelled(pProgress, target, row))
            return KROZ_OK;
        const void* pRead = reader->GetLine();
        if (pRead == nullptr)
            return KROZ_ERR_TCCB_NO_ACCESS;
        std::memcpy(line.get(), pRead, width * 4);
        if (const KROZSTATUS status = spansOf(row, &spans); status != KROZ_OK)
            return status;
        for (const auto& [begin, end] : spans) {
            for (int64_t x = begin; x < end; ++x) {
                uint32_t& p = line[static_cast<size_t>(x - target.left)];
                p = (p & ~mask) | (fill & mask);
            }
        }
        if (const KROZSTATUS status = writer->SetLine(line.get()); status != KROZ_OK)
            return status;
    }
    return writer.End();
}

// Blends colour c into pixel p with weight w of 256.
_KROZPIXEL32 Blend(const _KROZPIXEL32& c, const _KROZPIXEL32& p, int w)
{
    const int v = 256 - w;
    const auto mix = [w, v](int cb, int pb) { return static_cast<uint8_t>((cb * w + pb * v) >> 8); };
    return {mix(c.b, p.b), mix(c.g, p.g), mix(c.r, p.r), mix(c.a, p.a)};
}

int Weight(double d) { return static_cast<int>(std::floor(d * 256 + 0.5)); }

void BlendInPlace(KroZTccb* pTccb, int64_t x, int64_t y, const _KROZPIXEL32& color, int w)
{
    if (w < 1 || x < INT32_MIN || x > INT32_MAX)
        return;
    _KROZPIXEL32 p;
    if (pTccb->GetPixel(static_cast<int32_t>(x), static_cast<int32_t>(y), &p) != KROZ_OK)
        return;
    const _KROZPIXEL32 blended = Blend(color, p, w);
    pTccb->SetPixel(static_cast<int32_t>(x), static_cast<int32_t>(y), &blended);
}

// The column estimate of an edge pixel replaces the row estimate only when it is closer to the
// colour, judged on the first byte.
void BlendFromReference(KroZTccb* pTccb, KroZTccb* pReference, int64_t x, int64_t y, const _KROZPIXEL32& color, int w)
{
    if (w < 1 || y < INT32_MIN || y > INT32_MAX)
        return;
    const auto px = static_cast<int32_t>(x), py = static_cast<int32_t>(y);
    _KROZPIXEL32 before, now;
    if (pReference->GetPixel(px, py, &before) != KROZ_OK || pTccb->GetPixel(px, py, &now) != KROZ_OK)
        return;
    const _KROZPIXEL32 blended = Blend(color, before, std::min(w, 255));
    if (std::abs(blended.b - color.b) < std::abs(now.b - color.b))
        pTccb->SetPixel(px, py, &blended);
}

int64_t CeilEps(double v) { return static_cast<int64_t>(std::ceil(v - kEps)); }
int64_t FloorEps(double v) { return static_cast<int64_t>(std::floor(v + kEps)); }

} // namespace

KROZSTATUS KroZTccbTools::FillArea(KroZTccb* pTccb, const KroZRect& rect, const void* pPixel)
{
    if (pTccb == nullptr || pPixel == nullptr)
        return KROZ_ERR_FAILED;
    if (rect.IsEmpty())
        return KROZ_OK;
    const size_t pixelBytes = static_cast<size_t>(pTccb->GetPixelBytes());
    const size_t width = static_cast<size_t>(static_cast<int64_t>(rect.right) - rect.left);
    if (width > static_cast<size_t>(INT32_MAX) / pixelBytes)
        return KROZ_ERR_FAILED;
    KroZBuffer<unsigned char> line;
    if (line.NewFunc(static_cast<int32_t>(width * pixelBytes), 1) == nullptr)
        return KROZ_ERR_FAILED;
    unsigned char* p = line.GetBuffer();
    std::memcpy(p, pPixel, pixelBytes);
    // Doubling copies keep the fill at memcpy speed for any pixel size.
    for (size_t done = pixelBytes, total = width * pixelBytes; done < total; done *= 2)
        std::memcpy(p + done, p, std::min(done, total - done));
    // Every row is the same line, so the blocks are written straight from it, a block row at a
    // time, and each finished block row lets its equal blocks share one block.
    const int32_t bw = pTccb->GetBlockWidth(), bh = pTccb->GetBlockHeight();
    const int64_t firstColumn = KroZTccb::FloorDiv(rect.left, bw), lastColumn = KroZTccb::FloorDiv(rect.right - 1, bw);
    for (int64_t r = KroZTccb::FloorDiv(rect.top, bh); r <= KroZTccb::FloorDiv(rect.bottom - 1, bh); ++r) {
        const int64_t top = std::max<int64_t>(rect.top, r * bh), bottom = std::min<int64_t>(rect.bottom, (r + 1) * bh);
        for (int64_t c = firstColumn; c <= lastColumn; ++c) {
            const int64_t left = std::max<int64_t>(rect.left, c * bw), right = std::min<int64_t>(rect.right, (c + 1) * bw);
            const bool bWhole = right - left == bw && bottom - top == bh;
            KroZTccbPixelBlock block;
            if (const KROZSTATUS status = pTccb->LockPixelBlockForModify(&block, static_cast<int32_t>(c), static_cast<int32_t>(r),
                                                                         bWhole ? 1 : 0);
                status != KROZ_OK)
                return status;
            auto* bytes = static_cast<unsigned char*>(block.m_pBytes);
            for (int64_t y = top; y < bottom; ++y)
                std::memcpy(bytes + (static_cast<size_t>(y - r * bh) * static_cast<size_t>(bw) + static_cast<size_t>(left - c * bw)) * pixelBytes,
                            p, static_cast<size_t>(right - left) * pixelBytes);
            if (const KROZSTATUS status = pTccb->UnlockPixelBlock(&block, 1); status != KROZ_OK)
                return status;
        }
        pTccb->UpdateValidRect(rect.left, static_cast<int32_t>(top), rect.right, static_cast<int32_t>(bottom));
        const _KROZRECT band{static_cast<int32_t>(std::max<int64_t>(firstColumn * bw, INT32_MIN)), static_cast<int32_t>(std::max<int64_t>(r * bh, INT32_MIN)),
                             static_cast<int32_t>(std::min<int64_t>((lastColumn + 1) * bw, INT32_MAX)), static_cast<int32_t>(std::min<int64_t>((r + 1) * bh, INT32_MAX))};
        pTccb->Optimize(&band, 0, nullptr);
    }
    return KROZ_OK;
}

KROZSTATUS KroZTccbTools::FillArea(KroZTccb* pTccb, const KroZArea* pArea, const KroZMapping2* pMapping,
                                   const void* pColor, const void* pAlpha, const KroZRect* pLimit,
                                   unsigned char bInside, KroZProgress* pProgress, unsigned char optimise)
{
    if (pTccb == nullptr || pArea == nullptr)
        return KROZ_ERR_FAILED;
    const AreaGeometry geometry(*pArea, pMapping);
    KroZRect target;
    if (bInside != 0)
        target = pLimit != nullptr ? Intersect(geometry.bounds, *pLimit) : geometry.bounds;
    else
        target = pLimit != nullptr ? *pLimit : KroZRect(pTccb->GetValidRect());
    if (target.IsEmpty())
        return KROZ_OK;
    if (pTccb->GetPixelBytes() != 4)
        return KROZ_ERR_TCCB_PIXEL_BYTES;

    uint8_t value[4] = {0, 0, 0, 0};
    uint32_t mask = 0;
    if (pColor != nullptr) {
        std::memcpy(value, pColor, 3);
        mask |= 0x00FFFFFFu;
    }
    if (pAlpha != nullptr) {
        std::memcpy(value + 3, pAlpha, 1);
        mask |= 0xFF000000u;
    }
    uint32_t fill;
    std::memcpy(&fill, value, 4);

    if (pArea->IsNeedCalcCross()) {
        return FillRowsBySpans(pTccb, target, fill, mask, pProgress, [&](int32_t row, Spans* pSpans) {
            return CrossingSpans(*pArea, geometry, target, row, bInside != 0, pSpans);
        });
    }
    if (bInside == 0) {
        return FillRowsBySpans(pTccb, target, fill, mask, pProgress, [&](int32_t row, Spans* pSpans) {
            OutsideSpans(geometry.bounds, target, row, pSpans);
            return static_cast<KROZSTATUS>(KROZ_OK);
        });
    }
    if (mask == 0)
        return KROZ_OK;
    const uint32_t code = mask == 0xFFFFFFFFu ? KroZTccb::TRANSFER_FILL
                          : pColor != nullptr ? KroZTccb::TRANSFER_FILL_COLOR
                                              : KroZTccb::TRANSFER_FILL_ALPHA;
    KroZTccbSequentialHolder writer(pTccb, target, 1, optimise, 1, code, value, nullptr);
    if (!writer)
        return KROZ_ERR_TCCB_NO_ACCESS;
    for (int32_t row = target.top; row < target.bottom; ++row) {
        if (Cancelled(pProgress, target, row))
            return KROZ_OK;
        if (const KROZSTATUS status = writer->SetLine(nullptr); status != KROZ_OK)
            return status;
    }
    writer.End();
    return KROZ_OK;
}

KROZSTATUS KroZTccbTools::FillPolygon(KroZTccb* pTccb, const KroZPolygon2& polygon, const KroZPixel32& color,
                                      unsigned char bSmooth)
{
    if (pTccb == nullptr || polygon.GetNum() < 3)
        return KROZ_ERR_FAILED;
    if (pTccb->GetPixelBytes() != 4)
        return KROZ_ERR_TCCB_PIXEL_BYTES;
    std::unique_ptr<KroZTccbDuplicate> reference;
    if (bSmooth != 0) {
        reference = std::make_unique<KroZTccbDuplicate>(pTccb);
        if (reference->Get() == nullptr)
            return KROZ_ERR_FAILED;
    }
    const KroZRect bounds = polygon.GetIncludeRect();
    double cross[kMaxPolygonCrossings];
    for (int32_t y = bounds.top; y < bounds.bottom; ++y) {
        const int n = polygon.CalcCrossPoint(y, cross, kMaxPolygonCrossings);
        for (int i = 0; i + 1 < n; i += 2) {
            const double x0 = cross[i], x1 = cross[i + 1];
            const int64_t xs = CeilEps(x0), xe = FloorEps(x1);
            if (xs <= xe && xs >= INT32_MIN && xe <= INT32_MAX)
                DrawHorizontalLine_HS(pTccb, KroZPoint(static_cast<int32_t>(xs), y), static_cast<int>(xe - xs + 1), color);
            if (bSmooth != 0) {
                BlendInPlace(pTccb, xs - 1, y, color, Weight(static_cast<double>(xs) - x0));
                BlendInPlace(pTccb, xe + 1, y, color, std::min(Weight(x1 - static_cast<double>(xe)), 255));
            }
        }
    }
    if (bSmooth == 0)
        return KROZ_OK;
    for (int32_t x = bounds.left; x < bounds.right; ++x) {
        const int n = polygon.CalcCrossPointV(x, cross, kMaxPolygonCrossings);
        for (int i = 0; i + 1 < n; i += 2) {
            const double y0 = cross[i], y1 = cross[i + 1];
            const int64_t ys = CeilEps(y0), ye = FloorEps(y1);
            BlendFromReference(pTccb, reference->Get(), x, ys - 1, color, Weight(static_cast<double>(ys) - y0));
            BlendFromReference(pTccb, reference->Get(), x, ye + 1, color, Weight(y1 - static_cast<double>(ye)));
        }
    }
    return KROZ_OK;
}

KROZSTATUS KroZTccbTools::DrawHorizontalLine_HS(KroZTccb* pTccb, const KroZPoint& start, int length,
                                                const KroZPixel32& color)
{
    if (pTccb == nullptr)
        return KROZ_ERR_FAILED;
    if (pTccb->GetPixelBytes() != 4)
        return KROZ_ERR_TCCB_PIXEL_BYTES;
    if (length < 1)
        return KROZ_OK;
    const int32_t bw = pTccb->GetBlockWidth(), bh = pTccb->GetBlockHeight();
    const int64_t begin = start.x, end = static_cast<int64_t>(start.x) + length;
    const auto row = static_cast<int32_t>(KroZTccb::FloorDiv(start.y, bh));
    const size_t lineOffset = static_cast<size_t>(start.y - static_cast<int64_t>(row) * bh) * static_cast<size_t>(bw);
    uint32_t value;
    std::memcpy(&value, &color, 4);
    for (int64_t c = KroZTccb::FloorDiv(begin, bw); c <= KroZTccb::FloorDiv(end - 1, bw); ++c) {
        KroZTccbPixelBlock block;
        if (const KROZSTATUS status = pTccb->LockPixelBlockForModify(&block, static_cast<int32_t>(c), row, 0);
            status != KROZ_OK)
            return status;
        const int64_t blockLeft = c * bw;
        auto* p = static_cast<uint32_t*>(block.m_pBytes) + lineOffset;
        std::fill(p + (std::max(begin, blockLeft) - blockLeft), p + (std::min(end, blockLeft + bw) - blockLeft), value);
        if (const KROZSTATUS status = pTccb->UnlockPixelBlock(&block, 1); status != KROZ_OK)
            return status;
    }
    pTccb->UpdateValidRect(start.x, start.y, static_cast<int32_t>(std::min<int64_t>(end, INT32_MAX)),
                           static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(start.y) + 1, INT32_MAX)));
    return KROZ_OK;
}
