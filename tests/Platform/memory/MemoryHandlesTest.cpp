#include "MemoryHandles.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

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

TEST(MemoryHandles, ThreadsMakeAndDisposeHandlesSafely)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 500; ++i) {
                Handle h = NewHandle(i % 64);
                HLock(h);
                SetHandleSize(h, 100);  // locked: refused, and the error is this thread's own
                EXPECT_EQ(MemError(), memWZErr);
                HUnlock(h);
                DisposeHandle(h);
                EXPECT_EQ(MemError(), 0);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
}

namespace {

TEST(MemoryHandlesTest, HandleReportsItsBlockSize)
{
    for (Size n : {0L, 1L, 255L, 4096L}) {
        Handle h = NewHandle(n);
        ASSERT_NE(h, nullptr);
        ASSERT_NE(*h, nullptr);
        EXPECT_EQ(GetHandleSize(h), n);
        for (Size i = 0; i < n; ++i)
            ASSERT_EQ((*h)[i], 0);
        std::memset(*h, 'x', static_cast<size_t>(n));
        DisposeHandle(h);
    }
    EXPECT_EQ(GetHandleSize(nullptr), 0);
    DisposeHandle(nullptr);
}

TEST(MemoryHandlesTest, AbsurdSizesFail)
{
    EXPECT_EQ(NewHandle(-1), nullptr);
    EXPECT_EQ(NewHandle(PTRDIFF_MAX), nullptr);
}

TEST(MemoryHandlesTest, BlockMoveDataHandlesOverlap)
{
    char buf[] = "abcdef";
    BlockMoveData(buf, buf + 2, 4);
    EXPECT_STREQ(buf, "ababcd");
    BlockMoveData(buf + 1, buf, 0);
    BlockMoveData(buf + 1, buf, -3);
    EXPECT_STREQ(buf, "ababcd");
}

}  // namespace

TEST(MemoryHandles, ClearAndTemporaryHandles)
{
    OSErr status = 1;
    Handle temporary = TempNewHandle(3, &status);
    EXPECT_EQ(status, noErr);
    Handle clear = NewHandleClear(3);
    ASSERT_NE(temporary, nullptr);
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(std::string(*clear, 3), std::string(3, '\0'));
    EXPECT_EQ(TempNewHandle(-1, &status), nullptr);
    EXPECT_EQ(status, memFullErr);
    EXPECT_EQ(NewHandleClear(-1), nullptr);
    DisposeHandle(temporary);
    DisposeHandle(clear);
}
