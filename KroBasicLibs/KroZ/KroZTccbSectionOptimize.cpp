#include <algorithm>
#include <climits>
#include <cstdint>

#include "KroZMemVirtual.h"
#include "KroZNoThrowAlloc.h"
#include "KroZTccb.h"
#include "KroZTccbSection.h"

namespace {

const char* const kSourcePath = "KroBasicLibs/KroZ/KroZTccbSectionOptimize";

using Lock = KroZStBlock<KroZBlockSemaphoreX>;
using Candidate = _KROZTCCBSECTION_OPTIMIZE_TMP_BUFF;

constexpr int kPairwiseLimit = 30;
constexpr uint32_t kListNum = 2048;

int32_t FloorDiv(int64_t a, int64_t b) { return static_cast<int32_t>(KroZTccb::FloorDiv(a, b)); }

bool IsEmpty(const _KROZRECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The reference's lock, taken without waiting because the image's is already held.
class TryLock {
public:
    explicit TryLock(KroZBlockSemaphoreX* pLock)
        : m_pLock(pLock != nullptr && pLock->LockNoWaitExclusive(__LINE__, kSourcePath) ? pLock : nullptr)
    {
    }
    ~TryLock()
    {
        if (m_pLock != nullptr)
            m_pLock->UnlockExclusive();
    }
    TryLock(const TryLock&) = delete;
    TryLock& operator=(const TryLock&) = delete;
    bool Held() const { return m_pLock != nullptr; }

private:
    KroZBlockSemaphoreX* m_pLock;
};

// Calls visit(column, row, block) for every block of the table inside the inclusive block range,
// rows top to bottom, columns left to right.
template <class Visit>
void ForEachBlock(const KroZTccbBlock& table, int32_t c0, int32_t r0, int32_t c1, int32_t r1, Visit visit)
{
    const int64_t firstRow = std::max<int64_t>(r0, table.GetFirstRow());
    const int64_t lastRow = std::min<int64_t>(r1, static_cast<int64_t>(table.GetFirstRow()) + table.GetRowNum() - 1);
    for (int64_t row = firstRow; row <= lastRow; ++row) {
        const KroZTccbBlockLine* pLine = table.GetLine(static_cast<int32_t>(row));
        const int64_t first = std::max<int64_t>(c0, pLine->m_nFirstColumn);
        const int64_t last = std::min<int64_t>(c1, static_cast<int64_t>(pLine->m_nFirstColumn) + pLine->m_nColumnNum - 1);
        for (int64_t column = first; column <= last; ++column) {
            const int32_t k = pLine->m_pBlock[column - pLine->m_nFirstColumn];
            if (k >= 0)
                visit(static_cast<int32_t>(column), static_cast<int32_t>(row), k);
        }
    }
}

} // namespace

int KroZTccbSection::MergeBlocks(int a, int b, unsigned char bSwapIn, KroZTccbSaveTbl* pSaveTbl)
{
    return m_pMemVirtual->Optimize(a, b, bSwapIn, pSaveTbl);
}

bool KroZTccbSection::IsCandidate(int nBlock, unsigned char bSwapIn) const
{
    if (bSwapIn)
        return true;
    Lock guard(m_pMemVirtual->GetLock(), __LINE__, kSourcePath);
    const KroZMemVirtualHandle* pHandle = m_pMemVirtual->GetHandle(nBlock);
    return pHandle != nullptr && pHandle->m_pMemory != nullptr;
}

void KroZTccbSection::MergeCandidates(KroZTccb* pTccb, Candidate& a, Candidate& b, int nSurvivor)
{
    for (Candidate* p : {&a, &b}) {
        if (p->nBlock != nSurvivor) {
            pTccb->SetBlock(p->nColumn, p->nRow, nSurvivor);
            p->nBlock = nSurvivor;
        }
    }
}

KROZSTATUS KroZTccbSection::ShareAmong(KroZTccb* pTccb, Candidate* pCand, int n, unsigned char bSwapIn,
                                       KroZTccbSaveTbl* pSaveTbl)
{
    if (n < kPairwiseLimit) {
        for (int i = 0; i < n; ++i) {
            for (int k = i + 1; k < n; ++k) {
                if (pCand[i].nBlock == pCand[k].nBlock)
                    continue;
                const int s = MergeBlocks(pCand[i].nBlock, pCand[k].nBlock, bSwapIn, pSaveTbl);
                if (s >= 0)
                    MergeCandidates(pTccb, pCand[i], pCand[k], s);
            }
        }
        return KROZ_OK;
    }
    // Blocks with different check codes cannot be equal: candidates are grouped by a hash of the
    // code into kListNum lists (one array ordered by list) and compared only within their list.
    uint32_t* pList = KroZNewArrayNoThrow<uint32_t>(static_cast<size_t>(n));
    uint32_t* pStart = KroZNewArrayNoThrow<uint32_t>(kListNum + 1);
    Candidate* pSorted = KroZNewArrayNoThrow<Candidate>(static_cast<size_t>(n));
    int* pOrder = KroZNewArrayNoThrow<int>(static_cast<size_t>(n));
    KROZSTATUS status = KROZ_OK;
    if (pList == nullptr || pStart == nullptr || pSorted == nullptr || pOrder == nullptr) {
        status = KROZ_ERR_NO_MEMORY;
    } else {
        for (int i = 0; i < n; ++i) {
            const uint32_t c = m_pMemVirtual->GetCheckCode(pCand[i].nBlock, 1, bSwapIn);
            pList[i] = (c ^ (c >> 16)) & (kListNum - 1);
            ++pStart[pList[i] + 1];
        }
        for (uint32_t l = 0; l < kListNum; ++l)
            pStart[l + 1] += pStart[l];
        for (int i = 0; i < n; ++i)
            pOrder[i] = i;
        // Within a list: by block number, candidate order among equal numbers.
        std::sort(pOrder, pOrder + n, [&](int x, int y) {
            if (pList[x] != pList[y])
                return pList[x] < pList[y];
            if (pCand[x].nBlock != pCand[y].nBlock)
                return pCand[x].nBlock < pCand[y].nBlock;
            return x < y;
        });
        for (int i = 0; i < n; ++i)
            pSorted[i] = pCand[pOrder[i]];
        for (uint32_t l = 0; l < kListNum; ++l) {
            Candidate* seg = pSorted + pStart[l];
            const int m = static_cast<int>(pStart[l + 1] - pStart[l]);
            int i = 0;
            while (m - i >= 2) {
                bool bMerged = false;
                int k = i + 1;
                while (k < m) {
                    if (seg[k].nBlock == seg[i].nBlock) {
                        ++k;
                        continue;
                    }
                    const int s = MergeBlocks(seg[i].nBlock, seg[k].nBlock, bSwapIn, pSaveTbl);
                    if (s >= 0) {
                        MergeCandidates(pTccb, seg[i], seg[k], s);
                        bMerged = true;
                        ++k;
                    } else {
                        const int32_t failed = seg[k].nBlock;
                        while (k < m && seg[k].nBlock == failed)
                            ++k;
                    }
                }
                const int32_t own = seg[i].nBlock;
                ++i;
                if (!bMerged) {
                    while (i < m && seg[i].nBlock == own)
                        ++i;
                }
            }
        }
    }
    delete[] pList;
    delete[] pStart;
    delete[] pSorted;
    delete[] pOrder;
    return status;
}

KROZSTATUS KroZTccbSection::Optimize(KroZTccb* pTccb, KroZTccb* pRefTccb, const _KROZRECT* pRect,
                                     unsigned char bIntra, unsigned char bSwapIn, const _KROZRECT* pRefRect,
                                     KroZTccbSaveTbl* pSaveTbl)
{
    if (pTccb == nullptr)
        return KROZ_OK;
    // The image's lock, then the reference's without waiting (a busy reference only loses the
    // sharing with it), then ours: no entry of either table changes meanwhile.
    Lock imageGuard(pTccb->GetTccbLock(), __LINE__, kSourcePath);
    TryLock refGuard(pRefTccb != nullptr && pRefTccb != pTccb ? pRefTccb->GetTccbLock() : nullptr);
    if (!refGuard.Held())
        pRefTccb = nullptr;
    Lock guard(&m_SectionLock, __LINE__, kSourcePath);
    if (m_pMemVirtual == nullptr)
        return KROZ_OK;

    _KROZRECT area = pRect != nullptr ? *pRect : pTccb->m_ValidRect;
    _KROZRECT refArea = area;
    if (pRefTccb != nullptr && pRefRect != nullptr) {
        const int64_t dx = static_cast<int64_t>(pRefRect->left) - area.left;
        const int64_t dy = static_cast<int64_t>(pRefRect->top) - area.top;
        const int64_t l = std::max<int64_t>(area.left + dx, pRefRect->left);
        const int64_t t = std::max<int64_t>(area.top + dy, pRefRect->top);
        const int64_t r = std::min<int64_t>(area.right + dx, pRefRect->right);
        const int64_t b = std::min<int64_t>(area.bottom + dy, pRefRect->bottom);
        if (r <= l || b <= t)
            return KROZ_OK;
        refArea = {static_cast<int32_t>(l), static_cast<int32_t>(t), static_cast<int32_t>(r), static_cast<int32_t>(b)};
        area = {static_cast<int32_t>(l - dx), static_cast<int32_t>(t - dy), static_cast<int32_t>(r - dx),
                static_cast<int32_t>(b - dy)};
    }
    if (IsEmpty(area))
        return KROZ_OK;
    const int w = pTccb->m_nBlockWidth;
    const int h = pTccb->m_nBlockHeight;
    const int32_t c0 = FloorDiv(area.left, w);
    const int32_t r0 = FloorDiv(area.top, h);
    const int32_t c1 = FloorDiv(static_cast<int64_t>(area.right) - 1, w);
    const int32_t r1 = FloorDiv(static_cast<int64_t>(area.bottom) - 1, h);

    int n = 0;
    ForEachBlock(*pTccb, c0, r0, c1, r1, [&](int32_t, int32_t, int32_t) { ++n; });
    Candidate* pCand = nullptr;
    if (bIntra && n > 0) {
        pCand = KroZNewArrayNoThrow<Candidate>(static_cast<size_t>(n));
        if (pCand == nullptr)
            return KROZ_ERR_NO_MEMORY;
    }
    int nCand = 0;
    if (pRefTccb != nullptr) {
        const int32_t rc0 = FloorDiv(refArea.left, pRefTccb->m_nBlockWidth);
        const int32_t rr0 = FloorDiv(refArea.top, pRefTccb->m_nBlockHeight);
        ForEachBlock(*pTccb, c0, r0, c1, r1, [&](int32_t column, int32_t row, int32_t v) {
            const int32_t rc = static_cast<int32_t>(static_cast<int64_t>(rc0) + column - c0);
            const int32_t rr = static_cast<int32_t>(static_cast<int64_t>(rr0) + row - r0);
            const int32_t wk = pRefTccb->GetBlock(rc, rr);
            if (wk < 0 || wk == v)
                return;
            const int s = MergeBlocks(v, wk, bSwapIn, pSaveTbl);
            if (s >= 0) {
                if (v != s)
                    pTccb->SetBlock(column, row, s);
                if (wk != s)
                    pRefTccb->SetBlock(rc, rr, s);
            } else if (pCand != nullptr && IsCandidate(v, bSwapIn)) {
                pCand[nCand++] = {column, row, v};
            }
        });
        const int32_t vd = pTccb->m_nDefaultBlock;
        const int32_t wd = pRefTccb->m_nDefaultBlock;
        if (vd >= 0 && wd >= 0 && vd != wd) {
            const int s = MergeBlocks(vd, wd, bSwapIn, pSaveTbl);
            if (s >= 0) {
                pTccb->m_nDefaultBlock = s;
                pRefTccb->m_nDefaultBlock = s;
            }
        }
    } else if (pCand != nullptr) {
        ForEachBlock(*pTccb, c0, r0, c1, r1, [&](int32_t column, int32_t row, int32_t v) {
            if (IsCandidate(v, bSwapIn))
                pCand[nCand++] = {column, row, v};
        });
    }
    KROZSTATUS status = KROZ_OK;
    if (pCand != nullptr)
        status = ShareAmong(pTccb, pCand, nCand, bSwapIn, pSaveTbl);
    delete[] pCand;
    return status;
}
