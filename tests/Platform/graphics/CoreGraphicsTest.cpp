#include "CoreGraphics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A zeroed native bitmap context, released at the end of the scope.
struct Bitmap {
    Bitmap(size_t width, size_t height)
        : context(CGBitmapContextCreate(nullptr, width, height, 8, 0, nullptr, kCGBitmapNativeARGB32))
    {
    }
    ~Bitmap() { CGContextRelease(context); }

    // The pixel as a native word (alpha in the top byte), y counted from the top row in memory.
    uint32_t At(size_t x, size_t yFromTop) const
    {
        CGContextFlush(context);
        const auto* row = static_cast<const uint8_t*>(CGBitmapContextGetData(context)) +
                          yFromTop * CGBitmapContextGetBytesPerRow(context);
        uint32_t v;
        std::memcpy(&v, row + 4 * x, 4);
        return v;
    }

    CGContextRef context;
};

CGImageRef MakeImage(const std::vector<uint8_t>& bytes, size_t width, size_t height, size_t bitsPerPixel,
                     CGBitmapInfo info)
{
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, bytes.data(), bytes.size(), nullptr);
    CGImageRef image = CGImageCreate(width, height, 8, bitsPerPixel, width * bitsPerPixel / 8, nullptr, info,
                                     provider, nullptr, false, kCGRenderingIntentDefault);
    CGDataProviderRelease(provider);
    return image;
}

// The flip the device context sets up: rows counted from the top, a rectangle at (x, y - 1)
// covering rows y to y + height - 1.
void FlipRows(CGContextRef context, size_t height)
{
    CGContextTranslateCTM(context, 0, double(height) - 1);
    CGContextScaleCTM(context, 1, -1);
}

} // namespace

TEST(CoreGraphicsTest, UserSpaceGrowsUpwardsFromTheBottomRow)
{
    Bitmap bitmap(4, 3);
    ASSERT_NE(bitmap.context, nullptr);
    CGContextSetRGBFillColor(bitmap.context, 1, 0, 0, 1);
    CGContextFillRect(bitmap.context, CGRectMake(1, 0, 2, 1));
    EXPECT_EQ(bitmap.At(1, 2), 0xFFFF0000u);
    EXPECT_EQ(bitmap.At(2, 2), 0xFFFF0000u);
    EXPECT_EQ(bitmap.At(0, 2), 0u);
    EXPECT_EQ(bitmap.At(1, 0), 0u);
    // Memory order B, G, R, A.
    const auto* bytes = static_cast<const uint8_t*>(CGBitmapContextGetData(bitmap.context));
    const size_t row = 2 * CGBitmapContextGetBytesPerRow(bitmap.context);
    EXPECT_EQ(bytes[row + 4 + 2], 0xFF);
    EXPECT_EQ(bytes[row + 4 + 3], 0xFF);
}

TEST(CoreGraphicsTest, SavedStateComesBackWhole)
{
    Bitmap bitmap(4, 4);
    CGContextRef c = bitmap.context;
    CGContextSetRGBFillColor(c, 0, 0, 1, 1);
    CGContextSetRGBStrokeColor(c, 0, 1, 0, 1);
    CGContextSetTextPosition(c, 3, 4);
    CGContextSetTextDrawingMode(c, kCGTextStroke);
    CGContextSaveGState(c);
    CGContextSetRGBFillColor(c, 1, 0, 0, 1);
    CGContextSetTextMatrix(c, {2, 0, 0, 2, 0, 0});
    CGContextSetTextPosition(c, 9, 9);
    CGContextSetTextDrawingMode(c, kCGTextClip);
    CGContextTranslateCTM(c, 1, 2);
    EXPECT_EQ(CGContextGetCTM(c).tx, 1.0);
    EXPECT_EQ(CGContextGetCTM(c).ty, 2.0);
    CGContextRestoreGState(c);
    CGContextRestoreGState(c); // unmatched: nothing happens

    const CGAffineTransform ctm = CGContextGetCTM(c);
    EXPECT_EQ(ctm.a, 1.0);
    EXPECT_EQ(ctm.d, 1.0);
    EXPECT_EQ(ctm.tx, 0.0);
    EXPECT_EQ(ctm.ty, 0.0);
    EXPECT_EQ(CGContextGetTextMatrix(c).a, 1.0);
    EXPECT_EQ(CGContextGetTextPosition(c).x, 3.0);
    EXPECT_EQ(CGContextGetTextDrawingMode(c), kCGTextStroke);
    CGContextFillRect(c, CGRectMake(0, 0, 1, 1));
    CGContextStrokeRect(c, CGRectMake(2, 2, 1, 1));
    EXPECT_EQ(bitmap.At(0, 3), 0xFF0000FFu); // the fill colour stayed blue, the stroke green apart
    EXPECT_NE(bitmap.At(2, 1) & 0x0000FF00u, 0u);
}

TEST(CoreGraphicsTest, ASingularScaleLeavesTheContextDrawing)
{
    Bitmap bitmap(2, 2);
    CGContextScaleCTM(bitmap.context, 0, 1);
    CGContextSetRGBFillColor(bitmap.context, 1, 1, 1, 1);
    CGContextFillRect(bitmap.context, CGRectMake(0, 0, 2, 2));
    EXPECT_EQ(bitmap.At(1, 1), 0xFFFFFFFFu);
}

TEST(CoreGraphicsTest, ImagesOfEveryLayoutDrawUpright)
{
    // Two rows of one pixel: red above, half-transparent green below.
    const struct {
        const char* name;
        size_t bitsPerPixel;
        CGBitmapInfo info;
        std::vector<uint8_t> bytes;
        uint32_t bottomPixel;
    } cases[] = {
        {"native", 32, kCGBitmapNativeARGB32, {0, 0, 255, 255, 0, 128, 0, 128}, 0x80008000u},
        {"alpha first, big", 32, kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Big,
         {255, 255, 0, 0, 128, 0, 128, 0}, 0x80008000u},
        {"alpha last", 32, kCGImageAlphaPremultipliedLast, {255, 0, 0, 255, 0, 128, 0, 128}, 0x80008000u},
        {"straight alpha", 32, kCGImageAlphaFirst, {255, 255, 0, 0, 128, 0, 255, 0}, 0x80008000u},
        {"skip first, little", 32, kCGImageAlphaNoneSkipFirst | kCGBitmapByteOrder32Little,
         {0, 0, 255, 7, 0, 128, 0, 9}, 0xFF008000u},
        {"24-bit", 24, kCGImageAlphaNone, {255, 0, 0, 0, 128, 0}, 0xFF008000u},
    };
    for (const auto& c : cases) {
        Bitmap bitmap(1, 2);
        CGImageRef image = MakeImage(c.bytes, 1, 2, c.bitsPerPixel, c.info);
        ASSERT_NE(image, nullptr) << c.name;
        CGContextDrawImage(bitmap.context, CGRectMake(0, 0, 1, 2), image);
        CGImageRelease(image);
        EXPECT_EQ(bitmap.At(0, 0), 0xFFFF0000u) << c.name;
        EXPECT_NEAR(double(bitmap.At(0, 1) >> 8 & 0xFF), double(c.bottomPixel >> 8 & 0xFF), 1.0) << c.name;
        EXPECT_NEAR(double(bitmap.At(0, 1) >> 24), double(c.bottomPixel >> 24), 1.0) << c.name;
    }
}

TEST(CoreGraphicsTest, RowCopyMatchesCairoAndKeepsToTheClip)
{
    // A 3x2 image drawn where the device context puts a block at x 2, y 1 in a flipped space:
    // once opaque (copied row by row) and once with alpha (composited by cairo).
    std::vector<uint8_t> opaque, alpha;
    for (uint8_t i = 0; i < 6; ++i) {
        const uint8_t px[4] = {uint8_t(10 * i), uint8_t(20 + i), uint8_t(200 - i), 0};
        opaque.insert(opaque.end(), px, px + 4);
        const uint8_t pa[4] = {px[0], px[1], px[2], 255};
        alpha.insert(alpha.end(), pa, pa + 4);
    }
    Bitmap copied(8, 6), composited(8, 6);
    CGImageRef a = MakeImage(opaque, 3, 2, 32, kCGImageAlphaNoneSkipFirst | kCGBitmapByteOrder32Little);
    CGImageRef b = MakeImage(alpha, 3, 2, 32, kCGBitmapNativeARGB32);
    for (auto [bitmap, image] : {std::pair{&copied, a}, std::pair{&composited, b}}) {
        FlipRows(bitmap->context, 6);
        CGContextDrawImage(bitmap->context, CGRectMake(2, 0, 3, 2), image);
    }
    for (size_t y = 0; y < 6; ++y)
        for (size_t x = 0; x < 8; ++x)
            EXPECT_EQ(copied.At(x, y), composited.At(x, y)) << x << "," << y;
    // Image row 0 lands on the lower of the two rows: the block is bottom-up, as a DIB is.
    EXPECT_EQ(copied.At(2, 2), 0xFFC81400u);
    EXPECT_EQ(copied.At(2, 1), 0xFFC5171Eu);

    Bitmap clipped(8, 6);
    CGContextClipToRect(clipped.context, CGRectMake(3, 0, 8, 8));
    FlipRows(clipped.context, 6);
    CGContextDrawImage(clipped.context, CGRectMake(2, 0, 3, 2), a);
    EXPECT_EQ(clipped.At(2, 1), 0u);
    EXPECT_EQ(clipped.At(3, 1), copied.At(3, 1));
    CGImageRelease(a);
    CGImageRelease(b);
}

TEST(CoreGraphicsTest, RefusesLayoutsAndSizesItCannotHold)
{
    std::vector<uint8_t> bytes(64);
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, bytes.data(), bytes.size(), nullptr);
    const struct {
        size_t width, height, bpc, bpp, rowBytes;
        CGBitmapInfo info;
    } refused[] = {
        {2, 2, 16, 32, 8, kCGBitmapNativeARGB32},       // 16 bits per component
        {2, 2, 8, 16, 4, kCGImageAlphaNone},            // 16 bits per pixel
        {2, 2, 8, 32, 8, kCGImageAlphaNone},            // 32 bits without alpha or skip
        {2, 2, 8, 24, 6, kCGImageAlphaFirst},           // 24 bits with alpha
        {2, 2, 8, 32, 4, kCGBitmapNativeARGB32},        // rows shorter than a pixel row
        {4, 5, 8, 32, 16, kCGBitmapNativeARGB32},       // more rows than bytes
        {0, 2, 8, 32, 8, kCGBitmapNativeARGB32},        // no width
        {40000, 1, 8, 24, 120000, kCGImageAlphaNone},   // wider than cairo draws
    };
    for (const auto& r : refused)
        EXPECT_EQ(CGImageCreate(r.width, r.height, r.bpc, r.bpp, r.rowBytes, nullptr, r.info, provider, nullptr,
                                false, kCGRenderingIntentDefault),
                  nullptr)
            << r.width << "x" << r.height << " " << r.bpp;
    CGDataProviderRelease(provider);

    EXPECT_EQ(CGBitmapContextCreate(nullptr, 4, 4, 8, 0, nullptr, kCGImageAlphaPremultipliedLast), nullptr);
    EXPECT_EQ(CGBitmapContextCreate(nullptr, 4, 4, 8, 15, nullptr, kCGBitmapNativeARGB32), nullptr);
    EXPECT_EQ(CGBitmapContextCreate(nullptr, 0, 4, 8, 0, nullptr, kCGBitmapNativeARGB32), nullptr);
    EXPECT_EQ(CGBitmapContextCreate(nullptr, size_t(1) << 40, 4, 8, 0, nullptr, kCGBitmapNativeARGB32), nullptr);
}

TEST(CoreGraphicsTest, BitmapImagesAreCopiesAndProvidersReleaseOnce)
{
    Bitmap bitmap(2, 2);
    CGContextSetRGBFillColor(bitmap.context, 0, 0, 1, 1);
    CGContextFillRect(bitmap.context, CGRectMake(0, 0, 2, 2));
    CGImageRef image = CGBitmapContextCreateImage(bitmap.context);
    ASSERT_NE(image, nullptr);
    CGContextClearRect(bitmap.context, CGRectMake(0, 0, 2, 2));
    EXPECT_EQ(bitmap.At(0, 0), 0u);
    CGContextDrawImage(bitmap.context, CGRectMake(0, 0, 2, 2), image);
    EXPECT_EQ(bitmap.At(1, 1), 0xFF0000FFu);
    CGImageRelease(image);

    static int released = 0;
    uint8_t pixel[4] = {};
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, pixel, 4, [](void*, const void*, size_t) {
        ++released;
    });
    CGImageRef held = CGImageCreate(1, 1, 8, 32, 4, nullptr, kCGBitmapNativeARGB32, provider, nullptr, false,
                                    kCGRenderingIntentDefault);
    CGDataProviderRelease(provider);
    EXPECT_EQ(released, 0);
    CGImageRelease(held);
    EXPECT_EQ(released, 1);
}

TEST(CoreGraphicsTest, RectangleHelpers)
{
    const CGRect r = CGRectStandardize(CGRectMake(10, 10, -4, -6));
    EXPECT_TRUE(CGRectEqualToRect(r, CGRectMake(6, 4, 4, 6)));
    EXPECT_TRUE(CGRectEqualToRect(CGRectIntersection(CGRectMake(0, 0, 10, 10), CGRectMake(5, 5, 10, 10)),
                                  CGRectMake(5, 5, 5, 5)));
    EXPECT_TRUE(CGRectEqualToRect(CGRectIntersection(CGRectMake(0, 0, 1, 1), CGRectMake(5, 5, 1, 1)), CGRectZero));
    EXPECT_TRUE(CGRectIsEmpty(CGRectMake(0, 0, 0, 5)));
    EXPECT_TRUE(CGRectIsEmpty(CGRectMake(0, 0, 1.0 / 0.0, 5)));
    EXPECT_FALSE(CGRectIsEmpty(CGRectMake(0, 0, 1, 5)));
}
