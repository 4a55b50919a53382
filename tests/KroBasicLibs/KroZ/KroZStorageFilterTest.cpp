#include "KroZStorageFilter.h"

#include <gtest/gtest.h>

#include "KroZStorageMemory.h"
#include "StorageTestSupport.h"

namespace {

TEST(KroZStorageFilterTest, KeepsItsPositionInStepWithTheWrappedStorage)
{
    StorageProbe wrapped(StoragePattern(20));
    wrapped.SetMarker(7, KroZStorage::EStorageFrom_Begin);
    KroZStorageFilter filter(&wrapped);
    EXPECT_EQ(filter.GetMarker(), 7);
    uint8_t out[3] = {};
    int32_t n = 3;
    EXPECT_EQ(filter.Read(out, n), 0);
    EXPECT_EQ(filter.GetMarker(), 10);
    EXPECT_EQ(out[0], 7);
    n = 2;
    EXPECT_EQ(filter.Write(out, n), 0);
    EXPECT_EQ(filter.GetMarker(), 12);
    EXPECT_EQ(filter.SetLength(5), 0);
    EXPECT_EQ(filter.GetLength(), 5);
    EXPECT_EQ(filter.GetMarker(), wrapped.GetMarker());
    EXPECT_EQ(filter.GetType(), 5);
    EXPECT_EQ(filter.GetAttribute(), 0xE3);
    EXPECT_EQ(filter.Flush(), 0);

    // A failed read leaves the position alone.
    filter.SetMarker(0, KroZStorage::EStorageFrom_End);
    int32_t before = filter.GetMarker();
    n = 1;
    EXPECT_EQ(filter.Read(out, n), -10605);
    EXPECT_EQ(filter.GetMarker(), before);
}

TEST(KroZStorageFilterTest, FollowsTheWrappedStorageWhenAnOperationFails)
{
    uint8_t block[10] = {};
    KroZMemoryStorage wrapped(block, 10);
    wrapped.SetMarker(8, KroZStorage::EStorageFrom_Begin);
    KroZStorageFilter filter(&wrapped);
    uint8_t out[5] = {};
    int32_t n = 5;
    EXPECT_EQ(filter.Read(out, n), -10602);  // two bytes were still delivered
    EXPECT_EQ(filter.GetMarker(), 10);
}

TEST(KroZStorageFilterTest, WithoutAStorageEveryOperationSaysSo)
{
    KroZStorageFilter filter(nullptr);
    uint8_t byte = 0;
    int32_t n = 1;
    EXPECT_EQ(filter.Read(&byte, n), -10004);
    EXPECT_EQ(filter.Write(&byte, n), -10004);
    EXPECT_EQ(filter.SetMarker(0, KroZStorage::EStorageFrom_Begin), -10004);
    EXPECT_EQ(filter.SetLength(1), -10004);
    EXPECT_EQ(filter.Flush(), -10004);
    EXPECT_EQ(filter.GetMarker(), -10004);
    EXPECT_EQ(filter.GetLength(), 0);
    EXPECT_EQ(filter.GetAttribute(), 0);
}

}  // namespace
