#include "KroZMemAlloc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {
// Counts the primitives and can refuse them.
class CountingAlloc : public KroZMemAlloc {
public:
    ~CountingAlloc() override { AutomaticAllFree(); }
    void* AllocInternal(unsigned long long size) override
    {
        ++allocs;
        return refuse ? nullptr : KroZMemAlloc::AllocInternal(size);
    }
    void* ReallocInternal(void* p, unsigned long long newSize, unsigned long long oldSize) override
    {
        lastOldSize = oldSize;
        return refuse ? nullptr : KroZMemAlloc::ReallocInternal(p, newSize, oldSize);
    }
    void FreeInternal(void* p, unsigned long long size) override
    {
        freedSizes.push_back(size);
        KroZMemAlloc::FreeInternal(p, size);
    }
    int allocs = 0;
    bool refuse = false;
    unsigned long long lastOldSize = 0;
    std::vector<unsigned long long> freedSizes;
};
}

TEST(KroZMemAlloc, TracksAllocationsAndIgnoresForeignPointers)
{
    CountingAlloc alloc;
    void* a = alloc.Alloc(10);
    void* b = alloc.Alloc(20);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(alloc.GetAllocNum(), 2);
    EXPECT_EQ(alloc.GetAllocSize(b), 20u);

    int local = 0;
    alloc.Free(&local);
    alloc.Free(nullptr);
    EXPECT_EQ(alloc.GetAllocNum(), 2);
    EXPECT_EQ(alloc.Realloc(&local, 8), nullptr);
    EXPECT_EQ(alloc.GetAllocNum(), 2);

    alloc.Free(a);
    EXPECT_EQ(alloc.GetAllocNum(), 1);
    EXPECT_EQ(alloc.freedSizes, std::vector<unsigned long long>{10});
    alloc.Free(a);
    EXPECT_EQ(alloc.freedSizes.size(), 1u);
}

TEST(KroZMemAlloc, ReallocForms)
{
    CountingAlloc alloc;
    void* p = alloc.Realloc(nullptr, 16);
    ASSERT_NE(p, nullptr);
    std::memset(p, 0x5A, 16);
    void* q = alloc.Realloc(p, 4096);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(alloc.lastOldSize, 16u);
    EXPECT_EQ(static_cast<unsigned char*>(q)[15], 0x5A);
    EXPECT_EQ(alloc.GetAllocNum(), 1);
    EXPECT_EQ(alloc.GetAllocSize(q), 4096u);
    if (q != p) {
        EXPECT_EQ(alloc.GetAllocSize(p), 0u);
    }

    alloc.refuse = true;
    EXPECT_EQ(alloc.Realloc(q, 8192), nullptr);
    EXPECT_EQ(alloc.GetAllocSize(q), 4096u);
    EXPECT_EQ(alloc.Alloc(8), nullptr);
    EXPECT_EQ(alloc.GetAllocNum(), 1);
    alloc.refuse = false;

    EXPECT_EQ(alloc.Realloc(q, 0), nullptr);
    EXPECT_EQ(alloc.GetAllocNum(), 0);
}

TEST(KroZMemAlloc, AutomaticAllFreeAndBaseAnswers)
{
    CountingAlloc alloc;
    alloc.Alloc(1);
    alloc.Alloc(2);
    alloc.Alloc(3);
    alloc.AutomaticAllFree();
    EXPECT_EQ(alloc.GetAllocNum(), 0);
    EXPECT_EQ(alloc.freedSizes, (std::vector<unsigned long long>{3, 2, 1}));

    KroZMemAlloc base;
    EXPECT_EQ(base.IsAddressChangeIfModify(), 1);
    EXPECT_EQ(base.SetReserveFact(1.5, 2), -1);
    EXPECT_EQ(base.GetMaxAllocSpace(), 0u);
    EXPECT_LT(base.GetAvailablePhysicalMemoryBytes(), 0);
    base.Alloc(100);  // freed by the destructor
}
