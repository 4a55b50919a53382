#include "KroZPtrArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Element = KroZArrayElement<void>;

// Records the hooks the array runs.
class HookedArray : public KroZPtrArrayEx<void> {
public:
    ~HookedArray() override { RemoveAll(); }
    void PostInsertProcess(void* p) override { inserted.push_back(p); }
    void PreRemoveProcess(void* p) override { removed.push_back(p); }
    std::vector<void*> inserted;
    std::vector<void*> removed;
};

std::vector<void*> Values(const KroZPtrArrayEx<void>& array)
{
    std::vector<void*> values;
    for (int i = 0; i < array.GetSize(); ++i)
        values.push_back(array.GetAt(i));
    return values;
}

int slots[8];

TEST(KroZPtrArrayTest, InsertAtEveryPositionAndPastTheEnd)
{
    KroZPtrArray array;
    EXPECT_EQ(array.GetSize(), 0);
    array.InsBottom(new Element(&slots[1]));
    EXPECT_EQ(array.Ins(new Element(&slots[0]), 0), KROZ_OK);
    EXPECT_EQ(array.Ins(new Element(&slots[3]), 2), KROZ_OK);   // at the count: appends
    EXPECT_EQ(array.Ins(new Element(&slots[2]), 2), KROZ_OK);   // in the middle
    EXPECT_EQ(Values(array), (std::vector<void*>{&slots[0], &slots[1], &slots[2], &slots[3]}));

    Element stray(&slots[7]);
    EXPECT_EQ(array.Ins(&stray, 5), KROZ_ERR_LIST_NO_POSITION);
    EXPECT_EQ(array.Ins(&stray, -1), KROZ_ERR_LIST_NO_POSITION);
    EXPECT_EQ(array.Ins(nullptr, 0), KROZ_ERR_INVALID_ARG);
    EXPECT_EQ(array.GetSize(), 4);
    EXPECT_TRUE(stray.IsDetached());
}

TEST(KroZPtrArrayTest, InsertionKeepsACursorOnItsElement)
{
    KroZPtrArray array;
    for (int i = 0; i < 6; ++i)
        array.InsBottom(new Element(&slots[i]));
    array.GetElement(3);
    array.GetElement(4);   // cursor at 4, after one step
    EXPECT_EQ(array.Ins(new Element(&slots[7]), 2), KROZ_OK);
    // The element formerly at 4 is now at 5 and is still the cursor: reaching it walks nothing.
    EXPECT_EQ(array.GetAt(5), &slots[4]);
    EXPECT_EQ(array.GetAt(2), &slots[7]);
}

TEST(KroZPtrArrayTest, RemovalRunsTheHookAndFreesOnlyTheElement)
{
    int value = 0;
    {
        HookedArray array;
        array.InsBottom(new Element(&value));
        array.InsBottom(new Element(nullptr));
        array.InsBottom(new Element(&slots[0]));
        array.RemoveAt(1);                 // null values skip the hook
        array.RemoveAt(9);                 // nothing there
        EXPECT_TRUE(array.removed.empty());
        array.RemoveAt(0);
        EXPECT_EQ(array.removed, std::vector<void*>{&value});
        EXPECT_EQ(array.GetSize(), 1);
        array.RemoveAll();
        EXPECT_EQ(array.GetSize(), 0);
        EXPECT_EQ(array.removed, (std::vector<void*>{&value, &slots[0]}));
    }
    EXPECT_EQ(value, 0);

    KroZPtrArray plain;
    plain.InsBottom(new Element(&slots[0]));
    KroZListElement* e = plain.DeleteElement(0);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->IsDetached());
    delete e;
    EXPECT_EQ(plain.DeleteElement(0), nullptr);
}

TEST(KroZPtrArrayTest, CopyCompareAndSet)
{
    HookedArray a;
    for (int i = 0; i < 3; ++i)
        a.InsBottom(new Element(&slots[i]));
    HookedArray b;
    b.InsBottom(new Element(&slots[5]));
    // Through the array's own assignment, so the hooks run on b (HookedArray's implicit one
    // would also copy a's records).
    static_cast<KroZPtrArrayEx<void>&>(b) = a;
    EXPECT_EQ(b.removed, std::vector<void*>{&slots[5]});
    EXPECT_EQ(b.inserted, (std::vector<void*>{&slots[0], &slots[1], &slots[2]}));
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == a);

    b.SetAt(1, &slots[6]);
    EXPECT_EQ(b.inserted.back(), &slots[6]);
    EXPECT_FALSE(a == b);
    b.SetAt(3, &slots[7]);             // no element: nothing happens
    EXPECT_EQ(b.GetSize(), 3);
    EXPECT_EQ(b.inserted.size(), 4u);

    b.RemoveAt(2);
    EXPECT_FALSE(a == b);
    KroZPtrArrayEx<void>& self = b;
    self = b;
    EXPECT_EQ(b.GetSize(), 2);
}

}  // namespace
