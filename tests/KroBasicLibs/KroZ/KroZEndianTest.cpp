#include "KroZEndian.h"

#include <gtest/gtest.h>

TEST(KroZEndian, ReadsAndWritesBothOrdersUnaligned)
{
    unsigned char buf[7] = {0xEE, 0x12, 0x34, 0x56, 0x78, 0xEE, 0xEE};
    const KroZEndian big(1);
    const KroZEndian little(0);
    EXPECT_EQ(big.GetWORD(buf + 1), 0x1234u);
    EXPECT_EQ(little.GetWORD(buf + 1), 0x3412u);
    EXPECT_EQ(big.GetDWORD(buf + 1), 0x12345678u);
    EXPECT_EQ(little.GetDWORD(buf + 1), 0x78563412u);
    EXPECT_EQ(KroZEndianBig::GetDWORD(buf + 1), 0x12345678u);
    EXPECT_EQ(KroZEndianBig::GetWORD(buf + 3), 0x5678u);

    little.Set(buf + 1, 0xA1B2C3D4u);
    EXPECT_EQ(buf[1], 0xD4);
    EXPECT_EQ(buf[4], 0xA1);
    EXPECT_EQ(buf[5], 0xEE);
    big.Set(buf + 1, static_cast<unsigned short>(0xBEEF));
    EXPECT_EQ(buf[1], 0xBE);
    EXPECT_EQ(buf[2], 0xEF);
    KroZEndianBig::Set(buf + 2, 0x01020304u);
    EXPECT_EQ(KroZEndianBig::GetDWORD(buf + 2), 0x01020304u);
    EXPECT_EQ(buf[6], 0xEE);
}
