#include "KroZList.h"

#include <atomic>

namespace {

// The lists lock on behalf of nobody in particular: line 0 and no file.
using ListLockScope = KroZStBlock<KroZSemaphoreX>;

std::atomic<KroZList::MergeSortEntry> g_MergeSortEntry{nullptr};

}  // namespace

KroZListElement::KroZListElement() : m_pNextElem(this), m_pPrevElem(this), m_pList(nullptr) {}

KroZList::KroZList()
    : m_nNum(0), m_nCursorIndex(-1), m_pCursorElem(nullptr), m_bDeleteElements(0), m_nLastWalkSteps(0)
{
}

KroZList::~KroZList()
{
    if (m_bDeleteElements)
        DelAll();
}

void KroZList::DelAll()
{
    for (int n = m_nNum; n > 0; --n)
        delete DelTop();
}

KroZListElement* KroZList::Walk(KroZListElement* pFrom, int nSteps, bool bForward)
{
    for (int i = 0; i < nSteps; ++i)
        pFrom = bForward ? pFrom->m_pNextElem : pFrom->m_pPrevElem;
    return pFrom;
}

KroZListElement* KroZList::Get(int nIndex) const
{
    {
        ListLockScope scope(&m_ListLock, 0, nullptr);
        if (m_nCursorIndex != -1) {
            if (nIndex >= m_nNum) {
                m_nLastWalkSteps = 0;
                return nullptr;
            }
            if (nIndex == m_nCursorIndex + 1) {
                m_pCursorElem = m_pCursorElem->m_pNextElem;
                m_nCursorIndex = nIndex;
                m_nLastWalkSteps = 1;
                return m_pCursorElem;
            }
            if (nIndex == m_nCursorIndex) {
                m_nLastWalkSteps = 0;
                return m_pCursorElem;
            }
        }
    }
    return GetInternal(nIndex);
}

KroZListElement* KroZList::GetInternal(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nNum)
        return nullptr;

    ListLockScope scope(&m_ListLock, 0, nullptr);
    KroZListElement* pAnchor = const_cast<KroZListElement*>(&m_Anchor);
    const int nCount = m_nNum;
    KroZListElement* pFrom;
    int nSteps;
    bool bForward;

    if (m_nCursorIndex == -1) {
        bForward = nIndex < nCount / 2;
        pFrom = pAnchor;
        nSteps = bForward ? nIndex + 1 : nCount - nIndex;
    } else if (nIndex == m_nCursorIndex) {
        m_nLastWalkSteps = 0;
        return m_pCursorElem;
    } else {
        const int nCursor = m_nCursorIndex;
        bForward = nIndex < nCount / 2;
        nSteps = bForward ? nIndex : nCount - 1 - nIndex;
        if (nSteps == 0) {
            m_nLastWalkSteps = 0;
            return bForward ? pAnchor->m_pNextElem : pAnchor->m_pPrevElem;
        }
        pFrom = bForward ? pAnchor->m_pNextElem : pAnchor->m_pPrevElem;

        // Around the ring through the anchor when the target lies behind the cursor.
        const int nFromCursorForward = nIndex > nCursor ? nIndex - nCursor : nCount - nCursor + nIndex + 1;
        if (nFromCursorForward < nSteps) {
            pFrom = m_pCursorElem;
            nSteps = nFromCursorForward;
            bForward = true;
        }
        const int nFromCursorBackward = nIndex < nCursor ? nCursor - nIndex : nCount + nCursor + 1 - nIndex;
        if (nFromCursorBackward < nSteps) {
            pFrom = m_pCursorElem;
            nSteps = nFromCursorBackward;
            bForward = false;
        }
    }

    m_pCursorElem = Walk(pFrom, nSteps, bForward);
    m_nCursorIndex = nIndex;
    m_nLastWalkSteps = bForward ? nSteps : -nSteps;
    return m_pCursorElem;
}

int KroZList::GetCursorIndex() const
{
    ListLockScope scope(&m_ListLock, 0, nullptr);
    return m_nCursorIndex;
}

int KroZList::GetLastWalkSteps() const
{
    ListLockScope scope(&m_ListLock, 0, nullptr);
    return m_nLastWalkSteps;
}

void KroZList::Link(KroZListElement* pPrev, KroZListElement* pElem)
{
    KroZListElement* pNext = pPrev->m_pNextElem;
    pElem->m_pList = this;
    pElem->m_pPrevElem = pPrev;
    pElem->m_pNextElem = pNext;
    pPrev->m_pNextElem = pElem;
    pNext->m_pPrevElem = pElem;
    ++m_nNum;
}

void KroZList::Unlink(KroZListElement* pElem)
{
    pElem->m_pPrevElem->m_pNextElem = pElem->m_pNextElem;
    pElem->m_pNextElem->m_pPrevElem = pElem->m_pPrevElem;
    pElem->m_pNextElem = pElem;
    pElem->m_pPrevElem = pElem;
    pElem->m_pList = nullptr;
}

void KroZList::ShiftCursorForInsert(int nIndex)
{
    if (m_nCursorIndex != -1 && m_nCursorIndex >= nIndex)
        ++m_nCursorIndex;
}

void KroZList::DropCursorForHeadRemoval()
{
    if (m_nCursorIndex <= 0) {
        m_nCursorIndex = -1;
        m_pCursorElem = nullptr;
    } else {
        --m_nCursorIndex;
    }
}

void KroZList::InsTop(KroZListElement* pElem)
{
    Link(&m_Anchor, pElem);
    ShiftCursorForInsert(0);
}

void KroZList::InsBottom(KroZListElement* pElem)
{
    Link(m_Anchor.m_pPrevElem, pElem);
}

void KroZList::UnlinkAt(KroZListElement* pElem, int nIndex)
{
    if (m_nCursorIndex == nIndex) {
        m_nCursorIndex = nIndex - 1;
        m_pCursorElem = m_nCursorIndex == -1 ? nullptr : pElem->m_pPrevElem;
    } else if (m_nCursorIndex > nIndex) {
        --m_nCursorIndex;
    }
    Unlink(pElem);
    --m_nNum;
}

bool KroZList::Ins(int nIndex, KroZListElement* pElem)
{
    if (nIndex < 0 || nIndex > m_nNum)
        return false;
    if (nIndex == m_nNum) {
        InsBottom(pElem);
        return true;
    }
    KroZListElement* pAt = GetInternal(nIndex);
    Link(pAt->m_pPrevElem, pElem);
    ShiftCursorForInsert(nIndex);
    return true;
}

KroZListElement* KroZList::Del(int nIndex)
{
    KroZListElement* pElem = Get(nIndex);
    if (pElem != nullptr)
        UnlinkAt(pElem, nIndex);
    return pElem;
}

KroZListElement* KroZList::Del(KroZListElement* pElem)
{
    Unlink(pElem);
    --m_nNum;
    m_nCursorIndex = -1;
    m_pCursorElem = nullptr;
    return pElem;
}

KroZListElement* KroZList::DelTop()
{
    if (m_nNum == 0)
        return nullptr;
    KroZListElement* pElem = m_Anchor.m_pNextElem;
    Unlink(pElem);
    --m_nNum;
    DropCursorForHeadRemoval();
    return pElem;
}

int KroZList::CompareFunc4MergeSort(const KroZListElement*, const KroZListElement*) const
{
    return 0;
}

int KroZList::CompareFunc4MergeSort(KroZListElement* const* ppFirst, KroZListElement* const* ppSecond,
                                    KroZList* pList)
{
    return pList->CompareFunc4MergeSort(*ppFirst, *ppSecond);
}

void KroZList::RegisterMergeSort(MergeSortEntry pEntry)
{
    g_MergeSortEntry.store(pEntry);
}

int16_t KroZList::SortItemsWithMergeSort(int nMinRunNum, int nMaxThreadNum, KroZProgress* pProgress)
{
    const MergeSortEntry pEntry = g_MergeSortEntry.load();
    if (pEntry == nullptr)
        return KROZ_ERR_FAILED;
    return pEntry(this, nMinRunNum, nMaxThreadNum, pProgress);
}

KroZListElement* KroZListMT::Get(int nIndex) const
{
    ListLockScope scope(&m_MTLock, 0, nullptr);
    return KroZList::Get(nIndex);
}

int KroZListMT::GetNum() const
{
    ListLockScope scope(&m_MTLock, 0, nullptr);
    return KroZList::GetNum();
}

KroZListElement* KroZListMT::Del(int nIndex)
{
    ListLockScope scope(&m_MTLock, 0, nullptr);
    return KroZList::Del(nIndex);
}

void KroZListMT::InsBottom(KroZListElement* pElem)
{
    ListLockScope scope(&m_MTLock, 0, nullptr);
    KroZList::InsBottom(pElem);
}

void KroZListMT::InsTop(KroZListElement* pElem)
{
    ListLockScope scope(&m_MTLock, 0, nullptr);
    KroZList::InsTop(pElem);
}

bool KroZListMT::Ins(int nIndex, KroZListElement* pElem)
{
    ListLockScope scope(&m_MTLock, 0, nullptr);
    return KroZList::Ins(nIndex, pElem);
}

KroZListElement* KroZListMT::Del(KroZListElement* pElem)
{
    ListLockScope scope(&m_MTLock, 0, nullptr);
    return KroZList::Del(pElem);
}

KroZListElement* KroZListMT::DelTop()
{
    ListLockScope scope(&m_MTLock, 0, nullptr);
    return KroZList::DelTop();
}

int KroZListMT::GetCursorIndex() const
{
    ListLockScope scope(&m_MTLock, 0, nullptr);
    return KroZList::GetCursorIndex();
}

int KroZListMT::GetLastWalkSteps() const
{
    ListLockScope scope(&m_MTLock, 0, nullptr);
    return KroZList::GetLastWalkSteps();
}
