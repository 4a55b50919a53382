#pragma once
// The block table of a tiled image: for each block row from the first, the virtual-memory block
// numbers of a range of block columns. -1, and every position outside the stored ranges, means
// "no block of its own". The table only grows. It neither takes nor gives back block references:
// the image that owns it holds one reference per entry that is not -1.
//
// Not locked: the owning image's lock guards it.

#include <cstdint>

#include "KroZRect.h"
#include "KroZStatus.h"

class KroZMemVirtual;

class KroZTccbBlockLine {
public:
    KroZTccbBlockLine() = default;
    ~KroZTccbBlockLine();
    KroZTccbBlockLine(const KroZTccbBlockLine&) = delete;
    KroZTccbBlockLine& operator=(const KroZTccbBlockLine&) = delete;

    // The entry at nColumn, -1 outside the range.
    int32_t GetBlock(int32_t nColumn) const;
    // Enters a number, growing the range with -1 in the gaps; KROZ_ERR_NO_MEMORY leaves it as it was.
    KROZSTATUS SetBlock(int32_t nColumn, int32_t nBlock);
    // A copy of the source's columns between nLeft and nRight (exclusive), every entry shared once
    // more in pVM. A failed share ends the copy with its status, the rest left -1.
    KROZSTATUS Dup(KroZMemVirtual* pVM, const KroZTccbBlockLine& src);
    KROZSTATUS Dup(KroZMemVirtual* pVM, const KroZTccbBlockLine& src, int32_t nLeft, int32_t nRight);
    void Free();

    int32_t m_nFirstColumn = 0;
    int32_t m_nColumnNum = 0;
    int32_t* m_pBlock = nullptr;  // m_nColumnNum entries
};

class KroZTccbBlock {
public:
    KroZTccbBlock() = default;
    virtual ~KroZTccbBlock();
    KroZTccbBlock(const KroZTccbBlock&) = delete;
    KroZTccbBlock& operator=(const KroZTccbBlock&) = delete;

    // The entry at (nColumn, nRow), -1 when the position has no block.
    int32_t GetBlock(int32_t nColumn, int32_t nRow) const;
    // Enters a number, growing rows and columns as needed; KROZ_ERR_NO_MEMORY leaves the table as it was.
    KROZSTATUS SetBlock(int32_t nColumn, int32_t nRow, int32_t nBlock);
    // Replaces this (empty) table by a copy of the source, sharing every entry once more in pVM;
    // the form with a block rectangle (right and bottom exclusive) copies only what lies inside.
    KROZSTATUS Dup(KroZMemVirtual* pVM, const KroZTccbBlock& src);
    KROZSTATUS Dup(KroZMemVirtual* pVM, const KroZTccbBlock& src, const _KROZRECT& blockRect);
    // Forgets every row without giving references back.
    void FreeTable();

    int32_t GetFirstRow() const { return m_nFirstRow; }
    int32_t GetRowNum() const { return m_nRowNum; }
    const KroZTccbBlockLine* GetLine(int32_t nRow) const;

protected:
    int32_t m_nFirstRow = 0;
    int32_t m_nRowNum = 0;
    KroZTccbBlockLine* m_pLine = nullptr;  // m_nRowNum rows
};
