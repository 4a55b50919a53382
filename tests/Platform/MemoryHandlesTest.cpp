#include "MemoryHandles.h"

#include <cstring>
#include <gtest/gtest.h>

TEST(MemoryHandles, BlockIsZeroFilledResizedAndCopied)
{
    Handle h = NewHandle(4);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetHandleSize(h), 4);
    EXPECT_EQ(std::memcmp(*h, "\0\0\0\0", 4), 0);
    std::memcpy(*h, "abcd", 4);
    SetHandleSize(h, 8);
    EXPECT_EQ(MemError(), 0);
    EXPECT_EQ(std::string(*h, 8), std::string("abcd\0\0\0\0", 8));
    Handle copy = h;
    EXPECT_EQ(HandToHand(&copy), 0);
    EXPECT_NE(copy, h);
    EXPECT_EQ(std::string(*copy, 4), "abcd");
    DisposeHandle(copy);
    DisposeHandle(h);
    EXPECT_EQ(MemError(), 0);
}

TEST(MemoryHandles, LockedBlockDoesNotMove)
{
    Handle h = NewHandle(16);
    HLock(h);
    EXPECT_EQ(HGetState(h) & kHandleLockedMask, kHandleLockedMask);
    char* const before = *h;
    SetHandleSize(h, 64);
    EXPECT_EQ(MemError(), memWZErr);
    EXPECT_EQ(*h, before);
    EXPECT_EQ(GetHandleSize(h), 16);
    HUnlock(h);
    EXPECT_EQ(HGetState(h) & kHandleLockedMask, 0);
    DisposeHandle(h);
}

TEST(MemoryHandles, ForeignOrFreedHandlesAreRefused)
{
    char* block = nullptr;
    Handle foreign = &block;
    EXPECT_EQ(HGetState(foreign), 0);
    EXPECT_EQ(MemError(), nilHandleErr);
    EXPECT_EQ(GetHandleSize(nullptr), 0);
    EXPECT_EQ(MemError(), nilHandleErr);
    Handle h = NewHandle(1);
    DisposeHandle(h);
    DisposeHandle(h);
    EXPECT_EQ(MemError(), nilHandleErr);
    EXPECT_EQ(NewHandle(-1), nullptr);
    EXPECT_EQ(MemError(), memFullErr);
}
