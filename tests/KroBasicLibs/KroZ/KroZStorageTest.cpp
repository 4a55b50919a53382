#include "KroZStorage.h"

#include <gtest/gtest.h>

namespace {

// The base keeps marker and length but moves no bytes.
class BareStorage : public KroZStorage {
public:
    explicit BareStorage(int32_t length) { SetLength(length); }
};

struct SeekCase {
    int32_t start;
    int32_t offset;
    int32_t from;
    int32_t expected;
};

TEST(KroZStorageTest, BaseSeekCountsBackFromTheEndAndClamps)
{
    const SeekCase cases[] = {
        {0, 5, KroZStorage::EStorageFrom_End, 95},   {0, -5, KroZStorage::EStorageFrom_End, 100},
        {50, -5, KroZStorage::EStorageFrom_Begin, 0}, {50, 200, KroZStorage::EStorageFrom_Begin, 100},
        {50, 7, KroZStorage::EStorageFrom_Current, 57}, {50, -70, KroZStorage::EStorageFrom_Current, 0},
        {50, 10, 0, 50},                               {50, 10, 9, 50},
    };
    for (SeekCase const& c : cases) {
        BareStorage s(100);
        ASSERT_EQ(s.SetMarker(c.start, KroZStorage::EStorageFrom_Begin), 0);
        EXPECT_EQ(s.SetMarker(c.offset, static_cast<KroZStorage::EStorageFrom>(c.from)), 0);
        EXPECT_EQ(s.GetMarker(), c.expected) << c.start << " " << c.offset << " " << c.from;
    }
}

TEST(KroZStorageTest, ShrinkingPullsTheMarkerBack)
{
    BareStorage s(100);
    s.SetMarker(80, KroZStorage::EStorageFrom_Begin);
    EXPECT_EQ(s.SetLength(30), 0);
    EXPECT_EQ(s.GetMarker(), 30);
    EXPECT_EQ(s.SetLength(60), 0);
    EXPECT_EQ(s.GetMarker(), 30);
}

TEST(KroZStorageTest, BaseAnswersOfTheVirtualOperations)
{
    BareStorage s(10);
    uint8_t bytes[4] = {};
    int32_t count = 4;
    EXPECT_EQ(s.Write(bytes, count), -10006);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(s.Read(bytes, count), -10006);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(s.GetType(), 0);
    EXPECT_EQ(s.GetAttribute(), 0xE3);
    EXPECT_EQ(s.SetMarker64(1, KroZStorage::EStorageFrom_Begin), -1);
    EXPECT_EQ(s.GetMarker64(), -1);
    int32_t remain = 7;
    EXPECT_EQ(s.GetDataPtr(&remain), nullptr);
    EXPECT_EQ(remain, 0);
    EXPECT_EQ(s.GetItsFileLocation(nullptr), -1);
    EXPECT_EQ(s.GetCacheManKey(nullptr), -1);
    EXPECT_EQ(s.SetFileReadPattern(0, 0, 0), -1);
    EXPECT_EQ(s.ResetAnalizeReadLocation(), -1);
    EXPECT_EQ(s.GetAnalizeReadLocation(nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(s.SetFileReadAnalize(1), -1);
    EXPECT_EQ(s.Flush(), 0);
    EXPECT_EQ(s.AutoClose(), 0);
}

}  // namespace
