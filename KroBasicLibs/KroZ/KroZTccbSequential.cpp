#include "KroZTccbSequential.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "KroZSemaphoreX.h"
#include "KroZTccb.h"
#include "KroZTccbSection.h"

namespace {

const char* const kSourcePath = "KroBasicLibs/KroZ/KroZTccbSequential";

int32_t Floor32(int64_t a, int64_t b) { return static_cast<int32_t>(KroZTccb::FloorDiv(a, b)); }

} // namespace

// ---- the image's side ----

KroZTccbSequential* KroZTccb::BeginSequentialAccess(const _KROZRECT& rect, unsigned char bWrite, unsigned char optimise,
                                                    unsigned char bNoWholeBlock, uint32_t code, const void* pFill,
                                                    KroZColorBlend* pBlend)
{
    if (KroZRectIsEmpty(rect) || m_nPixelBytes <= 0)
        return nullptr;
    if (bWrite) {
        KroZStBlock<KroZBlockSemaphoreX> guard(&m_TccbLock, __LINE__, kSourcePath);
        m_pSection->PrepareVirtualMemory(rect, m_nPixelBytes);
    }
    return new (std::nothrow) KroZTccbSequential(this, rect, bWrite, optimise, bNoWholeBlock, code, pFill, pBlend);
}

KROZSTATUS KroZTccb::EndSequentialAccess(KroZTccbSequential* pAccess)
{
    if (pAccess == nullptr)
        return KROZ_OK;
    const KROZSTATUS status = pAccess->Finish();
    delete pAccess;
    return status;
}

// ---- the accessor ----

KroZTccbSequential::KroZTccbSequential(KroZTccb* pTccb, const _KROZRECT& rect, unsigned char bWrite,
                                       unsigned char optimise, unsigned char bNoWholeBlock, uint32_t code,
                                       const void* pFill, KroZColorBlend* pBlend)
    : m_pTccb(pTccb), m_Rect(rect), m_bWrite(bWrite ? 1 : 0), m_nOptimize(optimise), m_bNoWholeBlock(bNoWholeBlock),
      m_nCode(code), m_pFill(pFill), m_pBlend(pBlend), m_nBlockWidth(pTccb->GetBlockWidth()),
      m_nBlockHeight(pTccb->GetBlockHeight()), m_nWidth(static_cast<int64_t>(rect.right) - rect.left),
      m_nPixelBytes(pTccb->GetPixelBytes())
{
    const int64_t w = m_nBlockWidth, h = m_nBlockHeight;
    m_nFirstColumn = Floor32(rect.left, w);
    m_nFirstRow = Floor32(rect.top, h);
    m_nEndColumn = Floor32(static_cast<int64_t>(rect.right) - 1, w) + 1;
    m_nEndRow = Floor32(static_cast<int64_t>(rect.bottom) - 1, h) + 1;
    // The aligned edges may lie a block past the 32-bit range, and a rectangle may be wider than
    // it: such buffers fail to allocate rather than wrap.
    const int64_t alignedLeft = m_nFirstColumn * w;
    m_Aligned = {static_cast<int32_t>(std::max<int64_t>(alignedLeft, INT32_MIN)),
                 static_cast<int32_t>(std::max<int64_t>(m_nFirstRow * h, INT32_MIN)),
                 static_cast<int32_t>(std::min<int64_t>(m_nEndColumn * w, INT32_MAX)),
                 static_cast<int32_t>(std::min<int64_t>(m_nEndRow * h, INT32_MAX))};
    m_nBufferWidth = (m_nEndColumn - static_cast<int64_t>(m_nFirstColumn)) * w;
    m_nXOffset = static_cast<int32_t>(rect.left - alignedLeft);
}

KroZTccbSequential::~KroZTccbSequential() { Finish(); }

KROZSTATUS KroZTccbSequential::Finish()
{
    if (m_bFinished)
        return KROZ_OK;
    m_bFinished = 1;
    KROZSTATUS status = KROZ_OK;
    if (m_bWrite && m_pBuffer != nullptr) {
        status = WriteBlockRow();
        if (m_nOptimize == 1 || m_nOptimize == 2) {
            const _KROZRECT rect{m_Aligned.left, m_Aligned.top, m_Aligned.right, m_Aligned.bottom};
            m_pTccb->Optimize(&rect, m_nOptimize == 2 ? 1 : 0, nullptr);
        }
    }
    m_pBuffer.reset();
    return status;
}

KROZSTATUS KroZTccbSequential::AllocBuffer()
{
    const size_t p = static_cast<size_t>(m_nPixelBytes);
    const size_t width = static_cast<size_t>(m_nBufferWidth);
    const size_t rows = static_cast<size_t>(m_nBlockHeight);
    if (m_nBufferWidth > INT32_MAX || width > SIZE_MAX / p || width * p > SIZE_MAX / rows)
        return KROZ_ERR_NO_MEMORY;
    m_nBufferPitch = width * p;
    m_pBuffer.reset(new (std::nothrow) unsigned char[m_nBufferPitch * rows]);
    return m_pBuffer != nullptr ? static_cast<KROZSTATUS>(KROZ_OK) : static_cast<KROZSTATUS>(KROZ_ERR_NO_MEMORY);
}

unsigned char* KroZTccbSequential::BufferRow(int64_t pixelRow) const
{
    return m_pBuffer.get() + static_cast<size_t>(pixelRow - m_nBufferTop) * m_nBufferPitch;
}

KROZSTATUS KroZTccbSequential::ReadBlockRow()
{
    const int64_t h = m_nBlockHeight;
    m_nBufferTop = KroZTccb::FloorDiv(m_Rect.top + static_cast<int64_t>(m_nLineCount), h) * h;
    const auto row = static_cast<int32_t>(m_nBufferTop / h);
    const size_t blockPitch = static_cast<size_t>(m_nBlockWidth) * static_cast<size_t>(m_nPixelBytes);
    for (int32_t c = m_nFirstColumn; c < m_nEndColumn; ++c) {
        KroZTccbPixelBlock block;
        if (const KROZSTATUS status = m_pTccb->LockPixelBlockForReference(&block, c, row); status != KROZ_OK)
            return status;
        const auto* s = static_cast<const unsigned char*>(block.m_pBytes);
        unsigned char* d = m_pBuffer.get() + static_cast<size_t>(c - m_nFirstColumn) * blockPitch;
        for (int64_t j = 0; j < h; ++j, s += blockPitch, d += m_nBufferPitch)
            std::memcpy(d, s, blockPitch);
        if (const KROZSTATUS status = m_pTccb->UnlockPixelBlock(&block, 0); status != KROZ_OK)
            return status;
    }
    return KROZ_OK;
}

void* KroZTccbSequential::GetLine()
{
    if (m_bWrite || m_bFinished)
        return nullptr;
    const int64_t y = m_Rect.top + static_cast<int64_t>(m_nLineCount);
    if (y > INT32_MAX || m_nLineCount == INT32_MAX)
        return nullptr;
    if (m_pBuffer == nullptr) {
        if (AllocBuffer() != KROZ_OK)
            return nullptr;
        if (ReadBlockRow() != KROZ_OK) {
            m_pBuffer.reset();
            return nullptr;
        }
    } else if (y >= m_nBufferTop + m_nBlockHeight && ReadBlockRow() != KROZ_OK) {
        m_pBuffer.reset();
        return nullptr;
    }
    ++m_nLineCount;
    return BufferRow(y) + static_cast<size_t>(m_nXOffset) * static_cast<size_t>(m_nPixelBytes);
}

KROZSTATUS KroZTccbSequential::SetLine(const void* pLine)
{
    if (!m_bWrite)
        return KROZ_ERR_TCCB_READ_ACCESS;
    if (m_bFinished)
        return KROZ_ERR_FAILED;
    const int64_t y = m_Rect.top + static_cast<int64_t>(m_nLineCount);
    if (y > INT32_MAX || m_nLineCount == INT32_MAX)
        return KROZ_ERR_OUT_OF_RANGE;
    if (m_pBuffer == nullptr) {
        if (const KROZSTATUS status = AllocBuffer(); status != KROZ_OK)
            return status;
        m_nBufferTop = KroZTccb::FloorDiv(m_Rect.top, m_nBlockHeight) * m_nBlockHeight;
    }
    m_pTccb->UpdateValidRect(m_Rect.left, static_cast<int32_t>(y), m_Rect.right, static_cast<int32_t>(y) + 1);
    if (y >= m_nBufferTop + m_nBlockHeight) {
        if (const KROZSTATUS status = WriteBlockRow(); status != KROZ_OK)
            return status;
    }
    ++m_nLineCount;
    if (pLine != nullptr) {
        std::memcpy(BufferRow(y) + static_cast<size_t>(m_nXOffset) * static_cast<size_t>(m_nPixelBytes), pLine,
                    static_cast<size_t>(m_nWidth) * static_cast<size_t>(m_nPixelBytes));
    }
    return KROZ_OK;
}

int KroZTccbSequential::SkipLine(int count)
{
    const int64_t left = static_cast<int64_t>(m_Rect.bottom) - m_Rect.top - m_nLineCount;
    const int n = static_cast<int>(std::clamp<int64_t>(count, 0, std::max<int64_t>(left, 0)));
    m_nLineCount += n;
    return n;
}

KROZSTATUS KroZTccbSequential::WriteBlockRow()
{
    const int64_t h = m_nBlockHeight;
    const int64_t w = m_nBlockWidth;
    // Buffer rows b to b + d - 1 hold lines of the rectangle; the rest never reach the blocks.
    int64_t b = m_Rect.top - m_nBufferTop;
    int64_t d = m_nLineCount;
    if (b < 0) {
        d = b + m_nLineCount;
        b = 0;
    }
    const auto a = static_cast<int32_t>(KroZTccb::FloorDiv(m_Rect.top + static_cast<int64_t>(m_nLineCount) - 1, h));
    KROZSTATUS status = KROZ_OK;
    if (d > 0) {
        m_pTccb->PrepareVirtualMemory(m_nEndColumn - m_nFirstColumn);
        const size_t p = static_cast<size_t>(m_nPixelBytes);
        const size_t blockPitch = static_cast<size_t>(w) * p;
        for (int32_t c = m_nFirstColumn; c < m_nEndColumn && status == KROZ_OK; ++c) {
            const int64_t x0 = c == m_nFirstColumn ? m_nXOffset : 0;
            int64_t n = m_Rect.right - static_cast<int64_t>(c) * w - x0;
            if (n <= 0)
                break;
            n = std::min(n, w - x0);
            const unsigned char* pColumn = m_pBuffer.get() + static_cast<size_t>(c - m_nFirstColumn) * blockPitch;
            KroZTccbPixelBlock block;
            const bool bWhole = n == w && d == h && !m_bNoWholeBlock && m_nCode == KroZTccb::TRANSFER_COPY;
            status = m_pTccb->LockPixelBlockForModify(&block, c, a, bWhole ? 1 : 0);
            if (status != KROZ_OK)
                break;
            auto* pBlock = static_cast<unsigned char*>(block.m_pBytes);
            unsigned char bChanged = bWhole ? 1 : 0;
            for (int64_t j = b; j < b + d; ++j) {
                unsigned char* pDst = pBlock + static_cast<size_t>(j) * blockPitch + static_cast<size_t>(x0) * p;
                const unsigned char* pSrc = pColumn + static_cast<size_t>(j) * m_nBufferPitch + static_cast<size_t>(x0) * p;
                if (bWhole)
                    std::memcpy(pDst, pSrc, blockPitch);
                else
                    bChanged |= KroZTccb::TransferPixelBlock(pDst, pSrc, static_cast<int>(n), m_nCode, m_nPixelBytes,
                                                             m_pFill, m_pBlend);
            }
            status = m_pTccb->UnlockPixelBlock(&block, bChanged);
        }
    }
    m_nBufferTop += h;
    if (status != KROZ_OK)
        return status;
    if (d > 0 && (m_nOptimize == 1 || m_nOptimize == 2)) {
        const _KROZRECT rect{m_Aligned.left, static_cast<int32_t>(std::clamp<int64_t>(a * h, INT32_MIN, INT32_MAX)),
                             m_Aligned.right, static_cast<int32_t>(std::clamp<int64_t>((a + 1) * h, INT32_MIN, INT32_MAX))};
        m_pTccb->Optimize(&rect, m_nOptimize == 2 ? 1 : 0, nullptr);
    }
    return KROZ_OK;
}
