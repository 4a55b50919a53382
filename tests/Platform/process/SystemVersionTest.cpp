#include "SystemVersion.h"

#include <gtest/gtest.h>

TEST(SystemVersion, PacksReleasesAsDecimalDigits)
{
    EXPECT_EQ(PackSystemVersion("6.1.0-18-amd64"), 0x0610u);
    EXPECT_EQ(PackSystemVersion("10.6.8"), 0x1068u);
    EXPECT_EQ(PackSystemVersion("5.15.90"), 0x0599u);  // a digit holds 9 at most
    EXPECT_EQ(PackSystemVersion("4"), 0x0400u);
    EXPECT_EQ(PackSystemVersion("linux"), 0u);
    EXPECT_EQ(PackSystemVersion(nullptr), 0u);
    EXPECT_GT(QuerySystemVersion(), 0u);
}
