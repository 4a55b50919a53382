#include "KroZColor3DLut.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "KroZStorageMemory.h"

namespace {

using Lut = KroZColor3DLut;

void FillRandom(Lut& lut, uint32_t seed, int maxValue)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> value(0, maxValue);
    for (int32_t i = 0; i < lut.GetLutSize(); ++i)
        lut.GetEntries()[i] = {uint16_t(value(random)), uint16_t(value(random)), uint16_t(value(random))};
}

bool SameEntries(const Lut& a, const Lut& b)
{
    return std::memcmp(a.GetEntries(), b.GetEntries(), sizeof(_KROZPIXEL48) * size_t(a.GetLutSize())) == 0;
}

TEST(KroZColor3DLut, GridLayout)
{
    Lut lut;
    EXPECT_EQ(lut.GetLutSize(), 140608);
    EXPECT_EQ(lut.SeekLUT(1, 2, 3), (1 * 52 + 2) * 52 + 3);
    lut.SetLutPt(51, 0, 7, {1, 2, 3});
    EXPECT_EQ(lut.GetpLutPt(51, 0, 7)->r, 3);
}

TEST(KroZColor3DLut, StreamsRoundTripForBothCompressions)
{
    for (auto compression : {Lut::_COMPRESSION_3DLUT_DIFFERENCE, Lut::_COMPRESSION_3DLUT_PREDICTION}) {
        Lut lut, back;
        FillRandom(lut, 11 + compression, 65535);
        KroZStorageMemoryWrite stream;
        ASSERT_EQ(lut.WriteDlt(&stream, compression), 0);
        if (compression == Lut::_COMPRESSION_3DLUT_DIFFERENCE) {
            EXPECT_EQ(stream.GetLength(), 12 + 6 * 140608);
        }
        ASSERT_EQ(stream.Write_INT8U(0x5A), 0);  // a byte after the stream stays unread
        stream.SetMarker(0, KroZStorage::EStorageFrom_Begin);
        ASSERT_EQ(back.ReadDlt(&stream, 0, compression), 0) << compression;
        EXPECT_TRUE(SameEntries(lut, back));
        EXPECT_EQ(stream.GetMarker(), stream.GetLength() - 1);
    }
}

TEST(KroZColor3DLut, SmoothTablesPredictToOneByteResiduals)
{
    Lut lut;
    for (int a = 0; a < 52; ++a)
        for (int b = 0; b < 52; ++b)
            for (int c = 0; c < 52; ++c)
                lut.SetLutPt(a, b, c, {uint16_t(c * 400), uint16_t(b * 400), uint16_t(a * 300 + c * 5)});
    KroZStorageMemoryWrite stream;
    ASSERT_EQ(lut.WriteDlt(&stream, Lut::_COMPRESSION_3DLUT_PREDICTION), 0);
    // Mostly single bytes: far below the two bytes per value of plain differences.
    EXPECT_LT(stream.GetLength(), 12 + 3 * 140608 + 3 * 52 * 52 * 4);
    Lut back;
    stream.SetMarker(0, KroZStorage::EStorageFrom_Begin);
    ASSERT_EQ(back.ReadDlt(&stream, 0, Lut::_COMPRESSION_3DLUT_PREDICTION), 0);
    EXPECT_TRUE(SameEntries(lut, back));
}

TEST(KroZColor3DLut, ResidualCodeLengths)
{
    const struct {
        int32_t value;
        int32_t bytes;
    } cases[] = {{127, 1}, {128, 3}, {-126, 1}, {-127, 3}, {-128, 3}, {32767, 3}, {-32768, 3}, {40000, 5},
                 {-40000, 5}};
    for (const auto& c : cases) {
        KroZStorageMemoryWrite out;
        ASSERT_EQ(WriteData(&out, c.value), 0);
        EXPECT_EQ(out.GetLength(), c.bytes) << c.value;
    }
}

TEST(KroZColor3DLut, DamagedStreamsAreRefused)
{
    Lut lut;
    FillRandom(lut, 5, 4000);
    KroZStorageMemoryWrite good;
    ASSERT_EQ(lut.WriteDlt(&good, Lut::_COMPRESSION_3DLUT_PREDICTION), 0);
    std::vector<uint8_t> bytes(good.GetPointer(), good.GetPointer() + good.GetLength());

    Lut target;
    auto read = [&](std::vector<uint8_t> data, Lut::_COMPRESSION_3DLUT compression) {
        KroZStorageMemBrowse in(data.data(), uint32_t(data.size()));
        return target.ReadDlt(&in, 0, compression);
    };
    // Another table size in the header.
    std::vector<uint8_t> otherSize = bytes;
    otherSize[4] = 51;
    EXPECT_EQ(read(otherSize, Lut::_COMPRESSION_3DLUT_PREDICTION), -1);
    // Too short to hold any table.
    EXPECT_EQ(read(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12 + 2 * 140608 - 1),
                   Lut::_COMPRESSION_3DLUT_PREDICTION),
              -1);
    // A residual that leaves 0..65535: the first value of blue, escaped to a large int32.
    std::vector<uint8_t> outOfRange = bytes;
    const uint8_t big[] = {0x81, 0x00, 0x00, 0x01, 0x00};
    outOfRange.erase(outOfRange.begin() + 12);
    outOfRange.insert(outOfRange.begin() + 12, big, big + 5);
    EXPECT_EQ(read(outOfRange, Lut::_COMPRESSION_3DLUT_PREDICTION), -1);
    // Unknown compression values.
    EXPECT_EQ(read(bytes, Lut::_COMPRESSION_3DLUT(2)), -1);
    KroZStorageMemoryWrite out;
    EXPECT_EQ(lut.WriteDlt(&out, Lut::_COMPRESSION_3DLUT(2)), -1);
    EXPECT_EQ(out.GetLength(), 12);
}

TEST(KroZColor3DLut, MappingDataFindsEitherSessionAndKeepsTheIdentifier)
{
    for (auto compression : {Lut::_COMPRESSION_3DLUT_DIFFERENCE, Lut::_COMPRESSION_3DLUT_PREDICTION}) {
        Lut lut;
        FillRandom(lut, 77, 32767);
        lut.SetID(Lut::_ID_3DLUT(1234));
        KroZStorageMemoryWrite file;
        ASSERT_EQ(lut.SaveMappingData(&file, compression), 0);
        EXPECT_EQ(std::memcmp(file.GetPointer(), "KRO ", 4), 0);
        file.SetMarker(0, KroZStorage::EStorageFrom_Begin);
        Lut back;
        ASSERT_EQ(back.ReadMappingData(&file), 0) << compression;
        EXPECT_EQ(back.GetID(), 1234);
        EXPECT_TRUE(SameEntries(lut, back));
    }
    KroZStorageMemoryWrite empty;
    Lut lut;
    EXPECT_NE(lut.ReadMappingData(&empty), 0);
    EXPECT_EQ(lut.GetID(), Lut::_ID_3DLUT_NONE);
}

TEST(KroZColor3DLut, YccGridPointsConvertExactly)
{
    KroZColor3DLutYCC24 table;
    ASSERT_EQ(table.SetSize(33, 33, 33), 0);
    for (int y = 0; y < 33; ++y)
        for (int cb = 0; cb < 33; ++cb)
            for (int cr = 0; cr < 33; ++cr)
                table.At(y, cb, cr) = {uint8_t(255 - y * 7), int8_t(cb * 3 - 50), int8_t(cr - 16)};
    const _KROZPIXEL24YCC src[] = {{8, -128, 0}, {248, 120, -8}, {4, -124, 4}};
    _KROZPIXEL24YCC dst[3];
    ASSERT_EQ(table.Convert(dst, src, 3), 0);
    EXPECT_EQ(dst[0].y, 255 - 7);
    EXPECT_EQ(dst[0].cb, -50);
    EXPECT_EQ(dst[0].cr, 0);
    EXPECT_EQ(dst[1].y, 255 - 31 * 7);
    EXPECT_EQ(dst[1].cb, 31 * 3 - 50);
    EXPECT_EQ(dst[1].cr, 15 - 16);
    // Half way on every axis: the mean of the corners, rounded.
    EXPECT_EQ(dst[2].y, 252);   // 251.5
    EXPECT_EQ(dst[2].cb, -48);  // -48.5
    EXPECT_EQ(dst[2].cr, 1);    // 0.5

    // Every axis must have the same grid: a 33-point axis beside 9-point axes is refused.
    KroZColor3DLutYCC24 mixed;
    ASSERT_EQ(mixed.SetSize(9, 9, 33), 0);
    EXPECT_EQ(mixed.Convert(dst, src, 3), -1);
    KroZColor3DLutYCC24 coarse;
    ASSERT_EQ(coarse.SetSize(9, 9, 9), 0);
    coarse.At(1, 4, 4) = {200, 10, -10};
    const _KROZPIXEL24YCC mid{32, 0, 0};
    ASSERT_EQ(coarse.Convert(dst, &mid, 1), 0);
    EXPECT_EQ(dst[0].y, 200);
    EXPECT_EQ(dst[0].cr, -10);
    EXPECT_EQ(KroZColor3DLutYCC24().Convert(dst, &mid, 1), -1);
}

}  // namespace
