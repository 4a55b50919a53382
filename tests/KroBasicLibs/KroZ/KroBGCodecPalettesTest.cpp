#include "KroBGCodecPalettes.h"

#include <gtest/gtest.h>

namespace {

TEST(KroBGCodecPalettesTest, InitTakesWholeEntriesOnly)
{
    const uint8_t bytes[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    KroBGCodecPalettes table(bytes, 10);
    EXPECT_EQ(table.GetCount(), 2);
    EXPECT_EQ(table.GetBytes(), 8);
    EXPECT_EQ(table.Get(1), 0x08070605u);
    EXPECT_EQ(table.Get(0, 2), 3);
    EXPECT_EQ(table.Get(2, 2), 0);
    EXPECT_EQ(table.Get(0, 4), 0);
    EXPECT_EQ(table.GetByte(6), 7);
    EXPECT_EQ(table.GetByte(8), 0);
    EXPECT_EQ(table.GetByte(-1), 0);

    table.Set(KroBGPalette(9, 9, 9, 9), -1);
    table.Set(KroBGPalette(9, 9, 9, 9), 2);
    EXPECT_EQ(table.Get(1), 0x08070605u);
    table.Set(KroBGPalette(0xA, 0xB, 0xC, 0xD), 0);
    uint8_t out[8] = {};
    table.Get(out);
    EXPECT_EQ(out[0], 0xA);
    EXPECT_EQ(out[3], 0xD);

    table.Init(bytes, 3);
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(table.Get(0), 0u);
}

TEST(KroBGCodecPalettesTest, CountFormsZeroAndCopy)
{
    KroBGCodecPalettes table;
    table.CreateByCount(4);
    EXPECT_EQ(table.GetCount(), 4);
    EXPECT_EQ(table.Get(3), 0u);
    const KroBGPalette entries[2] = {KroBGPalette(1, 2, 3, 0), KroBGPalette(4, 5, 6, 0)};
    table.InitByCount(entries, 2);
    EXPECT_EQ(table.Get(1), 0x00060504u);
    KroBGCodecPalettes copy(table);
    table.CreateByCount(0);
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(copy.Get(0), 0x00030201u);
    copy = copy;
    EXPECT_EQ(copy.GetCount(), 2);
    table.CreateByBytes(12);
    EXPECT_EQ(table.GetCount(), 3);

    const uint8_t raw[4] = {7, 8, 9, 10};
    KroBGPalette p(raw);
    uint8_t back[4];
    p.Get(back);
    EXPECT_EQ(back[3], 10);
    EXPECT_EQ(KroBGPalette::GetBytes(), 4);
    EXPECT_EQ(KroBGPalette().m_Red, 0);
}

}  // namespace
