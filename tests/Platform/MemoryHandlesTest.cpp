#include "MemoryHandles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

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
