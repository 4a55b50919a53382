#include "KroZLookUpTable.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(KroZLookUpTable, InitKeepsAnOwnedTableOfTheSameLengthOnly)
{
    KroZLookUpTable t;
    EXPECT_EQ(0, t.Init(0));
    EXPECT_FALSE(t.HasData());
    ASSERT_EQ(1, t.Init(16));
    std::memset(t.GetData(), 7, 16);
    ASSERT_EQ(1, t.Init(16));
    EXPECT_EQ(7, t.GetData()[15]) << "kept";
    ASSERT_EQ(1, t.Init(32));
    EXPECT_EQ(32u, t.GetLength());
    EXPECT_TRUE(t.IsOwner());

    // A borrower gets storage of its own; the lender is not touched.
    std::vector<uint8_t> outside(16, 9);
    KroZLookUpTable b;
    ASSERT_EQ(1, b.Handle(outside.data(), 16));
    ASSERT_EQ(1, b.Init(16));
    EXPECT_TRUE(b.IsOwner());
    std::memset(b.GetData(), 0, 16);
    EXPECT_EQ(9, outside[0]);
}

TEST(KroZLookUpTable, HandleBorrowsWithoutOwning)
{
    KroZLookUpTable owner;
    ASSERT_EQ(1, owner.CreateTable(4));
    std::memcpy(owner.GetData(), "abcd", 4);

    KroZLookUpTable b;
    ASSERT_EQ(1, b.Handle(owner));
    EXPECT_TRUE(b.IsBorrower());
    EXPECT_TRUE(b.SharesWith(owner));
    b.GetData()[0] = 'z';
    EXPECT_EQ('z', owner.GetData()[0]) << "a borrower writes the lender's bytes";

    KroZLookUpTable empty;
    EXPECT_EQ(0, b.Handle(empty));
    EXPECT_EQ(0, b.Handle(nullptr, 4));
    EXPECT_EQ(0, b.Handle(owner.GetData(), 0));
    EXPECT_TRUE(b.SharesWith(owner)) << "refused borrows change nothing";
    // Borrowing its own bytes would free them first.
    EXPECT_EQ(0, owner.Handle(owner));
    EXPECT_EQ(0, owner.Handle(owner.GetData() + 1, 2));
    EXPECT_TRUE(owner.IsOwner());

    EXPECT_EQ(1, b.End());
    EXPECT_FALSE(b.HasData());
    EXPECT_EQ('z', owner.GetData()[0]);
}

TEST(KroZLookUpTable, CopyIntoABorrowerLeavesTheLenderAlone)
{
    KroZLookUpTable lender, other, b;
    ASSERT_EQ(1, lender.CreateTable(8));
    std::memset(lender.GetData(), 1, 8);
    ASSERT_EQ(1, other.CreateTable(8));
    std::memset(other.GetData(), 2, 8);
    ASSERT_EQ(1, b.Handle(lender));

    ASSERT_EQ(1, b.Copy(other));
    EXPECT_TRUE(b.IsOwner());
    EXPECT_EQ(2, b.GetData()[7]);
    EXPECT_EQ(1, lender.GetData()[7]);

    // A borrower copied from itself becomes the owner of the same levels.
    KroZLookUpTable self;
    ASSERT_EQ(1, self.Handle(lender));
    ASSERT_EQ(1, self.Copy(self));
    EXPECT_TRUE(self.IsOwner());
    EXPECT_EQ(1, self.Equal(lender));
    EXPECT_NE(self.GetData(), lender.GetData());

    KroZLookUpTable copied(b);
    EXPECT_TRUE(copied.IsOwner());
    EXPECT_TRUE(copied == b);

    KroZLookUpTable empty;
    ASSERT_EQ(1, copied.Copy(empty));
    EXPECT_FALSE(copied.HasData());
}

TEST(KroZLookUpTable, EqualNeedsDataOnBothSides)
{
    KroZLookUpTable a, b, c, empty1, empty2;
    ASSERT_EQ(1, a.CreateTable(3));
    std::memcpy(a.GetData(), "xyz", 3);
    ASSERT_EQ(1, b.Copy(a));
    ASSERT_EQ(1, c.Handle(a.GetData(), 2));
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a != c) << "lengths differ";
    EXPECT_FALSE(empty1 == empty2);
    EXPECT_TRUE(empty1 != empty2);
    b.GetData()[2] = 'q';
    EXPECT_EQ(0, a.Equal(b));
}

}  // namespace
