#include "KroYMemAlloc_Mac.h"

#include <cstring>
#include <gtest/gtest.h>

TEST(KroYMemAlloc_Mac, ReallocIsRefusedAndTheBlockStays)
{
    KroYMemAlloc_Mac allocator;
    void* block = allocator.Alloc(64);
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x5A, 64);
    EXPECT_EQ(allocator.Realloc(block, 128), nullptr);
    EXPECT_EQ(allocator.GetAllocNum(), 1);
    EXPECT_EQ(allocator.GetAllocSize(block), 64u);
    EXPECT_EQ(static_cast<unsigned char*>(block)[63], 0x5A);
    void* fresh = allocator.Realloc(nullptr, 16);  // a null address still allocates
    EXPECT_NE(fresh, nullptr);
    EXPECT_EQ(allocator.Realloc(fresh, 0), nullptr);  // size 0 still frees
    EXPECT_EQ(allocator.GetAllocNum(), 1);
    allocator.Free(block);
    EXPECT_EQ(allocator.GetAllocNum(), 0);
    allocator.FreeInternal(nullptr, 10);
}

TEST(KroYMemAlloc_Mac, ExhaustionGivesNullAndRecordsNothing)
{
    KroYMemAlloc_Mac allocator;
    EXPECT_EQ(allocator.Alloc(~0ull), nullptr);
    EXPECT_EQ(allocator.GetAllocNum(), 0);
    EXPECT_NE(allocator.Alloc(8), nullptr);  // the destructor frees what is still recorded
}
