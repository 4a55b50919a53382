#include "KroZTccbSaveTbl.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "KroZMemVirtual.h"
#include "KroZTccbTestSupport.h"

using tccbtest::ExpectCountsExact;
using tccbtest::ReadPixel;
using tccbtest::Store;
using tccbtest::WritePixel;

namespace {

// An image of one byte per pixel whose block at column i (row 0) is filled with value(i).
template <class Value>
KroZTccb* Blocks(Store& store, int n, Value value)
{
    KroZTccb* t = store.New(1);
    for (int i = 0; i < n; ++i) {
        KroZTccbPixelBlock b;
        EXPECT_EQ(t->LockPixelBlockForModify(&b, i, 0, 1), 0);
        std::memset(b.m_pBytes, value(i), 65536);
        EXPECT_EQ(t->UnlockPixelBlock(&b, 1), 0);
    }
    t->UpdateValidRect(0, 0, n * 256, 256);
    return t;
}

int DistinctBlocks(const KroZTccb& t)
{
    std::vector<int> seen;
    const KroZTccbBlockLine* line = t.GetLine(0);
    for (int i = 0; line != nullptr && i < line->m_nColumnNum; ++i) {
        if (std::find(seen.begin(), seen.end(), line->m_pBlock[i]) == seen.end())
            seen.push_back(line->m_pBlock[i]);
    }
    return static_cast<int>(seen.size());
}

} // namespace

TEST(KroZTccbSaveTbl, BlockAndElementEntries)
{
    KroZTccbSaveTbl tbl;
    int location = 0, block = 0;
    EXPECT_EQ(tbl.ScanLocation(5, &location), -1);
    EXPECT_EQ(tbl.SetElement(5, 100), 0);
    EXPECT_EQ(tbl.SetElement(5, 200), 0);
    EXPECT_EQ(tbl.ScanLocation(5, &location), 0);
    EXPECT_EQ(location, 100);
    EXPECT_EQ(tbl.ModifyHandle(5, 9), 0);
    EXPECT_EQ(tbl.ScanLocation(5, &location), 0);
    EXPECT_EQ(location, 200);
    EXPECT_EQ(tbl.ScanLocation(9, &location), 0);
    EXPECT_EQ(location, 100);
    EXPECT_EQ(tbl.ScanHandle(200, &block), 0);
    EXPECT_EQ(block, 5);
    for (int i = 0; i < 1100; ++i)
        ASSERT_EQ(tbl.SetElement(1000 + i, i), 0);
    EXPECT_EQ(tbl.ScanHandle(1023, &block), 0);
    EXPECT_EQ(block, 2023);
    EXPECT_EQ(tbl.ScanLocation(9, &location), 0);
    EXPECT_EQ(location, 100);

    auto* e1 = reinterpret_cast<KroZTccbElement*>(0x10);
    auto* e2 = reinterpret_cast<KroZTccbElement*>(0x20);
    KroZTccbElement* found = nullptr;
    EXPECT_EQ(tbl.ScanTccbElement(1, &found), -1);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(tbl.SetElement(i == 150 ? e1 : e2, i), 0);
    EXPECT_EQ(tbl.ScanTccbElement(150, &found), 0);
    EXPECT_EQ(found, e1);
    EXPECT_EQ(tbl.ModifyTccbElement(e1, e2), 0);
    EXPECT_EQ(tbl.ScanTccbElement(150, &found), 0);
    EXPECT_EQ(found, e2);
}

TEST(KroZTccbSaveTbl, MergeKeepsTheBlockWithMoreHolders)
{
    Store store;
    KroZMemVirtual& vm = store.VM();
    KroZTccb* a = Blocks(store, 2, [](int) { return 7; });
    const int k1 = a->GetBlockNumber(0, 0), k2 = a->GetBlockNumber(1, 0);
    EXPECT_EQ(vm.Optimize(k1, k1, 1, nullptr), k1);
    // k2 gets two more holders: it has three, k1 one.
    KroZTccb* d1 = a->DupTccb(-1, 0, nullptr);
    KroZTccb* d2 = a->DupTccb(-1, 0, nullptr);
    WritePixel(*d1, 0, 0, {7});
    WritePixel(*d2, 0, 0, {7});
    ASSERT_NE(d1->GetBlockNumber(0, 0), k1);
    EXPECT_EQ(store.ShareCount(k1), 1);
    EXPECT_EQ(store.ShareCount(k2), 3);
    KroZTccbSaveTbl tbl;
    tbl.SetElement(k1, 40);
    EXPECT_EQ(store.m_pSection->Optimize(a, nullptr, nullptr, 1, 1, nullptr, &tbl), 0);
    EXPECT_EQ(a->GetBlockNumber(0, 0), k2);
    int location = 0;
    EXPECT_EQ(tbl.ScanLocation(k2, &location), 0);
    EXPECT_EQ(location, 40);
    EXPECT_EQ(store.m_pSection->Optimize(nullptr, a, nullptr, 1, 1, nullptr, nullptr), 0);
    ExpectCountsExact(store);
}

TEST(KroZTccbSaveTbl, EqualBlocksEndAsOne)
{
    struct Case {
        int n;
        int kinds;
    };
    // 29 runs the pairwise pass, 30 and more the grouped one.
    for (const Case c : {Case{29, 1}, Case{30, 1}, Case{64, 3}}) {
        Store store(16 << 20);
        KroZTccb* t = Blocks(store, c.n, [&](int i) { return i % c.kinds + 1; });
        EXPECT_EQ(t->Optimize(nullptr, 1, nullptr), 0);
        EXPECT_EQ(DistinctBlocks(*t), c.kinds) << c.n;
        for (int i = 0; i < c.n; ++i)
            EXPECT_EQ(ReadPixel(*t, i * 256, 3)[0], i % c.kinds + 1);
        ExpectCountsExact(store);
    }
}

TEST(KroZTccbSaveTbl, ReferenceImageSharesWhereBothHaveBlocks)
{
    Store store;
    KroZTccb* a = Blocks(store, 3, [](int i) { return i + 1; });
    KroZTccb* b = Blocks(store, 4, [](int i) { return i == 1 ? 9 : i + 1; });
    EXPECT_EQ(store.m_pSection->Optimize(b, a, nullptr, 0, 1, nullptr, nullptr), 0);
    EXPECT_EQ(b->GetBlockNumber(0, 0), a->GetBlockNumber(0, 0));
    EXPECT_NE(b->GetBlockNumber(1, 0), a->GetBlockNumber(1, 0));
    EXPECT_EQ(b->GetBlockNumber(2, 0), a->GetBlockNumber(2, 0));
    EXPECT_EQ(b->GetDefaultBlock(), a->GetDefaultBlock());
    ExpectCountsExact(store);
}

TEST(KroZTccbSaveTbl, LockedPagedOutAndBusyAreLeftAlone)
{
    // A pool of 4 blocks: writing 8 pages the first ones out.
    Store store(4 * 65536);
    KroZTccb* t = Blocks(store, 8, [](int) { return 5; });
    std::vector<int> before;
    std::vector<bool> resident;
    for (int i = 0; i < 8; ++i) {
        before.push_back(t->GetBlockNumber(i, 0));
        resident.push_back(store.VM().GetHandle(before.back())->m_pMemory != nullptr);
    }
    EXPECT_GT(std::count(resident.begin(), resident.end(), false), 0);
    KroZTccbPixelBlock held;
    ASSERT_EQ(t->LockPixelBlockForReference(&held, 7, 0), 0);
    EXPECT_EQ(t->Optimize(nullptr, 0, nullptr), 0);
    for (int i = 0; i < 8; ++i) {
        if (!resident[i] || i == 7) {
            EXPECT_EQ(t->GetBlockNumber(i, 0), before[i]) << i;
        }
    }
    EXPECT_EQ(t->UnlockPixelBlock(&held, 0), 0);
    EXPECT_EQ(t->Optimize(nullptr, 1, nullptr), 0);
    EXPECT_EQ(DistinctBlocks(*t), 1);
    ExpectCountsExact(store);

    // A reference busy on another thread: the pass ends without sharing with it.
    KroZTccb* ref = Blocks(store, 1, [](int) { return 5; });
    KroZTccb* img = Blocks(store, 1, [](int) { return 5; });
    std::atomic<bool> held2{false}, done{false};
    std::thread other([&] {
        ref->GetTccbLock()->LockExclusive(__LINE__, "test");
        held2 = true;
        while (!done)
            std::this_thread::yield();
        ref->GetTccbLock()->UnlockExclusive();
    });
    while (!held2)
        std::this_thread::yield();
    EXPECT_EQ(store.m_pSection->Optimize(img, ref, nullptr, 0, 1, nullptr, nullptr), 0);
    done = true;
    other.join();
    EXPECT_NE(img->GetBlockNumber(0, 0), ref->GetBlockNumber(0, 0));
    ExpectCountsExact(store);
}
