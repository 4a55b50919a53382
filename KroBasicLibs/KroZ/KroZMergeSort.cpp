#include "KroZMergeSort.h"

namespace {

int CompareListElements(KroZListElement* const* ppFirst, KroZListElement* const* ppSecond, void* pList)
{
    return KroZList::CompareFunc4MergeSort(ppFirst, ppSecond, static_cast<KroZList*>(pList));
}

} // namespace

int16_t KroZList::SortItemsWithMergeSort(int nMinRunNum, int nMaxThreadNum, KroZProgress* pProgress)
{
    const int n = GetNum();
    KroZBuffer<KroZListElement*> items;
    KroZListElement** pItems = items.NewFunc(n, 1);
    const int nItems = items.GetCount();
    for (int i = 0; i < nItems; ++i)
        pItems[i] = Get(i);

    KroZSort<KroZListElement*, KroZList> sort(CompareListElements, this);
    const int16_t r = sort.MergeSortT(pItems, nItems, nMinRunNum, nMaxThreadNum, pProgress);
    if (r != KROZ_OK)
        return r;
    if (nItems != n)
        return -1;

    // Relink in the sorted order; the count and the owners come out as they were.
    while (DelTop() != nullptr) {
    }
    for (int i = 0; i < n; ++i)
        InsBottom(pItems[i]);
    if (n > 0)
        Get(0);
    return KROZ_OK;
}
