#include "KroZMergeSort.h"

namespace {

int CompareListElements(KroZListElement* const* ppFirst, KroZListElement* const* ppSecond, void* pList)
{
    return KroZList::CompareFunc4MergeSort(ppFirst, ppSecond, static_cast<KroZList*>(pList));
}

} // namespace

int16_t KroZSortList(KroZList* pList, int nMinRunNum, int nMaxThreadNum, KroZProgress* pProgress)
{
    KroZList& list = *pList;
    const int n = list.GetNum();
    KroZBuffer<KroZListElement*> items;
    KroZListElement** pItems = items.NewFunc(n, 1);
    const int nItems = items.GetCount();
    for (int i = 0; i < nItems; ++i)
        pItems[i] = list.Get(i);

    KroZSort<KroZListElement*, KroZList> sort(CompareListElements, pList);
    const int16_t r = sort.MergeSortT(pItems, nItems, nMinRunNum, nMaxThreadNum, pProgress);
    if (r != KROZ_OK)
        return r;
    if (nItems != n)
        return -1;

    // Relink in the sorted order; the count and the owners come out as they were.
    while (list.DelTop() != nullptr) {
    }
    for (int i = 0; i < n; ++i)
        list.InsBottom(pItems[i]);
    if (n > 0)
        list.Get(0);
    return KROZ_OK;
}

void KroZRegisterListMergeSort()
{
    KroZList::RegisterMergeSort(KroZSortList);
}
