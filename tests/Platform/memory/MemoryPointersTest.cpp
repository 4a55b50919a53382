#include "MemoryPointers.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

TEST(MemoryPointers, SizesClearingAndDisposal)
{
    Ptr clear = NewPtrClear(8);
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(MemError(), noErr);
    EXPECT_EQ(GetPtrSize(clear), 8);
    EXPECT_EQ(std::string(clear, 8), std::string(8, '\0'));
    Ptr empty = NewPtr(0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GetPtrSize(empty), 0);
    EXPECT_EQ(MemError(), noErr);
    DisposePtr(empty);
    DisposePtr(clear);
    EXPECT_EQ(MemError(), noErr);
    EXPECT_EQ(GetPtrSize(clear), 0);  // gone
    EXPECT_EQ(MemError(), paramErr);
}

TEST(MemoryPointers, RefusesWhatItDidNotMake)
{
    EXPECT_EQ(NewPtr(-1), nullptr);
    EXPECT_EQ(MemError(), memFullErr);
    EXPECT_EQ(NewPtrClear(PTRDIFF_MAX), nullptr);
    char local[4];
    DisposePtr(local);  // refused, not freed
    EXPECT_EQ(MemError(), paramErr);
    EXPECT_EQ(GetPtrSize(local), 0);
    EXPECT_EQ(MemError(), paramErr);
    DisposePtr(nullptr);
}
