#include "KroZStorageCache.h"

#include <gtest/gtest.h>

#include <vector>

#include "StorageTestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(KroZStorageCacheTest, GetCServesEveryByteBlockByBlock)
{
    Bytes data = StoragePattern(25 * 1024);
    StorageProbe wrapped(data);
    KroZStorageCache cache(&wrapped, 10, false);
    Bytes seen;
    for (int32_t c = cache.GetC(); c >= 0; c = cache.GetC()) {
        seen.push_back(static_cast<uint8_t>(c));
    }
    EXPECT_EQ(seen, data);
    EXPECT_EQ(wrapped.m_nReads, 3);  // 10 KiB, 10 KiB, 5 KiB
    EXPECT_EQ(cache.GetC(), -1);
    EXPECT_EQ(cache.GetType(), 1);
    EXPECT_EQ(cache.GetAttribute(), 0xE3);
}

TEST(KroZStorageCacheTest, ReadsDeliverWhatIsLeftThenReportTheEnd)
{
    StorageProbe wrapped(StoragePattern(10));
    KroZStorageCache cache(&wrapped, 1, false);
    ASSERT_EQ(cache.SetMarker(8, KroZStorage::EStorageFrom_Begin), 0);
    uint8_t out[4] = {};
    int32_t n = 4;
    EXPECT_EQ(cache.Read(out, n), 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(out[1], 9);
    n = 4;
    EXPECT_EQ(cache.Read(out, n), -10605);
    EXPECT_EQ(n, 0);
}

TEST(KroZStorageCacheTest, MovingInsideTheBufferTouchesNothingAndLeavingItReloads)
{
    Bytes data = StoragePattern(4096);
    StorageProbe wrapped(data);
    KroZStorageCache cache(&wrapped, 1, false);
    int32_t calls = wrapped.Calls();
    EXPECT_EQ(cache.SetMarker(1000, KroZStorage::EStorageFrom_Begin), 0);
    EXPECT_EQ(cache.SetMarker(-500, KroZStorage::EStorageFrom_Current), 0);
    EXPECT_EQ(wrapped.Calls(), calls);
    EXPECT_EQ(cache.GetC(), data[500]);

    EXPECT_EQ(cache.SetMarker(96, KroZStorage::EStorageFrom_End), 0);  // length - offset
    EXPECT_EQ(cache.GetMarker(), 4000);
    EXPECT_GT(wrapped.m_nReads, 1);
    EXPECT_EQ(cache.GetC(), data[4000]);

    // The end itself is a valid position even though there is nothing to load there.
    EXPECT_EQ(cache.SetMarker(0, KroZStorage::EStorageFrom_End), 0);
    EXPECT_EQ(cache.GetMarker(), 4096);
    EXPECT_EQ(cache.GetC(), -1);
}

TEST(KroZStorageCacheTest, ALineReaderLeavesItsStorageBehindTheLastByteTaken)
{
    Bytes data = StoragePattern(3000);
    StorageProbe wrapped(data);
    {
        KroZStorageCache cache(&wrapped, 1, false);
        for (int i = 0; i < 1500; ++i) {
            cache.GetC();
        }
    }
    EXPECT_EQ(wrapped.GetMarker(), 1500);
}

TEST(KroZStorageCacheTest, WithoutABufferEverythingPassesThrough)
{
    StorageProbe wrapped(StoragePattern(100));
    KroZStorageCache cache(&wrapped, 0, false);
    EXPECT_FALSE(cache.HasCache());
    uint8_t out[10] = {};
    int32_t n = 10;
    EXPECT_EQ(cache.Read(out, n), 0);
    EXPECT_EQ(wrapped.m_nReads, 1);
    EXPECT_EQ(wrapped.GetMarker(), 10);
    n = 3;
    EXPECT_EQ(cache.Write(out, n), 0);
    EXPECT_EQ(wrapped.m_nWrites, 1);
    EXPECT_EQ(cache.GetMarker(), 13);
}

TEST(KroZStorageCacheTest, WritesGoBackAtFlushAndAtTheEnd)
{
    Bytes data = StoragePattern(3000);
    bool destroyed = false;
    auto* pWrapped = new StorageProbe(data, &destroyed);
    {
        KroZStorageCache cache(pWrapped, 1, true);
        cache.SetMarker(10, KroZStorage::EStorageFrom_Begin);
        const uint8_t patch[3] = {0xAA, 0xBB, 0xCC};
        int32_t n = 3;
        EXPECT_EQ(cache.Write(patch, n), 0);
        EXPECT_EQ(pWrapped->m_nWrites, 0);
        EXPECT_EQ(cache.Flush(), 0);
        data[10] = 0xAA;
        data[11] = 0xBB;
        data[12] = 0xCC;
        EXPECT_EQ(StorageBytes(*pWrapped), data);

        // A write that runs over the buffer's end moves on to the next block.
        cache.SetMarker(1020, KroZStorage::EStorageFrom_Begin);
        Bytes ones(10, 1);
        n = 10;
        EXPECT_EQ(cache.Write(ones.data(), n), 0);
        std::fill(data.begin() + 1020, data.begin() + 1030, 1);
        EXPECT_EQ(cache.GetMarker(), 1030);
        EXPECT_EQ(cache.Flush(), 0);
        EXPECT_EQ(StorageBytes(*pWrapped), data);
    }
    EXPECT_TRUE(destroyed);
}

TEST(KroZStorageCacheTest, WritesCannotGrowPastTheBufferHoldingTheLastBlock)
{
    StorageProbe wrapped(StoragePattern(100));
    KroZStorageCache cache(&wrapped, 1, false);
    cache.SetMarker(0, KroZStorage::EStorageFrom_End);
    Bytes more(2000, 7);
    int32_t n = 2000;
    EXPECT_EQ(cache.Write(more.data(), n), -10601);
    EXPECT_EQ(n, 1024);
}

TEST(KroZStorageCacheTest, AFailingLengthCountsAsNoData)
{
    StorageProbe wrapped(StoragePattern(100));
    wrapped.m_nFailedLength = -1;
    KroZStorageCache cache(&wrapped, 1, false);
    EXPECT_EQ(cache.GetC(), -1);
    EXPECT_EQ(cache.SetMarker(50, KroZStorage::EStorageFrom_Begin), 0);
    EXPECT_EQ(cache.GetMarker(), 0);
}

TEST(KroZStorageCacheTest, WithoutAStorageOperationsFail)
{
    KroZStorageCache cache(nullptr, 1, false);
    uint8_t byte = 0;
    int32_t n = 1;
    EXPECT_EQ(cache.Read(&byte, n), -10602);
    EXPECT_EQ(cache.Write(&byte, n), -10004);
    EXPECT_EQ(cache.SetMarker(0, KroZStorage::EStorageFrom_Begin), -10604);
    EXPECT_EQ(cache.SetLength(4), -10004);
    EXPECT_EQ(cache.Flush(), -10004);
    EXPECT_EQ(cache.GetLength(), 0);
    EXPECT_EQ(cache.GetAttribute(), 0);
    EXPECT_EQ(cache.GetC(), -1);
}

TEST(KroZStorageCacheTest, AttachAndDetachHandStoragesOver)
{
    StorageProbe first(StoragePattern(50));
    StorageProbe second(Bytes(50, 9));
    KroZStorageCache cache(&first, 1, false);
    cache.GetC();
    cache.GetC();
    EXPECT_EQ(cache.Attach(&second, false), &first);
    EXPECT_EQ(cache.GetC(), 9);
    EXPECT_EQ(cache.Detach(), &second);
    EXPECT_EQ(second.GetMarker(), 1);
    EXPECT_TRUE(cache.GetAutoDelete());
}

}  // namespace
