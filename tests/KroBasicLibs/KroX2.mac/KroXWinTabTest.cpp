#include "KroXWinTab.h"

#include <gtest/gtest.h>

TEST(KroXWinTabTest, NoTabletEverOpensOrReportsPressure)
{
    KroXWinTab tablet;
    EXPECT_FALSE(tablet.Tablet_Open(nullptr));
    EXPECT_FALSE(tablet.m_bOpen);
    int pressure = 11, x = 22, y = 33;
    EXPECT_EQ(tablet.Tablet_GetPrs(&pressure, &x, &y), 0);
    EXPECT_EQ(pressure, 11);
    EXPECT_EQ(x, 22);
    EXPECT_EQ(y, 33);
    EXPECT_EQ(tablet.Tablet_Close(), 0);
}
