#include "CPtrList.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<void*> Walk(const CPtrList& list)
{
    std::vector<void*> seen;
    int position = list.GetHeadPosition();
    while (position != 0) {
        void* p = list.GetNext(position);
        if (!p && position == 0)
            break;
        seen.push_back(p);
    }
    return seen;
}

} // namespace

TEST(CPtrList, PositionsAreOneBased)
{
    int a = 0, b = 0, c = 0;
    CPtrList list;
    EXPECT_EQ(list.GetHeadPosition(), 0);
    EXPECT_EQ(list.AddTail(&a), 1);
    EXPECT_EQ(list.AddTail(&b), 2);
    EXPECT_EQ(list.AddTail(&c), 3);
    EXPECT_EQ(list.Find(&b, 0), 2);
    EXPECT_EQ(list.Find(&a, 1), 0);  // search starts after position 1
    EXPECT_EQ(list.Find(&c, 2), 3);
    list.RemoveAt(2);
    EXPECT_EQ(Walk(list), (std::vector<void*>{&a, &c}));
    EXPECT_EQ(list.Find(&b, 0), 0);
}

TEST(CPtrList, GetNextRunsOffTheEndToZero)
{
    int a = 0, c = 0;
    CPtrList list;
    list.AddTail(&a);
    list.AddTail(&c);
    struct Case {
        int position;
        void* expected;
        int next;
    };
    const Case cases[] = {{1, &a, 2}, {2, &c, 3}, {3, nullptr, 0}, {0, nullptr, 0}, {-4, nullptr, 0}};
    for (const Case& cs : cases) {
        int position = cs.position;
        EXPECT_EQ(list.GetNext(position), cs.expected) << cs.position;
        EXPECT_EQ(position, cs.next) << cs.position;
    }
}

TEST(CPtrList, RemovingMissingPositionsChangesNothingAndPointersAreNotOwned)
{
    int* owned = new int(7);
    {
        CPtrList list;
        list.AddTail(owned);
        list.RemoveAt(0);
        list.RemoveAt(2);
        EXPECT_EQ(list.GetCount(), 1);
    }
    EXPECT_EQ(*owned, 7);  // the list left the pointer alone
    delete owned;
}
