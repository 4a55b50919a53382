#include "KroZTccbBlock.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "KroZMemVirtual.h"
#include "KroZNoThrowAlloc.h"

namespace {

// The count of the inclusive range first .. last, or -1 when it does not fit an int32.
int32_t RangeCount(int64_t first, int64_t last)
{
    const int64_t n = last - first + 1;
    return n >= 1 && n <= INT32_MAX ? static_cast<int32_t>(n) : -1;
}

} // namespace

// ---- KroZTccbBlockLine ----

KroZTccbBlockLine::~KroZTccbBlockLine() { Free(); }

void KroZTccbBlockLine::Free()
{
    delete[] m_pBlock;
    m_pBlock = nullptr;
    m_nFirstColumn = 0;
    m_nColumnNum = 0;
}

int32_t KroZTccbBlockLine::GetBlock(int32_t nColumn) const
{
    const int64_t i = static_cast<int64_t>(nColumn) - m_nFirstColumn;
    return i >= 0 && i < m_nColumnNum ? m_pBlock[i] : -1;
}

KROZSTATUS KroZTccbBlockLine::SetBlock(int32_t nColumn, int32_t nBlock)
{
    if (m_nColumnNum == 0) {
        int32_t* p = KroZNewArrayNoThrow<int32_t>(1);
        if (p == nullptr)
            return KROZ_ERR_NO_MEMORY;
        delete[] m_pBlock;
        m_pBlock = p;
        m_pBlock[0] = nBlock;
        m_nFirstColumn = nColumn;
        m_nColumnNum = 1;
        return KROZ_OK;
    }
    const int64_t last = static_cast<int64_t>(m_nFirstColumn) + m_nColumnNum - 1;
    if (nColumn < m_nFirstColumn || nColumn > last) {
        const int64_t first = std::min<int64_t>(nColumn, m_nFirstColumn);
        const int32_t count = RangeCount(first, std::max<int64_t>(nColumn, last));
        if (count < 0)
            return KROZ_ERR_NO_MEMORY;
        int32_t* p = KroZNewArrayNoThrow<int32_t>(static_cast<size_t>(count));
        if (p == nullptr)
            return KROZ_ERR_NO_MEMORY;
        std::fill(p, p + count, -1);
        std::copy(m_pBlock, m_pBlock + m_nColumnNum, p + (m_nFirstColumn - first));
        delete[] m_pBlock;
        m_pBlock = p;
        m_nFirstColumn = static_cast<int32_t>(first);
        m_nColumnNum = count;
    }
    m_pBlock[static_cast<int64_t>(nColumn) - m_nFirstColumn] = nBlock;
    return KROZ_OK;
}

KROZSTATUS KroZTccbBlockLine::Dup(KroZMemVirtual* pVM, const KroZTccbBlockLine& src)
{
    return Dup(pVM, src, INT32_MIN, INT32_MAX);
}

KROZSTATUS KroZTccbBlockLine::Dup(KroZMemVirtual* pVM, const KroZTccbBlockLine& src, int32_t nLeft, int32_t nRight)
{
    Free();
    const int64_t first = std::max<int64_t>(src.m_nFirstColumn, nLeft);
    const int64_t last = std::min<int64_t>(static_cast<int64_t>(src.m_nFirstColumn) + src.m_nColumnNum - 1,
                                           static_cast<int64_t>(nRight) - 1);
    if (src.m_nColumnNum <= 0 || last < first)
        return KROZ_OK;
    const int32_t count = static_cast<int32_t>(last - first + 1);
    m_pBlock = KroZNewArrayNoThrow<int32_t>(static_cast<size_t>(count));
    if (m_pBlock == nullptr)
        return KROZ_ERR_NO_MEMORY;
    std::fill(m_pBlock, m_pBlock + count, -1);
    m_nFirstColumn = static_cast<int32_t>(first);
    m_nColumnNum = count;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t k = src.m_pBlock[first - src.m_nFirstColumn + i];
        if (k < 0)
            continue;
        const int shared = pVM != nullptr ? pVM->Dup(k) : KROZ_ERR_FAILED;
        if (shared < 0)
            return static_cast<KROZSTATUS>(shared);
        m_pBlock[i] = k;
    }
    return KROZ_OK;
}

// ---- KroZTccbBlock ----

KroZTccbBlock::~KroZTccbBlock() { FreeTable(); }

void KroZTccbBlock::FreeTable()
{
    delete[] m_pLine;
    m_pLine = nullptr;
    m_nFirstRow = 0;
    m_nRowNum = 0;
}

const KroZTccbBlockLine* KroZTccbBlock::GetLine(int32_t nRow) const
{
    const int64_t i = static_cast<int64_t>(nRow) - m_nFirstRow;
    return i >= 0 && i < m_nRowNum ? &m_pLine[i] : nullptr;
}

int32_t KroZTccbBlock::GetBlock(int32_t nColumn, int32_t nRow) const
{
    const KroZTccbBlockLine* pLine = GetLine(nRow);
    return pLine != nullptr ? pLine->GetBlock(nColumn) : -1;
}

KROZSTATUS KroZTccbBlock::SetBlock(int32_t nColumn, int32_t nRow, int32_t nBlock)
{
    const int64_t last = static_cast<int64_t>(m_nFirstRow) + m_nRowNum - 1;
    if (m_nRowNum == 0 || nRow < m_nFirstRow || nRow > last) {
        const int64_t first = m_nRowNum == 0 ? nRow : std::min<int64_t>(nRow, m_nFirstRow);
        const int32_t count = RangeCount(first, m_nRowNum == 0 ? nRow : std::max<int64_t>(nRow, last));
        if (count < 0)
            return KROZ_ERR_NO_MEMORY;
        KroZTccbBlockLine* p = KroZNewArrayNoThrow<KroZTccbBlockLine>(static_cast<size_t>(count));
        if (p == nullptr)
            return KROZ_ERR_NO_MEMORY;
        // The rows move over without copying their arrays.
        for (int32_t i = 0; i < m_nRowNum; ++i) {
            KroZTccbBlockLine& to = p[m_nFirstRow - first + i];
            to.m_nFirstColumn = m_pLine[i].m_nFirstColumn;
            to.m_nColumnNum = m_pLine[i].m_nColumnNum;
            to.m_pBlock = m_pLine[i].m_pBlock;
            m_pLine[i].m_pBlock = nullptr;
            m_pLine[i].m_nColumnNum = 0;
        }
        KroZTccbBlockLine* pOld = m_pLine;
        m_pLine = p;
        m_nFirstRow = static_cast<int32_t>(first);
        m_nRowNum = count;
        delete[] pOld;
    }
    return m_pLine[static_cast<int64_t>(nRow) - m_nFirstRow].SetBlock(nColumn, nBlock);
}

KROZSTATUS KroZTccbBlock::Dup(KroZMemVirtual* pVM, const KroZTccbBlock& src)
{
    return Dup(pVM, src, _KROZRECT{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
}

KROZSTATUS KroZTccbBlock::Dup(KroZMemVirtual* pVM, const KroZTccbBlock& src, const _KROZRECT& blockRect)
{
    FreeTable();
    const int64_t first = std::max<int64_t>(src.m_nFirstRow, blockRect.top);
    const int64_t last = std::min<int64_t>(static_cast<int64_t>(src.m_nFirstRow) + src.m_nRowNum - 1,
                                           static_cast<int64_t>(blockRect.bottom) - 1);
    if (src.m_nRowNum <= 0 || last < first)
        return KROZ_OK;
    const int32_t count = static_cast<int32_t>(last - first + 1);
    m_pLine = KroZNewArrayNoThrow<KroZTccbBlockLine>(static_cast<size_t>(count));
    if (m_pLine == nullptr)
        return KROZ_ERR_NO_MEMORY;
    m_nFirstRow = static_cast<int32_t>(first);
    m_nRowNum = count;
    for (int32_t i = 0; i < count; ++i) {
        const KROZSTATUS status =
            m_pLine[i].Dup(pVM, src.m_pLine[first - src.m_nFirstRow + i], blockRect.left, blockRect.right);
        if (status != KROZ_OK)
            return status;
    }
    return KROZ_OK;
}
