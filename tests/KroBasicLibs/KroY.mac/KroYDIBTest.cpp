#include "KroYDIB.h"

#include "CBitmap.h"
#include "CDC.h"
#include "CoreGraphics.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

char g_Pixels[16];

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

// A device context over a 4x4 native bitmap with bounds, released at the end of the scope.
struct BitmapDC {
    BitmapDC() : bitmap(CGBitmapContextCreate(nullptr, 4, 4, 8, 0, nullptr, kCGBitmapNativeARGB32)),
                 dc(nullptr, bitmap, nullptr)
    {
        const tagRECT bounds = {0, 0, 4, 4};
        dc.SetBoundsRect(&bounds, 0);
    }
    ~BitmapDC() { CGContextRelease(bitmap); }

    // The native word at x, y counted from the top row in memory.
    uint32_t At(int x, int yFromTop) const
    {
        CGContextFlush(bitmap);
        const auto* pixels = static_cast<const uint32_t*>(CGBitmapContextGetData(bitmap));
        return pixels[size_t(yFromTop) * CGBitmapContextGetBytesPerRow(bitmap) / 4 + size_t(x)];
    }

    CGContextRef bitmap;
    CDC dc;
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

TEST(KroYDIB, MakesBitmapsOfTheAbsoluteSizeAndDepth)
{
    const struct {
        int64_t width;
        int64_t height;
        uint16_t bitCount;
        int64_t rowBytes;
        uint16_t bitsPixel;
    } cases[] = {{5, -7, 24, 16, 24}, {-3, 2, 0, 12, 32}, {3, 3, 8, 4, 8}, {1, 1, 16, 4, 16}};
    for (const auto& c : cases) {
        const BITMAPINFO info = Info(c.width, c.height, c.bitCount);
        void* bits = nullptr;
        std::unique_ptr<CBitmap> bitmap(CreateDIBSection(nullptr, &info, 0, &bits, nullptr, 0));
        ASSERT_NE(bitmap, nullptr) << c.bitCount;
        tagBITMAP* record = nullptr;
        bitmap->GetInfo(&record);
        EXPECT_EQ(record->bmWidth, c.width < 0 ? -c.width : c.width);
        EXPECT_EQ(record->bmHeight, c.height < 0 ? -c.height : c.height);
        EXPECT_EQ(record->bmPlanes, 1);
        EXPECT_EQ(record->bmBitsPixel, c.bitsPixel);
        EXPECT_EQ(record->bmWidthBytes, c.rowBytes);
        EXPECT_EQ(bits, bitmap->GetBaseAddress());
        EXPECT_NE(bits, nullptr);
    }
}

TEST(KroYDIB, RefusesWhatItCannotMake)
{
    void* bits = g_Pixels;
    const BITMAPINFO four = Info(5, 7, 4);
    EXPECT_EQ(CreateDIBSection(nullptr, &four, 0, &bits, nullptr, 0), nullptr);
    const BITMAPINFO huge = Info(int64_t(1) << 40, 7, 24);
    EXPECT_EQ(CreateDIBSection(nullptr, &huge, 0, &bits, nullptr, 0), nullptr);
    const BITMAPINFO rgb = Info(2, 2, 24);
    EXPECT_EQ(CreateDIBSection(nullptr, &rgb, 1, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(CreateDIBSection(nullptr, nullptr, 0, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, g_Pixels);
}

TEST(KroYDIB, NothingIsDrawnWithoutAContextOrBounds)
{
    const BITMAPINFO info = Info(4, 4, 24);
    CDC viewless(nullptr);
    EXPECT_EQ(StretchDIBits(&viewless, 0, 0, 4, 4, 0, 0, 4, 4, g_Pixels, &info, 0, 0xCC0020), -1);
    BitmapDC unbounded;
    const tagRECT none = {0, 0, 0, 4};
    unbounded.dc.SetBoundsRect(&none, 0);
    EXPECT_EQ(StretchDIBits(&unbounded.dc, 0, 0, 4, 4, 0, 0, 4, 4, g_Pixels, &info, 0, 0xCC0020), -1);
    EXPECT_EQ(StretchDIBits(nullptr, 0, 0, 2, 2, 0, 0, 2, 2, g_Pixels, &info, 0, 0xCC0020), -1);
}

TEST(KroYDIB, DrawsOnlyCopiesOf24And32BitPixels)
{
    // Uniform bitmaps, so that the +0.6 stretch shows no seams: alpha-first red and RGB green.
    const unsigned char red[16] = {255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0};
    const unsigned char green[12] = {0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0};
    const BITMAPINFO argb = Info(2, 2, 32);
    const BITMAPINFO rgb = Info(2, 2, 24);
    const BITMAPINFO grey = Info(2, 2, 8);
    const BITMAPINFO topDown = Info(2, -2, 32);

    BitmapDC target;
    EXPECT_EQ(StretchDIBits(&target.dc, 0, 0, 2, 2, 0, 0, 2, 2, red, &argb, 0, 0xCC0020), 0);
    // The context's own y-up coordinates: the bottom-left 2x2 pixels.
    EXPECT_EQ(target.At(0, 3), 0xFFFF0000u);
    EXPECT_EQ(target.At(1, 2), 0xFFFF0000u);
    EXPECT_EQ(target.At(3, 3), 0u);
    EXPECT_EQ(target.At(0, 0), 0u);
    EXPECT_EQ(StretchDIBits(&target.dc, 2, 2, 2, 2, 0, 0, 2, 2, green, &rgb, 0, 0xCC0020), 0);
    EXPECT_EQ(target.At(3, 0), 0xFF00FF00u);

    BitmapDC untouched;
    EXPECT_EQ(StretchDIBits(&untouched.dc, 0, 0, 2, 2, 0, 0, 2, 2, red, &argb, 0, 0x8800C6), -1);
    EXPECT_EQ(StretchDIBits(&untouched.dc, 0, 0, 2, 2, 0, 0, 2, 2, red, &grey, 0, 0xCC0020), -1);
    EXPECT_EQ(StretchDIBits(&untouched.dc, 0, 0, 2, 2, 0, 0, 2, 2, red, &argb, 1, 0xCC0020), -1);
    EXPECT_EQ(StretchDIBits(&untouched.dc, 0, 0, 2, 2, 0, 0, 2, 2, red, &topDown, 0, 0xCC0020), -1);
    EXPECT_EQ(untouched.At(0, 3), 0u);
}
