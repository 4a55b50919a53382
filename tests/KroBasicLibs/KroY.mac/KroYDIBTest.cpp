#include "KroYDIB.h"

#include <gtest/gtest.h>

namespace {

struct Made {
    int width = 0;
    int height = 0;
    unsigned bits = 0;
} g_Made;

char g_Pixels[16];

CBitmap* FakeBitmap()
{
    return reinterpret_cast<CBitmap*>(&g_Made);
}

BITMAPINFO Info(int64_t width, int64_t height, uint16_t bitCount)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bitCount;
    return info;
}

// Installs recording stand-ins for the drawing-context layer for one test.
class DIBLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDIBFunctions(
            [](int w, int h, unsigned bits, void** pixels) {
                g_Made = {w, h, bits};
                *pixels = g_Pixels;
                return FakeBitmap();
            },
            [](CDC*, int, int, int, int, const void*, const BITMAPINFO*) { return 0; });
    }
    void TearDown() override { SetDIBFunctions(nullptr, nullptr); }
};

} // namespace

TEST(KroYDIB, BytesPerPixelTable)
{
    const struct {
        uint16_t bitCount;
        int bytes;
    } cases[] = {{0, 4}, {32, 4}, {8, 1}, {15, 2}, {16, 2}, {24, 3}, {4, 0}, {1, 0}, {48, 0}};
    for (const auto& c : cases) {
        const BITMAPINFO info = Info(2, 2, c.bitCount);
        EXPECT_EQ(DIBBytesPerPixel(&info, 0), c.bytes) << c.bitCount;
    }
    BITMAPINFO compressed = Info(2, 2, 24);
    compressed.bmiHeader.biCompression = 1;
    EXPECT_EQ(DIBBytesPerPixel(&compressed, 0), 0);
    const BITMAPINFO palette = Info(2, 2, 24);
    EXPECT_EQ(DIBBytesPerPixel(&palette, 1), 0);
}

TEST(KroYDIB, WithoutADrawingLayerNothingIsMadeOrDrawn)
{
    const BITMAPINFO info = Info(4, 4, 24);
    void* bits = nullptr;
    EXPECT_EQ(CreateDIBSection(nullptr, &info, 0, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(StretchDIBits(reinterpret_cast<CDC*>(&g_Made), 0, 0, 4, 4, 0, 0, 4, 4, g_Pixels, &info, 0, 0xCC0020), -1);
}

TEST_F(DIBLayer, MakesBitmapsOfTheAbsoluteSize)
{
    const BITMAPINFO info = Info(5, -7, 24);
    void* bits = nullptr;
    EXPECT_EQ(CreateDIBSection(nullptr, &info, 0, &bits, nullptr, 0), FakeBitmap());
    EXPECT_EQ(g_Made.width, 5);
    EXPECT_EQ(g_Made.height, 7);
    EXPECT_EQ(g_Made.bits, 24u);
    EXPECT_EQ(bits, g_Pixels);
    const BITMAPINFO four = Info(5, 7, 4);
    EXPECT_EQ(CreateDIBSection(nullptr, &four, 0, &bits, nullptr, 0), nullptr);
    const BITMAPINFO huge = Info(int64_t(1) << 40, 7, 24);
    EXPECT_EQ(CreateDIBSection(nullptr, &huge, 0, &bits, nullptr, 0), nullptr);
}

TEST_F(DIBLayer, DrawsOnlyCopiesOf24And32BitPixels)
{
    CDC* dc = reinterpret_cast<CDC*>(&g_Made);
    const BITMAPINFO rgb = Info(2, 2, 24);
    const BITMAPINFO argb = Info(2, 2, 32);
    const BITMAPINFO grey = Info(2, 2, 8);
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 2, 2, 0, 0, 2, 2, g_Pixels, &rgb, 0, 0xCC0020), 0);
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 2, 2, 0, 0, 2, 2, g_Pixels, &argb, 0, 0xCC0020), 0);
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 2, 2, 0, 0, 2, 2, g_Pixels, &rgb, 0, 0x8800C6), -1);
    EXPECT_EQ(StretchDIBits(dc, 0, 0, 2, 2, 0, 0, 2, 2, g_Pixels, &grey, 0, 0xCC0020), -1);
    EXPECT_EQ(StretchDIBits(nullptr, 0, 0, 2, 2, 0, 0, 2, 2, g_Pixels, &rgb, 0, 0xCC0020), -1);
}
