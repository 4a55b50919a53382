#pragma once
// Engine-wide start-up, the monotonic millisecond clock, random numbers and the parsers of
// number lists, rectangles and points. Numbers are read in the C locale whatever locale the user
// runs.

#include <cstdint>

#include "KroZList.h"
#include "KroZRect.h"

class KroZBase {
public:
    // Builders of the engine's static tables, run by Init in this order. Later subsystems
    // register theirs; an empty slot is skipped.
    enum TableBuilder : int {
        TABLE_SSE2,
        TABLE_COLOR,
        TABLE_SPEED,
        TABLE_COLOR_CIE,
        TABLE_COLOR_SPECTRE,
        TABLE_SEMAPHORE,
        TABLE_WINNT,
        TABLE_BUILDER_COUNT,
    };
    using TableBuilderFunc = int (*)();

    // Fills a slot (null empties it); the lock module's slot is filled from the start.
    // KROZ_ERR_INVALID_ARG for an unknown slot.
    static int16_t RegisterTableBuilder(TableBuilder slot, TableBuilderFunc func);
    static bool IsTableBuilderRegistered(TableBuilder slot);

    // Runs the table builders (results ignored), seeds the random generator from the calendar
    // clock and takes the locale from the environment. Returns 0.
    static int Init();
    // Every category from the environment, except that numbers stay in the C locale. Returns 0.
    static int InitLocale();

    // Milliseconds at 1/60-second resolution, shared by all threads and never decreasing.
    static uint64_t GetTimeCount();
    // A value in [min, max]; min when the range is empty.
    static double GetRandFLT64(double min, double max);
    // value - 1 for a power of two from 2 to 2^31, otherwise 0.
    static int CalcRemainderMask(unsigned int value);
    // Up to 8 hexadecimal digits (a zero byte ends them early); -1 with out unchanged for any
    // other character.
    static int StrHex2INT32U(unsigned int* out, const char* text, int length);

    // Comma-separated lists. A value is converted before its separator is looked for, so an empty
    // text yields one 0 and a token that is not a number counts as 0; the hexadecimal and the
    // space/tab forms stop at a token that does not read instead. They return the number stored;
    // nothing is stored for max <= 0.
    static int Str2FLT64Array(const char* text, double* values, int max);
    static int Str2INT32SArray(const char* text, int* values, int max);
    static int Str2INT32UArray(const char* text, unsigned int* values, int max);
    // The next token starts after the next space, or only when no space follows, the next tab.
    static int Str2INT32SArraySpaceTab(const char* text, int* values, int max);
    // Appends to the list; no maximum.
    static int Str2INT32SList(const char* text, KroZListTemplate<int>* list);
    static int Str2IntArray(const char* text, int* values, int max);
    // Exactly four (two) values give the rectangle (point) in field order; otherwise the default,
    // or zero without one.
    static _KROZRECT Str2Rect(const char* text, const _KROZRECT* defaultRect);
    static _KROZPOINT Str2Point(const char* text, const _KROZPOINT* defaultPoint);

    static int KroZThreadBase_SleepStatic(int ms);

    // Insertion index for key among the first n elements of a list sorted by GetSortKey(): the
    // first index whose key is not less than it, n when all are less. The ends are tried before
    // bisecting, since keys often arrive in order.
    template <class SortedList, class Key>
    static int BinarySearch(const SortedList& list, int n, const Key& key)
    {
        if (n <= 0 || !(list.Get(0)->GetSortKey() < key))
            return 0;
        if (list.Get(n - 1)->GetSortKey() < key)
            return n;
        int lo = 1;
        int hi = n - 1;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (list.Get(mid)->GetSortKey() < key)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }
};
