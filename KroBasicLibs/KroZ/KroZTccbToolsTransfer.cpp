// Copies and scaled copies between tiled images.

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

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

// Copies the piece [left, right) x [top, bottom) of source block (sc, sr), in source pixels,
// into every destination block it lands on, left to right.
KROZSTATUS CopyPiece(KroZTccb* pSrc, const void* pSrcBytes, int32_t sc, int32_t sr, int64_t left, int64_t top,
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
    KroZTccbSequentialHolder reader(pSrc, srcRect, 0, 0, 0, KroZTccb::TRANSFER_COPY, nullptr, nullptr);
    KroZTccbSequentialHolder writer(pDst, dstRect, 1, optimise, 0, code, nullptr, pBlend);
    if (!reader || !writer)
        return KROZ_ERR_TCCB_NO_ACCESS;
    KroZTccbStretchSampler sampler;
    if (const KROZSTATUS status = sampler.Init(mapping, dstRect, srcRect); status != KROZ_OK)
        return status;
    if (pProgress != nullptr)
        pProgress->StartProgress(static_cast<int32_t>(std::min<int64_t>(
            static_cast<int64_t>(dstRect.bottom) - dstRect.top, INT32_MAX)));
    KROZSTATUS status = sampler.Run([&reader] { return static_cast<const void*>(reader->GetLine()); },
                                    [&writer](const void* pLine) { return writer->SetLine(pLine); }, pProgress);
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
                if (const KROZSTATUS status = CopyPiece(pSrc, src.Bytes(), sc, sr, left, top, right, bottom, pDst, dx, dy);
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
