#pragma once
// The point sampling of a scaled copy: destination pixel (x, y) takes the source pixel that the
// mapping's inverse sends it to, clamped into the source rectangle, so the source's edge rows and
// columns repeat beyond it. Source rows come from a forward-only row source and each is visited
// once, however many destination rows use it; only the sampled pixels of a row are read.

#include <cstdint>
#include <functional>
#include <vector>

#include "KroZPixel.h"
#include "KroZRect.h"
#include "KroZStatus.h"

class KroZMapping2;
class KroZProgress;

class KroZTccbStretchSampler {
public:
    // The source rows, forward only.
    class RowSource {
    public:
        virtual ~RowSource() = default;
        // Called once before the rows with the columns every row will be sampled at and the
        // rows that will be gathered (ascending, possibly repeated), relative to the source
        // rectangle's corner; false when the source cannot prepare for them.
        virtual bool Prepare(const std::vector<int32_t>& columns, const std::vector<int32_t>& rows) = 0;
        // Moves to the next row, the first call to the source rectangle's top; false when the
        // row cannot be had.
        virtual bool NextRow() = 0;
        // The current row's pixels at the prepared columns, in their order; valid until the
        // next call of NextRow.
        virtual const _KROZPIXEL32* Row() const = 0;
    };
    // Takes one finished destination row.
    using PutLine = std::function<KROZSTATUS(const void*)>;

    // The source rectangle the destination rectangle needs: the inverse conversion, grown until
    // its forward conversion covers the destination (at most 20 passes).
    static KroZRect SourceRect(const KroZMapping2& mapping, const KroZRect& dstRect);

    // KROZ_ERR_NO_MEMORY when the index tables cannot be made.
    KROZSTATUS Init(const KroZMapping2& mapping, const KroZRect& dstRect, const KroZRect& srcRect);
    // 0, 1 when the progress cancelled, KROZ_ERR_TCCB_NO_ACCESS for a source row that cannot be
    // had, or the sink's status.
    KROZSTATUS Run(RowSource& source, const PutLine& put, KroZProgress* pProgress) const;

private:
    KroZRect m_Dst;
    KroZRect m_Src;
    std::vector<int32_t> m_SrcColumn;  // per destination column, relative to the source left
    std::vector<int32_t> m_SrcRow;     // per destination row, relative to the source top
};
