#include "KroZBitFlag.h"

#include "KroZMemAlloc.h"

#include <gtest/gtest.h>

TEST(KroZBitFlag, InitRejectsNonPositive)
{
    KroZBitFlag flags;
    EXPECT_EQ(flags.Init(0), KROZ_ERR_BLOCK_INIT);
    EXPECT_EQ(flags.Init(-5), KROZ_ERR_BLOCK_INIT);
    EXPECT_EQ(flags.ScanForward(0, 0, -1), -1);
    EXPECT_EQ(flags.Init(40), KROZ_OK);
    EXPECT_EQ(flags.GetBitNum(), 40);
}

TEST(KroZBitFlag, ScanForwardCases)
{
    KroZBitFlag one;
    ASSERT_EQ(one.Init(40), KROZ_OK);
    one.Set(35, 1);
    one.Set(40, 1);  // outside: ignored
    EXPECT_EQ(one.ScanForward(0, 1, -1), 35);
    EXPECT_EQ(one.ScanForward(0, 1, 34), -1);
    EXPECT_EQ(one.ScanForward(35, 1, 35), 35);
    EXPECT_EQ(one.ScanForward(36, 1, -1), -1);
    EXPECT_EQ(one.ScanForward(0, 0, -1), 0);
    EXPECT_EQ(one.ScanForward(-1, 1, -1), -1);
    EXPECT_EQ(one.ScanForward(40, 0, -1), -1);

    KroZBitFlag full;
    ASSERT_EQ(full.Init(40), KROZ_OK);
    for (int b = 0; b < 40; ++b)
        full.Set(b, 1);
    EXPECT_EQ(full.ScanForward(38, 0, -1), -1);
    EXPECT_EQ(full.ScanForward(0, 0, -1), -1);
    full.Set(33, 0);
    EXPECT_EQ(full.ScanForward(0, 0, -1), 33);
    EXPECT_EQ(full.ScanForward(34, 0, -1), -1);
    EXPECT_EQ(full.ScanForward(5, 1, -1), 5);
}
