#include "KroZListSorted.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
struct Keyed : KroZListElement {
    Keyed(int key, int tag) : m_nKey(key), m_nTag(tag) {}
    int GetSortKey() const { return m_nKey; }
    int m_nKey;
    int m_nTag;
};

using SortedList = KroZListSorted<KroZList, Keyed, int>;

std::vector<int> Tags(const SortedList& list)
{
    std::vector<int> tags;
    for (int i = 0; i < list.GetNum(); ++i)
        tags.push_back(list.Get(i)->m_nTag);
    return tags;
}
}

TEST(KroZListSorted, InsertionKeepsKeysAscendingNewestFirstAmongEquals)
{
    SortedList list;
    list.SetDeleteElements(1);
    EXPECT_EQ(list.Ins(new Keyed(5, 1)), 0);
    EXPECT_EQ(list.Ins(new Keyed(3, 2)), 0);
    EXPECT_EQ(list.Ins(new Keyed(9, 3)), 2);
    EXPECT_EQ(list.Ins(new Keyed(5, 4)), 1);
    EXPECT_EQ(Tags(list), (std::vector<int>{2, 4, 1, 3}));

    int index = -1;
    ASSERT_NE(list.Find(9, &index), nullptr);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(list.Find(5)->m_nTag, 4);
    EXPECT_EQ(list.Find(4), nullptr);
    EXPECT_EQ(list.Find(10), nullptr);
    EXPECT_EQ(list.LowerBound(4), 1);
    EXPECT_EQ(list.LowerBound(100), 4);
}

TEST(KroZListSorted, ManyKeysInAnyOrderComeOutSorted)
{
    SortedList list;
    list.SetDeleteElements(1);
    std::vector<int> keys;
    for (int i = 0; i < 300; ++i)
        keys.push_back((i * 7919) % 1009);
    for (size_t i = 0; i < keys.size(); ++i)
        list.Ins(new Keyed(keys[i], static_cast<int>(i)));
    ASSERT_EQ(list.GetNum(), 300);
    for (int i = 1; i < list.GetNum(); ++i)
        ASSERT_LE(list.Get(i - 1)->m_nKey, list.Get(i)->m_nKey) << i;
    for (int key : keys)
        ASSERT_NE(list.Find(key), nullptr) << key;
}
