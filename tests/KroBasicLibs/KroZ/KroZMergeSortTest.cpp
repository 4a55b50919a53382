#include "KroZMergeSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <random>
#include <vector>

#include "KroYThreadService.h"
#include "ThreadTestSupport.h"

namespace {

struct Item {
    int key;
    int id;  // the position before sorting, to see stability
};

int CompareKeys(const Item* pA, const Item* pB, void* pCalls)
{
    if (pCalls != nullptr)
        static_cast<std::atomic<int>*>(pCalls)->fetch_add(1);
    return pA->key < pB->key ? -1 : (pA->key > pB->key ? 1 : 0);
}

std::vector<Item> MakeItems(int n, unsigned int seed)
{
    std::mt19937 random(seed);
    // Few distinct keys, so equal keys are common and stability shows.
    std::uniform_int_distribution<int> keys(0, std::max(1, n / 4));
    std::vector<Item> items(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        items[static_cast<size_t>(i)] = Item{keys(random), i};
    return items;
}

std::vector<Item> StableSorted(std::vector<Item> items)
{
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
    return items;
}

// Answers cancel from its given query on, whichever thread asks.
class CancelAfter : public KroZProgress {
public:
    explicit CancelAfter(int nCalls) : m_nLimit(nCalls) {}
    bool IsCancel() override { return m_nCalls.fetch_add(1) >= m_nLimit; }
    bool IsMultiThreadSafety() const override { return true; }

    std::atomic<int> m_nCalls{0};

private:
    int m_nLimit;
};

// Runs the sort on its own thread so that a sort that never ends fails the test instead of
// hanging it.
template <class Sort>
int16_t SortWithin(Sort&& sort)
{
    std::packaged_task<int16_t()> task(std::forward<Sort>(sort));
    std::future<int16_t> result = task.get_future();
    std::thread runner(std::move(task));
    const bool bDone = result.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (!bDone) {
        runner.detach();
        ADD_FAILURE() << "the sort did not end";
        return -99;
    }
    runner.join();
    return result.get();
}

void ExpectEqualsStableSortForSizesAndRuns()
{
    // The largest sizes are cut into jobs and merged in parts side by side on the pool.
    for (int n : {0, 1, 2, 3, 5, 16, 17, 100, 1000, 10000, 300001}) {
        for (int nRun : {1, 2, 3, 7, 64, n / 2, n, n + 1}) {
            if (nRun < 1)
                continue;
            SCOPED_TRACE(testing::Message() << "n " << n << " run " << nRun);
            std::vector<Item> items = MakeItems(n, static_cast<unsigned int>(n * 31 + nRun));
            const std::vector<Item> expected = StableSorted(items);
            KroZSort<Item, KroZList> sort(CompareKeys, nullptr);
            ASSERT_EQ(sort.MergeSortT(items.data(), n, nRun, -1, nullptr), KROZ_OK);
            // Stable whatever the smallest run: equal keys keep their order.
            for (int i = 0; i < n; ++i) {
                ASSERT_EQ(items[static_cast<size_t>(i)].key, expected[static_cast<size_t>(i)].key) << i;
                ASSERT_EQ(items[static_cast<size_t>(i)].id, expected[static_cast<size_t>(i)].id) << i;
            }
        }
    }
}

TEST(KroZMergeSortTest, EqualsStableSortWithoutAPool)
{
    ExpectEqualsStableSortForSizesAndRuns();
}

TEST(KroZMergeSortTest, EqualsStableSortOnThePool)
{
    ProcessPool pool(8);
    ExpectEqualsStableSortForSizesAndRuns();
    // Every worker of the sorts was taken back or waited for.
    EXPECT_EQ(pool.Get()->GetPendingJobCount(), 0);
}

TEST(KroZMergeSortTest, AThreadLimitOfZeroKeepsEveryJobOnTheCallingThread)
{
    ProcessPool pool(8);
    const MPTaskID caller = KroZThreadBase::GetCurrentThreadID();
    static std::atomic<int> s_nForeign;
    s_nForeign.store(0);
    std::vector<Item> items = MakeItems(5000, 7);
    KroZSort<Item, KroZList> sort(
        [](const Item* pA, const Item* pB, void* pCaller) {
            if (KroZThreadBase::GetCurrentThreadID() != static_cast<MPTaskID>(pCaller))
                s_nForeign.fetch_add(1);
            return CompareKeys(pA, pB, nullptr);
        },
        caller);
    ASSERT_EQ(sort.MergeSortT(items.data(), 5000, 1, 0, nullptr), KROZ_OK);
    EXPECT_EQ(s_nForeign.load(), 0);
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; }));
}

// A list of items ordered by key.
class ItemElement : public KroZListElement {
public:
    explicit ItemElement(Item item) : m_Item(item) {}
    Item m_Item;
};

class ItemList : public KroZList {
public:
    ItemList() { SetDeleteElements(1); }
    int CompareFunc4MergeSort(const KroZListElement* pA, const KroZListElement* pB) const override
    {
        return CompareKeys(&static_cast<const ItemElement*>(pA)->m_Item, &static_cast<const ItemElement*>(pB)->m_Item,
                           nullptr);
    }
    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (KroZListElement* p = First(); p != nullptr; p = Next(p))
            ids.push_back(static_cast<ItemElement*>(p)->m_Item.id);
        return ids;
    }

private:
    // Walks the links, not the cursor, so the check sees the ring as it is.
    KroZListElement* First() const { return GetNum() > 0 ? Get(0) : nullptr; }
    KroZListElement* Next(KroZListElement* p) const
    {
        KroZListElement* pNext = p->GetNext();
        return pNext->GetList() == this ? pNext : nullptr;
    }
};

std::unique_ptr<ItemList> MakeList(const std::vector<Item>& items)
{
    auto list = std::make_unique<ItemList>();
    for (const Item& item : items)
        list->InsBottom(new ItemElement(item));
    return list;
}

class KroZListMergeSortTest : public ::testing::Test {
protected:
    void SetUp() override { KroZRegisterListMergeSort(); }
    void TearDown() override { KroZList::RegisterMergeSort(nullptr); }
};

TEST_F(KroZListMergeSortTest, SortsTheListInPlaceWithAndWithoutThePool)
{
    for (bool bPool : {false, true}) {
        SCOPED_TRACE(bPool);
        std::unique_ptr<ProcessPool> pool;
        if (bPool)
            pool = std::make_unique<ProcessPool>(8);
        const std::vector<Item> items = MakeItems(3000, 11);
        auto list = MakeList(items);
        ASSERT_EQ(list->SortItemsWithMergeSort(1, -1, nullptr), KROZ_OK);
        std::vector<int> expected;
        for (const Item& item : StableSorted(items))
            expected.push_back(item.id);
        EXPECT_EQ(list->Ids(), expected);
        EXPECT_EQ(list->GetNum(), 3000);
        EXPECT_EQ(list->GetCursorIndex(), 0);
    }
}

TEST_F(KroZListMergeSortTest, EmptyAndSingleListsStayAsTheyAre)
{
    ItemList empty;
    EXPECT_EQ(empty.SortItemsWithMergeSort(1, -1, nullptr), KROZ_OK);
    EXPECT_EQ(empty.GetNum(), 0);
    EXPECT_EQ(empty.GetCursorIndex(), -1);

    auto single = MakeList({Item{5, 0}});
    EXPECT_EQ(single->SortItemsWithMergeSort(16, -1, nullptr), KROZ_OK);
    EXPECT_EQ(single->Ids(), std::vector<int>{0});
    EXPECT_EQ(single->GetCursorIndex(), 0);
}

TEST_F(KroZListMergeSortTest, APlainListHoldsEveryElementEqualAndKeepsItsOrder)
{
    KroZList list;
    list.SetDeleteElements(1);
    std::vector<KroZListElement*> elements;
    for (int i = 0; i < 50; ++i) {
        elements.push_back(new KroZListElement);
        list.InsBottom(elements.back());
    }
    ASSERT_EQ(list.SortItemsWithMergeSort(1, -1, nullptr), KROZ_OK);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(list.Get(i), elements[static_cast<size_t>(i)]);
}

void ExpectCancelEndsTheSortWithTheListIntact(bool bPool)
{
    std::unique_ptr<ProcessPool> pool;
    if (bPool)
        pool = std::make_unique<ProcessPool>(8);
    const std::vector<Item> items = MakeItems(2000, 3);
    std::vector<int> original;
    for (const Item& item : items)
        original.push_back(item.id);
    for (int nCalls : {0, 1, 50, 500, 5000, 50000}) {
        SCOPED_TRACE(nCalls);
        auto list = MakeList(items);
        CancelAfter progress(nCalls);
        ItemList* pList = list.get();
        const int16_t r = SortWithin([pList, &progress] { return pList->SortItemsWithMergeSort(4, -1, &progress); });
        ASSERT_TRUE(r == KROZ_CANCELLED || r == KROZ_OK) << r;
        if (nCalls == 0) {
            EXPECT_EQ(r, KROZ_CANCELLED);
        }
        if (r == KROZ_CANCELLED) {
            EXPECT_EQ(list->Ids(), original);
        }
    }
}

TEST_F(KroZListMergeSortTest, CancelEndsTheSortWithTheListIntactWithoutAPool)
{
    ExpectCancelEndsTheSortWithTheListIntact(false);
}

TEST_F(KroZListMergeSortTest, CancelEndsTheSortWithTheListIntactOnThePool)
{
    ExpectCancelEndsTheSortWithTheListIntact(true);
}

// Sorts the items with a cancel from the given query on; the sort must end, with 1 or 0.
int16_t SortCancelledAfter(std::vector<Item>& items, int nRun, int nCalls)
{
    CancelAfter progress(nCalls);
    const int16_t r = SortWithin([&] {
        KroZSort<Item, KroZList> sort(CompareKeys, nullptr);
        return sort.MergeSortT(items.data(), static_cast<int>(items.size()), nRun, -1, &progress);
    });
    EXPECT_TRUE(r == KROZ_CANCELLED || r == KROZ_OK) << r;
    return r;
}

TEST(KroZMergeSortCancelTest, ACancelSeenOnlyWhileTheRootWaitsStillEndsTheSort)
{
    // The cancel comes at every point of the sort in turn; some of them fall where no job is
    // running and only the root's waiter can notice.
    ProcessPool pool(4);
    for (int nCalls = 0; nCalls < 400; nCalls += 7) {
        SCOPED_TRACE(nCalls);
        std::vector<Item> items = MakeItems(200, 5);
        SortCancelledAfter(items, 2, nCalls);
    }
}

// A cancel that falls inside the large merges, on the pool: the sort ends with 1 or 0, and the
// array still holds every item it was given.
TEST(KroZMergeSortCancelTest, ACancelInsideALargeMergeKeepsEveryItem)
{
    ProcessPool pool(8);
    for (int nCalls : {0, 300, 3000, 30000, 54000, 56000}) {
        SCOPED_TRACE(nCalls);
        std::vector<Item> items = MakeItems(400000, 9);
        const int16_t r = SortCancelledAfter(items, 64, nCalls);
        if (nCalls == 0) {
            EXPECT_EQ(r, KROZ_CANCELLED);
        }
        std::vector<bool> seen(items.size(), false);
        for (const Item& item : items)
            seen[static_cast<size_t>(item.id)] = true;
        EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](bool b) { return b; }));
    }
}

} // namespace
