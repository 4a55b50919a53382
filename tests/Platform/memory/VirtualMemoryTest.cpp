#include "VirtualMemory.h"

#include <cstring>
#include <gtest/gtest.h>

TEST(VirtualMemoryReservation, CommitGrowsAndShrinksInPlace)
{
    const size_t page = VirtualMemoryReservation::PageSize();
    VirtualMemoryReservation region;
    ASSERT_TRUE(region.Reserve(64 * page + 1));
    EXPECT_EQ(region.ReservedBytes(), 65 * page);
    EXPECT_FALSE(region.Reserve(page));  // one reservation per object
    ASSERT_TRUE(region.Commit(2 * page));
    auto* bytes = static_cast<unsigned char*>(region.Base());
    std::memset(bytes, 0xA5, 2 * page);

    ASSERT_TRUE(region.Commit(40 * page));
    EXPECT_EQ(region.Base(), bytes);
    EXPECT_EQ(bytes[2 * page - 1], 0xA5);  // kept while growing
    bytes[40 * page - 1] = 7;

    ASSERT_TRUE(region.Commit(page));
    EXPECT_EQ(region.CommittedBytes(), page);
    ASSERT_TRUE(region.Commit(3 * page));
    EXPECT_EQ(bytes[0], 0xA5);
    EXPECT_EQ(bytes[2 * page], 0);  // given back, comes back as zeros
}

TEST(VirtualMemoryReservation, RefusesBeyondTheReservation)
{
    const size_t page = VirtualMemoryReservation::PageSize();
    VirtualMemoryReservation region;
    EXPECT_FALSE(region.Commit(page));  // nothing reserved
    EXPECT_FALSE(region.Reserve(0));
    ASSERT_TRUE(region.Reserve(4 * page));
    ASSERT_TRUE(region.Commit(4 * page));
    EXPECT_FALSE(region.Commit(5 * page));
    EXPECT_EQ(region.CommittedBytes(), 4 * page);
    region.Release();
    EXPECT_EQ(region.Base(), nullptr);
    EXPECT_FALSE(region.Commit(page));
}

TEST(VirtualMemoryReservation, LargeReservationCostsNoMemory)
{
    // Beyond a test machine's memory and swap: only address space is taken.
    VirtualMemoryReservation region;
    ASSERT_TRUE(region.Reserve(size_t(1) << 37));
    ASSERT_TRUE(region.Commit(1 << 20));
    static_cast<unsigned char*>(region.Base())[(1 << 20) - 1] = 1;
}
