#include "KroYMemAlloc_Mac.h"

#include <cstring>
#include <gtest/gtest.h>

#include "KroZMemFix.h"
#include "MemoryInfo.h"

namespace {

// Poses as a machine of 64 MB so that the reservation's end is within reach.
class SmallMachine {
public:
    SmallMachine() : m_Previous(SetInstalledMemoryQuery([] { return std::optional<uint64_t>(64); })) {}
    ~SmallMachine() { SetInstalledMemoryQuery(m_Previous); }

private:
    InstalledMemoryQuery m_Previous;
};

} // namespace

TEST(KroYMemAlloc_Mac, ResizesInPlaceWithinTheReservation)
{
    SmallMachine machine;
    KroYMemAlloc_Mac allocator;
    EXPECT_EQ(allocator.IsAddressChangeIfModify(), 0);
    auto* block = static_cast<unsigned char*>(allocator.Alloc(1 << 20));
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x5A, 1 << 20);
    EXPECT_EQ(allocator.Realloc(block, 32 << 20), block);
    EXPECT_EQ(block[(1 << 20) - 1], 0x5A);
    block[(32 << 20) - 1] = 1;
    EXPECT_EQ(allocator.Realloc(block, 4096), block);
    EXPECT_EQ(block[0], 0x5A);
    EXPECT_EQ(allocator.GetAllocSize(block), 4096u);

    // 64 MB installed plus the first request: one byte more is refused and the block stays.
    EXPECT_EQ(allocator.Realloc(block, (65ull << 20) + 1), nullptr);
    EXPECT_EQ(allocator.GetAllocSize(block), 4096u);
    EXPECT_EQ(block[4095], 0x5A);
    allocator.Free(block);
    EXPECT_EQ(allocator.GetAllocNum(), 0);
    allocator.FreeInternal(nullptr, 10);
}

TEST(KroYMemAlloc_Mac, PoolGrowsWithoutMovingAndStopsAtTheReservation)
{
    SmallMachine machine;
    KroYMemAlloc_Mac allocator;
    KroZMemFix pool;
    ASSERT_EQ(pool.Init(65536, 8, &allocator, 1), 0);
    auto* block = static_cast<unsigned char*>(pool.Alloc());
    ASSERT_NE(block, nullptr);
    block[0] = 42;
    EXPECT_EQ(pool.ModifyBlockNum(512), 0);  // 32 MB: in place, nothing to translate
    EXPECT_EQ(block[0], 42);
    EXPECT_EQ(pool.ModifyBlockNum(2048), KROZ_ERR_BLOCK_MODIFY);  // 128 MB is beyond
    EXPECT_EQ(pool.GetBlockNum(), 512);
    pool.Free(block);
    EXPECT_EQ(pool.End(), 0);
}

TEST(KroYMemAlloc_Mac, ExhaustionGivesNullAndRecordsNothing)
{
    KroYMemAlloc_Mac allocator;
    EXPECT_EQ(allocator.Alloc(~0ull), nullptr);
    EXPECT_EQ(allocator.Alloc(0), nullptr);
    EXPECT_EQ(allocator.GetAllocNum(), 0);
    EXPECT_NE(allocator.Alloc(8), nullptr);  // the destructor frees what is still recorded
}
