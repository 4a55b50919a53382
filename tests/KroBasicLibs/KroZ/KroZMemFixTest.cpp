#include "KroZMemFix.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {
// Hands out areas from a fixed arena at chosen offsets, so that tests decide where a resized
// area lands and what alignment offset its base gets.
class PlacingAlloc : public KroZMemAlloc {
public:
    ~PlacingAlloc() override { AutomaticAllFree(); }
    void* AllocInternal(unsigned long long size) override { return Place(size); }
    void* ReallocInternal(void* p, unsigned long long newSize, unsigned long long oldSize) override
    {
        if (refuseRealloc)
            return nullptr;
        void* q = Place(newSize);
        if (q != nullptr)
            std::memcpy(q, p, newSize < oldSize ? newSize : oldSize);
        return q;
    }
    void FreeInternal(void*, unsigned long long) override {}
    void BeginAccess(void* p, unsigned long long size) override { begun.push_back({p, size}); }
    void EndAccess(void* p, unsigned long long size) override { ended.push_back({p, size}); }

    // The next area starts this many bytes past the arena's 64 KiB boundary at slot `slot`.
    void PlaceNext(int slot, uintptr_t offset)
    {
        nextSlot = slot;
        nextOffset = offset;
    }

    struct Access {
        void* p;
        unsigned long long size;
    };
    std::vector<Access> begun;
    std::vector<Access> ended;
    bool refuseRealloc = false;

private:
    static constexpr uintptr_t kSlot = 1u << 20;
    void* Place(unsigned long long size)
    {
        if (size + nextOffset > kSlot - 65536)
            return nullptr;
        const uintptr_t start = (reinterpret_cast<uintptr_t>(arena.data()) + 65535) / 65536 * 65536;
        return reinterpret_cast<void*>(start + static_cast<uintptr_t>(nextSlot) * kSlot + nextOffset);
    }
    std::vector<unsigned char> arena = std::vector<unsigned char>(4 * kSlot);
    int nextSlot = 0;
    uintptr_t nextOffset = 0;
};

uintptr_t Addr(const void* p) { return reinterpret_cast<uintptr_t>(p); }
}

TEST(KroZMemFix, InitArguments)
{
    KroZMemFix fix;
    EXPECT_EQ(fix.ModifyBlockNum(5), KROZ_ERR_BLOCK_NOT_INIT);
    EXPECT_EQ(fix.Init(0, 4, nullptr, 0), KROZ_ERR_BLOCK_INIT);
    EXPECT_EQ(fix.Init(10, 0, nullptr, 0), KROZ_ERR_BLOCK_INIT);
    ASSERT_EQ(fix.Init(10, 4, nullptr, 0), KROZ_OK);
    EXPECT_EQ(fix.GetBlockSize(), 12);
    void* block = fix.Alloc();
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x77, 12);
    // A second Init fails and leaves the first one's blocks in place.
    EXPECT_EQ(fix.Init(16, 8, nullptr, 0), KROZ_ERR_BLOCK_INIT);
    EXPECT_EQ(fix.GetBlockSize(), 12);
    EXPECT_EQ(fix.GetUsedNum(), 1);
    EXPECT_EQ(static_cast<unsigned char*>(block)[11], 0x77);
    EXPECT_EQ(fix.End(), KROZ_OK);
    EXPECT_EQ(fix.Alloc(), nullptr);
    EXPECT_EQ(fix.Init(16, 8, nullptr, 0), KROZ_OK);
}

TEST(KroZMemFix, FirstFitOrderAndAccessCalls)
{
    PlacingAlloc alloc;
    KroZMemFix fix;
    ASSERT_EQ(fix.Init(16, 40, &alloc, 0), KROZ_OK);
    const uintptr_t base = Addr(fix.GetBase());
    std::vector<void*> blocks;
    for (int i = 0; i < 40; ++i) {
        blocks.push_back(fix.Alloc());
        ASSERT_EQ(Addr(blocks.back()), base + 16u * i) << i;
    }
    EXPECT_EQ(fix.Alloc(), nullptr);
    EXPECT_EQ(alloc.begun.size(), 40u);
    EXPECT_EQ(alloc.begun[3].size, 16u);

    fix.Free(blocks[20]);
    fix.Free(blocks[5]);
    EXPECT_EQ(alloc.ended.size(), 2u);
    EXPECT_EQ(fix.Alloc(), blocks[5]);
    EXPECT_EQ(fix.Alloc(), blocks[20]);
    EXPECT_EQ(fix.Alloc(), nullptr);

    // A pointer inside block 7 frees block 7; free blocks, null and outside addresses change nothing.
    fix.Free(static_cast<unsigned char*>(blocks[7]) + 5);
    EXPECT_EQ(fix.GetUsedNum(), 39);
    fix.Free(blocks[7]);
    fix.Free(nullptr);
    fix.Free(reinterpret_cast<void*>(base - 16));
    fix.Free(reinterpret_cast<void*>(base + 16u * 40));
    EXPECT_EQ(fix.GetUsedNum(), 39);
    EXPECT_EQ(alloc.ended.size(), 3u);
    EXPECT_EQ(fix.Alloc(), blocks[7]);
}

TEST(KroZMemFix, ShrinkRefusedWhileBlocksBeyondAreInUse)
{
    KroZMemFix fix;
    ASSERT_EQ(fix.Init(8, 40, nullptr, 0), KROZ_OK);
    std::vector<void*> blocks;
    for (int i = 0; i < 13; ++i)
        blocks.push_back(fix.Alloc());
    EXPECT_EQ(fix.ModifyBlockNum(10), KROZ_ERR_BLOCK_MODIFY);
    EXPECT_EQ(fix.GetBlockNum(), 40);
    EXPECT_EQ(fix.ModifyBlockNum(0), KROZ_ERR_BLOCK_MODIFY);
    for (int i = 10; i < 13; ++i)
        fix.Free(blocks[i]);
    const KROZSTATUS moved = fix.ModifyBlockNum(10);
    ASSERT_GE(moved, 0);
    EXPECT_EQ(fix.GetBlockNum(), 10);
    EXPECT_EQ(fix.Alloc(), nullptr);
}

TEST(KroZMemFix, MovedBlocksAreTranslatedWithTheirData)
{
    PlacingAlloc alloc;
    KroZMemFix fix;
    ASSERT_EQ(fix.Init(32, 4, &alloc, 0), KROZ_OK);
    std::vector<void*> blocks;
    for (int i = 0; i < 3; ++i) {
        blocks.push_back(fix.Alloc());
        std::memset(blocks.back(), 'a' + i, 32);
    }
    alloc.PlaceNext(1, 0);
    ASSERT_EQ(fix.ModifyBlockNum(100), 1);
    for (int i = 0; i < 3; ++i) {
        auto* now = static_cast<unsigned char*>(fix.UpdateAddress(blocks[i]));
        EXPECT_EQ(Addr(now), Addr(fix.GetBase()) + 32u * i);
        EXPECT_EQ(now[0], 'a' + i);
        EXPECT_EQ(now[31], 'a' + i);
    }
    // The grown bitmap hands out the new blocks after the kept ones.
    EXPECT_EQ(Addr(fix.Alloc()), Addr(fix.GetBase()) + 32u * 3);
    EXPECT_EQ(Addr(fix.Alloc()), Addr(fix.GetBase()) + 32u * 4);

    alloc.refuseRealloc = true;
    EXPECT_EQ(fix.ModifyBlockNum(200), KROZ_ERR_BLOCK_MODIFY);
    EXPECT_EQ(fix.GetBlockNum(), 100);
}

TEST(KroZMemFix, MoveWithNoBlockInUseReportsZero)
{
    PlacingAlloc alloc;
    KroZMemFix fix;
    ASSERT_EQ(fix.Init(16, 4, &alloc, 0), KROZ_OK);
    alloc.PlaceNext(2, 0);
    EXPECT_EQ(fix.ModifyBlockNum(8), 0);
    void* first = fix.Alloc();
    EXPECT_EQ(Addr(first), Addr(fix.GetBase()));
    EXPECT_EQ(fix.UpdateAddress(first), first);
}

TEST(KroZMemFix, AlignedBlocksStayAlignedAndKeepDataWhenTheOffsetChanges)
{
    PlacingAlloc alloc;
    KroZMemFix fix;
    alloc.PlaceNext(0, 100);  // the area starts 100 bytes past a 64 KiB boundary
    ASSERT_EQ(fix.Init(65536, 3, &alloc, 1), KROZ_OK);
    std::vector<void*> blocks;
    for (int i = 0; i < 3; ++i) {
        blocks.push_back(fix.Alloc());
        EXPECT_EQ(Addr(blocks.back()) % 65536, 0u);
        std::memset(blocks.back(), 'k' + i, 65536);
    }
    // The new area starts 40000 bytes past a boundary: the aligned base now sits at another
    // offset from the area's start than before.
    alloc.PlaceNext(1, 40000);
    ASSERT_EQ(fix.ModifyBlockNum(4), 1);
    EXPECT_EQ(Addr(fix.GetBase()) % 65536, 0u);
    for (int i = 0; i < 3; ++i) {
        auto* now = static_cast<unsigned char*>(fix.UpdateAddress(blocks[i]));
        EXPECT_EQ(Addr(now) % 65536, 0u);
        EXPECT_EQ(now[0], 'k' + i) << i;
        EXPECT_EQ(now[65535], 'k' + i) << i;
    }
    void* fourth = fix.Alloc();
    EXPECT_EQ(Addr(fourth), Addr(fix.GetBase()) + 3u * 65536);
}

TEST(KroZMemFix, CanExpandRealMem)
{
    KroZMemFix empty;
    EXPECT_EQ(empty.CanExpandRealMem(1000), 1);

    KroZMemFix unknown;
    ASSERT_EQ(unknown.Init(1024, 4, nullptr, 0), KROZ_OK);
    EXPECT_EQ(unknown.CanExpandRealMem(1 << 30), 1);

    class Known : public KroZMemAlloc {
    public:
        long long GetAvailablePhysicalMemoryBytes() const override { return 104857600LL + 10 * 1024; }
    } known;
    KroZMemFix fix;
    ASSERT_EQ(fix.Init(1024, 4, &known, 0), KROZ_OK);
    EXPECT_EQ(fix.CanExpandRealMem(10), 1);
    EXPECT_EQ(fix.CanExpandRealMem(11), 0);
}

TEST(KroZMemFix, ThreadsNeverShareABlock)
{
    KroZMemFix fix;
    ASSERT_EQ(fix.Init(8, 64, nullptr, 0), KROZ_OK);
    std::atomic<bool> clash{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&fix, &clash, t] {
            for (int i = 0; i < 2000; ++i) {
                auto* block = static_cast<int64_t*>(fix.Alloc());
                if (block == nullptr)
                    continue;
                *block = t;
                std::this_thread::yield();
                if (*block != t)
                    clash = true;
                fix.Free(block);
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_FALSE(clash);
    EXPECT_EQ(fix.GetUsedNum(), 0);
}
