#pragma once
// The point sampling of a scaled copy: destination pixel (x, y) takes the source pixel that the
// mapping's inverse sends it to, clamped into the source rectangle, so the source's edge rows and
// columns repeat beyond it. Source rows come from a forward-only line source and are each taken
// at most once, however many destination rows use them.

#include <cstdint>
#include <functional>
#include <vector>

#include "KroZRect.h"
#include "KroZStatus.h"

class KroZMapping2;
class KroZProgress;

class KroZTccbStretchSampler {
public:
    // The next source row of 4-byte pixels, top to bottom; null when it cannot be had.
    using NextSourceLine = std::function<const void*()>;
    // Takes one finished destination row.
    using PutLine = std::function<KROZSTATUS(const void*)>;

    // The source rectangle the destination rectangle needs: the inverse conversion, grown until
    // its forward conversion covers the destination (at most 20 passes).
    static KroZRect SourceRect(const KroZMapping2& mapping, const KroZRect& dstRect);

    // KROZ_ERR_NO_MEMORY when the index tables cannot be made.
    KROZSTATUS Init(const KroZMapping2& mapping, const KroZRect& dstRect, const KroZRect& srcRect);
    // 0, 1 when the progress cancelled, KROZ_ERR_TCCB_NO_ACCESS for a missing source line, or the
    // sink's status.
    KROZSTATUS Run(const NextSourceLine& next, const PutLine& put, KroZProgress* pProgress) const;

private:
    KroZRect m_Dst;
    KroZRect m_Src;
    std::vector<int32_t> m_SrcColumn;  // per destination column, relative to the source left
    std::vector<int32_t> m_SrcRow;     // per destination row, relative to the source top
};
