#include "KroZTccbGetPixel.h"

#include <algorithm>
#include <cstring>

KroZTccbGetPixel::~KroZTccbGetPixel() { Release(); }

void KroZTccbGetPixel::Release()
{
    if (m_pBytes != nullptr)
        m_pTccb->UnlockPixelBlock(&m_Block, 0);
    m_Block = KroZTccbPixelBlock();
    m_Rect = {0, 0, 0, 0};
    m_pBytes = nullptr;
}

KROZSTATUS KroZTccbGetPixel::LockBlock(int32_t x, int32_t y)
{
    Release();
    const int32_t w = m_pTccb->GetBlockWidth();
    const int32_t h = m_pTccb->GetBlockHeight();
    const auto column = static_cast<int32_t>(KroZTccb::FloorDiv(x, w));
    const auto row = static_cast<int32_t>(KroZTccb::FloorDiv(y, h));
    if (m_pTccb->LockPixelBlockForReference(&m_Block, column, row) != KROZ_OK || m_Block.m_pBytes == nullptr) {
        m_Block = KroZTccbPixelBlock();
        return KROZ_ERR_TCCB_LOCK_NO_MEMORY;
    }
    // The right and bottom edges of the last blocks of the plane lie past the 32-bit range.
    const int64_t left = static_cast<int64_t>(column) * w;
    const int64_t top = static_cast<int64_t>(row) * h;
    m_Rect = {static_cast<int32_t>(left), static_cast<int32_t>(top),
              static_cast<int32_t>(std::min<int64_t>(left + w, INT32_MAX)),
              static_cast<int32_t>(std::min<int64_t>(top + h, INT32_MAX))};
    m_pBytes = static_cast<const unsigned char*>(m_Block.m_pBytes);
    return KROZ_OK;
}

KROZSTATUS KroZTccbGetPixel::GetPixel(int32_t x, int32_t y, void* pDst)
{
    const bool bInside = m_pBytes != nullptr && x >= m_Rect.left && y >= m_Rect.top &&
                         (x < m_Rect.right || m_Rect.right == INT32_MAX) &&
                         (y < m_Rect.bottom || m_Rect.bottom == INT32_MAX);
    if (!bInside) {
        if (const KROZSTATUS status = LockBlock(x, y); status != KROZ_OK)
            return status;
    }
    const int64_t w = m_pTccb->GetBlockWidth();
    const int64_t p = m_pTccb->GetPixelBytes();
    const int64_t offset = ((static_cast<int64_t>(y) - m_Rect.top) * w + (static_cast<int64_t>(x) - m_Rect.left)) * p;
    std::memcpy(pDst, m_pBytes + offset, static_cast<size_t>(p));
    return KROZ_OK;
}
