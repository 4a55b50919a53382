#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

#include "KroZColor.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Triple = std::array<int, 3>;

// 8-bit HSV in direct arithmetic: products and quotients written out, the chroma floored.
Triple HsvDirect(int b, int g, int r)
{
    switch (2 * (r < g) + (b < r) + 4 * (g < b)) {
    case 1: return {43 * (g - b) / (r - b), 255 * (r - b) / r, r};
    case 2: return {85 + 43 * (b - r) / (g - r), 255 * (g - r) / g, g};
    case 3: return {85 - 42 * (r - b) / (g - b), 255 * (g - b) / g, g};
    case 4: return {170 + 43 * (r - g) / (b - g), 255 * (b - g) / b, b};
    case 5: return {255 - 42 * (b - g) / (r - g), 255 * (r - g) / r, r};
    case 6: return {170 - 42 * (g - r) / (b - r), 255 * (b - r) / b, b};
    default: return {0, 0, r};
    }
}

Triple BgrDirect(int h, int s, int v)
{
    if (s == 0)
        return {v, v, v};
    const int c = s * v / 255;
    const int m = v - c;
    auto up43 = [c](int x) { return (x * c + 42) / 43; };
    auto up42 = [c](int x) { return (x * c + 41) / 42; };
    if (h <= 43)
        return {m, m + up43(h), v};
    if (h <= 84)
        return {m, v, m + up42(85 - h)};
    if (h <= 128)
        return {m + up43(h - 85), v, m};
    if (h <= 169)
        return {v, m + up42(170 - h), m};
    if (h <= 213)
        return {v, m, m + up43(h - 170)};
    return {m + up42(255 - h), m, v};
}

Triple Hsv8(int b, int g, int r)
{
    uint8_t h, s, v;
    KroZColor::BGR2HSV(static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r), &h, &s, &v);
    return {h, s, v};
}

Triple Bgr8(int h, int s, int v)
{
    uint8_t b, g, r;
    KroZColor::HSV2BGR(static_cast<uint8_t>(h), static_cast<uint8_t>(s), static_cast<uint8_t>(v), &b, &g, &r);
    return {b, g, r};
}

} // namespace

TEST(KroZColorHSV, EightBitAgreesWithTheIntegerFormulasEverywhere)
{
    int bad = 0;
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            for (int c = 0; c < 256; ++c)
                if ((Hsv8(a, b, c) != HsvDirect(a, b, c) || Bgr8(a, b, c) != BgrDirect(a, b, c)) && ++bad <= 5)
                    ADD_FAILURE() << "input (" << a << ", " << b << ", " << c << ")";
    EXPECT_EQ(bad, 0);
}

TEST(KroZColorHSV, EightBitVectors)
{
    EXPECT_EQ(Hsv8(0, 0, 255), (Triple{0, 255, 255}));
    EXPECT_EQ(Hsv8(0, 255, 255)[0], 43);
    EXPECT_EQ(Hsv8(255, 0, 0)[0], 170);
    EXPECT_EQ(Hsv8(77, 77, 77), (Triple{0, 0, 77}));
    EXPECT_EQ(Bgr8(43, 255, 255), (Triple{0, 255, 255}));
    for (int h : {0, 100, 255})
        EXPECT_EQ(Bgr8(h, 0, 99), (Triple{99, 99, 99}));
    // The chroma is S V / 255 rounded down: S 1, V 255 has chroma 1, so the blue channel moves.
    EXPECT_EQ(Bgr8(0, 1, 255), (Triple{254, 254, 255}));
}

TEST(KroZColorHSV, RunFormsAgreeAndKeepTheFourthByte)
{
    const Bytes pixels{0, 0, 255, 11, 30, 200, 90, 12, 255, 255, 255, 13, 5, 0, 9, 14};
    Bytes perPixel(pixels);
    for (size_t i = 0; i < perPixel.size(); i += 4)
        KroZColor::BGR2HSV(pixels[i], pixels[i + 1], pixels[i + 2], &perPixel[i], &perPixel[i + 1], &perPixel[i + 2]);

    Bytes twoBuffers(pixels.size(), 0);
    ASSERT_EQ(KroZColor::BGR2HSV(pixels.data(), twoBuffers.data(), 4, 4), 0);
    EXPECT_EQ(twoBuffers, perPixel);
    Bytes inPlace(pixels);
    ASSERT_EQ(KroZColor::BGR2HSV(inPlace.data(), 4, 4), 0);
    EXPECT_EQ(inPlace, perPixel);
    Bytes packed;
    for (size_t i = 0; i < pixels.size(); i += 4)
        packed.insert(packed.end(), pixels.begin() + static_cast<long>(i), pixels.begin() + static_cast<long>(i) + 3);
    Bytes packedOut(packed.size());
    ASSERT_EQ(KroZColor::BGR2HSV(packed.data(), packedOut.data(), 4, 3), 0);
    for (size_t p = 0; p < 4; ++p)
        EXPECT_TRUE(std::equal(packedOut.begin() + 3 * p, packedOut.begin() + 3 * p + 3, perPixel.begin() + 4 * p));

    Bytes back(perPixel.size(), 0);
    ASSERT_EQ(KroZColor::HSV2BGR(perPixel.data(), back.data(), 4, 4), 0);
    Bytes backInPlace(perPixel);
    ASSERT_EQ(KroZColor::HSV2BGR(backInPlace.data(), 4, 4), 0);
    EXPECT_EQ(back, backInPlace);
    Bytes rgb(perPixel);
    ASSERT_EQ(KroZColor::HSV2RGB(rgb.data(), 4, 4), 0);
    for (size_t i = 0; i < rgb.size(); i += 4)
        EXPECT_EQ((Bytes{rgb[i + 2], rgb[i + 1], rgb[i], rgb[i + 3]}), Bytes(back.begin() + static_cast<long>(i), back.begin() + static_cast<long>(i) + 4));

    Bytes refused(8, 3);
    EXPECT_EQ(KroZColor::BGR2HSV(pixels.data(), refused.data(), 1, 5), -10002);
    EXPECT_EQ(KroZColor::HSV2BGR(pixels.data(), refused.data(), 1, 2), -10002);
    EXPECT_EQ(refused, Bytes(8, 3));
}

TEST(KroZColorHSV, TablePasses)
{
    uint8_t same[256], hueTurn[256], noSat[256];
    for (int i = 0; i < 256; ++i) {
        same[i] = static_cast<uint8_t>(i);
        hueTurn[i] = static_cast<uint8_t>(i + 85);
        noSat[i] = 0;
    }
    const Bytes red{0, 0, 255, 1, 40, 50, 60, 2};
    Bytes hsv(red);
    ASSERT_EQ(KroZColor::BGR2HSVwithHSVTbl(hsv.data(), hueTurn, same, same, 2, 4), 0);
    EXPECT_EQ(Bytes(hsv.begin(), hsv.begin() + 4), (Bytes{85, 255, 255, 1}));
    Bytes bgr(hsv);
    ASSERT_EQ(KroZColor::HSV2BGRwithHSVTbl(bgr.data(), same, noSat, same, 2, 4), 0);
    EXPECT_EQ(bgr, (Bytes{255, 255, 255, 1, 60, 60, 60, 2}));
    Bytes turned(red);
    ASSERT_EQ(KroZColor::BGR2BGRwithHSVTbl(turned.data(), hueTurn, same, same, 2, 4), 0);
    EXPECT_EQ(Bytes(turned.begin(), turned.begin() + 4), (Bytes{0, 255, 0, 1})) << "red turned to green";
    const Triple other = BgrDirect((HsvDirect(40, 50, 60)[0] + 85) & 255, HsvDirect(40, 50, 60)[1], HsvDirect(40, 50, 60)[2]);
    EXPECT_EQ((Triple{turned[4], turned[5], turned[6]}), other);
}

TEST(KroZColorHSV, SixteenBit)
{
    uint16_t h, s, v, b, g, r;
    KroZColor::BGR2HSV16(0, 65535, 0, &h, &s, &v);
    EXPECT_EQ((Triple{h, s, v}), (Triple{21845, 65535, 65535}));
    KroZColor::HSV2BGR16(10923, 65535, 65535, &b, &g, &r);
    EXPECT_EQ((Triple{b, g, r}), (Triple{0, 65535, 65535}));
    KroZColor::BGR2HSV16(300, 300, 300, &h, &s, &v);
    EXPECT_EQ((Triple{h, s, v}), (Triple{0, 0, 300}));

    // Round trips over a dense sample of every hue segment and level.
    int worst = 0;
    for (int bb = 0; bb < 65536; bb += 257 * 3)
        for (int gg = 0; gg < 65536; gg += 257 * 5 + 2)
            for (int rr = 0; rr < 65536; rr += 1021) {
                KroZColor::BGR2HSV16(static_cast<uint16_t>(bb), static_cast<uint16_t>(gg), static_cast<uint16_t>(rr), &h, &s, &v);
                KroZColor::HSV2BGR16(h, s, v, &b, &g, &r);
                worst = std::max({worst, std::abs(b - bb), std::abs(g - gg), std::abs(r - rr)});
            }
    EXPECT_LE(worst, 8);
}

TEST(KroZColorHSV, FloatingPoint)
{
    struct Case {
        std::array<double, 3> bgr;
        std::array<double, 3> hsv;
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 1}},           {{0, 1, 1}, {1.0 / 6, 1, 1}},   {{0, 1, 0}, {1.0 / 3, 1, 1}},
        {{1, 1, 0}, {0.5, 1, 1}},         {{1, 0, 0}, {2.0 / 3, 1, 1}},   {{1, 0, 1}, {5.0 / 6, 1, 1}},
        {{0.25, 0.5, 1}, {1.0 / 18, 0.75, 1}}, {{0.3, 0.3, 0.3}, {0, 0, 0.3}}, {{0.5, 0, 1}, {1 - 1.0 / 12, 1, 1}},
    };
    for (const Case& c : cases) {
        double h, s, v, b, g, r;
        KroZColor::BGR2HSV_FLT64(c.bgr[0], c.bgr[1], c.bgr[2], &h, &s, &v);
        EXPECT_NEAR(h, c.hsv[0], 1e-12);
        EXPECT_NEAR(s, c.hsv[1], 1e-12);
        EXPECT_NEAR(v, c.hsv[2], 1e-12);
        KroZColor::HSV2BGR_FLT64(h, s, v, &b, &g, &r);
        EXPECT_NEAR(b, c.bgr[0], 1e-12);
        EXPECT_NEAR(g, c.bgr[1], 1e-12);
        EXPECT_NEAR(r, c.bgr[2], 1e-12);
    }
}

TEST(KroZColorHSV, HslCases)
{
    double h, s, l;
    for (double grey : {0.0, 0.4, 1.0}) {
        KroZColor::BGRtoHSL(grey, grey, grey, &h, &s, &l);
        EXPECT_EQ(h, 1.0);
        EXPECT_EQ(s, 0.0);
        EXPECT_EQ(l, grey);
    }
    KroZColor::BGRtoHSL(0, 0, 1, &h, &s, &l);
    EXPECT_EQ(std::vector<double>({h, s, l}), std::vector<double>({1.0, 1.0, 0.5}));
    KroZColor::BGRtoHSL(0, 0.5, 1, &h, &s, &l);
    EXPECT_NEAR(h, 1.0 / 12, 1e-12);
    KroZColor::BGRtoHSL(0.2, 0.6, 0.2, &h, &s, &l);
    EXPECT_NEAR(h, 1.0 / 3, 1e-12);
    EXPECT_NEAR(s, 0.5, 1e-12);
    EXPECT_NEAR(l, 0.4, 1e-12);

    auto bgr = [](double hue, double sat, double light) {
        std::array<double, 3> out{};
        KroZColor::HSLtoBGR(hue, sat, light, &out[0], &out[1], &out[2]);
        return out;
    };
    const auto red = bgr(0, 1, 0.5);
    EXPECT_EQ(red, (std::array<double, 3>{0, 0, 1}));
    EXPECT_EQ(bgr(1.0, 1, 0.5), red);
    const auto green = bgr(1.0 / 3, 0.5, 0.4);
    EXPECT_NEAR(green[0], 0.2, 1e-12);
    EXPECT_NEAR(green[1], 0.6, 1e-12);
    EXPECT_NEAR(green[2], 0.2, 1e-12);
    EXPECT_EQ(bgr(-0.1, 1, 0.3), (std::array<double, 3>{0, 0, 0}));
    // Hues beyond a turn wrap; ones with no value give the grey, never a hang.
    const auto quarter = bgr(0.25, 0.8, 0.6);
    const auto wrapped = bgr(2.25, 0.8, 0.6);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(wrapped[c], quarter[c], 1e-12);
    EXPECT_EQ(bgr(3.0, 1, 0.5), red);
    const auto grey = bgr(-0.5, 0.6, 0.5);
    for (double hue : {1e300, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        const auto out = bgr(hue, 0.6, 0.5);
        for (double c : out)
            EXPECT_TRUE(std::isfinite(c) && c >= 0 && c <= 1) << hue;
    }
    EXPECT_EQ(bgr(std::numeric_limits<double>::infinity(), 0.6, 0.5), grey);
    EXPECT_EQ(bgr(std::numeric_limits<double>::quiet_NaN(), 0.6, 0.5), grey);
}

TEST(KroZColorHSV, HslEightBit)
{
    struct Case {
        Triple bgr;
        Triple hsl;
    };
    const Case cases[] = {
        {{0, 0, 255}, {0, 255, 128}},     {{0, 255, 0}, {85, 255, 128}}, {{255, 0, 0}, {171, 255, 128}},
        {{0, 0, 0}, {0, 0, 0}},           {{255, 255, 255}, {0, 0, 255}}, {{90, 90, 90}, {0, 0, 90}},
    };
    for (const Case& c : cases) {
        uint8_t h, s, l, b, g, r;
        KroZColor::BGRtoHSL8U(static_cast<uint8_t>(c.bgr[0]), static_cast<uint8_t>(c.bgr[1]),
                              static_cast<uint8_t>(c.bgr[2]), &h, &s, &l);
        EXPECT_EQ((Triple{h, s, l}), c.hsl);
        KroZColor::HSLtoBGR8U(h, s, l, &b, &g, &r);
        EXPECT_EQ((Triple{b, g, r}), c.bgr);
    }
    // Every colour comes back near itself.
    int worst = 0;
    for (int b = 0; b < 256; b += 5)
        for (int g = 0; g < 256; g += 3)
            for (int r = 0; r < 256; r += 7) {
                uint8_t h, s, l, bb, gg, rr;
                KroZColor::BGRtoHSL8U(static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r), &h, &s, &l);
                KroZColor::HSLtoBGR8U(h, s, l, &bb, &gg, &rr);
                worst = std::max({worst, std::abs(bb - b), std::abs(gg - g), std::abs(rr - r)});
            }
    EXPECT_LE(worst, 8);
}
