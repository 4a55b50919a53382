// Colour transforms on tiled images: a transform of known mapping shows what reaches the pixel
// conversions (widening, dither, regions, cancel), and one over Little CMS must give exactly
// what cmsDoTransform gives on the same pixels.
#include "KroZTccbTestSupport.h"
#include "LcmsPixelTransform.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "KroZProgress.h"
#include "KroZTccbPixelsIO.h"
#include "KroZcmsTransform.h"

namespace {

using tccbtest::Store;

// Inverts the colour channels and marks the fourth byte 0xEE; the 48-bit form also records what
// it was given. Either can be made to fail.
class InvertTransform : public KroZcmsTransform {
public:
    using KroZcmsTransform::Translate;

    int16_t Create(KroZcmsProfile*, KroZcmsProfile*, COLOR_XFER_MODE, unsigned char, KroYPathSpecA const*,
                   unsigned int) override
    {
        return -1;
    }
    bool IsValid() const override { return true; }
    void DeleteObject() override {}
    bool TranslateColor(KroZcmsPixelBridge&, KroZcmsPixelBridge const&) const override { return false; }
    bool Translate(_KROZPIXEL24 const*, _KROZPIXEL24*, unsigned) const override { return false; }
    bool Translate(_KROZPIXEL32 const* pSource, _KROZPIXEL32* pDest, unsigned count) const override
    {
        ++m_nCalls;
        for (unsigned i = 0; i < count; ++i)
            pDest[i] = {static_cast<uint8_t>(255 - pSource[i].b), static_cast<uint8_t>(255 - pSource[i].g),
                        static_cast<uint8_t>(255 - pSource[i].r), 0xEE};
        return !m_bFail;
    }
    bool Translate(_KROZPIXEL48 const* pSource, _KROZPIXEL32* pDest, unsigned count) const override
    {
        ++m_nCalls;
        m_Wide.assign(pSource, pSource + count);
        for (unsigned i = 0; i < count; ++i)
            pDest[i] = {static_cast<uint8_t>(255 - (pSource[i].b >> 8)), static_cast<uint8_t>(255 - (pSource[i].g >> 8)),
                        static_cast<uint8_t>(255 - (pSource[i].r >> 8)), 0xEE};
        return !m_bFail;
    }
    bool Translate(_KROZPIXEL48 const*, _KROZPIXEL48*, unsigned) const override { return false; }

    mutable int m_nCalls = 0;
    mutable std::vector<_KROZPIXEL48> m_Wide;
    bool m_bFail = false;
};

class CancelNow : public KroZProgress {
public:
    bool IsCancel() override { return true; }
};

_KROZPIXEL32 Pixel(int x, int y) { return {static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 5), static_cast<uint8_t>(x + y), static_cast<uint8_t>(x ^ y)}; }

bool Same(_KROZPIXEL32 a, _KROZPIXEL32 b) { return a.b == b.b && a.g == b.g && a.r == b.r && a.a == b.a; }

// Rows of the rectangle through the pixel access.
void Fill(KroZTccb* image, _KROZRECT const& rect, _KROZPIXEL32 (*value)(int, int))
{
    KroZTccbPixelsIO io;
    ASSERT_EQ(io.BeginAccess(image, KroZTiffExifTypeDefine::ORIENTATION_TOPLEFT_TO_TOPRIGHT, 1, &rect, 0), 0);
    std::vector<_KROZPIXEL32> line(static_cast<std::size_t>(rect.right - rect.left));
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x)
            line[static_cast<std::size_t>(x - rect.left)] = value(x, y);
        ASSERT_EQ(io.SetPixels(line.data()), 0);
    }
    io.EndAccess(nullptr);
}

std::vector<_KROZPIXEL32> Read(KroZTccb* image, _KROZRECT const& rect)
{
    KroZTccbPixelsIO io;
    EXPECT_EQ(io.BeginAccess(image, KroZTiffExifTypeDefine::ORIENTATION_TOPLEFT_TO_TOPRIGHT, 0, &rect, 0), 0);
    std::size_t const width = static_cast<std::size_t>(rect.right - rect.left);
    std::vector<_KROZPIXEL32> all(width * static_cast<std::size_t>(rect.bottom - rect.top));
    for (std::size_t row = 0; row < all.size() / width; ++row)
        EXPECT_EQ(io.GetPixels(all.data() + row * width), 0);
    io.EndAccess(nullptr);
    return all;
}

class KroZcmsTransformTiles : public ::testing::Test {
protected:
    // A 300 x 150 image (several blocks) of known pixels.
    KroZTccb* Image()
    {
        KroZTccb* image = m_Store.New(4);
        Fill(image, m_Whole, Pixel);
        return image;
    }

    Store m_Store;
    _KROZRECT const m_Whole{0, 0, 300, 150};
    InvertTransform m_Invert;
};

TEST_F(KroZcmsTransformTiles, RefusedImagesAndRegions)
{
    KroZTccb* wide = m_Store.New(8);
    KroZTccb* image = Image();
    KroZTccb* blank = m_Store.New(4);
    _KROZRECT const empty{10, 10, 10, 20};
    EXPECT_EQ(m_Invert.Translate(wide, image, nullptr, nullptr), -1);
    EXPECT_EQ(m_Invert.TranslateVia48(image, wide, nullptr, nullptr), -1);
    EXPECT_EQ(m_Invert.Translate(wide, nullptr, nullptr), -1);
    EXPECT_EQ(m_Invert.Translate(nullptr, image, nullptr, nullptr), -1);
    EXPECT_EQ(m_Invert.Translate(static_cast<KroZTccb*>(nullptr), nullptr, nullptr), -1);
    EXPECT_EQ(m_Invert.Translate(image, blank, nullptr, nullptr), -1) << "empty valid rectangle";
    EXPECT_EQ(m_Invert.Translate(image, image, &empty, nullptr), -1);
    EXPECT_EQ(m_Invert.m_nCalls, 0);
    std::vector<_KROZPIXEL32> const pixels = Read(image, m_Whole);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 300; ++x)
            ASSERT_TRUE(Same(pixels[static_cast<std::size_t>(y * 300 + x)], Pixel(x, y)));
}

TEST_F(KroZcmsTransformTiles, CancelBeforeTheFirstRowWritesNothing)
{
    KroZTccb* source = Image();
    KroZTccb* dest = m_Store.New(4);
    CancelNow cancel;
    EXPECT_EQ(m_Invert.Translate(dest, source, nullptr, &cancel), 1);
    EXPECT_EQ(m_Invert.TranslateVia48(source, nullptr, &cancel), 1);
    EXPECT_EQ(m_Invert.m_nCalls, 0);
    _KROZRECT const valid = dest->GetValidRect();
    EXPECT_TRUE(valid.left > valid.right || valid.top > valid.bottom) << "nothing written";
    m_Invert.m_bFail = true;
    EXPECT_EQ(m_Invert.Translate(dest, source, nullptr, nullptr), -1);
    EXPECT_EQ(m_Invert.m_nCalls, 1) << "a failed row stops the conversion";
}

TEST_F(KroZcmsTransformTiles, InPlaceRegionLeavesTheRestAlone)
{
    for (bool via48 : {false, true}) {
        KroZTccb* image = Image();
        int const images = m_Store.m_pSection->GetTccbNum();
        _KROZRECT const region{130, 20, 270, 140};
        ASSERT_EQ(via48 ? m_Invert.TranslateVia48(image, &region, nullptr) : m_Invert.Translate(image, &region, nullptr),
                  0);
        EXPECT_EQ(m_Store.m_pSection->GetTccbNum(), images) << "the copy is gone";
        std::vector<_KROZPIXEL32> const pixels = Read(image, m_Whole);
        for (int y = 0; y < 150; ++y) {
            for (int x = 0; x < 300; ++x) {
                _KROZPIXEL32 const was = Pixel(x, y);
                bool const inside = x >= region.left && x < region.right && y >= region.top && y < region.bottom;
                // Via 48 carries the fourth byte over; the direct form keeps what the conversion wrote.
                _KROZPIXEL32 const expected = inside ? _KROZPIXEL32{static_cast<uint8_t>(255 - was.b),
                                                                    static_cast<uint8_t>(255 - was.g),
                                                                    static_cast<uint8_t>(255 - was.r),
                                                                    via48 ? was.a : uint8_t{0xEE}}
                                                     : was;
                ASSERT_TRUE(Same(pixels[static_cast<std::size_t>(y * 300 + x)], expected))
                    << x << "," << y << " via48 " << via48;
            }
        }
    }
}

TEST_F(KroZcmsTransformTiles, RegionWiderThanTheSourceIsProcessedAsGiven)
{
    KroZTccb* source = m_Store.New(4);
    _KROZRECT const small{0, 0, 50, 10};
    Fill(source, small, Pixel);
    KroZTccb* dest = m_Store.New(4);
    _KROZRECT const wider{0, 0, 80, 10};
    ASSERT_EQ(m_Invert.Translate(dest, source, &wider, nullptr), 0);
    _KROZRECT const valid = dest->GetValidRect();
    EXPECT_EQ(valid.right, 80);
    EXPECT_EQ(Read(dest, wider)[0].b, 255 - Pixel(0, 0).b);
}

TEST(KroZcmsTransformLine, WideningAndDither)
{
    InvertTransform invert;
    std::vector<_KROZPIXEL32> line(5, _KROZPIXEL32{200, 100, 0, 7});
    std::vector<_KROZPIXEL32> out(5);
    EXPECT_FALSE(invert.TranslateVia48(line.data(), out.data(), 0, 0, 0));

    ASSERT_TRUE(invert.TranslateVia48(line.data(), out.data(), 5, INT_MIN, INT_MIN));
    EXPECT_EQ(invert.m_Wide[0].b, 51200);
    EXPECT_EQ(invert.m_Wide[4].g, 25600);
    EXPECT_EQ(out[3].a, 7);

    struct Case {
        int x, y;
        std::vector<int> added;
    };
    for (Case const& c : {Case{1, 2, {176, 16, 144, 48, 176}}, Case{INT_MIN, 1, {192, 64, 224, 96, 192}},
                          Case{1, INT_MIN, {128, 32, 160, 0, 128}}, Case{-3, -1, {112, 208, 80, 240, 112}}}) {
        ASSERT_TRUE(invert.TranslateVia48(line.data(), out.data(), 5, c.x, c.y));
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(invert.m_Wide[i].b, 51200 + c.added[i]) << c.x << "," << c.y << " #" << i;
            EXPECT_EQ(invert.m_Wide[i].r, c.added[i]);
        }
    }

    // In place, and a failed conversion leaves the fourth bytes alone.
    std::vector<_KROZPIXEL32> run(3, _KROZPIXEL32{1, 2, 3, 9});
    ASSERT_TRUE(invert.TranslateVia48(run.data(), run.data(), 3, 0, 0));
    EXPECT_TRUE(Same(run[1], _KROZPIXEL32{254, 253, 252, 9}));
    invert.m_bFail = true;
    EXPECT_FALSE(invert.TranslateVia48(run.data(), run.data(), 3, 0, 0));
    EXPECT_EQ(run[0].a, 0xEE);
}

TEST_F(KroZcmsTransformTiles, LittleCmsOnTilesEqualsCmsDoTransform)
{
    LcmsPixelTransform lcms;
    ASSERT_TRUE(lcms.IsValid());
    std::mt19937 random(47);
    KroZTccb* source = m_Store.New(4);
    static std::vector<_KROZPIXEL32> values;
    values.resize(300 * 150);
    for (auto& v : values)
        v = {static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
             static_cast<uint8_t>(random())};
    Fill(source, m_Whole, [](int x, int y) { return values[static_cast<std::size_t>(y * 300 + x)]; });

    _KROZRECT const region{17, 3, 290, 149};
    std::size_t const width = 290 - 17;
    std::vector<_KROZPIXEL32> const input = Read(source, region);

    KroZTccb* direct = m_Store.New(4);
    ASSERT_EQ(lcms.Translate(direct, source, &region, nullptr), 0);
    std::vector<_KROZPIXEL32> expected(input.size());
    cmsDoTransform(lcms.m_8, input.data(), expected.data(), static_cast<cmsUInt32Number>(input.size()));
    std::vector<_KROZPIXEL32> const got = Read(direct, region);
    for (std::size_t i = 0; i < got.size(); ++i)
        ASSERT_TRUE(Same(got[i], expected[i])) << i;

    KroZTccb* via48 = m_Store.New(4);
    ASSERT_EQ(lcms.TranslateVia48(via48, source, &region, nullptr), 0);
    std::vector<_KROZPIXEL48> wide(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
        int const x = region.left + static_cast<int>(i % width);
        int const y = region.top + static_cast<int>(i / width);
        uint16_t const d = KroZcmsTransform::kDither[y & 3][x & 3];
        wide[i] = {static_cast<uint16_t>((input[i].b << 8) + d), static_cast<uint16_t>((input[i].g << 8) + d),
                   static_cast<uint16_t>((input[i].r << 8) + d)};
    }
    cmsDoTransform(lcms.m_48, wide.data(), expected.data(), static_cast<cmsUInt32Number>(wide.size()));
    std::vector<_KROZPIXEL32> const got48 = Read(via48, region);
    for (std::size_t i = 0; i < got48.size(); ++i) {
        expected[i].a = input[i].a;
        ASSERT_TRUE(Same(got48[i], expected[i])) << i;
    }
}

} // namespace
