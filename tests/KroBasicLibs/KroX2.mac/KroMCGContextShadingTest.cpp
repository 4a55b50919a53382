#include "KroMCGContext.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "../KroZ/KroZTccbTestSupport.h"
#include "BitmapCanvas.h"
#include "KroMBitmapContext.h"
#include "KroZPtrArray.h"
#include "Views.h"

using tccbtest::ReadPixel;
using tccbtest::Store;
using tccbtest::WritePixel;

namespace {

using Bytes = std::vector<uint8_t>;

using Canvas = BitmapCanvas;

void ExpectNear(const double* got, std::initializer_list<double> expected, const char* what)
{
    int k = 0;
    for (double e : expected)
        EXPECT_NEAR(got[k++], e, 1e-9) << what << " component " << k - 1;
}

// A width x height RGBA PNG (straight alpha) of the given rows.
Bytes EncodePng(int width, int height, const Bytes& rgba)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(
            png, &out,
            [](png_structp p, png_bytep data, png_size_t size) {
                auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
                o->insert(o->end(), data, data + size);
            },
            nullptr);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y)
            png_write_row(png, const_cast<png_bytep>(rgba.data() + size_t(y) * width * 4));
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace

TEST(KroMCGContextShading, HSVToRGB)
{
    struct Case {
        double h, s, v;
        double r, g, b;
    };
    const Case cases[] = {
        {0, 1, 1, 1, 0, 0},     {120, 1, 1, 0, 1, 0},     {240, 1, 1, 0, 0, 1},  {300, 1, 1, 1, 0, 1},
        {30, 1, 1, 1, 0.5, 0},  {77, 0, 0.4, 0.4, 0.4, 0.4}, {180, 0.5, 0.8, 0.4, 0.8, 0.8},
        // Hues outside 0..360 wrap round.
        {360, 1, 1, 1, 0, 0},   {480, 1, 1, 0, 1, 0},     {-120, 1, 1, 0, 0, 1}, {720 + 300, 1, 1, 1, 0, 1},
    };
    for (const Case& c : cases) {
        const double hsv[4] = {c.h, c.s, c.v, 0.25};
        double rgb[4] = {-1, -1, -1, -1};
        KroMCGContext::HSV2RGB(hsv, rgb);
        ExpectNear(rgb, {c.r, c.g, c.b, 0.25}, std::to_string(c.h).c_str());
    }
    const double almost[4] = {360.0 - 1e-12, 1, 1, 1};
    double rgb[4];
    KroMCGContext::HSV2RGB(almost, rgb);
    EXPECT_NEAR(rgb[0], 1.0, 1e-9);
    EXPECT_NEAR(rgb[1], 0.0, 1e-9);
    EXPECT_NEAR(rgb[2], 0.0, 1e-9);
}

TEST(KroMCGContextShading, RGBToHSV)
{
    struct Case {
        double r, g, b, saturationFactor, valueFactor;
        double h, s, v;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 1, 0, 0, 0},           {1, 0, 0, 1, 1, 0, 1, 1},       {0, 0, 1, 1, 1, 240, 1, 1},
        {1, 0, 1, 1, 1, 300, 1, 1},         {1, 0.5, 0, 1, 1, 30, 1, 1},    {0.4, 0.8, 0.8, 1, 1, 180, 0.5, 0.8},
        {0.5, 0.25, 0.25, 2, 2, 0, 1, 1},   {0.6, 0.6, 0.6, 3, 0.5, 0, 0, 0.3},
    };
    for (const Case& c : cases) {
        const double rgb[4] = {c.r, c.g, c.b, 0.75};
        double hsv[4];
        KroMCGContext::RGB2HSV(rgb, hsv, c.saturationFactor, c.valueFactor);
        ExpectNear(hsv, {c.h, c.s, c.v, 0.75}, "rgb");
    }
}

TEST(KroMCGContextShading, HueRampRunsTheLongWayOpaqueInsideTheClip)
{
    Canvas canvas(257, 6);
    const double from[4] = {350, 1, 1, 0.2};
    const double to[4] = {10, 1, 1, 0.0};
    ASSERT_EQ(KroMCGContext::DrawShadingHSV(canvas.cg(), nullptr, CGRectMake(0, 0, 257, 4), from, to,
                                            CGPointMake(0, 0), CGPointMake(256, 0)),
              0);
    // Hue 180 half way: cyan.
    const Bytes middle = canvas.At(128, 1);
    EXPECT_NEAR(middle[0], 255, 4);
    EXPECT_EQ(middle[1], 255);
    EXPECT_LE(middle[2], 5);
    // Hue 350 at the start: red with some blue.
    const Bytes first = canvas.At(0, 1);
    EXPECT_EQ(first[2], 255);
    EXPECT_EQ(first[1], 0);
    EXPECT_NEAR(first[0], 255 * 10.7 / 60.0, 3);
    for (int x = 0; x < 256; ++x) {
        EXPECT_EQ(canvas.At(x, 0)[3], 255) << x;
        EXPECT_EQ(canvas.At(x, 3)[3], 255) << x;
        EXPECT_EQ(canvas.At(x, 4)[3], 0) << x;
    }
    // Neither end is extended.
    EXPECT_EQ(canvas.At(256, 1)[3], 0);
    // The clip was the operation's own.
    EXPECT_EQ(CGContextGetClipBoundingBox(canvas.cg()).size.height, 6.0);
}

TEST(KroMCGContextShading, RectangleSubtraction)
{
    struct Case {
        KroZRectW area, excluded;
        std::vector<KroZRectW> pieces;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {2, 2, 4, 4}, {{0, 0, 10, 2}, {0, 2, 2, 4}, {4, 2, 10, 4}, {0, 4, 10, 10}}},
        {{0, 0, 10, 10}, {-1, -1, 11, 11}, {}},
        {{0, 0, 10, 10}, {10, 0, 12, 10}, {{0, 0, 10, 10}}},
        {{0, 0, 10, 10}, {3, 3, 3, 8}, {{0, 0, 10, 10}}},
        {{0, 0, 10, 10}, {5, -5, 15, 5}, {{0, 0, 5, 5}, {0, 5, 10, 10}}},
        {{0, 0, 0, 10}, {0, 0, 5, 5}, {{0, 0, 0, 10}}},
    };
    for (const Case& c : cases) {
        KroZRectW pieces[4];
        const int n = KroMCGContext::SubtractRect(c.area, c.excluded, pieces);
        ASSERT_EQ(size_t(n), c.pieces.size());
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(pieces[k].left, c.pieces[k].left) << k;
            EXPECT_EQ(pieces[k].top, c.pieces[k].top) << k;
            EXPECT_EQ(pieces[k].right, c.pieces[k].right) << k;
            EXPECT_EQ(pieces[k].bottom, c.pieces[k].bottom) << k;
        }
    }
}

TEST(KroMCGContextShading, ClipsLeaveTheExcludedRectangleUnpainted)
{
    struct Case {
        CGRect excluded;
        bool paintedInside, paintedOutside;
    };
    const CGRect area = CGRectMake(2, 2, 8, 8);
    for (const Case& c : {Case{CGRectMake(4, 5, 3, 2), false, true}, Case{CGRectMake(0, 0, 12, 12), false, false},
                          Case{CGRectMake(10, 2, 2, 8), true, true}}) {
        Canvas canvas(12, 12);
        KroMCGContext::ClipExcludeRect(canvas.cg(), c.excluded, area);
        KroMCGContext::FillRect(canvas.cg(), CGRectMake(0, 0, 12, 12), 0, 0, 1, 1);
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) {
                const bool inArea = x >= 2 && x < 10 && y >= 2 && y < 10;
                const bool inExcluded = x >= c.excluded.origin.x && x < c.excluded.origin.x + c.excluded.size.width &&
                                        y >= c.excluded.origin.y && y < c.excluded.origin.y + c.excluded.size.height;
                const bool expected = inArea && (inExcluded ? c.paintedInside : c.paintedOutside);
                EXPECT_EQ(canvas.Painted(x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST(KroMCGContextShading, ViewClipLeavesSubviewsOut)
{
    NSView view(NSMakeRect(10, 10, 16, 12));
    NSView child(NSMakeRect(14, 13, 4, 3));
    NSView sliver(NSMakeRect(20, 10, 1e-11, 12));
    NSView empty(NSMakeRect(11, 11, 0, 5));
    KroMCGClipItem items[4] = {{&child}, {nullptr}, {&sliver}, {&empty}};
    KroZPtrArray array;
    array.InsBottom(new KroZPtrArray::Element(nullptr));
    for (KroMCGClipItem& item : items)
        array.InsBottom(new KroZPtrArray::Element(&item));
    Canvas canvas(16, 12);
    KroMCGContext::ClipExcludeRect(canvas.cg(), &view, &array);
    KroMCGContext::FillRect(canvas.cg(), CGRectMake(0, 0, 16, 12), 1, 0, 0, 1);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(canvas.Painted(x, y), !(x >= 4 && x < 8 && y >= 3 && y < 6)) << x << "," << y;
}

TEST(KroMCGContextShading, RoundRectPathHasTangentArcCorners)
{
    Canvas canvas(40, 40);
    ASSERT_EQ(KroMCGContext::AddRoundRectPath(canvas.cg(), CGRectMake(5, 5, 30, 30), 10), 0);
    const CGRect box = CGContextGetPathBoundingBox(canvas.cg());
    EXPECT_NEAR(box.origin.x, 5, 1e-9);
    EXPECT_NEAR(box.size.width, 30, 1e-9);
    EXPECT_FALSE(canvas.Painted(20, 20));
    CGContextSetRGBFillColor(canvas.cg(), 0, 0, 0, 1);
    CGContextFillPath(canvas.cg());
    // Inside the corner circles (centres 10 in from the corners) and along the edges: painted;
    // in the corners beyond the arcs: not.
    struct Probe {
        int x, y;
        bool painted;
    };
    for (const Probe& p : {Probe{20, 20, true}, Probe{5, 20, true}, Probe{20, 34, true}, Probe{9, 9, true},
                           Probe{30, 30, true}, Probe{5, 5, false}, Probe{6, 6, false}, Probe{34, 34, false},
                           Probe{34, 5, false}, Probe{5, 34, false}})
        EXPECT_EQ(canvas.Painted(p.x, p.y), p.painted) << p.x << "," << p.y;
    // FillRect leaves its colour set.
    KroMCGContext::FillRect(canvas.cg(), CGRectMake(0, 0, 1, 1), 0.25, 0.5, 0.75, 1.0);
    double fill[4];
    CGContextGetFillComponents(canvas.cg(), fill);
    ExpectNear(fill, {0.25, 0.5, 0.75, 1.0}, "fill");
}

TEST(KroMCGContextShading, TiledImagesDrawWithOpacityBottomRowFirst)
{
    Store store;
    KroZTccb* image = store.New(4);
    WritePixel(*image, 0, 0, {0, 0, 255, 255});  // red on top
    WritePixel(*image, 0, 1, {255, 0, 0, 255});  // blue below
    image->UpdateValidRect(0, 0, 1, 2);
    struct Case {
        double opacity;
        Bytes pixel;
    };
    for (const Case& c : {Case{0.5, {0, 0, 127, 127}}, Case{1.0, {0, 0, 255, 255}}, Case{2.0, {0, 0, 255, 255}},
                          Case{-1.0, {0, 0, 0, 0}}}) {
        Canvas canvas(4, 4);
        ASSERT_EQ(KroMCGContext::DrawTccb(canvas.cg(), image, KroZRect(0, 0, 1, 1), KroZPoint(1, 2), 1.0, c.opacity), 0);
        EXPECT_EQ(canvas.At(1, 1), c.pixel) << c.opacity;
        EXPECT_EQ(canvas.At(1, 2), (Bytes{0, 0, 0, 0}));
    }
    Canvas canvas(4, 4);
    ASSERT_EQ(KroMCGContext::DrawTccb(canvas.cg(), image, KroZRect(0, 0, 1, 2), KroZPoint(0, 1), 1.0, 1.0), 0);
    // The bottom row is read first and lands on top of the destination.
    EXPECT_EQ(canvas.At(0, 1), (Bytes{255, 0, 0, 255}));
    EXPECT_EQ(canvas.At(0, 0), (Bytes{0, 0, 255, 255}));
    // Scaled, the rectangle grows from the destination point.
    ASSERT_EQ(KroMCGContext::DrawTccb(canvas.cg(), image, KroZRect(0, 0, 1, 1), KroZPoint(2, 2), 2.0, 1.0), 0);
    for (int y = 1; y < 3; ++y)
        for (int x = 2; x < 4; ++x)
            EXPECT_EQ(canvas.At(x, y), (Bytes{0, 0, 255, 255})) << x << "," << y;
    EXPECT_EQ(canvas.At(2, 3), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(KroMCGContext::DrawTccb(nullptr, image, KroZRect(0, 0, 1, 1), KroZPoint(), 1, 1), -1);
    EXPECT_EQ(KroMCGContext::DrawTccb(canvas.cg(), image, KroZRect(0, 0, 0, 1), KroZPoint(), 1, 1), -1);
    EXPECT_EQ(KroMCGContext::DrawTccb(canvas.cg(), store.New(3), KroZRect(0, 0, 1, 1), KroZPoint(), 1, 1), -1);
}

TEST(KroMCGContextShading, BitmapRowsCopyUnchangedIntoTiledImages)
{
    Store store;
    KroZTccb* image = store.New(4);
    const _KROZPIXEL32 fill = {10, 20, 30, 40};
    std::unique_ptr<KroMBitmapContext> bitmap(KroMBitmapContext::CreateBitmapContext(3, 2, &fill, nullptr));
    CGContextSetRGBFillColor(bitmap->m_pCGContext, 0, 1, 0, 1);
    CGContextFillRect(bitmap->m_pCGContext, CGRectMake(2, 1, 1, 1));  // the top row's last pixel

    EXPECT_EQ(KroMCGContext::CopyImage2Tccb(bitmap->m_pCGContext, image, KroZRect(5, 5, 8, 8)), -1);
    EXPECT_EQ(KroMCGContext::CopyImage2Tccb(bitmap->m_pCGContext, image, KroZRect(5, 5, 7, 7)), -1);
    EXPECT_EQ(ReadPixel(*image, 5, 5), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(KroMCGContext::CopyImage2Tccb(bitmap->m_pCGContext, store.New(3), KroZRect(5, 5, 8, 7)), -1);

    ASSERT_EQ(KroMCGContext::CopyImage2Tccb(bitmap->m_pCGContext, image, KroZRect(5, 5, 8, 7)), 0);
    EXPECT_EQ(ReadPixel(*image, 5, 5), (Bytes{10, 20, 30, 40}));
    EXPECT_EQ(ReadPixel(*image, 7, 5), (Bytes{0, 255, 0, 255}));
    EXPECT_EQ(ReadPixel(*image, 7, 6), (Bytes{10, 20, 30, 40}));
}

TEST(KroMCGContextShading, IconImagesTakeTheIconsAlphaAndColours)
{
    // Columns of falling alpha; each pixel's colour differs.
    const uint8_t alphas[4] = {255, 128, 64, 0};
    Bytes rgba;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            rgba.insert(rgba.end(), {uint8_t(40 * x + 20), uint8_t(200 - 30 * y), uint8_t(60 + 10 * (x + y)), alphas[x]});
    const Bytes png = EncodePng(4, 4, rgba);
    IconRef icon = nullptr;
    ASSERT_EQ(GetIconRefFromPNGData(png.data(), png.size(), &icon), noErr);

    Store store;
    KroZTccb* image = store.New(4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 9; ++x)
            WritePixel(*image, x, y, {1, 2, 3, 4});
    image->UpdateValidRect(0, 0, 9, 8);
    const int images = store.m_pSection->GetTccbNum();
    ASSERT_EQ(KroMCGContext::GetIconImage(icon, image, KroZRect(3, 2, 7, 6)), 0);
    EXPECT_EQ(store.m_pSection->GetTccbNum(), images);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const uint8_t* src = &rgba[size_t(y * 4 + x) * 4];
            const Bytes got = ReadPixel(*image, 3 + x, 2 + y);
            EXPECT_EQ(got[3], src[3]) << x << "," << y;
            if (src[3] == 0)
                continue;
            // Colours went through premultiplied storage: exact when opaque.
            const int tolerance = src[3] == 255 ? 0 : 255 / src[3];
            EXPECT_NEAR(got[0], src[2], tolerance) << x << "," << y;
            EXPECT_NEAR(got[1], src[1], tolerance) << x << "," << y;
            EXPECT_NEAR(got[2], src[0], tolerance) << x << "," << y;
        }
    }
    EXPECT_EQ(ReadPixel(*image, 2, 2), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(ReadPixel(*image, 7, 5), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(ReadPixel(*image, 3, 6), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(KroMCGContext::GetIconImage(icon, nullptr, KroZRect(0, 0, 4, 4)), -1);
    EXPECT_EQ(KroMCGContext::GetIconImage(nullptr, image, KroZRect(0, 0, 4, 4)), -1);
    ReleaseIconRef(icon);
}
