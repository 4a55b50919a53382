#include "KroZcmsValueDateTime.h"
#include "KroZcmsValueGamma.h"
#include "KroZcmsValueS15Fixed16.h"
#include "KroZcmsValueU16Fixed16.h"
#include "KroZcmsValueU8Fixed8.h"
#include "KroZcmsXYZNumber.h"

#include "TimeZoneScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

template <class T>
std::vector<uint8_t> BytesOf(T stored)
{
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &stored, sizeof(T));
    return {bytes, bytes + sizeof(T)};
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

TEST(KroZcmsValueU8Fixed8, TruncatesAndClamps)
{
    struct Row {
        double value;
        std::vector<uint8_t> bytes;
    } const rows[] = {
        {2.2, {0x02, 0x33}},  {256.0, {0xFF, 0xFF}}, {-0.5, {0x00, 0x00}},
        {1.999, {0x01, 0xFF}}, {255.99609375, {0xFF, 0xFF}}, {std::nan(""), {0x00, 0x00}},
    };
    for (Row const& row : rows) {
        EXPECT_EQ(row.bytes, BytesOf(KroZcmsValueU8Fixed8::FromFLT64(row.value))) << row.value;
    }
    KroZcmsValueU8Fixed8 gamma;
    EXPECT_EQ(2.19921875, gamma = 2.2);
    EXPECT_EQ(2.19921875, static_cast<double>(gamma));
}

TEST(KroZcmsValueU16Fixed16, TruncatesAndSaturates)
{
    EXPECT_EQ((std::vector<uint8_t>{0x00, 0x01, 0x80, 0x00}), BytesOf(KroZcmsValueU16Fixed16::FromFLT64(1.5)));
    EXPECT_EQ((std::vector<uint8_t>{0x00, 0x00, 0x19, 0x99}), BytesOf(KroZcmsValueU16Fixed16::FromFLT64(0.1)));
    EXPECT_EQ((std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}), BytesOf(KroZcmsValueU16Fixed16::FromFLT64(70000.0)));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0}), BytesOf(KroZcmsValueU16Fixed16::FromFLT64(-1.0)));
    KroZcmsValueU16Fixed16 value;
    EXPECT_EQ(1.5, value = 1.5);
}

TEST(KroZcmsValueGamma, TablesInterpolationAndJoin)
{
    KroZcmsValueGamma table;
    EXPECT_FALSE(table.BuildGamma(0, 2.2));
    EXPECT_EQ(0u, table.GetCount());
    ASSERT_TRUE(table.BuildGamma(256, 1.0));
    for (uint32_t j : {0u, 1u, 128u, 255u}) {
        EXPECT_EQ(static_cast<uint16_t>(std::floor(j / 255.0 * 65535.0)), table.GetTable()[j]) << j;
    }
    EXPECT_EQ(65535, table.GetTable()[255]);
    ASSERT_TRUE(table.BuildGamma(256, 0.0));
    EXPECT_EQ(0, table.GetTable()[255]);
    ASSERT_TRUE(table.BuildGamma(1, 2.2));
    EXPECT_EQ(0, table.GetTable()[0]);

    KroZcmsValueGamma identity;
    ASSERT_TRUE(identity.BuildSimpleGamma());
    for (uint16_t x : {uint16_t{0}, uint16_t{1}, uint16_t{1000}, uint16_t{32768}, uint16_t{65534}, uint16_t{65535}}) {
        EXPECT_EQ(x, identity.LinearInterpLUT16(x));
        EXPECT_EQ(x, identity.ReverseLinearInterpLUT16(x));
    }
    EXPECT_EQ(0, KroZcmsValueGamma().LinearInterpLUT16(500));

    KroZcmsValueGamma curve;
    ASSERT_TRUE(curve.BuildGamma(1024, 2.2));
    EXPECT_EQ(curve.GetTable()[1023], curve.LinearInterpLUT16(65535));
    // Through a curve and back through its own inverse: close to the identity.
    KroZcmsValueGamma joined;
    ASSERT_TRUE(joined.Join(curve, curve));
    ASSERT_EQ(256u, joined.GetCount());
    for (uint32_t k = 8; k < 256; k += 31) {
        EXPECT_NEAR(257.0 * k, joined.GetTable()[k], 300.0) << k;
    }
    // Joining into one of its own sources works on a copy.
    KroZcmsValueGamma self = curve;
    ASSERT_TRUE(self.Join(self, identity));
    EXPECT_EQ(curve.LinearInterpLUT16(257 * 100), self.GetTable()[100]);

    KroZcmsValueGamma copy(curve);
    copy.SetValue(0, 7);
    EXPECT_EQ(0, curve.GetTable()[0]);
    EXPECT_FALSE(copy.SetValue(1024, 1));
    copy.ClearGammaTbl();
    EXPECT_EQ(0, copy.GetTable()[1023]);
    copy = KroZcmsValueGamma();
    EXPECT_EQ(0u, copy.GetCount());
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
