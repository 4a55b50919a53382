#include "KroZList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// An element that knows its value and counts its own deletions.
class Item : public KroZListElement {
public:
    explicit Item(int v, std::vector<int>* pDeleted = nullptr) : value(v), deleted(pDeleted) {}
    ~Item() override
    {
        if (deleted != nullptr)
            deleted->push_back(value);
    }
    int value;
    std::vector<int>* deleted;
};

// A plain list of Items 0 .. n-1 that deletes them when destroyed.
std::unique_ptr<KroZList> MakeList(int n)
{
    auto list = std::make_unique<KroZList>();
    list->SetDeleteElements(1);
    for (int i = 0; i < n; ++i)
        list->InsBottom(new Item(i));
    return list;
}

int ValueAt(const KroZList& list, int index)
{
    const KroZListElement* p = list.Get(index);
    return p != nullptr ? static_cast<const Item*>(p)->value : -1;
}

// The ring is consistent in both directions and every element names its list.
void ExpectRing(const KroZList& list, const std::vector<int>& expected)
{
    ASSERT_EQ(list.GetNum(), static_cast<int>(expected.size()));
    const KroZListElement* head = list.Get(0);
    if (expected.empty()) {
        EXPECT_EQ(head, nullptr);
        return;
    }
    const KroZListElement* anchor = head->GetPrev();
    const KroZListElement* p = head;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(static_cast<const Item*>(p)->value, expected[i]);
        EXPECT_EQ(p->GetList(), &list);
        EXPECT_EQ(p->GetNext()->GetPrev(), p);
        p = p->GetNext();
    }
    EXPECT_EQ(p, anchor);
    EXPECT_EQ(anchor->GetList(), nullptr);
}

TEST(KroZListTest, OutOfRangeIndexesGiveNull)
{
    KroZList empty;
    EXPECT_EQ(empty.Get(0), nullptr);
    EXPECT_EQ(empty.Get(-1), nullptr);
    auto list = MakeList(5);
    EXPECT_EQ(list->Get(-1), nullptr);
    EXPECT_EQ(list->Get(5), nullptr);
    list->Get(2);
    EXPECT_EQ(list->Get(-1), nullptr);
    EXPECT_EQ(list->Get(5), nullptr);
    EXPECT_EQ(list->Get(100), nullptr);
    EXPECT_EQ(list->GetCursorIndex(), 2);
}

TEST(KroZListTest, ForwardIterationIsOneStepPerIndex)
{
    auto list = MakeList(100);
    EXPECT_EQ(list->GetCursorIndex(), -1);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(ValueAt(*list, i), i);
        EXPECT_EQ(list->GetCursorIndex(), i);
        EXPECT_EQ(list->GetLastWalkSteps(), 1) << i;   // the first from the anchor, then from the cursor
    }
    EXPECT_EQ(ValueAt(*list, 99), 99);
    EXPECT_EQ(list->GetLastWalkSteps(), 0);            // repeated index: no step
}

TEST(KroZListTest, FirstLookupWalksFromTheNearerEnd)
{
    struct Case {
        int index;
        int steps;
    };
    const Case cases[] = {{0, 1}, {3, 4}, {9, 10}, {10, -10}, {17, -3}, {19, -1}};
    for (const Case& c : cases) {
        auto list = MakeList(20);
        EXPECT_EQ(ValueAt(*list, c.index), c.index);
        EXPECT_EQ(list->GetLastWalkSteps(), c.steps) << c.index;
        EXPECT_EQ(list->GetCursorIndex(), c.index);
    }
}

TEST(KroZListTest, LookupsFromACursorTakeTheShortestWay)
{
    struct Case {
        int index;
        int steps;        // positive forward, negative backward
        int cursorAfter;
    };
    // Twenty elements with the cursor at 6.
    const Case cases[] = {
        {7, 1, 7},     // next after the cursor
        {6, 0, 6},     // the cursor itself
        {9, 3, 9},     // forward from the cursor
        {3, 3, 3},     // forward from the head: an equal walk back from the cursor does not win
        {5, -1, 5},    // back from the cursor
        {18, -1, 18},  // back from the tail
        {0, 0, 6},     // the head at once, cursor kept
        {19, 0, 6},    // the tail at once, cursor kept
        {12, 6, 12},   // forward from the cursor beats 7 back from the tail
        {13, -6, 13},  // back from the tail
    };
    for (const Case& c : cases) {
        auto list = MakeList(20);
        list->Get(6);
        ASSERT_EQ(list->GetCursorIndex(), 6);
        EXPECT_EQ(ValueAt(*list, c.index), c.index);
        EXPECT_EQ(list->GetLastWalkSteps(), c.steps) << c.index;
        EXPECT_EQ(list->GetCursorIndex(), c.cursorAfter) << c.index;
    }
}

TEST(KroZListTest, WalkAroundTheRingThroughTheAnchor)
{
    // Cursor near the tail, target near the head: going forward through the anchor is shortest.
    auto list = MakeList(40);
    list->Get(38);
    EXPECT_EQ(ValueAt(*list, 1), 1);
    EXPECT_EQ(list->GetLastWalkSteps(), 1);   // the head candidate, one step; cursor route is 3
    list->Get(37);
    EXPECT_EQ(ValueAt(*list, 2), 2);
    EXPECT_EQ(list->GetLastWalkSteps(), 2);
    // From a cursor at 1, index 39 is the tail (no walk) and 38 is one step back from it.
    list->Get(1);
    EXPECT_EQ(ValueAt(*list, 38), 38);
    EXPECT_EQ(list->GetLastWalkSteps(), -1);
}

TEST(KroZListTest, RandomAccessAgreesWithTheRing)
{
    auto list = MakeList(57);
    unsigned seed = 1;
    for (int n = 0; n < 2000; ++n) {
        seed = seed * 1103515245u + 12345u;
        const int index = static_cast<int>((seed >> 16) % 57);
        ASSERT_EQ(ValueAt(*list, index), index);
        ASSERT_LE(std::abs(list->GetLastWalkSteps()), 57 / 2 + 1);
    }
}

TEST(KroZListTest, InsertionAtBothEnds)
{
    KroZList list;
    list.SetDeleteElements(1);
    list.InsBottom(new Item(2));
    list.InsTop(new Item(1));
    list.InsBottom(new Item(3));
    list.InsTop(new Item(0));
    ExpectRing(list, {0, 1, 2, 3});

    // Inserting at the top moves the cursor with its element; appending leaves it alone.
    list.Get(2);
    list.InsTop(new Item(-1));
    EXPECT_EQ(list.GetCursorIndex(), 3);
    EXPECT_EQ(ValueAt(list, 3), 2);
    list.InsBottom(new Item(4));
    EXPECT_EQ(list.GetCursorIndex(), 3);
    ExpectRing(list, {-1, 0, 1, 2, 3, 4});
}

TEST(KroZListTest, RemovalByIndexMovesTheCursor)
{
    struct Case {
        int cursor;
        int removed;
        int cursorAfter;
        int cursorValue;   // -1 when there is no cursor
    };
    const Case cases[] = {
        {0, 0, -1, -1},  // the cursor element at the head: no cursor left
        {4, 4, 3, 3},    // the cursor element: its previous node
        {6, 0, 5, 6},    // the head, found without moving the cursor: one lower
        {4, 9, 4, 4},    // the tail, found without moving the cursor: unchanged
        {6, 2, 1, 1},    // found by a walk, so it was the cursor element when removed
    };
    for (const Case& c : cases) {
        auto list = MakeList(10);
        list->Get(c.cursor);
        std::unique_ptr<KroZListElement> removed(list->Del(c.removed));
        ASSERT_NE(removed, nullptr);
        EXPECT_EQ(static_cast<Item*>(removed.get())->value, c.removed);
        EXPECT_TRUE(removed->IsDetached());
        EXPECT_EQ(removed->GetList(), nullptr);
        // Del(index) looks the element up through Get, which may move the cursor first.
        EXPECT_EQ(list->GetCursorIndex(), c.cursorAfter) << c.cursor << "/" << c.removed;
        if (c.cursorValue >= 0) {
            EXPECT_EQ(ValueAt(*list, c.cursorAfter), c.cursorValue);
        }
        std::vector<int> expected;
        for (int i = 0; i < 10; ++i) {
            if (i != c.removed)
                expected.push_back(i);
        }
        ExpectRing(*list, expected);
    }
}

TEST(KroZListTest, RemovalAtEndsAndMiddle)
{
    auto list = MakeList(6);
    EXPECT_EQ(list->Del(6), nullptr);
    EXPECT_EQ(list->Del(-1), nullptr);
    std::unique_ptr<KroZListElement> top(list->DelTop());
    std::unique_ptr<KroZListElement> tail(list->Del(list->GetNum() - 1));
    std::unique_ptr<KroZListElement> middle(list->Del(2));
    ExpectRing(*list, {1, 2, 4});
    EXPECT_EQ(static_cast<Item*>(top.get())->value, 0);
    EXPECT_EQ(static_cast<Item*>(tail.get())->value, 5);
    EXPECT_EQ(static_cast<Item*>(middle.get())->value, 3);

    // Removing a given element clears the cursor.
    list->Get(1);
    KroZListElement* p = list->Get(2);
    std::unique_ptr<KroZListElement> given(list->Del(p));
    EXPECT_EQ(list->GetCursorIndex(), -1);
    ExpectRing(*list, {1, 2});

    KroZList empty;
    EXPECT_EQ(empty.DelTop(), nullptr);
}

TEST(KroZListTest, DelTopLowersOrDropsTheCursor)
{
    auto list = MakeList(5);
    list->Get(3);
    delete list->DelTop();
    EXPECT_EQ(list->GetCursorIndex(), 2);
    EXPECT_EQ(ValueAt(*list, 2), 3);
    // Get(0) answers the head without moving a cursor that is elsewhere.
    list->Get(0);
    EXPECT_EQ(list->GetCursorIndex(), 2);
    ExpectRing(*list, {1, 2, 3, 4});

    auto fresh = MakeList(3);
    fresh->Get(0);
    ASSERT_EQ(fresh->GetCursorIndex(), 0);
    delete fresh->DelTop();
    EXPECT_EQ(fresh->GetCursorIndex(), -1);
    ExpectRing(*fresh, {1, 2});
}

TEST(KroZListTest, DestructionDeletesOnlyWhenAsked)
{
    std::vector<int> deleted;
    std::vector<std::unique_ptr<Item>> items;
    {
        KroZList list;
        for (int i = 0; i < 3; ++i) {
            items.push_back(std::make_unique<Item>(i, &deleted));
            list.InsBottom(items.back().get());
        }
        // Leaving scope with the flag clear must leave the elements alone; detach them so the
        // unique_ptrs above can delete them safely afterwards.
        while (list.GetNum() > 0)
            list.DelTop();
        EXPECT_TRUE(deleted.empty());
    }
    EXPECT_TRUE(deleted.empty());
    items.clear();
    deleted.clear();
    {
        KroZList list;
        for (int i = 0; i < 4; ++i)
            list.InsBottom(new Item(i, &deleted));
        list.SetDeleteElements(1);
    }
    EXPECT_EQ(deleted, (std::vector<int>{0, 1, 2, 3}));
    deleted.clear();
    {
        KroZList list;
        for (int i = 0; i < 2; ++i)
            list.InsBottom(new Item(i, &deleted));
        list.DelAll();
        EXPECT_EQ(list.GetNum(), 0);
        EXPECT_EQ(list.GetCursorIndex(), -1);
    }
    EXPECT_EQ(deleted, (std::vector<int>{0, 1}));
}

TEST(KroZListTest, ClearFlagLeavesElementsAliveAfterDestruction)
{
    std::vector<int> deleted;
    Item a(1, &deleted);
    Item b(2, &deleted);
    {
        KroZList list;
        list.InsBottom(&a);
        list.InsBottom(&b);
    }
    EXPECT_TRUE(deleted.empty());
    EXPECT_EQ(a.value, 1);
}

TEST(KroZListTest, MergeSortComparisonUsesTheListsOrder)
{
    KroZList list;
    Item a(1);
    Item b(2);
    KroZListElement* pa = &a;
    KroZListElement* pb = &b;
    EXPECT_EQ(KroZList::CompareFunc4MergeSort(&pa, &pb, &list), 0);
}

int16_t ReverseBySwappingEnds(KroZList* pList, int nMinRunNum, int, KroZProgress*)
{
    KroZListElement* head = pList->DelTop();
    pList->InsBottom(head);
    return static_cast<int16_t>(nMinRunNum);
}

TEST(KroZListTest, SortingGoesThroughTheRegisteredMergeSort)
{
    auto list = MakeList(2);
    EXPECT_EQ(list->SortItemsWithMergeSort(16, 4, nullptr), KROZ_ERR_FAILED);
    ExpectRing(*list, {0, 1});
    KroZList::RegisterMergeSort(ReverseBySwappingEnds);
    EXPECT_EQ(list->SortItemsWithMergeSort(7, 4, nullptr), 7);
    KroZList::RegisterMergeSort(nullptr);
    ExpectRing(*list, {1, 0});
    EXPECT_EQ(list->SortItemsWithMergeSort(7, 4, nullptr), KROZ_ERR_FAILED);
}

TEST(KroZListTemplateTest, DelTopAndDelBottomReportAnEmptyList)
{
    KroZListTemplate<int> list;
    EXPECT_EQ(list.DelTop(), KROZ_ERR_LIST_EMPTY);
    EXPECT_EQ(list.DelBottom(), KROZ_ERR_LIST_EMPTY);
    EXPECT_EQ(list.GetNum(), 0);
    for (int v : {10, 20, 30, 40})
        list.InsBottom(v);
    list.Get(3);
    EXPECT_EQ(list.DelBottom(), KROZ_OK);
    EXPECT_EQ(list.GetCursorIndex(), 2);
    EXPECT_EQ(list.DelTop(), KROZ_OK);
    ASSERT_EQ(list.GetNum(), 2);
    EXPECT_EQ(list.Get(0)->m_Value, 20);
    EXPECT_EQ(list.Get(1)->m_Value, 30);
    EXPECT_EQ(list.DelTop(), KROZ_OK);
    EXPECT_EQ(list.DelTop(), KROZ_OK);
    EXPECT_EQ(list.DelTop(), KROZ_ERR_LIST_EMPTY);
}

TEST(KroZListTemplateTest, CopiesValuesAndComparesInOrder)
{
    KroZListTemplate<std::string> a;
    a.InsBottom(std::string("x"));
    a.InsBottom(std::string("y"));
    KroZListTemplate<std::string> b;
    b.InsBottom(a);
    EXPECT_TRUE(a == b);
    b.InsBottom(b);   // doubling itself stops at the count it started with
    ASSERT_EQ(b.GetNum(), 4);
    EXPECT_EQ(b.Get(3)->m_Value, "y");
    EXPECT_FALSE(a == b);
    b.DelBottom();
    b.DelBottom();
    b.Get(1)->m_Value = "z";
    EXPECT_FALSE(a == b);

    std::unique_ptr<KroZListElementTemplate<std::string>> e(a.NewElement("n"));
    EXPECT_TRUE(e->IsDetached());
    EXPECT_EQ(e->m_Value, "n");
}

int CompareInts(const int* a, const int* b, void* param)
{
    ++*static_cast<int*>(param);
    return *a < *b ? -1 : (*a > *b ? 1 : 0);
}

TEST(KroZListTemplateTest, ReversedOrderNegatesSoEqualStaysEqual)
{
    KroZListTemplate<int> list;
    for (int v : {1, 2, 2})
        list.InsBottom(v);
    int calls = 0;
    const KroZListElement* e1 = list.Get(0);
    const KroZListElement* e2a = list.Get(1);
    const KroZListElement* e2b = list.Get(2);
    EXPECT_EQ(list.CompareFunc4MergeSort(e1, e2a), 0);   // no function: all equal

    list.SetCompareFunc(CompareInts, &calls, 0);
    EXPECT_EQ(list.CompareFunc4MergeSort(e1, e2a), -1);
    EXPECT_EQ(list.CompareFunc4MergeSort(e2a, e1), 1);
    list.SetCompareFunc(CompareInts, &calls, 1);
    EXPECT_EQ(list.CompareFunc4MergeSort(e2a, e2b), 0);
    EXPECT_EQ(list.CompareFunc4MergeSort(e1, e2a), 1);
    EXPECT_EQ(list.CompareFunc4MergeSort(e2a, e1), -1);
    EXPECT_EQ(calls, 5);
}

TEST(KroZListTemplateTest, DestructorDeletesEveryElementHeadFirst)
{
    std::vector<int> deleted;
    {
        KroZListPtr<Item> ptrs;
        ptrs.InsBottom(new Item(0, &deleted));
        ptrs.SetDeleteElements(1);
    }
    EXPECT_EQ(deleted, std::vector<int>{0});

    struct Tracked {
        Tracked(int v, std::vector<int>* p) : value(v), log(p) {}
        Tracked(const Tracked&) = default;
        ~Tracked() { log->push_back(value); }
        bool operator==(const Tracked& o) const { return value == o.value; }
        int value;
        std::vector<int>* log;
    };
    deleted.clear();
    {
        KroZListTemplate<Tracked> list;
        for (int i = 0; i < 3; ++i)
            list.InsBottom(Tracked(i, &deleted));
        deleted.clear();   // the temporaries
    }
    EXPECT_EQ(deleted, (std::vector<int>{0, 1, 2}));
}

TEST(KroZListPtrTest, TypedFrontEndsKeepTheFlagRule)
{
    std::vector<int> deleted;
    Item kept(7, &deleted);
    {
        KroZListPtr<Item> list;
        list.InsBottom(&kept);
        list.InsTop(new Item(1, &deleted));
        EXPECT_EQ(list.Get(1)->value, 7);
        delete list.DelTop();
        EXPECT_EQ(list.Del(&kept), &kept);
        EXPECT_EQ(list.GetNum(), 0);
        list.InsBottom(&kept);
    }
    EXPECT_EQ(deleted, std::vector<int>{1});

    KroZListPtrMT<Item> mt;
    mt.InsBottom(new Item(1));
    mt.InsTop(new Item(0));
    EXPECT_EQ(mt.Get(1)->value, 1);
    EXPECT_EQ(mt.GetCursorIndex(), 1);
    mt.SetDeleteElements(1);
}

TEST(KroZListMTTest, SharedBetweenThreads)
{
    // Producers append and prepend, consumers read by index and take from the top; every
    // element is taken exactly once.
    constexpr int kProducers = 3;
    constexpr int kPerProducer = 2000;
    KroZListMT list;
    std::atomic<int> produced{0};
    std::atomic<long long> takenSum{0};
    std::atomic<int> taken{0};

    std::vector<std::thread> threads;
    for (int t = 0; t < kProducers; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerProducer; ++i) {
                Item* item = new Item(t * kPerProducer + i);
                if (i % 2 == 0)
                    list.InsBottom(item);
                else
                    list.InsTop(item);
                produced.fetch_add(1);
            }
        });
    }
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&] {
            while (taken.load() < kProducers * kPerProducer) {
                const int n = list.GetNum();
                if (n > 2)
                    (void)list.Get(n / 2);
                KroZListElement* e = (n % 3 == 0 && n > 0) ? list.Del(0) : list.DelTop();
                if (e == nullptr) {
                    std::this_thread::yield();
                    continue;
                }
                takenSum.fetch_add(static_cast<Item*>(e)->value);
                taken.fetch_add(1);
                delete e;
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    const long long n = kProducers * kPerProducer;
    EXPECT_EQ(takenSum.load(), n * (n - 1) / 2);
    EXPECT_EQ(list.GetNum(), 0);
    EXPECT_EQ(list.GetCursorIndex(), -1);
}

TEST(KroZListTest, ReadersShareTheCursorOfAPlainList)
{
    auto list = MakeList(300);
    std::vector<std::thread> readers;
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                for (int i = t; i < 300; i += 1 + t) {
                    if (ValueAt(*list, i) != i)
                        mismatches.fetch_add(1);
                }
            }
        });
    }
    for (std::thread& th : readers)
        th.join();
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
