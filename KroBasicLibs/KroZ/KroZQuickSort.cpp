#include "KroZQuickSort.h"

#include <cstddef>

#include "KroZProgress.h"

namespace {

// Pending ranges: the larger part is always the one pushed, so the depth stays below
// log2(count) + 1, which 62 covers for any int count.
constexpr int kStackDepth = 62;

// Asks the progress object until it first answers true, then stays cancelled without asking.
class CancelProbe {
public:
    explicit CancelProbe(KroZProgress* pProgress) : m_pProgress(pProgress), m_bCancelled(false) {}
    bool operator()()
    {
        if (!m_bCancelled && m_pProgress != nullptr && m_pProgress->IsCancel())
            m_bCancelled = true;
        return m_bCancelled;
    }
    bool Cancelled() const { return m_bCancelled; }

private:
    KroZProgress* m_pProgress;
    bool m_bCancelled;
};

}  // namespace

int KroZQuickSort::Compare4Sort(const void*, const void*)
{
    return 0;
}

void KroZQuickSort::Swap(char* pA, char* pB, int nSize)
{
    if (pA == pB)
        return;
    for (int i = 0; i < nSize; ++i) {
        const char c = pA[i];
        pA[i] = pB[i];
        pB[i] = c;
    }
}

bool KroZQuickSort::ShortSort(char* pFirst, char* pLast, int nSize, KroZProgress* pProgress)
{
    CancelProbe cancel(pProgress);
    while (pLast > pFirst) {
        char* pMax = pFirst;
        for (char* p = pFirst + nSize; p <= pLast; p += nSize) {
            if (cancel())
                return true;
            if (Compare4Sort(p, pMax) > 0)
                pMax = p;
        }
        Swap(pMax, pLast, nSize);
        pLast -= nSize;
    }
    return false;
}

int16_t KroZQuickSort::QuickSort(void* pArray, int nCount, int nSize, KroZProgress* pProgress)
{
    if (pArray == nullptr || nSize < 1 || nCount < 2)
        return -1;

    const size_t w = static_cast<size_t>(nSize);
    char* lo = static_cast<char*>(pArray);
    char* hi = lo + static_cast<size_t>(nCount - 1) * w;
    char* loStack[kStackDepth];
    char* hiStack[kStackDepth];
    int depth = 0;
    CancelProbe cancel(pProgress);
    bool bShortCancelled = false;

    for (;;) {
        const size_t n = static_cast<size_t>(hi - lo) / w + 1;
        if (n <= 8) {
            bShortCancelled = ShortSort(lo, hi, nSize, pProgress);
        } else {
            char* mid = lo + (n / 2) * w;
            if (Compare4Sort(lo, mid) > 0)
                Swap(lo, mid, nSize);
            if (Compare4Sort(lo, hi) > 0)
                Swap(lo, hi, nSize);
            if (Compare4Sort(mid, hi) > 0)
                Swap(mid, hi, nSize);

            char* low = lo;
            char* high = hi;
            for (;;) {
                if (cancel())
                    break;
                if (mid > low) {
                    do {
                        low += w;
                    } while (low < mid && !cancel() && Compare4Sort(low, mid) <= 0);
                }
                if (mid <= low) {
                    do {
                        low += w;
                    } while (low <= hi && !cancel() && Compare4Sort(low, mid) <= 0);
                }
                do {
                    high -= w;
                } while (high > mid && !cancel() && Compare4Sort(high, mid) > 0);
                if (high < low)
                    break;
                Swap(low, high, nSize);
                if (mid == high)
                    mid = low;
            }
            if (cancel())
                return 1;

            // Step over the records equal to the partition record: they are already in place.
            high += w;
            if (mid < high) {
                do {
                    high -= w;
                } while (high > mid && !cancel() && Compare4Sort(high, mid) == 0);
            }
            if (mid >= high) {
                do {
                    high -= w;
                } while (high > lo && !cancel() && Compare4Sort(high, mid) == 0);
            }
            if (cancel())
                return 1;

            // Push the larger part and go on with the smaller one.
            char* nextLo = nullptr;
            char* nextHi = nullptr;
            if (high - lo < hi - low) {
                if (low < hi) {
                    loStack[depth] = low;
                    hiStack[depth] = hi;
                    ++depth;
                }
                if (lo < high) {
                    nextLo = lo;
                    nextHi = high;
                }
            } else {
                if (lo < high) {
                    loStack[depth] = lo;
                    hiStack[depth] = high;
                    ++depth;
                }
                if (low < hi) {
                    nextLo = low;
                    nextHi = hi;
                }
            }
            if (cancel())
                return 1;
            if (nextLo != nullptr) {
                lo = nextLo;
                hi = nextHi;
                continue;
            }
        }

        if (bShortCancelled || cancel())
            return 1;
        if (depth == 0)
            return 0;
        --depth;
        lo = loStack[depth];
        hi = hiStack[depth];
    }
}
