// Copies and scaled copies between tiled images.

#include <algorithm>
#include <cstring>
#include <emmintrin.h>
#include <memory>
#include <new>
#include <vector>

#include "KroZColorBlend.h"
#include "KroZMapping2.h"
#include "KroZProgress.h"
#include "KroZTccb.h"
#include "KroZTccbDuplicate.h"
#include "KroZTccbPixelsIO.h"
#include "KroZTccbSection.h"
#include "KroZTccbSequentialHolder.h"
#include "KroZTccbStretchSampler.h"
#include "KroZTccbTools.h"

namespace {

using Orientation = KroZTccbPixelsIO::_ORIENTATION;
constexpr Orientation kTopLeft = KroZTiffExifTypeDefine::ORIENTATION_TOPLEFT_TO_TOPRIGHT;

// The source rectangle's size at the destination point; false when it leaves the 32-bit plane.
bool DestinationRect(const KroZRect& srcRect, const _KROZPOINT& dstPos, KroZRect* pOut)
{
    const int64_t right = static_cast<int64_t>(dstPos.x) + srcRect.right - srcRect.left;
    const int64_t bottom = static_cast<int64_t>(dstPos.y) + srcRect.bottom - srcRect.top;
    if (right > INT32_MAX || bottom > INT32_MAX)
        return false;
    *pOut = KroZRect(dstPos.x, dstPos.y, static_cast<int32_t>(right), static_cast<int32_t>(bottom));
    return true;
}

// Below this a streamed copy gains nothing over the cache.
constexpr size_t kStreamBytes = 16384;

int32_t BlockOf(int64_t v, int32_t size) { return static_cast<int32_t>(KroZTccb::FloorDiv(v, size)); }

// Ends the progress run and grows the destination however the copy ended.
class TransferEnd {
public:
    TransferEnd(KroZTccb* pDst, const KroZRect& dstRect, KroZProgress* pProgress)
        : m_pDst(pDst), m_Rect(dstRect), m_pProgress(pProgress)
    {
    }
    ~TransferEnd()
    {
        m_pDst->UpdateValidRect(m_Rect);
        if (m_pProgress != nullptr)
            m_pProgress->EndProgress();
    }
    TransferEnd(const TransferEnd&) = delete;
    TransferEnd& operator=(const TransferEnd&) = delete;

private:
    KroZTccb* m_pDst;
    KroZRect m_Rect;
    KroZProgress* m_pProgress;
};

// A locked block given back when the holder leaves scope.
class HeldBlock {
public:
    explicit HeldBlock(KroZTccb* pTccb) : m_pTccb(pTccb) {}
    ~HeldBlock() { Release(0); }
    HeldBlock(const HeldBlock&) = delete;
    HeldBlock& operator=(const HeldBlock&) = delete;

    KROZSTATUS LockForReference(int32_t column, int32_t row)
    {
        const KROZSTATUS status = m_pTccb->LockPixelBlockForReference(&m_Block, column, row);
        m_bHeld = status == KROZ_OK;
        return status;
    }
    KROZSTATUS LockForModify(int32_t column, int32_t row)
    {
        const KROZSTATUS status = m_pTccb->LockPixelBlockForModify(&m_Block, column, row, 0);
        m_bHeld = status == KROZ_OK;
        return status;
    }
    KROZSTATUS Release(unsigned char bChanged)
    {
        if (!m_bHeld)
            return KROZ_OK;
        m_bHeld = false;
        return m_pTccb->UnlockPixelBlock(&m_Block, bChanged);
    }
    void* Bytes() const { return m_Block.m_pBytes; }

private:
    KroZTccb* m_pTccb;
    KroZTccbPixelBlock m_Block;
    bool m_bHeld = false;
};

// Whole rows at the same place in two blocks of one geometry are one contiguous run. The
// destination block is not read again soon, so the copy streams past the cache: a cached copy
// would first read every destination line it overwrites.
void StreamRows(const void* pSrc, void* pDst, size_t pitch, int32_t top, int32_t bottom)
{
    const auto* s = static_cast<const unsigned char*>(pSrc) + static_cast<size_t>(top) * pitch;
    auto* d = static_cast<unsigned char*>(pDst) + static_cast<size_t>(top) * pitch;
    const size_t bytes = static_cast<size_t>(bottom - top) * pitch;
    if (bytes < kStreamBytes || reinterpret_cast<uintptr_t>(s) % 16 != 0 || reinterpret_cast<uintptr_t>(d) % 16 != 0) {
        std::memcpy(d, s, bytes);
        return;
    }
    const size_t vectors = bytes / 16;
    const auto* sv = reinterpret_cast<const __m128i*>(s);
    auto* dv = reinterpret_cast<__m128i*>(d);
    for (size_t i = 0; i < vectors; ++i)
        _mm_stream_si128(dv + i, _mm_load_si128(sv + i));
    _mm_sfence();
    std::memcpy(d + vectors * 16, s + vectors * 16, bytes - vectors * 16);
}

// Copies the span [left, right) x [top, bottom) of source block (sc, sr), in source pixels,
// into every destination block it lands on, left to right.
KROZSTATUS CopySpan(KroZTccb* pSrc, const void* pSrcBytes, int32_t sc, int32_t sr, int64_t left, int64_t top,
                    int64_t right, int64_t bottom, KroZTccb* pDst, int64_t dx, int64_t dy)
{
    const int32_t sw = pSrc->GetBlockWidth(), sh = pSrc->GetBlockHeight();
    const int32_t dw = pDst->GetBlockWidth(), dh = pDst->GetBlockHeight();
    const int32_t dr = BlockOf(top + dy, dh);
    for (int32_t dc = BlockOf(left + dx, dw); dc <= BlockOf(right - 1 + dx, dw); ++dc) {
        const int64_t dLeft = static_cast<int64_t>(dc) * dw;
        const int64_t l = std::max(left, dLeft - dx);
        const int64_t r = std::min(right, dLeft + dw - dx);
        HeldBlock dst(pDst);
        if (const KROZSTATUS status = dst.LockForModify(dc, dr); status != KROZ_OK)
            return status;
        const KroZRect inSrc(static_cast<int32_t>(l - static_cast<int64_t>(sc) * sw),
                             static_cast<int32_t>(top - static_cast<int64_t>(sr) * sh),
                             static_cast<int32_t>(r - static_cast<int64_t>(sc) * sw),
                             static_cast<int32_t>(bottom - static_cast<int64_t>(sr) * sh));
        const KroZPoint at(static_cast<int32_t>(l + dx - dLeft),
                           static_cast<int32_t>(top + dy - static_cast<int64_t>(dr) * dh));
        if (sw == dw && sh == dh && inSrc.left == 0 && inSrc.right == sw && at.x == 0 && inSrc.top == at.y)
            StreamRows(pSrcBytes, dst.Bytes(), static_cast<size_t>(sw) * 4, inSrc.top, inSrc.bottom);
        else
            KroZTccbTools::BlockBitBlt(pSrcBytes, KroZPoint(sw, sh), inSrc, dst.Bytes(), KroZPoint(dw, dh), at);
        if (const KROZSTATUS status = dst.Release(1); status != KROZ_OK)
            return status;
    }
    return KROZ_OK;
}

uint32_t WriterCode(KroZTccbTools::_ALPHABLEND_METHOD method)
{
    switch (method) {
    case KroZTccbTools::ALPHABLEND_COPY:
        return KroZTccb::TRANSFER_COPY;
    case KroZTccbTools::ALPHABLEND_BLEND:
        return KroZTccb::TRANSFER_COLOR_BLEND;
    case KroZTccbTools::ALPHABLEND_ALPHA_MULTIPLY:
        return KroZTccb::TRANSFER_ALPHA_MULTIPLY;
    default:
        return KroZTccb::TRANSFER_COMPOSITE;
    }
}

// The blocks of one block row across the columns of a rectangle, held locked (for reference,
// or for modify with their contents kept) until another block row is asked for, the holder
// releases them or leaves scope.
class HeldBlockRow {
public:
    HeldBlockRow(KroZTccb* pTccb, const KroZRect& rect, bool bModify)
        : m_pTccb(pTccb), m_bModify(bModify), m_nBlockWidth(pTccb->GetBlockWidth()),
          m_nBlockHeight(pTccb->GetBlockHeight()), m_nFirstColumn(BlockOf(rect.left, m_nBlockWidth)),
          m_nColumns(static_cast<size_t>(BlockOf(static_cast<int64_t>(rect.right) - 1, m_nBlockWidth) - m_nFirstColumn) + 1)
    {
    }
    ~HeldBlockRow() { Release(); }
    HeldBlockRow(const HeldBlockRow&) = delete;
    HeldBlockRow& operator=(const HeldBlockRow&) = delete;

    bool Holds(int64_t y) const { return m_nLocked > 0 && BlockOf(y, m_nBlockHeight) == m_nRow; }
    // Holds the block row of pixel row y; on failure nothing is held.
    KROZSTATUS Hold(int64_t y)
    {
        if (const KROZSTATUS status = Release(); status != KROZ_OK)
            return status;
        try {
            m_Blocks.resize(m_nColumns);
        } catch (const std::bad_alloc&) {
            return KROZ_ERR_NO_MEMORY;
        }
        const int32_t row = BlockOf(y, m_nBlockHeight);
        for (size_t k = 0; k < m_nColumns; ++k) {
            const auto column = static_cast<int32_t>(m_nFirstColumn + static_cast<int64_t>(k));
            const KROZSTATUS status = m_bModify ? m_pTccb->LockPixelBlockForModify(&m_Blocks[k], column, row, 0)
                                                : m_pTccb->LockPixelBlockForReference(&m_Blocks[k], column, row);
            if (status != KROZ_OK) {
                Release();
                return status;
            }
            m_nLocked = k + 1;
        }
        m_nRow = row;
        return KROZ_OK;
    }
    // Unlocks what is held (as changed when held for modify); the first failing status.
    KROZSTATUS Release()
    {
        KROZSTATUS result = KROZ_OK;
        for (size_t k = 0; k < m_nLocked; ++k) {
            const KROZSTATUS status = m_pTccb->UnlockPixelBlock(&m_Blocks[k], m_bModify ? 1 : 0);
            result = result != KROZ_OK ? result : status;
        }
        m_nLocked = 0;
        return result;
    }

    // Pixel row y (in the held block row) of the k-th block from the rectangle's left.
    _KROZPIXEL32* Line(size_t k, int64_t y) const
    {
        return static_cast<_KROZPIXEL32*>(m_Blocks[k].m_pBytes) +
               static_cast<size_t>(y - static_cast<int64_t>(m_nRow) * m_nBlockHeight) * static_cast<size_t>(m_nBlockWidth);
    }
    int64_t Top() const { return static_cast<int64_t>(m_nRow) * m_nBlockHeight; }
    int32_t FirstColumn() const { return m_nFirstColumn; }
    int32_t BlockWidth() const { return m_nBlockWidth; }
    int32_t BlockHeight() const { return m_nBlockHeight; }

private:
    KroZTccb* m_pTccb;
    bool m_bModify;
    int32_t m_nBlockWidth;
    int32_t m_nBlockHeight;
    int32_t m_nFirstColumn;
    size_t m_nColumns;
    int32_t m_nRow = 0;
    size_t m_nLocked = 0;                      // leading entries of m_Blocks locked now
    std::vector<KroZTccbPixelBlock> m_Blocks;  // left to right
};

// Source rows read straight from the blocks of one held block row, so no pixel the mapping
// skips is copied. On entering a block row the sampled pixels of all its needed rows are
// gathered block by block, walking each block downwards, which memory serves far faster than
// one row across many blocks at a time.
class BlockRowSource : public KroZTccbStretchSampler::RowSource {
public:
    BlockRowSource(KroZTccb* pTccb, const KroZRect& rect)
        : m_Held(pTccb, rect, false), m_Rect(rect), m_nRow(static_cast<int64_t>(rect.top) - 1)
    {
    }

    bool Prepare(const std::vector<int32_t>& columns, const std::vector<int32_t>& rows) override
    {
        const int32_t width = m_Held.BlockWidth();
        try {
            m_OffsetOf.resize(columns.size());
            m_Segments.clear();
            for (size_t i = 0; i < columns.size(); ++i) {
                const int64_t x = static_cast<int64_t>(m_Rect.left) + columns[i];
                const int32_t block = BlockOf(x, width);
                const auto k = static_cast<size_t>(block - m_Held.FirstColumn());
                m_OffsetOf[i] = static_cast<int32_t>(x - static_cast<int64_t>(block) * width);
                if (m_Segments.empty() || m_Segments.back().block != k)
                    m_Segments.push_back({k, i, i + 1});
                else
                    m_Segments.back().end = i + 1;
            }
            m_Needed.assign(rows.begin(), rows.end());
            m_Needed.erase(std::unique(m_Needed.begin(), m_Needed.end()), m_Needed.end());
            m_nWidth = columns.size();
            m_Band.resize(m_nWidth * static_cast<size_t>(m_Held.BlockHeight()));
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    bool NextRow() override
    {
        ++m_nRow;
        if (!m_Held.Holds(m_nRow)) {
            if (m_Held.Hold(m_nRow) != KROZ_OK)
                return false;
            GatherBand();
        }
        // The band holds the needed rows only, in order; the row asked for is the last needed
        // row not below the current one.
        while (m_nLine + 1 < m_nBandLines && m_Rect.top + static_cast<int64_t>(m_Needed[m_nBandFirst + m_nLine + 1]) <= m_nRow)
            ++m_nLine;
        return true;
    }

    const _KROZPIXEL32* Row() const override { return m_Band.data() + m_nLine * m_nWidth; }

private:
    // The needed rows of the held block row into the band, one line each.
    void GatherBand()
    {
        const int64_t bandTop = m_Held.Top();
        const auto first = std::lower_bound(m_Needed.begin(), m_Needed.end(), bandTop - m_Rect.top);
        const auto last = std::lower_bound(first, m_Needed.end(), bandTop + m_Held.BlockHeight() - m_Rect.top);
        m_nBandFirst = static_cast<size_t>(first - m_Needed.begin());
        m_nBandLines = static_cast<size_t>(last - first);
        m_nLine = 0;
        for (const Segment& segment : m_Segments) {
            _KROZPIXEL32* out = m_Band.data();
            for (auto row = first; row != last; ++row, out += m_nWidth) {
                const _KROZPIXEL32* in = m_Held.Line(segment.block, m_Rect.top + static_cast<int64_t>(*row));
                if (last - row > 2) {
                    // Asks two rows ahead for their lines: rows skipped by the mapping break the
                    // stream the hardware would otherwise follow.
                    const _KROZPIXEL32* next = m_Held.Line(segment.block, m_Rect.top + static_cast<int64_t>(row[2]));
                    const auto* end = reinterpret_cast<const char*>(next + m_OffsetOf[segment.end - 1]);
                    for (const auto* ahead = reinterpret_cast<const char*>(next + m_OffsetOf[segment.begin]); ahead <= end;
                         ahead += 64)
                        __builtin_prefetch(ahead);
                }
                for (size_t i = segment.begin; i < segment.end; ++i)
                    out[i] = in[m_OffsetOf[i]];
            }
        }
    }

    // A run of sampled columns that fall into one block (the mapping is monotonic).
    struct Segment {
        size_t block;  // from the rectangle's left
        size_t begin;
        size_t end;
    };

    HeldBlockRow m_Held;
    KroZRect m_Rect;
    int64_t m_nRow;                     // the row the source stands on
    std::vector<int32_t> m_OffsetOf;    // per sampled column: its offset in its block
    std::vector<Segment> m_Segments;
    std::vector<int32_t> m_Needed;      // the distinct rows to gather, ascending
    size_t m_nWidth = 0;                // sampled columns
    std::vector<_KROZPIXEL32> m_Band;   // one line per needed row of the held block row
    size_t m_nBandFirst = 0;            // index in m_Needed of the band's first line
    size_t m_nBandLines = 0;
    size_t m_nLine = 0;                 // band line of the current row
};

// Plain copies of whole rows straight into the destination's blocks, one block row held locked
// for modify at a time (contents kept, so a cancelled row leaves the rest as it was).
class BlockRowWriter {
public:
    BlockRowWriter(KroZTccb* pTccb, const KroZRect& rect) : m_Held(pTccb, rect, true), m_Rect(rect), m_nRow(rect.top) {}

    KROZSTATUS Put(const void* pLine)
    {
        if (!m_Held.Holds(m_nRow)) {
            if (const KROZSTATUS status = m_Held.Hold(m_nRow); status != KROZ_OK)
                return status;
        }
        const int32_t width = m_Held.BlockWidth();
        const auto* in = static_cast<const _KROZPIXEL32*>(pLine);
        for (int64_t x = m_Rect.left; x < m_Rect.right;) {
            const int32_t column = BlockOf(x, width);
            const int64_t blockLeft = static_cast<int64_t>(column) * width;
            const int64_t end = std::min<int64_t>(m_Rect.right, blockLeft + width);
            _KROZPIXEL32* out = m_Held.Line(static_cast<size_t>(column - m_Held.FirstColumn()), m_nRow) + (x - blockLeft);
            std::memcpy(out, in + (x - m_Rect.left), static_cast<size_t>(end - x) * sizeof(_KROZPIXEL32));
            x = end;
        }
        ++m_nRow;
        return KROZ_OK;
    }

    KROZSTATUS Release() { return m_Held.Release(); }

private:
    HeldBlockRow m_Held;
    KroZRect m_Rect;
    int64_t m_nRow;  // the next row to put
};

// Scaled rows through the sampler: the common part of both stretches.
KROZSTATUS StretchRows(KroZTccb* pSrc, KroZTccb* pDst, const KroZRect& dstRect, const KroZMapping2& mapping,
                       uint32_t code, KroZColorBlend* pBlend, unsigned char optimise, KroZProgress* pProgress)
{
    if (pSrc == nullptr || pDst == nullptr)
        return KROZ_ERR_FAILED;
    if (pSrc->GetPixelBytes() != 4 || pDst->GetPixelBytes() != 4)
        return KROZ_ERR_TCCB_PIXEL_BYTES;
    const KroZRect srcRect = KroZTccbStretchSampler::SourceRect(mapping, dstRect);
    TransferEnd end(pDst, dstRect, pProgress);
    if (srcRect.IsEmpty())
        return KROZ_ERR_TCCB_NO_ACCESS;
    BlockRowSource source(pSrc, srcRect);
    KroZTccbStretchSampler sampler;
    if (const KROZSTATUS status = sampler.Init(mapping, dstRect, srcRect); status != KROZ_OK)
        return status;
    if (pProgress != nullptr)
        pProgress->StartProgress(static_cast<int32_t>(std::min<int64_t>(
            static_cast<int64_t>(dstRect.bottom) - dstRect.top, INT32_MAX)));
    // A plain copy needs no transfer: rows go straight into the blocks.
    if (code == KroZTccb::TRANSFER_COPY && pBlend == nullptr && optimise == 0) {
        BlockRowWriter writer(pDst, dstRect);
        const KROZSTATUS status =
            sampler.Run(source, [&writer](const void* pLine) { return writer.Put(pLine); }, pProgress);
        const KROZSTATUS released = writer.Release();
        return status != KROZ_OK ? status : released;
    }
    KroZTccbSequentialHolder writer(pDst, dstRect, 1, optimise, 0, code, nullptr, pBlend);
    if (!writer)
        return KROZ_ERR_TCCB_NO_ACCESS;
    const KROZSTATUS status =
        sampler.Run(source, [&writer](const void* pLine) { return writer->SetLine(pLine); }, pProgress);
    const KROZSTATUS closed = writer.End();
    return status != KROZ_OK ? status : closed;
}

const KroZMapping2& IdentityMapping()
{
    static const KroZMapping2 identity;
    return identity;
}

} // namespace

KROZSTATUS KroZTccbTools::BlockTransfer(KroZTccb* pSrc, const KroZRect& srcRect, KroZTccb* pDst,
                                        const KroZPoint& dstPos, KroZProgress* pProgress)
{
    if (pSrc == nullptr || pDst == nullptr)
        return KROZ_ERR_FAILED;
    if (pSrc->GetPixelBytes() != 4 || pDst->GetPixelBytes() != 4)
        return KROZ_ERR_TCCB_PIXEL_BYTES;
    KroZRect dstRect;
    if (srcRect.IsEmpty() || !DestinationRect(srcRect, dstPos, &dstRect))
        return KROZ_OK;
    if (pSrc == pDst && std::min(srcRect.right, dstRect.right) >= std::max(srcRect.left, dstRect.left) &&
        std::min(srcRect.bottom, dstRect.bottom) >= std::max(srcRect.top, dstRect.top)) {
        KroZTccbDuplicate copy(pSrc, srcRect);
        if (copy.Get() == nullptr)
            return KROZ_ERR_NO_MEMORY;
        return BlockTransfer(copy.Get(), srcRect, pDst, dstPos, nullptr);
    }

    TransferEnd end(pDst, dstRect, pProgress);
    if (pProgress != nullptr) {
        const int64_t area = (static_cast<int64_t>(srcRect.right) - srcRect.left) *
                             (static_cast<int64_t>(srcRect.bottom) - srcRect.top);
        pProgress->StartProgress(static_cast<int32_t>(std::min<int64_t>(area, INT32_MAX)));
    }
    const int32_t sw = pSrc->GetBlockWidth(), sh = pSrc->GetBlockHeight();
    const int32_t dh = pDst->GetBlockHeight();
    const int64_t dx = static_cast<int64_t>(dstRect.left) - srcRect.left;
    const int64_t dy = static_cast<int64_t>(dstRect.top) - srcRect.top;
    for (int32_t sr = BlockOf(srcRect.top, sh); sr <= BlockOf(srcRect.bottom - 1, sh); ++sr) {
        const int64_t bandTop = std::max<int64_t>(srcRect.top, static_cast<int64_t>(sr) * sh);
        const int64_t bandBottom = std::min<int64_t>(srcRect.bottom, (static_cast<int64_t>(sr) + 1) * sh);
        for (int32_t dr = BlockOf(bandTop + dy, dh); dr <= BlockOf(bandBottom - 1 + dy, dh); ++dr) {
            const int64_t top = std::max(bandTop, static_cast<int64_t>(dr) * dh - dy);
            const int64_t bottom = std::min(bandBottom, (static_cast<int64_t>(dr) + 1) * dh - dy);
            for (int32_t sc = BlockOf(srcRect.left, sw); sc <= BlockOf(srcRect.right - 1, sw); ++sc) {
                if (pProgress != nullptr) {
                    pProgress->Progress(1, 1);
                    if (pProgress->IsCancel())
                        return KROZ_CANCELLED;
                }
                HeldBlock src(pSrc);
                if (const KROZSTATUS status = src.LockForReference(sc, sr); status != KROZ_OK)
                    return status;
                const int64_t left = std::max<int64_t>(srcRect.left, static_cast<int64_t>(sc) * sw);
                const int64_t right = std::min<int64_t>(srcRect.right, (static_cast<int64_t>(sc) + 1) * sw);
                if (const KROZSTATUS status = CopySpan(pSrc, src.Bytes(), sc, sr, left, top, right, bottom, pDst, dx, dy);
                    status != KROZ_OK)
                    return status;
                if (const KROZSTATUS status = src.Release(0); status != KROZ_OK)
                    return status;
            }
        }
    }
    return KROZ_OK;
}

KROZSTATUS KroZTccbTools::BlockTransferEx(KroZTccb* pSrc, const KroZRect& srcRect, KroZTccb* pDst,
                                          const KroZPoint& dstPos, _ALPHABLEND_METHOD method, _ZOOMQUALITY,
                                          KroZProgress*)
{
    if (pSrc == nullptr || pDst == nullptr)
        return KROZ_ERR_FAILED;
    KroZRect dstRect;
    if (srcRect.IsEmpty() || !DestinationRect(srcRect, dstPos, &dstRect))
        return KROZ_OK;
    if (pSrc->GetPixelBytes() != 4 || pDst->GetPixelBytes() != 4)
        return KROZ_ERR_TCCB_PIXEL_BYTES;
    TransferEnd end(pDst, dstRect, nullptr);
    // The writer blends each line into what the destination holds, so no separate read of it.
    KroZTccbSequentialHolder reader(pSrc, srcRect, 0, 0, 0, KroZTccb::TRANSFER_COPY, nullptr, nullptr);
    const uint32_t code = method == ALPHABLEND_BLEND  ? KroZTccb::TRANSFER_COLOR_BLEND
                          : method == ALPHABLEND_COPY ? KroZTccb::TRANSFER_COPY
                                                      : KroZTccb::TRANSFER_COMPOSITE;
    KroZTccbSequentialHolder writer(pDst, dstRect, 1, 0, 0, code, nullptr, nullptr);
    if (!reader || !writer)
        return KROZ_ERR_TCCB_NO_ACCESS;
    for (int32_t y = srcRect.top; y < srcRect.bottom; ++y) {
        const void* pLine = reader->GetLine();
        if (pLine == nullptr)
            return KROZ_ERR_TCCB_NO_ACCESS;
        if (const KROZSTATUS status = writer->SetLine(pLine); status != KROZ_OK)
            return status;
    }
    return writer.End();
}

KROZSTATUS KroZTccbTools::BlockXFer(KroZTccb* pSrc, const _KROZRECT& srcRect, const _KROZPOINT& dstPos, KroZTccb* pDst)
{
    if (pSrc == nullptr)
        return KROZ_ERR_FAILED;
    if (pDst == nullptr)
        pDst = pSrc;
    KroZRect dstRect;
    if (KroZRectIsEmpty(srcRect) || !DestinationRect(srcRect, dstPos, &dstRect))
        return KROZ_OK;
    if (pSrc == pDst && KroZRectOverlaps(srcRect, dstRect)) {
        KroZTccbDuplicate copy(pSrc);
        if (copy.Get() == nullptr)
            return KROZ_ERR_NO_MEMORY;
        return BlockXFer(copy.Get(), srcRect, dstPos, pDst);
    }
    if (pSrc->GetPixelBytes() != pDst->GetPixelBytes())
        return KROZ_ERR_FAILED;

    KroZTccbPixelsIO reader;
    KroZTccbPixelsIO writer;
    _KROZRECT touched;
    KROZSTATUS status = reader.BeginAccess(pSrc, kTopLeft, 0, &srcRect, 1);
    if (status != KROZ_OK)
        return status;
    status = writer.BeginAccess(pDst, kTopLeft, 1, &dstRect, 1);
    if (status == KROZ_OK) {
        const size_t bytes = static_cast<size_t>(reader.GetRunLength()) * static_cast<size_t>(pSrc->GetPixelBytes());
        std::unique_ptr<unsigned char[]> run(new (std::nothrow) unsigned char[bytes]);
        if (run == nullptr)
            status = KROZ_ERR_FAILED;
        for (int32_t y = srcRect.top; status == KROZ_OK && y < srcRect.bottom; ++y) {
            status = reader.GetPixels(run.get());
            if (status == KROZ_OK)
                status = writer.SetPixels(run.get());
        }
        writer.EndAccess(&touched);
    }
    reader.EndAccess(&touched);
    return status;
}

KROZSTATUS KroZTccbTools::StretchTransferEx(KroZTccb* pSrc, KroZTccb* pDst, const KroZRect& dstRect,
                                            const KroZMapping2* pMapping, _ALPHABLEND_METHOD method,
                                            _ZOOMQUALITY quality, const KroZColorBlend* pBlend,
                                            KroZProgress* pProgress)
{
    if (dstRect.IsEmpty())
        return KROZ_OK;
    if ((method == ALPHABLEND_BLEND || method == ALPHABLEND_COMPOSITE) && pBlend != nullptr) {
        // The writer only reads the blend's tables.
        return StretchRows(pSrc, pDst, dstRect, pMapping != nullptr ? *pMapping : IdentityMapping(),
                           KroZTccb::TRANSFER_COLOR_BLEND_TABLE, const_cast<KroZColorBlend*>(pBlend), 1, pProgress);
    }
    return StretchTransferExInternal(pSrc, pDst, dstRect, pMapping, method, quality, pProgress);
}

KROZSTATUS KroZTccbTools::StretchTransferExInternal(KroZTccb* pSrc, KroZTccb* pDst, const KroZRect& dstRect,
                                                    const KroZMapping2* pMapping, _ALPHABLEND_METHOD method,
                                                    _ZOOMQUALITY quality, KroZProgress* pProgress)
{
    if (dstRect.IsEmpty())
        return KROZ_OK;
    if (method != ALPHABLEND_ALPHA_MULTIPLY) {
        const KroZPoint at(dstRect.left, dstRect.top);
        if (pMapping == nullptr)
            return BlockTransferEx(pSrc, dstRect, pDst, at, method, quality, pProgress);
        if (pMapping->m_nZoom0x10000 == 0x10000) {
            const int64_t ox = pMapping->m_nOffsetX, oy = pMapping->m_nOffsetY;
            const int64_t l = dstRect.left - ox, t = dstRect.top - oy, r = dstRect.right - ox, b = dstRect.bottom - oy;
            if (l < INT32_MIN || t < INT32_MIN || r > INT32_MAX || b > INT32_MAX)
                return KROZ_ERR_OUT_OF_RANGE;
            const KroZRect moved(static_cast<int32_t>(l), static_cast<int32_t>(t), static_cast<int32_t>(r),
                                 static_cast<int32_t>(b));
            return BlockTransferEx(pSrc, moved, pDst, at, method, quality, pProgress);
        }
    }
    return StretchRows(pSrc, pDst, dstRect, pMapping != nullptr ? *pMapping : IdentityMapping(), WriterCode(method),
                       nullptr, 0, pProgress);
}
