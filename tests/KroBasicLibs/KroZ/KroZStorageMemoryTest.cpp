#include "KroZStorageMemory.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "StorageTestSupport.h"

namespace {

TEST(KroZStorageMemBrowseTest, ReadsAreCutAtTheEndOfTheBlock)
{
    const uint8_t block[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    KroZStorageMemBrowse view(block, 10);
    view.SetMarker(8, KroZStorage::EStorageFrom_Begin);
    uint8_t out[5] = {};
    int32_t n = 5;
    EXPECT_EQ(view.Read(out, n), 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(out[0], 8);
    EXPECT_EQ(out[1], 9);
    n = 5;
    EXPECT_EQ(view.Read(out, n), -10605);
    EXPECT_EQ(n, 0);
    n = 1;
    EXPECT_EQ(view.Write(block, n), -10006);
    EXPECT_EQ(view.SetLength(4), -10603);
    EXPECT_EQ(view.GetType(), 6);
    EXPECT_EQ(view.GetAttribute(), 0xA1);
}

TEST(KroZStorageMemBrowseTest, NullBlockHasNoLengthAndReaimingClampsTheMarker)
{
    KroZStorageMemBrowse empty(nullptr, 100);
    EXPECT_EQ(empty.GetLength(), 0);

    const uint8_t a[10] = {};
    const uint8_t b[4] = {};
    KroZStorageMemBrowse view(a, 10);
    view.SetMarker(7, KroZStorage::EStorageFrom_Begin);
    view.SetBuffer(b, 4);
    EXPECT_EQ(view.GetMarker(), 4);
    EXPECT_EQ(view.GetBuffer(), b);
}

TEST(KroZStorageMemBrowseTest, AnswersItsKeyOnceItsHolderSetIt)
{
    const uint8_t block[4] = {};
    KroZStorageMemory view(const_cast<uint8_t*>(block), 4);
    KroZCacheManKey key;
    EXPECT_EQ(view.GetCacheManKey(&key), -1);
    view.m_CacheManKey.Append(0x1234u);
    EXPECT_EQ(view.GetCacheManKey(nullptr), -1);
    EXPECT_EQ(view.GetCacheManKey(&key), 0);
    EXPECT_EQ(key, view.m_CacheManKey);
}

TEST(KroZStorageMemoryTest, WritesInsideTheLengthThenOwnsACopyOnceResized)
{
    uint8_t caller[10] = {};
    KroZStorageMemory s(caller, 10);
    std::array<uint8_t, 20> src{};
    for (size_t i = 0; i < src.size(); ++i) {
        src[i] = static_cast<uint8_t>(i + 1);
    }
    int32_t n = 20;
    EXPECT_EQ(s.Write(src.data(), n), 0);
    EXPECT_EQ(n, 10);
    EXPECT_EQ(s.GetLength(), 10);
    n = 1;
    EXPECT_EQ(s.Write(src.data(), n), -10605);
    EXPECT_EQ(n, 0);

    ASSERT_EQ(s.SetLength(20), 0);
    EXPECT_NE(s.GetBuffer(), caller);
    std::vector<uint8_t> expected(src.begin(), src.begin() + 10);
    expected.resize(20, 0);
    EXPECT_EQ(StorageBytes(s), expected);

    // The caller's block no longer follows the storage.
    s.SetMarker(0, KroZStorage::EStorageFrom_Begin);
    uint8_t z = 0xEE;
    n = 1;
    s.Write(&z, n);
    EXPECT_EQ(caller[0], 1);

    EXPECT_EQ(s.SetLength(-1), -10603);
    {
        StorageNoMemory noMemory;
        EXPECT_EQ(s.SetLength(30), -10603);
    }
    EXPECT_EQ(s.GetLength(), 20);
    s.purgeBuffer();
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_EQ(s.GetBuffer(), nullptr);
    EXPECT_EQ(s.GetType(), 7);
    EXPECT_EQ(s.GetAttribute(), 0xE3);
}

TEST(KroZMemoryStorageTest, OverrunsTransferWhatFitsAndSaySo)
{
    uint8_t block[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    KroZMemoryStorage s(block, 10);
    s.SetMarker(8, KroZStorage::EStorageFrom_Begin);
    uint8_t out[5] = {};
    int32_t n = 5;
    EXPECT_EQ(s.Read(out, n), -10602);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(out[1], 9);

    s.SetMarker(8, KroZStorage::EStorageFrom_Begin);
    const uint8_t in[5] = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4};
    n = 5;
    EXPECT_EQ(s.Write(in, n), -10601);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(block[8], 0xA0);
    EXPECT_EQ(block[9], 0xA1);
    EXPECT_EQ(s.GetType(), 0);
    EXPECT_EQ(s.GetAttribute(), 0xE3);

    KroZMemoryStorage none(nullptr, 10);
    EXPECT_EQ(none.GetLength(), 0);
}

TEST(KroZMemoryStorageTest, TheLengthNeverReachesPastTheCallersBlock)
{
    std::array<uint8_t, 12> block{};
    KroZMemoryStorage s(block.data(), 10);
    EXPECT_EQ(s.SetLength(11), -10603);
    EXPECT_EQ(s.GetLength(), 10);
    EXPECT_EQ(s.SetLength(4), 0);
    EXPECT_EQ(s.GetMarker(), 0);
    EXPECT_EQ(s.SetLength(10), 0);
    s.SetMarker(8, KroZStorage::EStorageFrom_Begin);
    const uint8_t in[4] = {1, 2, 3, 4};
    int32_t n = 4;
    EXPECT_EQ(s.Write(in, n), -10601);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(block[10], 0);

    // A new block brings its own bound.
    s.SetBuffer(block.data(), 12);
    EXPECT_EQ(s.SetLength(12), 0);
    EXPECT_EQ(s.SetLength(13), -10603);
    s.SetBuffer(nullptr, 12);
    EXPECT_EQ(s.SetLength(1), -10603);
}

TEST(KroZStorageMemoryWriteTest, GrowsInWholeSteps)
{
    constexpr int32_t kStep = KroZStorageMemoryWrite::kBlockBytes;
    std::vector<uint8_t> big(400000, 0x5A);

    KroZStorageMemoryWrite first;
    int32_t n = 10;
    EXPECT_EQ(first.Write(big.data(), n), 0);
    EXPECT_EQ(n, 10);
    int32_t remain = 0;
    first.SetMarker(0, KroZStorage::EStorageFrom_Begin);
    EXPECT_EQ(first.GetDataPtr(&remain), first.GetPointer());
    EXPECT_EQ(remain, 10);

    KroZStorageMemoryWrite large;
    n = 400000;
    EXPECT_EQ(large.Write(big.data(), n), 0);
    EXPECT_EQ(large.GetLength(), 400000);
    EXPECT_EQ(StorageBytes(large), big);

    // Writing a whole step at marker 100 of a one-step block needs a second step.
    KroZStorageMemoryWrite edge;
    n = 100;
    edge.Write(big.data(), n);
    n = kStep;
    EXPECT_EQ(edge.Write(big.data(), n), 0);
    EXPECT_EQ(edge.GetLength(), 100 + kStep);

    KroZStorageMemoryWrite estimated;
    estimated.SetEstimateSize(16);
    n = 16;
    estimated.Write(big.data(), n);
    n = 1;
    EXPECT_EQ(estimated.Write(big.data(), n), 0);
    EXPECT_EQ(estimated.GetLength(), 17);
    estimated.Shrink();
    EXPECT_EQ(StorageBytes(estimated), std::vector<uint8_t>(17, 0x5A));
}

TEST(KroZStorageMemoryWriteTest, FailedAllocationIsReportedAndWritesNothing)
{
    KroZStorageMemoryWrite s;
    const uint8_t byte = 1;
    int32_t n = 1;
    {
        StorageNoMemory noMemory;
        EXPECT_EQ(s.Write(&byte, n), -10003);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(s.GetLength(), 0);
        EXPECT_EQ(s.SetLength(10), -10003);
        EXPECT_EQ(s.GetLength(), 0);
    }
    n = 1;
    EXPECT_EQ(s.Write(&byte, n), 0);
    EXPECT_EQ(s.GetLength(), 1);
}

TEST(KroZStorageMemoryWriteTest, LengthChangesKeepTheMarkerAndZeroFill)
{
    KroZStorageMemoryWrite s;
    const uint8_t ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    int32_t n = 10;
    s.Write(ten, n);
    EXPECT_EQ(s.SetLength(5), 0);
    EXPECT_EQ(s.GetMarker(), 10);
    uint8_t out[4] = {};
    n = 4;
    EXPECT_EQ(s.Read(out, n), -10605);
    EXPECT_EQ(n, 0);

    EXPECT_EQ(s.SetLength(8), 0);
    EXPECT_EQ(StorageBytes(s), (std::vector<uint8_t>{1, 2, 3, 4, 5, 0, 0, 0}));
    EXPECT_EQ(s.SetLength(-1), -10603);
    EXPECT_EQ(s.GetType(), 8);
    EXPECT_EQ(s.GetAttribute(), 0xE3);
}

}  // namespace
