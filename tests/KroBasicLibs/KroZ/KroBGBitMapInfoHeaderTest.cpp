#include "KroBGBitMapInfoHeader.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(KroBGBitMapInfoHeaderTest, InitParamAndSizes)
{
    KroBGBitMapInfoHeader h;
    h.InitParam(-640, 480, 24);
    EXPECT_EQ(h.GetWidth(), 640);
    EXPECT_EQ(h.GetHeight(), 480);
    EXPECT_EQ(h.biSizeImage, 921600u);
    EXPECT_EQ(h.GetSizeImage(), 921600u);
    EXPECT_EQ(h.GetWidthBytes(), 1920u);
    EXPECT_EQ(h.biCompression, 0u);
    EXPECT_EQ(h.biXPelsPerMeter, 3779);
    h.InitParam(10, -100, 16);
    EXPECT_EQ(h.biCompression, 3u);
    EXPECT_EQ(h.GetHeight(), 100);
    EXPECT_EQ(KroBGBitMapInfoHeader::CalcHeaderSize(16, 0), 52u);
    EXPECT_EQ(KroBGBitMapInfoHeader::CalcHeaderSize(8, 256), 40u + 1024);
    EXPECT_EQ(KroBGBitMapInfoHeader::CalcWidthBytes(3, 24), 12u);
}

TEST(KroBGBitMapInfoHeaderTest, FileFormRoundTrips)
{
    uint8_t bytes[40];
    for (int i = 0; i < 40; ++i)
        bytes[i] = static_cast<uint8_t>(i * 29 + 3);
    bytes[7] = 0x80;  // a negative width widens with its sign
    const KroBGBitMapInfoHeader h(bytes);
    EXPECT_LT(h.GetWidth(), 0);
    EXPECT_EQ(h.biPlanes, bytes[12] | bytes[13] << 8);
    uint8_t back[40];
    h.Get(back);
    EXPECT_EQ(std::memcmp(bytes, back, 40), 0);

    tagBITMAPINFOHEADER host{};
    host.biWidth = 0x100000005;  // only the low 32 bits reach the file
    host.biHeight = -7;
    const KroBGBitMapInfoHeader fromHost(host);
    fromHost.Get(back);
    EXPECT_EQ(back[4], 5);
    EXPECT_EQ(back[8], 0xF9);
    EXPECT_EQ(back[11], 0xFF);
    EXPECT_EQ(fromHost.GetHeight(), 7);
    EXPECT_EQ(fromHost.GetSizeImage(), 0u);  // a width the bitmap sizes cannot express
}

}  // namespace
