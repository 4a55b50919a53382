#include "KroZIptcRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ByteReader.h"
#include "KroZStatus.h"

namespace {
using Bytes = std::vector<uint8_t>;
}  // namespace

TEST(KroZIptcRecord, DataSetForms)
{
    KroZIptcRecord record;
    record.Add(new KroZIptcElem(2, 0, "\x00\x02", 2));
    Bytes big(0x8000, 'b');
    record.Add(new KroZIptcElem(2, 202, big.data(), static_cast<int32_t>(big.size())));
    ASSERT_EQ(7 + 9 + 0x8000, record.TotalLength());
    Bytes bytes(static_cast<size_t>(record.TotalLength()));
    EXPECT_EQ(-1, record.WriteToMemory(bytes.data(), static_cast<int32_t>(bytes.size()) - 1));
    ASSERT_EQ(KROZ_OK, record.WriteToMemory(bytes.data(), static_cast<int32_t>(bytes.size())));
    EXPECT_EQ((Bytes{0x1C, 2, 0, 0, 2, 0, 2, 0x1C, 2, 202, 0x80, 4, 0, 0, 0x80, 0}),
              Bytes(bytes.begin(), bytes.begin() + 16));

    KroZIptcRecord back;
    ASSERT_EQ(KROZ_OK, back.ReadFromMemory(bytes.data(), static_cast<int32_t>(bytes.size())));
    ASSERT_EQ(2, back.GetIPTCCount());
    EXPECT_EQ(202, back.NthTag(1)->m_nDataSet);
    EXPECT_EQ(0x8000, back.NthTag(1)->m_nLength);
    std::unique_ptr<KroZIptcRecord> copy(back.Dup());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(back.TotalLength(), copy->TotalLength());
}

TEST(KroZIptcRecord, DamagedDataSets)
{
    Bytes good = {0x1C, 2, 120, 0, 3, 'a', 'b', 'c'};
    struct Case {
        Bytes bytes;
        int16_t status;
        int32_t count;
    } const cases[] = {
        {good, KROZ_OK, 1},
        {{0x1D, 2, 120, 0, 0}, KROZ_ERR_FAILED, 0},
        {{0x1C, 2, 120, 0, 9, 'a'}, KROZ_ERR_FAILED, 0},
        {{0x1C, 2, 120, 0x80, 9, 0}, KROZ_ERR_FAILED, 0},
        {{0x1C, 2, 120, 0x80, 4, 0xFF, 0xFF, 0xFF, 0xFF}, KROZ_ERR_FAILED, 0},
        {{0x1C, 2, 120, 0, 3, 'a', 'b', 'c', 0x1C, 2}, KROZ_OK, 1},
    };
    for (auto const& c : cases) {
        KroZIptcRecord record;
        EXPECT_EQ(c.status, record.ReadFromMemory(c.bytes.data(), static_cast<int32_t>(c.bytes.size())));
        EXPECT_EQ(c.count, record.GetIPTCCount());
    }
}

TEST(KroZIptcRecord, ReaderMovesOnlyPastWholeDataSets)
{
    // One whole data set, then one whose extended length runs past the bytes.
    Bytes const bytes = {0x1C, 2, 5, 0, 2, 'o', 'k', 0x1C, 2, 25, 0x80, 2, 0x10};
    ByteReader in(bytes.data(), bytes.size());
    KroZIptcElem elem;
    ASSERT_EQ(KROZ_OK, elem.Read(in));
    EXPECT_EQ(7u, in.Position());
    EXPECT_EQ(5, elem.m_nDataSet);
    EXPECT_EQ(KROZ_ERR_FAILED, elem.Read(in));
    EXPECT_EQ(7u, in.Position());
    EXPECT_EQ(5, elem.m_nDataSet);
    EXPECT_EQ(2, elem.m_nLength);
}
