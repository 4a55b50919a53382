#pragma once
// In-place quick sort of fixed-size records, ordered by a comparison the derived class supplies.
// The list sort and the pointer arrays sort arrays of pointers through it.

#include <cstdint>

class KroZProgress;

class KroZQuickSort {
public:
    KroZQuickSort() = default;
    virtual ~KroZQuickSort() = default;

    // Positive when the first record sorts after the second, 0 when equal, negative otherwise.
    // The base holds every pair equal.
    virtual int Compare4Sort(const void* pFirst, const void* pSecond);

    // Sorts nCount records of nSize bytes ascending. 0 sorted, 1 cancelled through the progress
    // (the array is then partly sorted), -1 for a null array, nSize < 1 or nCount < 2 (untouched).
    int16_t QuickSort(void* pArray, int nCount, int nSize, KroZProgress* pProgress);

    // Selection sort of the records pFirst .. pLast inclusive; true when cancelled.
    bool ShortSort(char* pFirst, char* pLast, int nSize, KroZProgress* pProgress);

private:
    static void Swap(char* pA, char* pB, int nSize);
};
