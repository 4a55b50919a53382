#include "KroZPtrArray.h"

#include "KroZStatus.h"

KroZPtrArrayBase::KroZPtrArrayBase() : m_spList(new KroZList, 1) {}

KroZPtrArrayBase::~KroZPtrArrayBase() = default;

void KroZPtrArrayBase::RemoveAll()
{
    for (int n = GetSize(); n > 0; --n)
        RemoveAt(0);
}

int KroZPtrArrayBase::GetSize() const
{
    return m_spList.Get() != nullptr ? m_spList->GetNum() : 0;
}

void KroZPtrArrayBase::InsBottom(KroZListElement* pElem)
{
    m_spList->InsBottom(pElem);
}

int16_t KroZPtrArrayBase::Ins(KroZListElement* pElem, int nIndex)
{
    if (pElem == nullptr)
        return KROZ_ERR_INVALID_ARG;
    if (nIndex == 0) {
        m_spList->InsTop(pElem);
        return KROZ_OK;
    }
    KroZListElement* pPrev = m_spList->Get(nIndex - 1);
    if (pPrev == nullptr)
        return KROZ_ERR_LIST_NO_POSITION;
    m_spList->Link(pPrev, pElem);
    m_spList->ShiftCursorForInsert(nIndex);
    return KROZ_OK;
}

KroZListElement* KroZPtrArrayBase::GetElement(int nIndex) const
{
    return m_spList->Get(nIndex);
}

KroZListElement* KroZPtrArrayBase::DeleteElement(int nIndex)
{
    return m_spList->Del(nIndex);
}

KroZPtrArray::~KroZPtrArray()
{
    RemoveAll();
}
