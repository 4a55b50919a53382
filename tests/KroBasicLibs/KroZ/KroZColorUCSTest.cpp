#include "KroZColorUCS.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "ColorConvTestSupport.h"
#include "KroZTccbPixelsIO.h"
#include "KroZTccbTestSupport.h"

namespace {

using Space = ColorConvSpace;
const auto& kSpaces = kColorConvSpaces;

KroZColorUCS& Converter(KroZColorUCS& conv, const _KROZVECTOR2* primaries, int white)
{
    EXPECT_EQ(conv.Set(primaries, white), 0);
    return conv;
}

}  // namespace

TEST(KroZColorUCS, TablesOffsetsAndWhiteAtLevel4095)
{
    KroZColorUCS conv;
    EXPECT_EQ(conv.GetForwardTop(), -1);
    Converter(conv, KroZColorCIE::m_V3sRGB, 4095);
    EXPECT_EQ(conv.GetUOffset(), 12965);
    EXPECT_EQ(conv.GetVOffset(), 30692);
    EXPECT_EQ(conv.GetForwardTop() + 1, 32760);
    const _KROZPIXEL48 in[2] = {{4095, 4095, 4095}, {0, 0, 0}};
    for (auto convert : {&KroZColorUCS::ConvertHS, &KroZColorUCS::ConvertHS_ASM, &KroZColorUCS::Convert}) {
        _KROZPIXEL48UCS out[2];
        EXPECT_EQ((conv.*convert)(in, out, 2), 0);
        EXPECT_EQ(out[0].l, 25471);
        EXPECT_LE(std::abs(out[0].u), 1);
        EXPECT_LE(std::abs(out[0].v), 1);
        EXPECT_EQ(out[1].l, 0);
        EXPECT_EQ(out[1].u, 0);
        EXPECT_EQ(out[1].v, 0);
    }
    const _KROZPIXEL48UCS black[2] = {{0, 1234, -4321}, {0, -32768, 32767}};
    for (auto convert : {&KroZColorUCS::RconvertHS_SSE2, &KroZColorUCS::RconvertHS, &KroZColorUCS::Rconvert}) {
        _KROZPIXEL48 out[2] = {{1, 1, 1}, {1, 1, 1}};
        EXPECT_EQ((conv.*convert)(black, out, 2), 0);
        EXPECT_EQ(ColorConvMaxDifference(out[0], {0, 0, 0}), 0);
        EXPECT_EQ(ColorConvMaxDifference(out[1], {0, 0, 0}), 0);
    }
}

// The chromaticity divisions go through a reciprocal; they must give the quotients of true
// integer division on every pixel.
TEST(KroZColorUCS, ChromaticityWordsAreExactQuotients)
{
    KroZColorUCS conv;
    Converter(conv, KroZColorCIE::m_V3KRORGB, 65535);
    const auto& k = conv.GetIntegerK().m_k;
    const std::vector<_KROZPIXEL48> in = ColorConvRandomPixels(1000000, 65535, 3);
    std::vector<_KROZPIXEL48UCS> out(in.size());
    conv.ConvertHS(in.data(), out.data(), static_cast<int>(in.size()));
    for (size_t i = 0; i < in.size(); ++i) {
        const int64_t r = in[i].r, g = in[i].g, b = in[i].b;
        const int64_t d = k[0][0] * r + k[0][1] * g + k[0][2] * b;
        if (d <= 0 || d > 0x7FFFFFFE)
            continue;
        const int64_t p[2] = {k[1][0] * r + k[1][1] * g + k[1][2] * b, k[2][0] * r + k[2][1] * g + k[2][2] * b};
        const int64_t offset[2] = {conv.GetUOffset(), conv.GetVOffset()};
        const int16_t words[2] = {out[i].u, out[i].v};
        for (int c = 0; c < 2; ++c) {
            if (p[c] <= 0 || p[c] >= d)
                continue;
            ASSERT_EQ(words[c], std::clamp<int64_t>(p[c] * 65536 / d - offset[c], -32768, 32767)) << i;
        }
    }
}

TEST(KroZColorUCS, SetRefusesBadWhiteLevelsAndDegeneratePrimaries)
{
    KroZColorUCS conv;
    for (int white : {0, -1, 65536})
        EXPECT_EQ(conv.Set(KroZColorCIE::m_V3sRGB, white), -1) << white;
    EXPECT_EQ(conv.GetForwardTop(), -1);
    const _KROZVECTOR2 same[3] = {{0.3, 0.3}, {0.3, 0.3}, {0.3, 0.3}};
    EXPECT_EQ(conv.Set(same, 4095), KROZ_ERR_SINGULAR);
    // The tables are built, the matrices still zero.
    EXPECT_EQ(conv.GetIntegerM().m_k[0][0], 0);
    Converter(conv, KroZColorCIE::m_V3sRGB, 4095);
    // The identity relative to sRGB selects the sRGB primaries: nothing to rebuild.
    EXPECT_EQ(conv.Set(KroZMatrix3::m_unit, 4095), 0);
    EXPECT_NE(conv.GetIntegerM().m_k[0][0], 0);
}

TEST(KroZColorUCS, SetColorLimitSwitchesAndRefuses)
{
    struct Case {
        int lum, hue;
        KROZSTATUS status;
        bool on;
    };
    const Case cases[] = {{256, 256, 0, true}, {257, 0, -1, true}, {-1, 5, 0, false},
                          {0, 0, 0, true},     {5, 300, -1, true}, {3, -2, 0, false}};
    KroZColorUCS conv;
    for (const Case& c : cases) {
        EXPECT_EQ(conv.SetColorLimit(c.lum, c.hue), c.status) << c.lum << "," << c.hue;
        EXPECT_EQ(conv.IsColorLimitOn(), c.on) << c.lum << "," << c.hue;
    }
}

TEST(KroZColorUCS, ChromaticityMatchesDoublesAndLightnessMatchesLittleCMS)
{
    for (const Space& s : kSpaces) {
        for (int white : {4095, 65535}) {
            KroZColorUCS conv;
            Converter(conv, s.primaries, white);
            const ColorConvLcmsReference reference(s.primaries, white);
            _KROZVECTOR3 whiteuvY;
            KroZColorCIE::XYZ2uvY1976(&whiteuvY, KroZColorConvShared::WhiteXYZ(white));
            const std::vector<_KROZPIXEL48> in = ColorConvGridAndRandom(white);
            std::vector<_KROZPIXEL48UCS> hs(in.size()), exact(in.size());
            conv.ConvertHS(in.data(), hs.data(), static_cast<int>(in.size()));
            conv.Convert(in.data(), exact.data(), static_cast<int>(in.size()));
            double worstL = 0, worstHS = 0, worstExact = 0;
            for (size_t i = 0; i < in.size(); ++i) {
                const _KROZPIXEL48& p = in[i];
                const cmsCIELab lab = reference.Lab(p.r, p.g, p.b);
                worstL = std::max({worstL, std::fabs(hs[i].l / 256.0 - lab.L), std::fabs(exact[i].l / 256.0 - lab.L)});
                const KroZVector3 xyz = reference.M() * KroZVector3(p.r, p.g, p.b);
                if (xyz.v[0] + 15 * xyz.v[1] + 3 * xyz.v[2] <= 0)
                    continue;
                _KROZVECTOR3 uvY;
                KroZColorCIE::XYZ2uvY1976(&uvY, xyz);
                const double u = std::clamp(65536 * (uvY.v[0] - whiteuvY.v[0]), -32768.0, 32767.0);
                const double v = std::clamp(65536 * (uvY.v[1] - whiteuvY.v[1]), -32768.0, 32767.0);
                worstHS = std::max({worstHS, std::fabs(hs[i].u - u), std::fabs(hs[i].v - v)});
                worstExact = std::max({worstExact, std::fabs(exact[i].u - u), std::fabs(exact[i].v - v)});
            }
            EXPECT_LE(worstL, 0.05) << s.name << " white " << white;
            EXPECT_LE(worstHS, 2.0) << s.name << " white " << white;
            // The exact form truncates x and y to 1/65536 before u'v' are formed from them.
            EXPECT_LE(worstExact, 5.0) << s.name << " white " << white;
        }
    }
}

// The reverse tables hold integer Y and the words hold L* in 1/256 and u'v' in 1/65536, which
// bounds how closely a pixel comes back.
TEST(KroZColorUCS, RoundTripsAndSIMDStaysNearTheScalarForm)
{
    struct Case {
        const Space& space;
        int white;
        int trip;
        int simd;
    };
    const Case cases[] = {{kSpaces[0], 4095, 10, 3},   {kSpaces[1], 4095, 10, 3},   {kSpaces[2], 4095, 24, 3},
                          {kSpaces[0], 65535, 48, 20}, {kSpaces[1], 65535, 48, 20}, {kSpaces[2], 65535, 110, 20}};
    for (const Case& c : cases) {
        KroZColorUCS conv;
        Converter(conv, c.space.primaries, c.white);
        const std::vector<_KROZPIXEL48> in = c.white == 4095 ? ColorConvRandomPixels(1000000, 4095, 7) : ColorConvGridAndRandom(c.white);
        const int n = static_cast<int>(in.size());
        std::vector<_KROZPIXEL48UCS> ucs(in.size()), exact(in.size());
        conv.ConvertHS_ASM(in.data(), ucs.data(), n);
        conv.Convert(in.data(), exact.data(), n);
        std::vector<_KROZPIXEL48> simd(in.size()), scalar(in.size()), back(in.size());
        conv.RconvertHS_SSE2(ucs.data(), simd.data(), n);
        conv.RconvertHS(ucs.data(), scalar.data(), n);
        conv.Rconvert(exact.data(), back.data(), n);
        int worstTrip = 0, worstSIMD = 0;
        for (size_t i = 0; i < in.size(); ++i) {
            worstTrip = std::max({worstTrip, ColorConvMaxDifference(in[i], scalar[i]), ColorConvMaxDifference(in[i], back[i])});
            worstSIMD = std::max(worstSIMD, ColorConvMaxDifference(simd[i], scalar[i]));
        }
        EXPECT_LE(worstTrip, c.trip) << c.space.name << " white " << c.white;
        EXPECT_LE(worstSIMD, c.simd) << c.space.name << " white " << c.white;
    }
}

TEST(KroZColorUCS, LimitPullsColoursInAndLinesConvertInPlace)
{
    KroZColorUCS conv;
    Converter(conv, KroZColorCIE::m_V3adobeRGB, 65535);
    std::mt19937 rng(109);
    std::uniform_int_distribution<int> word(0, 65535);
    std::vector<_KROZPIXEL48UCS> in(1000000);
    for (auto& p : in)
        p = {static_cast<uint16_t>(word(rng)), static_cast<int16_t>(word(rng) - 32768),
             static_cast<int16_t>(word(rng) - 32768)};
    const int n = static_cast<int>(in.size());
    std::vector<_KROZPIXEL48> plain(in.size()), limited(in.size()), limitedScalar(in.size());
    conv.RconvertHS_SSE2(in.data(), plain.data(), n);
    ASSERT_EQ(conv.SetColorLimit(256, 256), 0);
    conv.RconvertHS_SSE2(in.data(), limited.data(), n);
    conv.RconvertHS(in.data(), limitedScalar.data(), n);
    int changed = 0;
    for (size_t i = 0; i < in.size(); ++i)
        changed += ColorConvMaxDifference(plain[i], limited[i]) != 0;
    // Out-of-gamut colours are pulled in by the limiter rather than clipped per channel.
    EXPECT_GT(changed, 1000);
    // In place: every pixel is read before it is written.
    std::vector<_KROZPIXEL48UCS> line(in.begin(), in.begin() + 1000);
    conv.RconvertHS_SSE2(line.data(), reinterpret_cast<_KROZPIXEL48*>(line.data()), 1000);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(ColorConvMaxDifference(reinterpret_cast<_KROZPIXEL48*>(line.data())[i], limited[i]), 0);
}

TEST(KroZColorUCS, TiledImageConversionFrom8BitSRGB)
{
    tccbtest::Store store;
    KroZTccb* src = store.New(4);
    KroZTccb* dst = store.New(6);
    KroZTccb* wrong = store.New(6);
    EXPECT_EQ(KroZColorUCS::Convert(dst, src, KroZTiffExifTypeDefine::COLORSPACE_ADOBERGB, nullptr), -1);
    EXPECT_EQ(KroZColorUCS::Convert(dst, wrong, KroZTiffExifTypeDefine::COLORSPACE_SRGB, nullptr), -1);
    EXPECT_EQ(KroZColorUCS::Convert(dst, src, KroZTiffExifTypeDefine::COLORSPACE_SRGB, nullptr), -1);  // empty

    const int width = 300, height = 40;
    std::mt19937 rng(12);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<_KROZPIXEL32> pixels(static_cast<size_t>(width) * height);
    for (auto& p : pixels)
        p = {static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)), 7};
    for (int i = 0; i < 256; ++i)
        pixels[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0};
    const auto upright = KroZTiffExifTypeDefine::ORIENTATION_TOPLEFT_TO_TOPRIGHT;
    const _KROZRECT area{0, 0, width, height};
    {
        KroZTccbPixelsIO writer;
        ASSERT_EQ(writer.BeginAccess(src, upright, 1, &area, 1), 0);
        for (int y = 0; y < height; ++y)
            ASSERT_EQ(writer.SetPixels(&pixels[static_cast<size_t>(y) * width]), 0);
        writer.EndAccess(nullptr);
    }
    ASSERT_EQ(KroZColorUCS::Convert(dst, src, KroZTiffExifTypeDefine::COLORSPACE_SRGB, nullptr), 0);
    std::vector<_KROZPIXEL48UCS> out(pixels.size());
    {
        KroZTccbPixelsIO reader;
        ASSERT_EQ(reader.BeginAccess(dst, upright, 0, &area, 1), 0);
        for (int y = 0; y < height; ++y)
            ASSERT_EQ(reader.GetPixels(&out[static_cast<size_t>(y) * width]), 0);
        reader.EndAccess(nullptr);
    }
    const ColorConvLcmsReference reference(KroZColorCIE::m_V3sRGB, 4095, true);
    double worst = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const cmsCIELab lab = reference.Lab8(pixels[i].b, pixels[i].g, pixels[i].r);
        worst = std::max(worst, std::fabs(out[i].l / 256.0 - lab.L));
    }
    EXPECT_LE(worst, 0.5);
    EXPECT_EQ(out[0].l, 0);
    EXPECT_NEAR(out[255].l, 25471, 2);  // byte white is linear 4095
}
