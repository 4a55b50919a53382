#include "KroZQuickSort.h"

#include "KroZProgress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// Sorts pointers to ints by the pointed-to value, counting comparisons.
class IntPtrSort : public KroZQuickSort {
public:
    int Compare4Sort(const void* pFirst, const void* pSecond) override
    {
        ++compares;
        const int a = **static_cast<const int* const*>(pFirst);
        const int b = **static_cast<const int* const*>(pSecond);
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    int compares = 0;
};

// Odd-sized records, compared on their first byte.
class RecordSort : public KroZQuickSort {
public:
    int Compare4Sort(const void* pFirst, const void* pSecond) override
    {
        return static_cast<const unsigned char*>(pFirst)[0] - static_cast<const unsigned char*>(pSecond)[0];
    }
};

class CancelAfter : public KroZProgress {
public:
    explicit CancelAfter(int nQueries) : remaining(nQueries) {}
    bool IsCancel() override { return remaining-- <= 0; }
    int remaining;
};

std::vector<int> MakeValues(int n, int nDistinct, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> dist(0, nDistinct - 1);
    std::vector<int> values(static_cast<size_t>(n));
    for (int& v : values)
        v = dist(rng);
    return values;
}

std::vector<int*> Pointers(std::vector<int>& values)
{
    std::vector<int*> ptrs;
    for (int& v : values)
        ptrs.push_back(&v);
    return ptrs;
}

TEST(KroZQuickSortTest, MatchesStdSortOverSizesAndValueRanges)
{
    const int sizes[] = {2, 3, 7, 8, 9, 10, 16, 17, 100, 1000, 4097, 50000};
    const int distinct[] = {1, 2, 10, 1 << 30};
    for (int n : sizes) {
        for (int d : distinct) {
            std::vector<int> values = MakeValues(n, d, static_cast<unsigned>(n * 31 + d));
            std::vector<int*> ptrs = Pointers(values);
            std::vector<int> expected = values;
            std::sort(expected.begin(), expected.end());

            IntPtrSort sorter;
            ASSERT_EQ(sorter.QuickSort(ptrs.data(), n, sizeof(int*), nullptr), 0);
            std::vector<int> got;
            for (int* p : ptrs)
                got.push_back(*p);
            EXPECT_EQ(got, expected) << "n=" << n << " distinct=" << d;
            // Every record is still there exactly once.
            std::vector<int*> sortedPtrs = ptrs;
            std::sort(sortedPtrs.begin(), sortedPtrs.end());
            EXPECT_EQ(std::adjacent_find(sortedPtrs.begin(), sortedPtrs.end()), sortedPtrs.end());
        }
    }
}

TEST(KroZQuickSortTest, OrderedAndReversedInputs)
{
    for (int n : {9, 64, 10000}) {
        std::vector<int> asc(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            asc[static_cast<size_t>(i)] = i;
        std::vector<int> desc(asc.rbegin(), asc.rend());
        for (std::vector<int>* values : {&asc, &desc}) {
            std::vector<int*> ptrs = Pointers(*values);
            IntPtrSort sorter;
            ASSERT_EQ(sorter.QuickSort(ptrs.data(), n, sizeof(int*), nullptr), 0);
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(*ptrs[static_cast<size_t>(i)], i);
        }
    }
}

TEST(KroZQuickSortTest, RecordSizesOtherThanPointers)
{
    for (int size : {1, 3, 13}) {
        const int n = 300;
        std::mt19937 rng(static_cast<unsigned>(size));
        std::vector<unsigned char> data(static_cast<size_t>(n * size));
        for (unsigned char& c : data)
            c = static_cast<unsigned char>(rng());
        // The trailing bytes of a record travel with its key.
        for (int i = 0; i < n; ++i) {
            unsigned char* rec = &data[static_cast<size_t>(i * size)];
            for (int j = 1; j < size; ++j)
                rec[j] = static_cast<unsigned char>(rec[0] ^ j);
        }
        RecordSort sorter;
        ASSERT_EQ(sorter.QuickSort(data.data(), n, size, nullptr), 0);
        for (int i = 0; i < n; ++i) {
            const unsigned char* rec = &data[static_cast<size_t>(i * size)];
            if (i > 0) {
                EXPECT_LE(rec[-size], rec[0]);
            }
            for (int j = 1; j < size; ++j)
                EXPECT_EQ(rec[j], static_cast<unsigned char>(rec[0] ^ j));
        }
    }
}

TEST(KroZQuickSortTest, RejectedArgumentsCompareNothing)
{
    std::vector<int> values = {3, 1};
    std::vector<int*> ptrs = Pointers(values);
    IntPtrSort sorter;
    EXPECT_EQ(sorter.QuickSort(nullptr, 2, sizeof(int*), nullptr), -1);
    EXPECT_EQ(sorter.QuickSort(ptrs.data(), 1, sizeof(int*), nullptr), -1);
    EXPECT_EQ(sorter.QuickSort(ptrs.data(), 0, sizeof(int*), nullptr), -1);
    EXPECT_EQ(sorter.QuickSort(ptrs.data(), 2, 0, nullptr), -1);
    EXPECT_EQ(sorter.compares, 0);
    EXPECT_EQ(*ptrs[0], 3);
}

TEST(KroZQuickSortTest, EightRecordsSortBySelectionOnly)
{
    std::vector<int> values = {5, 3, 8, 1, 9, 2, 7, 4};
    std::vector<int*> ptrs = Pointers(values);
    IntPtrSort sorter;
    ASSERT_EQ(sorter.QuickSort(ptrs.data(), 8, sizeof(int*), nullptr), 0);
    // Selection over 8 records: 7 + 6 + ... + 1 comparisons, nothing more.
    EXPECT_EQ(sorter.compares, 28);
    for (size_t i = 1; i < ptrs.size(); ++i)
        EXPECT_LE(*ptrs[i - 1], *ptrs[i]);
}

TEST(KroZQuickSortTest, BaseComparisonCompletes)
{
    std::vector<int> values = MakeValues(100, 50, 7);
    std::vector<int*> ptrs = Pointers(values);
    std::vector<int*> before = ptrs;
    KroZQuickSort sorter;
    EXPECT_EQ(sorter.QuickSort(ptrs.data(), 100, sizeof(int*), nullptr), 0);
    std::sort(before.begin(), before.end());
    std::sort(ptrs.begin(), ptrs.end());
    EXPECT_EQ(ptrs, before);
}

TEST(KroZQuickSortTest, CancelledFromTheStartStopsAfterMedianOfThree)
{
    std::vector<int> values = MakeValues(1000, 1000, 11);
    std::vector<int*> ptrs = Pointers(values);
    IntPtrSort sorter;
    CancelAfter progress(0);
    EXPECT_EQ(sorter.QuickSort(ptrs.data(), 1000, sizeof(int*), &progress), 1);
    EXPECT_LE(sorter.compares, 3);
}

TEST(KroZQuickSortTest, CancelledMidwayLeavesAPermutation)
{
    std::vector<int> values = MakeValues(5000, 5000, 12);
    std::vector<int*> ptrs = Pointers(values);
    std::vector<int*> before = ptrs;
    IntPtrSort sorter;
    CancelAfter progress(2000);
    EXPECT_EQ(sorter.QuickSort(ptrs.data(), 5000, sizeof(int*), &progress), 1);
    std::sort(before.begin(), before.end());
    std::sort(ptrs.begin(), ptrs.end());
    EXPECT_EQ(ptrs, before);
}

TEST(KroZQuickSortTest, ShortSortReportsCancel)
{
    std::vector<int> values = {4, 3, 2, 1};
    std::vector<int*> ptrs = Pointers(values);
    IntPtrSort sorter;
    CancelAfter progress(0);
    char* first = reinterpret_cast<char*>(ptrs.data());
    EXPECT_TRUE(sorter.ShortSort(first, first + 3 * sizeof(int*), sizeof(int*), &progress));
    EXPECT_EQ(sorter.compares, 0);
    EXPECT_FALSE(sorter.ShortSort(first, first + 3 * sizeof(int*), sizeof(int*), nullptr));
    EXPECT_EQ(*ptrs[0], 1);
    EXPECT_EQ(*ptrs[3], 4);
}

}  // namespace
