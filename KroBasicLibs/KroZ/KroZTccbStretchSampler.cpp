#include "KroZTccbStretchSampler.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "KroZBuffer.h"
#include "KroZMapping2.h"
#include "KroZPixel.h"
#include "KroZProgress.h"
#include "KroZTccb.h"

namespace {

constexpr int kGrowPasses = 20;

// Index of each of count positions from `from` on, clamped into [0, extent).
KROZSTATUS Clamped(const KroZBuffer<int>& lut, int count, int32_t origin, int32_t extent, std::vector<int32_t>* pOut)
{
    try {
        pOut->resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        return KROZ_ERR_NO_MEMORY;
    }
    const int* p = lut.GetBuffer();
    for (int i = 0; i < count; ++i)
        (*pOut)[static_cast<size_t>(i)] = static_cast<int32_t>(
            std::clamp<int64_t>(static_cast<int64_t>(p[i]) - origin, 0, static_cast<int64_t>(extent) - 1));
    return KROZ_OK;
}

} // namespace

KroZRect KroZTccbStretchSampler::SourceRect(const KroZMapping2& mapping, const KroZRect& dstRect)
{
    KroZRect src = mapping.Rconvert(dstRect);
    for (int pass = 0; pass < kGrowPasses; ++pass) {
        const KroZRect forward = mapping.Convert(src);
        bool moved = false;
        const auto grow = [&moved](int32_t& edge, bool needed, int step) {
            if (needed && ((step < 0 && edge > INT32_MIN) || (step > 0 && edge < INT32_MAX))) {
                edge += step;
                moved = true;
            }
        };
        grow(src.left, forward.left > dstRect.left, -1);
        grow(src.right, forward.right < dstRect.right, 1);
        grow(src.top, forward.top > dstRect.top, -1);
        grow(src.bottom, forward.bottom < dstRect.bottom, 1);
        if (!moved)
            break;
    }
    return src;
}

KROZSTATUS KroZTccbStretchSampler::Init(const KroZMapping2& mapping, const KroZRect& dstRect, const KroZRect& srcRect)
{
    m_Dst = dstRect;
    m_Src = srcRect;
    if (dstRect.IsEmpty() || srcRect.IsEmpty())
        return KROZ_ERR_INVALID_ARG;
    KroZBuffer<int> columns;
    KroZBuffer<int> rows;
    if (mapping.MakeLUTRconvertX(&columns, dstRect.left, dstRect.right) != 0 ||
        mapping.MakeLUTRconvertY(&rows, dstRect.top, dstRect.bottom) != 0)
        return KROZ_ERR_NO_MEMORY;
    const int width = static_cast<int>(static_cast<int64_t>(dstRect.right) - dstRect.left);
    const int height = static_cast<int>(static_cast<int64_t>(dstRect.bottom) - dstRect.top);
    const auto srcWidth = static_cast<int32_t>(static_cast<int64_t>(srcRect.right) - srcRect.left);
    const auto srcHeight = static_cast<int32_t>(static_cast<int64_t>(srcRect.bottom) - srcRect.top);
    if (const KROZSTATUS status = Clamped(columns, width, srcRect.left, srcWidth, &m_SrcColumn); status != KROZ_OK)
        return status;
    return Clamped(rows, height, srcRect.top, srcHeight, &m_SrcRow);
}

KROZSTATUS KroZTccbStretchSampler::Run(RowSource& source, const PutLine& put, KroZProgress* pProgress) const
{
    if (!source.Prepare(m_SrcColumn, m_SrcRow))
        return KROZ_ERR_TCCB_NO_ACCESS;
    int32_t held = -1;  // source row the source stands on, relative to the source top
    for (const int32_t row : m_SrcRow) {
        if (pProgress != nullptr) {
            pProgress->Progress(1, 1);
            if (pProgress->IsCancel())
                return KROZ_CANCELLED;
        }
        for (; held < row; ++held) {
            if (!source.NextRow())
                return KROZ_ERR_TCCB_NO_ACCESS;
        }
        if (const KROZSTATUS status = put(source.Row()); status != KROZ_OK)
            return status;
    }
    return KROZ_OK;
}
