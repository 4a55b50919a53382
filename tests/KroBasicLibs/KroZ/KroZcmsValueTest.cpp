#include "KroZcmsValueDateTime.h"
#include "KroZcmsValueS15Fixed16.h"
#include "KroZcmsXYZNumber.h"

#include "TimeZoneScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

std::vector<uint8_t> BytesOf(uint32_t stored)
{
    uint8_t bytes[4];
    std::memcpy(bytes, &stored, 4);
    return {bytes, bytes + 4};
}

TEST(KroZcmsValueS15Fixed16, EncodingsAsATable)
{
    struct Row {
        double value;
        std::vector<uint8_t> bytes;
        double decoded;
    } const rows[] = {
        {1.0, {0x00, 0x01, 0x00, 0x00}, 1.0},
        {-1.0, {0xFF, 0xFF, 0x00, 0x00}, -1.0},
        {0.5, {0x00, 0x00, 0x80, 0x00}, 0.5},
        {1.5 / 65536, {0x00, 0x00, 0x00, 0x02}, 2.0 / 65536},
        {-1.5 / 65536, {0xFF, 0xFF, 0xFF, 0xFF}, -1.0 / 65536},  // ties go up, not away from zero
        {40000.0, {0x7F, 0xFF, 0xFF, 0xFF}, 32768.0 - 1.0 / 65536},
        {-40000.0, {0x80, 0x00, 0x00, 0x00}, -32768.0},
        {std::nan(""), {0x80, 0x00, 0x00, 0x00}, -32768.0},
        {0.1, {0x00, 0x00, 0x19, 0x9A}, 6554.0 / 65536},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.value);
        uint32_t const stored = KroZcmsValueS15Fixed16::FromFLT64(row.value);
        EXPECT_EQ(row.bytes, BytesOf(stored));
        EXPECT_EQ(row.decoded, KroZcmsValueS15Fixed16::ToFLT64(stored));
    }

    KroZcmsValueS15Fixed16 number;
    EXPECT_EQ(0.100006103515625, number = 0.1);
    EXPECT_EQ(0.100006103515625, static_cast<double>(number));
}

TEST(KroZcmsXYZNumber, StoresTwelveBigEndianBytes)
{
    KroZcmsXYZNumber xyz(65536, 32768, 0x80000000u);
    uint8_t bytes[12];
    std::memcpy(bytes, &xyz, 12);
    uint8_t const expected[12] = {0, 1, 0, 0, 0, 0, 0x80, 0, 0x80, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(bytes, expected, 12));
    EXPECT_EQ(1.0, xyz.GetX());
    EXPECT_EQ(0.5, xyz.GetY());
    EXPECT_EQ(-32768.0, xyz.GetZ());
    EXPECT_EQ(0x80000000u, xyz.GetZDirect());

    xyz.SetXYZ(KroZVector3(0.9642, 1.0, 0.8249));
    KroZVector3 const back = xyz.GetXYZ();
    EXPECT_NEAR(0.9642, back.v[0], 1.0 / 65536);
    EXPECT_EQ(1.0, back.v[1]);
    EXPECT_EQ(KroZcmsValueS15Fixed16::FromFLT64(0.8249), xyz.m_Z);
    xyz.SetYDirect(7);
    EXPECT_EQ(7u, xyz.GetYDirect());
    KroZcmsXYZNumber copy;
    copy = xyz;
    EXPECT_EQ(0, std::memcmp(&copy, &xyz, 12));
    EXPECT_EQ(0.0, KroZcmsXYZNumber().GetX());

    KroZVector3 const d50 = KroZcmsXYZNumber::GetXYZD50();
    EXPECT_EQ(0.964294, d50.v[0]);
    EXPECT_EQ(1.0, d50.v[1]);
    EXPECT_EQ(0.825104, d50.v[2]);
}

TEST(KroZcmsValueDateTime, FieldsAreBigEndianWords)
{
    KroZcmsValueDateTime date;
    date.Year(2025);
    date.Month(3);
    date.Day(9);
    date.Hours(14);
    date.Minutes(5);
    date.Seconds(7);
    uint8_t const expected[12] = {0x07, 0xE9, 0, 3, 0, 9, 0, 14, 0, 5, 0, 7};
    EXPECT_EQ(0, std::memcmp(&date, expected, 12));
    KroZcmsValueDateTime copy(date);
    EXPECT_EQ(2025, copy.Year());
    EXPECT_EQ(7, copy.Seconds());
}

TEST(KroZcmsValueDateTime, CurrentTimeIsLocal)
{
    TimeZoneScope zone("Pacific/Kiritimati");  // fourteen hours east of UTC
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::time_t const before = std::time(nullptr);
        KroZcmsValueDateTime date;
        date.MakeCurrentLocalTime();
        std::time_t const after = std::time(nullptr);
        if (before / 60 != after / 60) {
            continue;  // a minute turned over while reading; try again
        }
        std::tm local{};
        localtime_r(&before, &local);
        EXPECT_EQ(local.tm_year + 1900, date.Year());
        EXPECT_EQ(local.tm_mon + 1, date.Month());
        EXPECT_EQ(local.tm_mday, date.Day());
        EXPECT_EQ(local.tm_hour, date.Hours());
        EXPECT_EQ(local.tm_min, date.Minutes());
        return;
    }
    FAIL() << "the clock kept turning over minutes";
}

} // namespace
