#include "MemoryInfo.h"

#include <gtest/gtest.h>

TEST(MemoryInfo, ParsesControlGroupLimits)
{
    EXPECT_EQ(ParseCgroupMemoryLimit("536870912\n"), std::optional<uint64_t>(536870912));
    EXPECT_EQ(ParseCgroupMemoryLimit("max\n"), std::nullopt);
    EXPECT_EQ(ParseCgroupMemoryLimit("9223372036854771712\n"), std::nullopt);  // version 1 "unlimited"
    EXPECT_EQ(ParseCgroupMemoryLimit(""), std::nullopt);
    EXPECT_EQ(ParseCgroupMemoryLimit("12abc"), std::nullopt);
}

TEST(MemoryInfo, SystemReportsSomeMemory)
{
    const std::optional<uint64_t> megabytes = QuerySystemInstalledMemoryMegabytes();
    ASSERT_TRUE(megabytes.has_value());
    EXPECT_GT(*megabytes, 0u);
}

TEST(MemoryInfo, QueryCanBeReplacedAndRestored)
{
    const InstalledMemoryQuery previous = SetInstalledMemoryQuery([] { return std::optional<uint64_t>(77); });
    EXPECT_EQ(GetInstalledMemoryMegabytes(), std::optional<uint64_t>(77));
    SetInstalledMemoryQuery(previous);
    EXPECT_EQ(GetInstalledMemoryMegabytes(), QuerySystemInstalledMemoryMegabytes());
}
