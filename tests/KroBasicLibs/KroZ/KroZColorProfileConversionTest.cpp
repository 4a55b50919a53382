// Conversion tables of the develop colour profile and the pixel lines converted through them,
// held against the profile's own double-precision reference conversions.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ColorVectorTestSupport.h"
#include "CurveTestSupport.h"
#include "KroZColorProfile.h"
#include "KroZHS2009Flag.h"
#include "KroZProgress.h"

namespace {

template <class P>
_KROZVECTOR3 VecOf(const P& p)
{
    return Vec(p.b, p.g, p.r);
}

// Coefficients that are whole multiples of 1/1024, so the integer matrix holds them exactly.
const _KROZMATRIX3 kMild = {{{{0.875, 0.0625, 0.03125}}, {{0.0625, 0.8125, 0.0625}}, {{0.0625, 0.125, 0.90625}}}};
const _KROZMATRIX3 kMixing = {{{{1.25, -0.125, -0.0625}}, {{-0.1875, 1.125, -0.25}}, {{-0.0625, 0.0, 1.3125}}}};

KroZCnvPolyLine GentleTone()
{
    return Curve({{0, 0}, {0.25, 0.3}, {0.6, 0.65}, {1, 1}}, 1);
}

KroZColorNonlinear GentleSet()
{
    KroZColorNonlinear set;
    const Points p = {{0, 0}, {0.5, 0.45}, {1, 1}};
    const Points q = {{0, 0}, {0.4, 0.42}, {1, 1}};
    for (int c = 0; c < 3; ++c)
        set.m_Curve[c] = Curve(c == 1 ? q : p, 1);
    return set;
}

std::vector<_KROZPIXEL48> RandomLine(int count, int top, unsigned seed, int bottom = 0)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> dist(bottom, top);
    std::vector<_KROZPIXEL48> line(static_cast<size_t>(count));
    for (_KROZPIXEL48& p : line)
        p = {static_cast<uint16_t>(dist(rng)), static_cast<uint16_t>(dist(rng)), static_cast<uint16_t>(dist(rng))};
    return line;
}

double MaxDifference(const _KROZVECTOR3& a, const _KROZVECTOR3& b)
{
    return std::max({std::fabs(a.v[0] - b.v[0]), std::fabs(a.v[1] - b.v[1]), std::fabs(a.v[2] - b.v[2])});
}

class CancelAt : public KroZProgress {
public:
    bool IsCancel() override { return ++m_nCalls == 1; }
    int m_nCalls = 0;
};

const unsigned short kU16 = 0;

}  // namespace

TEST(KroZColorProfileConversion, IntegerMatrix)
{
    int m[9];
    MakeUpIntegerMatrix(m, KroZMatrix3::m_unit);
    EXPECT_EQ(std::vector<int>(m, m + 9), (std::vector<int>{1024, 0, 0, 0, 1024, 0, 0, 0, 1024}));

    _KROZMATRIX3 column = KroZMatrix3::m_unit;
    column.v[0].v[0] = 0.3;
    column.v[1].v[0] = 0.3;
    column.v[2].v[0] = 0.4;
    MakeUpIntegerMatrix(m, column);
    EXPECT_EQ(m[0], 307);
    EXPECT_EQ(m[1], 307);
    EXPECT_EQ(m[2], 410);

    std::mt19937 rng(7);
    std::uniform_real_distribution<double> dist(-2.0, 2.0);
    for (int trial = 0; trial < 200; ++trial) {
        _KROZMATRIX3 r;
        for (auto& row : r.v)
            for (double& e : row.v)
                e = dist(rng);
        MakeUpIntegerMatrix(m, r);
        for (int j = 0; j < 3; ++j) {
            const double sum = r.v[0].v[j] + r.v[1].v[j] + r.v[2].v[j];
            EXPECT_EQ(m[3 * j] + m[3 * j + 1] + m[3 * j + 2], static_cast<int>(std::floor(1024 * sum + 0.5)));
            EXPECT_EQ(m[3 * j], static_cast<int>(std::floor(1024 * r.v[0].v[j] + 0.5)));
        }
    }
}

TEST(KroZColorProfileConversion, IdentityProfileLeavesPixelsUnchanged)
{
    KroZColorProfile p;
    std::vector<_KROZPIXEL48> line(256);
    std::vector<_KROZPIXEL32> line8(256);
    std::vector<_KROZPIXEL64> line64(256);
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<uint16_t>(i);
        line[static_cast<size_t>(i)] = {v, static_cast<uint16_t>(255 - i), static_cast<uint16_t>(i / 2)};
        line8[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7, 99};
        line64[static_cast<size_t>(i)] = {v, v, v, 12345};
    }
    const auto original = line;
    ASSERT_EQ(p.ConvertFrontInternal(line.data(), 256, kU16, 1, 1), 0);
    ASSERT_EQ(p.ConvertAfterInternal(line.data(), 256, kU16, 1, 0, 0), 0);
    ASSERT_EQ(p.ConvertFront(line.data(), 256, kU16), 0);
    ASSERT_EQ(p.ConvertAfterInternal(line64.data(), 256, kU16, 0, 3, 5), 0);
    ASSERT_EQ(p.ConvertFrontInternal(line8.data(), 256, static_cast<unsigned char>(0), 0, 0), 0);
    for (size_t i = 0; i < line.size(); ++i) {
        EXPECT_EQ(line[i].b, original[i].b);
        EXPECT_EQ(line[i].g, original[i].g);
        EXPECT_EQ(line[i].r, original[i].r);
        EXPECT_EQ(line8[i].b, static_cast<int>(i));
        EXPECT_EQ(line8[i].g, 255 - static_cast<int>(i));
        EXPECT_EQ(line8[i].a, 99);
        EXPECT_EQ(line64[i].r, static_cast<int>(i));
        EXPECT_EQ(line64[i].a, 12345);
    }
    // Beyond the table every value reads the last entry.
    _KROZPIXEL48 high = {300, 65535, 256};
    ASSERT_EQ(p.ConvertAfterInternal(&high, 1, kU16, 0, 0, 0), 0);
    EXPECT_EQ(high.b, 255);
    EXPECT_EQ(high.g, 255);
}

TEST(KroZColorProfileConversion, GammaTablesHaveALinearToe)
{
    KroZColorProfile p;
    p.SetEnvironment(2.2, 65535.0, nullptr, 100, 1, 1, 1);
    ASSERT_EQ(p.MakeUpConvertCacheInternal(nullptr, 0), 0);
    ASSERT_EQ(p.m_FrontTbl.m_BufferSize, 65536);
    EXPECT_EQ(p.m_FrontTbl.m_pBuffer[0], 0);
    EXPECT_EQ(p.m_FrontTbl.m_pBuffer[1024], 64);
    EXPECT_EQ(p.m_FrontTbl.m_pBuffer[65535], 65535);
    EXPECT_EQ(p.m_AfterTbl[1].m_pBuffer[64], 1024);
    EXPECT_EQ(p.m_AfterTbl[2].m_pBuffer[65535], 65535);
    // The toe meets the power curve near 0.0992 of full scale.
    const double meet = std::pow(1.0 / 16.0, 1.0 / 1.2);
    EXPECT_NEAR(meet, 0.0992, 1e-4);
    const int below = static_cast<int>(65535 * (meet - 0.002));
    const int above = static_cast<int>(65535 * (meet + 0.002));
    EXPECT_NEAR(p.m_FrontTbl.m_pBuffer[below], below / 16.0, 0.5);
    EXPECT_GT(p.m_FrontTbl.m_pBuffer[above], above / 16.0 + 0.5);

    KroZColorProfile sizes;
    for (const auto& [pxm, n] : std::vector<std::pair<double, int>>{{255, 256}, {4095, 4096}, {4095.5, 4097}, {0, 1}}) {
        sizes.SetPointxMax(pxm);
        ASSERT_EQ(sizes.MakeUpConvertCacheInternal(nullptr, 0), 0) << pxm;
        EXPECT_EQ(sizes.m_AfterTbl[0].m_BufferSize, n) << pxm;
    }
}

TEST(KroZColorProfileConversion, PixelLinesFollowTheReference)
{
    const int pxm = 4095;
    KroZColorProfile p;
    const KroZCnvPolyLine tone = GentleTone();
    p.SetEnvironment(1.8, pxm, &tone, 100, 1, 1, 1);
    p.SetAfterGamma(3.0);  // after exponent 3 / 1.8: no steep part anywhere
    const KroZColorNonlinear set = GentleSet();
    p.SetNonLinear(&set);
    p.SetFrontMatrix(&kMild);
    p.SetAfterMatrix(&kMild);
    const std::vector<_KROZPIXEL48> line = RandomLine(2000, pxm, 11);

    struct Case {
        const char* name;
        std::function<void(std::vector<_KROZPIXEL48>&)> convert;
        std::function<_KROZVECTOR3(const _KROZVECTOR3&)> reference;
        double tolerance;
    };
    auto front = [&](const _KROZVECTOR3& v) {
        _KROZVECTOR3 g = RowTimes(p.ConvertFrontGammaTone(v), kMild);
        for (double& c : g.v)
            c = std::clamp(c, 0.0, double(pxm));
        return p.m_NonLinear.Convert(g);
    };
    auto after = [&](const _KROZVECTOR3& v) { return p.ConvertAfter(v); };
    const Case cases[] = {
        {"front 48", [&](auto& l) { p.ConvertFront(l.data(), int(l.size()), kU16); }, front, 2.0},
        {"front Pixel48",
         [&](auto& l) {
             std::vector<KroZPixel48> q(l.size());
             for (size_t i = 0; i < l.size(); ++i)
                 q[i] = KroZPixel48(l[i].b, l[i].g, l[i].r);
             p.ConvertFrontWithoutLimitInternal(q.data(), int(q.size()), kU16, 1, 1);
             for (size_t i = 0; i < l.size(); ++i)
                 l[i] = q[i];
         },
         front, 2.0},
        {"front 64",
         [&](auto& l) {
             std::vector<_KROZPIXEL64> q(l.size());
             for (size_t i = 0; i < l.size(); ++i)
                 q[i] = {l[i].b, l[i].g, l[i].r, 7};
             p.ConvertFrontInternal(q.data(), int(q.size()), kU16, 1, 1, 0, 0);
             for (size_t i = 0; i < l.size(); ++i) {
                 EXPECT_EQ(q[i].a, 7);
                 l[i] = {q[i].b, q[i].g, q[i].r};
             }
         },
         front, 2.0},
        {"after 48", [&](auto& l) { p.ConvertAfterInternal(l.data(), int(l.size()), kU16, 1, 0, 0); }, after, 2.0},
        {"after without limit",
         [&](auto& l) { p.ConvertAfterWithoutLimitInternal(l.data(), int(l.size()), kU16, 1, 0, 0); }, after, 2.0},
        {"after Pixel48",
         [&](auto& l) {
             std::vector<KroZPixel48> q(l.size());
             for (size_t i = 0; i < l.size(); ++i)
                 q[i] = KroZPixel48(l[i].b, l[i].g, l[i].r);
             p.ConvertAfterInternal(q.data(), int(q.size()), kU16, 1, 1, 2);
             for (size_t i = 0; i < l.size(); ++i)
                 l[i] = q[i];
         },
         after, 2.0},
    };
    for (const Case& c : cases) {
        std::vector<_KROZPIXEL48> converted = line;
        c.convert(converted);
        double worst = 0;
        for (size_t i = 0; i < line.size(); ++i)
            worst = std::max(worst, MaxDifference(VecOf(converted[i]), c.reference(VecOf(line[i]))));
        EXPECT_LE(worst, c.tolerance) << c.name;
    }

    // Oversampled lines: 16 (N + 1) entries span the N - 1 levels, so entry 16 v + dither sits up
    // to two levels below v near the top, on top of the sub-level dither.
    p.m_nOverSampling = 16;
    p.DisposeCache();
    for (unsigned char bMatrix : {0, 1}) {
        std::vector<_KROZPIXEL48> converted = line;
        ASSERT_EQ(p.ConvertAfterInternal(converted.data(), int(converted.size()), kU16, bMatrix, 1, 0), 0);
        double worst = 0;
        for (size_t i = 0; i < line.size(); ++i) {
            const _KROZVECTOR3 in = VecOf(line[i]);
            const _KROZVECTOR3 want = bMatrix ? p.ConvertAfter(in) : p.ConvertAfterGammaToneNonLinear1(in);
            worst = std::max(worst, MaxDifference(VecOf(converted[i]), want));
        }
        EXPECT_LE(worst, 3.0) << int(bMatrix);
    }
}

TEST(KroZColorProfileConversion, SignedFrontIsOddAroundZero)
{
    KroZColorProfile p;
    p.SetEnvironment(2.2, 4095, nullptr, 100, 1, 1, 1);
    std::vector<_KROZPIXEL48S> line = {{-1000, 1000, 5000}, {-5000, 0, 2000}};
    ASSERT_EQ(p.ConvertFrontSignedInternal(line.data(), 2, short(0), 0, 0), 0);
    // Without the front matrix negative values end at 0.
    EXPECT_EQ(line[0].b, 0);
    EXPECT_EQ(line[0].g, p.m_FrontTbl.m_pBuffer[1000]);
    EXPECT_EQ(line[0].r, p.m_FrontTbl.m_pBuffer[4095]);

    p.SetFrontMatrix(&kMixing);
    KroZPixel48S mixed(-1000, 3000, 0);
    ASSERT_EQ(p.ConvertFrontSignedInternal(&mixed, 1, short(0), 1, 0), 0);
    const double f[3] = {-double(p.m_FrontTbl.m_pBuffer[1000]), double(p.m_FrontTbl.m_pBuffer[3000]), 0.0};
    const _KROZVECTOR3 want = RowTimes(Vec(f[0], f[1], f[2]), kMixing);
    EXPECT_NEAR(mixed.g, std::clamp(want.v[1], 0.0, 4095.0), 1.0);
    EXPECT_EQ(mixed.b, 0);
}

TEST(KroZColorProfileConversion, InverseAfterHalf)
{
    KroZColorProfile p;
    const KroZCnvPolyLine tone = GentleTone();
    p.SetEnvironment(2.2, 65535, &tone, 100, 1, 1, 1);
    const double pxm = 65535;
    for (const _KROZVECTOR3& v : {Vec(1, 2, 3), Vec(30000, 12, 65000), Vec(777, 777, 777)}) {
        const _KROZVECTOR3 target = p.ConvertAfterGammaToneNonLinear1(v);
        const _KROZVECTOR3 back = p.RconvertAfterGammaToneNonLinear1(target, 0.0);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(back.v[c], v.v[c], pxm / 4294967296.0 * 2) << c;
    }
    const _KROZVECTOR3 ends = p.RconvertAfterGammaToneNonLinear1(Vec(-5, 70000, 0), 1e-10);
    EXPECT_EQ(ends.v[0], 0.0);
    EXPECT_EQ(ends.v[1], pxm);
    EXPECT_EQ(ends.v[2], 0.0);

    p.SetAfterMatrix(&kMixing);
    const _KROZVECTOR3 v = Vec(20000, 30000, 25000);
    _KROZVECTOR3 back;
    ASSERT_EQ(p.RconvertAfter(p.ConvertAfter(v), &back), 0);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(back.v[c], v.v[c], 1e-3);
    _KROZMATRIX3 singular = kMixing;
    singular.v[2] = singular.v[1];
    p.SetAfterMatrix(&singular);
    EXPECT_EQ(p.RconvertAfter(v, &back), -10101);
}

TEST(KroZColorProfileConversion, GreyStaysGreyThroughTheAfterHalf)
{
    KroZColorProfile p;
    const KroZCnvPolyLine tone = GentleTone();
    p.SetEnvironment(2.2, 4095, &tone, 100, 1, 1, 1);
    KroZColorNonlinear keep;
    for (KroZCnvPolyLine& c : keep.m_Curve)
        c = Curve({{0, 0}, {0.5, 0.6}, {1, 1}}, 1);
    p.SetAfterTone(&keep);
    p.m_nOutputMax = 255;
    const _KROZVECTOR3 out = p.ConvertAfter(Vec(1234.5, 1234.5, 1234.5));
    EXPECT_EQ(out.v[0], out.v[1]);
    EXPECT_EQ(out.v[1], out.v[2]);
    KroZColorProfile unscaled(p);
    unscaled.m_nOutputMax = -1;
    EXPECT_NEAR(out.v[0], unscaled.ConvertAfter(Vec(1234.5, 1234.5, 1234.5)).v[0] * 255 / 4095, 1e-9);
}

TEST(KroZColorProfileConversion, BuildFailuresLeavePixelsAlone)
{
    KroZColorProfile p;
    p.SetEnvironment(2.2, 65535, nullptr, 100, 1, 1, 1);
    CancelAt cancel;
    EXPECT_EQ(p.MakeUpConvertCacheInternal(&cancel, 0), 1);
    EXPECT_FALSE(p.IsCacheValid());
    EXPECT_EQ(p.MakeUpConvertCacheInternal(nullptr, 0), 0);
    EXPECT_TRUE(p.IsCacheValid());

    struct Case {
        const char* name;
        std::function<void(KroZColorProfile&)> spoil;
    };
    const Case cases[] = {
        {"oversampling 8", [](KroZColorProfile& q) { q.m_nOverSampling = 8; }},
        {"NaN maximum", [](KroZColorProfile& q) { q.SetEnvironment(1.0, std::nan(""), nullptr, 100, 1, 1, 1); }},
        {"infinite maximum", [](KroZColorProfile& q) { q.SetEnvironment(1.0, INFINITY, nullptr, 100, 1, 1, 1); }},
        {"zero gamma", [](KroZColorProfile& q) { q.SetGamma(0.0); }},
        {"negative gamma", [](KroZColorProfile& q) { q.SetGamma(-2.2); }},
    };
    for (const Case& c : cases) {
        KroZColorProfile q;
        c.spoil(q);
        q.DisposeCache();
        EXPECT_EQ(q.MakeUpConvertCacheInternal(nullptr, 0), -1) << c.name;
        _KROZPIXEL48 px = {10, 20, 30};
        EXPECT_EQ(q.ConvertAfterInternal(&px, 1, kU16, 0, 0, 0), -1) << c.name;
        EXPECT_EQ(q.ConvertFrontInternal(&px, 1, kU16, 0, 0), -1) << c.name;
        EXPECT_EQ(px.b, 10);
        EXPECT_EQ(px.r, 30);
    }
}

TEST(KroZColorProfileConversion, FinalDitherSpreadsAFlatAreaOverTwoLevels)
{
    KroZColorProfile p;
    p.SetEnvironment(1.0, 65535, nullptr, 100, 1, 1, 1);
    p.m_nOverSampling = 16;
    p.m_nOutputMax = 255;
    p.m_bFinalDither = 1;
    p.DisposeCache();
    ASSERT_EQ(p.MakeUpConvertCacheInternal(nullptr, 0), 0);
    const double r = 255.0 / 65535.0;
    int top = 0;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            const int want = int(std::floor(KroZColorProfile::m_DitherTbl44[0][row][col] / (r * 16) + 0.5));
            EXPECT_EQ(p.m_DitherThreshold[0][row][col], want);
            top = std::max(top, want);
        }
    EXPECT_EQ(top, 241);
    ASSERT_NE(p.m_FinalTbl.m_pBuffer, nullptr);
    for (int i : {0, 256, 257, 25828, 65535})
        EXPECT_EQ(p.m_FinalTbl.m_pBuffer[i], int(std::floor(i * r + 1e-10))) << i;

    // 100.4 eight-bit levels.
    const uint16_t flat = static_cast<uint16_t>(100.4 * 257);
    std::multiset<int> levels;
    for (int y = 0; y < 4; ++y) {
        std::vector<_KROZPIXEL48> line(4, _KROZPIXEL48{flat, flat, flat});
        ASSERT_EQ(p.ConvertAfterInternal(line.data(), 4, kU16, 0, y, 0), 0);
        for (const _KROZPIXEL48& px : line) {
            levels.insert(px.g);
            EXPECT_EQ(px.b, px.g);
        }
    }
    EXPECT_EQ(levels.count(100) + levels.count(101), 16u);
    EXPECT_GT(levels.count(100), 0u);
    EXPECT_GT(levels.count(101), 0u);
}

// Cases where an unchecked index would leave its table or a narrow product would overflow.
TEST(KroZColorProfileConversion, IndicesStayInsideTheirTables)
{
    const _KROZMATRIX3 big = {{{{40, 0, 0}}, {{0, 40, 0}}, {{0, 0, 40}}}};
    const _KROZMATRIX3 negativeBig = {{{{-40, 0, 0}}, {{0, -40, 0}}, {{0, 0, -40}}}};
    const _KROZMATRIX3 blueMinusRed = {{{{1, 0, 0}}, {{0, 1, 0}}, {{-2, 0, 1}}}};
    struct Case {
        const char* name;
        std::function<int()> run;
        int expected;
    };
    auto wide = [] {
        KroZColorProfile p;
        p.SetPointxMax(65535);
        return p;
    };
    const Case cases[] = {
        {"first transform at 2^21 and above", [&] {
             KroZColorProfile p = wide();
             p.SetFirstTransform(&big, nullptr);
             _KROZPIXEL48 px = {60000, 60000, 60000};
             p.ConvertFront(&px, 1, kU16);
             return int(px.g);
         }, 65535},
        {"first transform below -2^21", [&] {
             KroZColorProfile p = wide();
             p.SetFirstTransform(&negativeBig, nullptr);
             _KROZPIXEL48 px = {60000, 60000, 60000};
             p.ConvertFront(&px, 1, kU16);
             return int(px.g);
         }, 0},
        {"front matrix at 2^21 and above", [&] {
             KroZColorProfile p = wide();
             p.SetFrontMatrix(&big);
             _KROZPIXEL48 px = {60000, 60000, 60000};
             p.ConvertFront(&px, 1, kU16);
             return int(px.r);
         }, 65535},
        {"front without limit past the table", [&] {
             KroZColorProfile p;
             _KROZPIXEL48 px = {1000, 1000, 1000};
             p.ConvertFrontWithoutLimitInternal(&px, 1, kU16, 0, 0);
             return int(px.b);
         }, 255},
        {"oversampled after without limit past the table", [&] {
             KroZColorProfile p;
             p.m_nOverSampling = 16;
             _KROZPIXEL48 px = {65535, 65535, 65535};
             p.ConvertAfterWithoutLimitInternal(&px, 1, kU16, 0, 3, 3);
             return int(px.b);
         }, 255},
        {"oversampled after matrix below zero", [&] {
             KroZColorProfile p;
             p.m_nOverSampling = 16;
             p.SetAfterMatrix(&blueMinusRed);
             _KROZPIXEL48 px = {10, 0, 200};
             p.ConvertAfterInternal(&px, 1, kU16, 1, 0, 0);
             return int(px.b);
         }, 0},
        {"average tone gain beyond 32 bits", [&] {
             KroZColorProfile p = wide();
             KroZCnvPolyLine identity;
             p.SetAvgTone(&identity);
             _KROZPIXEL96AVG px = {65535, 65535, 65535, 65535, 65535, 65535};
             p.ConvertAfterAvgToneInternal(&px, 1, kU16, 0, 0, 0);
             return int(px.g);
         }, 65535},
        {"average tone with a negative position", [&] {
             KroZColorProfile p = wide();
             KroZCnvPolyLine identity;
             p.SetAvgTone(&identity);
             p.SetAfterMatrix(&blueMinusRed);
             _KROZPIXEL96AVG px = {10, 50, 1000, 10, 50, 1000};
             p.ConvertAfterAvgToneInternal(&px, 1, kU16, 1, 0, 0);
             return int(px.b);
         }, 0},
        {"average tone capped by the last entry's value", [&] {
             KroZColorProfile p;
             KroZCnvPolyLine identity;
             p.SetAvgTone(&identity);
             _KROZPIXEL96AVG px = {60000, 60000, 60000, 10, 10, 10};
             p.ConvertAfterAvgToneInternal(&px, 1, kU16, 0, 0, 0);
             return int(px.r);
         }, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.run(), c.expected) << c.name;
}

TEST(KroZColorProfileConversion, AverageToneGain)
{
    // An identity curve leaves the pixel as it is; an average of 0 gives the gain (V[0] + 1) / 1.
    for (int over : {1, 16}) {
        KroZColorProfile p;
        p.SetPointxMax(4095);
        KroZCnvPolyLine identity;
        p.SetAvgTone(&identity);
        p.m_nOverSampling = over;
        p.DisposeCache();
        _KROZPIXEL96AVG px[2] = {{1000, 2000, 3000, 1500, 1500, 1500}, {7, 8, 9, 0, 0, 0}};
        ASSERT_EQ(p.ConvertAfterAvgToneInternal(px, 2, kU16, 0, 0, 0), 0);
        if (over == 1) {
            EXPECT_EQ(px[0].b, 1000);
            EXPECT_EQ(px[0].r, 3000);
            EXPECT_EQ(px[1].g, (p.m_AfterTbl[1].m_pBuffer[0] + 1) * 8);
        } else {
            // Oversampled positions carry the sub-level dither; the result stays within a level.
            EXPECT_NEAR(px[0].b, 1000, 1.0);
            EXPECT_NEAR(px[0].r, 3000, 1.0);
        }
        EXPECT_EQ(px[0].ab, 1500);
    }
}

// Every divisor the step can give: the fixed-point kernels against the plain ones.
TEST(KroZColorProfileConversion, SSE2KernelsMatchThePlainKernels)
{
    for (const auto& [pxm, divisor] : std::vector<std::pair<int, int>>{
             {1023, 64}, {2047, 128}, {4095, 256}, {8191, 512}, {65535, 1024}}) {
        for (unsigned char mode : {0, 1}) {
            KroZColorProfile p;
            p.SetPointxMax(pxm);
            p.SetAfterMatrix(&kMixing);
            p.m_nOverSampling = 16;
            p.m_ColorLimitLuminanceFact = 128;
            p.m_ColorLimitHueFact = 256;
            p.m_ColorLimitMode = mode;
            p.DisposeCache();
            ASSERT_EQ(p.MakeUpConvertCacheInternal(nullptr, 0), 0);
            ASSERT_EQ(1024 / p.m_nStep, divisor);
            const std::vector<_KROZPIXEL48> line = RandomLine(3000, pxm / 2, unsigned(pxm) + mode, pxm / 8);
            std::vector<_KROZPIXEL48> plain = line;
            std::vector<_KROZPIXEL48> sse2 = line;
            if (mode == 0) {
                p.ConvertAfterMT_OS_HS_Sub(plain.data(), 3000, kU16, 1, 2, divisor, p.m_nSubStep, nullptr);
                p.ConvertAfterMT_OS_HS_Sub_SSE2(sse2.data(), 3000, kU16, 1, 2, divisor, p.m_nSubStep, nullptr);
            } else {
                p.ConvertAfterMT_OS_Ex4_Sub(plain.data(), 3000, kU16, 1, 2, divisor, p.m_nSubStep, nullptr);
                p.ConvertAfterMT_OS_Ex4_Sub_SSE2(sse2.data(), 3000, kU16, 1, 2, divisor, p.m_nSubStep, nullptr);
            }
            for (size_t i = 0; i < line.size(); ++i) {
                ASSERT_EQ(sse2[i].g, plain[i].g) << pxm << " " << i;
                ASSERT_NEAR(sse2[i].b, plain[i].b, 2) << pxm << " " << i;
                ASSERT_NEAR(sse2[i].r, plain[i].r, 2) << pxm << " " << i;
            }
            // The line conversion takes the SSE2 kernels. (The line is chosen so that the matrix
            // keeps every value in range: the limiter then passes both forms' values unchanged.)
            std::vector<_KROZPIXEL48> viaLine = line;
            ASSERT_TRUE(KroZHS2009Flag::ms_bHS2009);
            ASSERT_EQ(p.ConvertAfterInternal(viaLine.data(), 3000, kU16, 1, 2, 1), 0);
            for (size_t i = 0; i < line.size(); ++i)
                ASSERT_EQ(viaLine[i].b, sse2[i].b) << i;
        }
    }
}

TEST(KroZColorProfileConversion, AlphaIsNeverTouched)
{
    for (int over : {1, 16})
        for (unsigned char bMatrix : {0, 1})
            for (int luminance : {-1, 128}) {
                KroZColorProfile p;
                p.SetPointxMax(4095);
                p.SetAfterMatrix(&kMixing);
                p.m_nOverSampling = over;
                p.m_ColorLimitLuminanceFact = luminance;
                p.m_ColorLimitHueFact = 256;
                p.DisposeCache();
                std::vector<_KROZPIXEL64> line = {{4095, 0, 100, 0xBEEF}, {0, 4095, 4095, 1}, {2000, 2000, 2000, 0}};
                ASSERT_EQ(p.ConvertAfterInternal(line.data(), 3, kU16, bMatrix, 1, 1), 0);
                EXPECT_EQ(line[0].a, 0xBEEF);
                EXPECT_EQ(line[1].a, 1);
                EXPECT_EQ(line[2].a, 0);
            }
}

TEST(KroZColorProfileConversion, SelfTestRuns)
{
    KroZColorProfile::TestCode();
}

// Sixteen threads meet an unbuilt profile: one of them builds the tables under the profile's
// lock, the others wait for it, and every thread converts through the same tables.
TEST(KroZColorProfileConversionThreads, SixteenThreadsShareOneBuild)
{
    KroZColorProfile p;
    const KroZCnvPolyLine tone = GentleTone();
    p.SetEnvironment(2.2, 4095, &tone, 100, 1, 1, 1);
    p.SetAfterMatrix(&kMixing);
    p.m_nOverSampling = 16;
    p.m_ColorLimitLuminanceFact = 128;
    p.m_ColorLimitHueFact = 256;
    p.DisposeCache();

    const std::vector<_KROZPIXEL48> line = RandomLine(1024, 4095, 3);
    KroZColorProfile single(p);
    std::vector<_KROZPIXEL48> want = line;
    ASSERT_EQ(single.ConvertAfterInternal(want.data(), 1024, kU16, 1, 0, 0), 0);

    constexpr int kThreads = 16;
    std::vector<std::vector<_KROZPIXEL48>> results(kThreads, line);
    std::vector<const unsigned short*> tables(kThreads, nullptr);
    std::vector<int> statuses(kThreads, -99);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            statuses[size_t(t)] = p.ConvertAfterInternal(results[size_t(t)].data(), 1024, kU16, 1, 0, 0);
            tables[size_t(t)] = p.m_AfterOSTbl[0].m_pBuffer;
        });
    for (std::thread& th : threads)
        th.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(statuses[size_t(t)], 0);
        EXPECT_EQ(tables[size_t(t)], tables[0]) << "a second build replaced the tables";
        for (size_t i = 0; i < line.size(); ++i) {
            ASSERT_EQ(results[size_t(t)][i].b, want[i].b) << t << " " << i;
            ASSERT_EQ(results[size_t(t)][i].g, want[i].g) << t << " " << i;
            ASSERT_EQ(results[size_t(t)][i].r, want[i].r) << t << " " << i;
        }
    }
}
