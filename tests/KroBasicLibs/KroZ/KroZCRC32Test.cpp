#include "KroZCRC32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

TEST(KroZCRC32, CheckValueAndEmpty)
{
    EXPECT_EQ(KroZCRC32::CalcCRC32("123456789"), 0xCBF43926u);
    EXPECT_EQ(KroZCRC32::CalcCRC32(""), 0u);
    const unsigned char byte = 0x55;
    EXPECT_EQ(KroZCRC32::CalcCRC32(&byte, 0), 0u);
    EXPECT_EQ(KroZCRC32::CalcCRC32(&byte, -3), 0u);
}

TEST(KroZCRC32, EqualsZlibOnRandomBlocks)
{
    std::mt19937 rng(7);
    for (int length : {1, 2, 3, 31, 255, 256, 1000, 65537}) {
        std::vector<unsigned char> data(static_cast<size_t>(length));
        for (auto& b : data)
            b = static_cast<unsigned char>(rng());
        const uLong expected = crc32(crc32(0L, Z_NULL, 0), data.data(), static_cast<uInt>(data.size()));
        EXPECT_EQ(KroZCRC32::CalcCRC32(data.data(), length), expected) << length;
    }
}

TEST(KroZCRC32, TableHoldsThirtyTwoBitEntries)
{
    KroZCRC32::CalcCRC32("x");
    EXPECT_EQ(KroZCRC32::m_crcTable[0], 0u);
    EXPECT_EQ(KroZCRC32::m_crcTable[1], 0x77073096u);
    EXPECT_EQ(KroZCRC32::m_crcTable[255], 0x2D02EF8Du);
}
