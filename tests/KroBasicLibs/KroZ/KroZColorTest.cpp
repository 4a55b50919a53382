#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "KroZBase.h"
#include "KroZColor.h"
#include "KroZColorYCC.h"

namespace {

using Bytes = std::vector<uint8_t>;

class KroZColorTest : public ::testing::Test {
protected:
    void SetUp() override { KroZColor::Init(); }
};

int Clamp255(int v) { return std::clamp(v, 0, 255); }

// The integer formulas in direct arithmetic.
std::array<int, 3> YccDirect(int b, int g, int r)
{
    return {(77 * r / 256 + 150 * g / 256 + 29 * b / 256) & 255,
            (b / 2 - 85 * g / 256 - 43 * r / 256 + 128) & 255,
            (r / 2 - 107 * g / 256 - 21 * b / 256 + 128) & 255};
}

std::array<int, 3> BgrDirect(int y, int cb, int cr)
{
    const int s = static_cast<int8_t>(static_cast<uint8_t>(cb - 128));
    const int t = static_cast<int8_t>(static_cast<uint8_t>(cr - 128));
    return {Clamp255(y + 454 * s / 256), Clamp255(y - 86 * s / 256 - 183 * t / 256), Clamp255(y + 359 * t / 256)};
}

// The skin tables' documented formula, computed afresh.
double Smooth(double t) { return t <= 0 ? 0 : t >= 1 ? 1 : t * t * (3 - 2 * t); }
double Trap(double x, double a, double b, double c, double d)
{
    return x < b ? Smooth((x - a) / (b - a)) : x > c ? Smooth((d - x) / (d - c)) : 1.0;
}
std::vector<uint8_t> SkinTable(const int (&hue)[32], const double (&sat)[4], const double (&val)[4], double lift)
{
    std::vector<uint8_t> table(KroZColor::kSkinTableSize);
    for (int v = 0; v < 16; ++v)
        for (int s = 0; s < 16; ++s)
            for (int h = 0; h < 32; ++h) {
                const double shade = Trap(v, val[0], val[1], val[2], val[3]) * Trap(s, sat[0], sat[1], sat[2], sat[3]);
                const double raise = lift * Smooth((v - 8) / 4.0) * (s == 0 ? 1.0 : s == 1 ? 0.5 : 0.0);
                const int entry = static_cast<int>(hue[h] * shade + 0.5) + static_cast<int>(raise);
                table[static_cast<size_t>((v * 16 + s) * 32 + h)] = static_cast<uint8_t>(std::min(entry, 255));
            }
    return table;
}

uint8_t Skin(const std::array<uint8_t, KroZColor::kSkinTableSize>& table, int v, int s, int h)
{
    return table[static_cast<size_t>((v * 16 + s) * 32 + h)];
}

} // namespace

TEST_F(KroZColorTest, EngineStartBuildsTheTables)
{
    ASSERT_TRUE(KroZBase::IsTableBuilderRegistered(KroZBase::TABLE_COLOR));
    EXPECT_EQ(KroZBase::Init(), 0);
    EXPECT_TRUE(KroZColor::m_bTblCreated.load());
    EXPECT_TRUE(KroZColorYCC::m_is_init.load());
    struct Case {
        int k;
        int tenth;
    };
    for (Case c : {Case{0, 0}, {1, 1}, {10, 1}, {11, 2}, {20, 2}, {2541, 255}, {2550, 255}})
        EXPECT_EQ(KroZColor::m_Div10Tbl[c.k], c.tenth) << c.k;
    for (int i : {0, 1, 64, 128, 200, 255}) {
        EXPECT_EQ(KroZColor::m_GammaTbl[i], static_cast<int>(255 * std::pow(i / 255.0, 1.8))) << i;
        EXPECT_EQ(KroZColor::m_rGammaTbl[i], static_cast<int>(255 * std::pow(i / 255.0, 1 / 1.8))) << i;
    }
}

TEST_F(KroZColorTest, YccAgreesWithTheIntegerFormulasEverywhere)
{
    int bad = 0;
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            for (int c = 0; c < 256; ++c) {
                const uint8_t in[3] = {static_cast<uint8_t>(a), static_cast<uint8_t>(b), static_cast<uint8_t>(c)};
                uint8_t ycc[3];
                uint8_t bgr[3];
                KroZColor::BGR2YCC(in, ycc);
                KroZColor::YCC2BGR(in, bgr);
                const auto wantYcc = YccDirect(a, b, c);
                const auto wantBgr = BgrDirect(a, b, c);
                const bool same = std::equal(ycc, ycc + 3, wantYcc.begin()) && std::equal(bgr, bgr + 3, wantBgr.begin());
                if (!same && ++bad <= 5)
                    ADD_FAILURE() << "input (" << a << ", " << b << ", " << c << ")";
            }
    EXPECT_EQ(bad, 0);

    struct Case {
        Bytes bgr;
        Bytes ycc;
    };
    for (const Case& c : {Case{{0, 0, 0}, {0, 128, 128}}, Case{{255, 255, 255}, {253, 129, 129}}}) {
        Bytes out(3);
        KroZColor::BGR2YCC(c.bgr.data(), out.data());
        EXPECT_EQ(out, c.ycc);
    }
    for (int y : {0, 1, 77, 254, 255}) {
        Bytes p{static_cast<uint8_t>(y), 128, 128};
        KroZColor::YCC2BGR(p.data());
        EXPECT_EQ(p, Bytes(3, static_cast<uint8_t>(y)));
    }
}

// One pixel, a pixel in place, a padded run in place and two buffers of different steps give the
// same colours; bytes between pixels are not touched.
TEST_F(KroZColorTest, YccRunFormsAgree)
{
    const Bytes colours{10, 200, 30, 255, 0, 128, 1, 2, 3, 250, 251, 252};
    for (bool forward : {true, false}) {
        Bytes single(colours.size());
        for (size_t i = 0; i < colours.size(); i += 3)
            forward ? KroZColor::BGR2YCC(&colours[i], &single[i]) : KroZColor::YCC2BGR(&colours[i], &single[i]);

        Bytes padded;
        for (size_t i = 0; i < colours.size(); i += 3)
            padded.insert(padded.end(), {colours[i], colours[i + 1], colours[i + 2], 0xA5});
        Bytes inPlace = padded;
        forward ? KroZColor::BGR2YCC(inPlace.data(), 4, 4) : KroZColor::YCC2BGR(inPlace.data(), 4, 4);
        Bytes onePixel = padded;
        for (size_t i = 0; i < onePixel.size(); i += 4)
            forward ? KroZColor::BGR2YCC(&onePixel[i]) : KroZColor::YCC2BGR(&onePixel[i]);
        Bytes twoBuffers(colours.size() * 2, 0x5A);
        forward ? KroZColor::BGR2YCC(padded.data(), twoBuffers.data(), 4, 4, 6)
                : KroZColor::YCC2BGR(padded.data(), twoBuffers.data(), 4, 4, 6);
        for (size_t p = 0; p < 4; ++p) {
            const Bytes want(single.begin() + 3 * p, single.begin() + 3 * p + 3);
            EXPECT_EQ(Bytes(inPlace.begin() + 4 * p, inPlace.begin() + 4 * p + 3), want);
            EXPECT_EQ(inPlace[4 * p + 3], 0xA5);
            EXPECT_EQ(Bytes(onePixel.begin() + 4 * p, onePixel.begin() + 4 * p + 3), want);
            EXPECT_EQ(Bytes(twoBuffers.begin() + 6 * p, twoBuffers.begin() + 6 * p + 3), want);
            EXPECT_EQ(twoBuffers[6 * p + 3], 0x5A);
        }
        Bytes untouched = padded;
        KroZColor::BGR2YCC(untouched.data(), 0, 4);
        KroZColor::YCC2BGR(untouched.data(), -3, 4);
        EXPECT_EQ(untouched, padded);
    }
}

TEST_F(KroZColorTest, CmyAndPixelSizes)
{
    const Bytes bgr{10, 20, 30};
    Bytes cmy(3);
    ASSERT_EQ(KroZColor::BGR2CMY(bgr.data(), cmy.data(), 1, 3), 0);
    EXPECT_EQ(cmy, (Bytes{225, 235, 245}));
    Bytes back(3);
    ASSERT_EQ(KroZColor::CMY2BGR(cmy.data(), back.data(), 1, 3), 0);
    EXPECT_EQ(back, bgr);

    Bytes wide{10, 20, 30, 77, 0, 0, 255, 78};
    Bytes out(8, 0);
    ASSERT_EQ(KroZColor::BGR2CMY(wide.data(), out.data(), 2, 4), 0);
    EXPECT_EQ(out, (Bytes{225, 235, 245, 77, 0, 255, 255, 78}));
    ASSERT_EQ(KroZColor::BGR2CMY(wide.data(), wide.data(), 2, 4), 0) << "in place";
    EXPECT_EQ(wide, out);

    Bytes refused(10, 9);
    EXPECT_EQ(KroZColor::BGR2CMY(bgr.data(), refused.data(), 1, 5), -10002);
    EXPECT_EQ(KroZColor::CMY2BGR(bgr.data(), refused.data(), 1, 2), -10002);
    EXPECT_EQ(refused, Bytes(10, 9));
}

TEST_F(KroZColorTest, GreyForms)
{
    using Mono8 = int16_t (*)(uint8_t*, int, int);
    using Mono16 = int16_t (*)(uint16_t*, int, int);
    struct Case {
        const char* name;
        Mono8 mono8;
        Mono16 mono16;
        std::array<int, 3> bgr;
        int grey8;
        int grey16;
    };
    const Case cases[] = {
        {"weighted", KroZColor::BGR2MONO, KroZColor::BGR2MONO16, {1, 0, 0}, 1, 0},
        {"weighted", KroZColor::BGR2MONO, KroZColor::BGR2MONO16, {255, 255, 255}, 255, 255},
        {"weighted", KroZColor::BGR2MONO, KroZColor::BGR2MONO16, {0, 1, 2}, 2, 1},
        {"mean", KroZColor::BGR2MONO_AVG, KroZColor::BGR2MONO_AVG16, {1, 1, 2}, 1, 1},
        {"mean", KroZColor::BGR2MONO_AVG, KroZColor::BGR2MONO_AVG16, {255, 255, 254}, 254, 254},
        {"max", KroZColor::BGR2MONO_MAX, KroZColor::BGR2MONO_MAX16, {3, 200, 7}, 200, 200},
    };
    for (const Case& c : cases) {
        Bytes p8{static_cast<uint8_t>(c.bgr[0]), static_cast<uint8_t>(c.bgr[1]), static_cast<uint8_t>(c.bgr[2]), 42};
        Bytes q8 = p8;
        q8.insert(q8.end(), p8.begin(), p8.end());
        EXPECT_EQ(c.mono8(q8.data(), 2, 4), 0);
        const uint8_t g8 = static_cast<uint8_t>(c.grey8);
        EXPECT_EQ(q8, (Bytes{g8, g8, g8, 42, g8, g8, g8, 42})) << c.name;
        std::vector<uint16_t> p16{static_cast<uint16_t>(c.bgr[0]), static_cast<uint16_t>(c.bgr[1]),
                                  static_cast<uint16_t>(c.bgr[2]), 42};
        EXPECT_EQ(c.mono16(p16.data(), 1, 8), 0);
        const uint16_t g16 = static_cast<uint16_t>(c.grey16);
        EXPECT_EQ(p16, (std::vector<uint16_t>{g16, g16, g16, 42})) << c.name;
    }
    std::vector<uint16_t> big{65535, 65535, 65535, 1000, 0, 60000};
    KroZColor::BGR2MONO16(big.data(), 2, 6);
    EXPECT_EQ(big, (std::vector<uint16_t>{65535, 65535, 65535, 18100, 18100, 18100}));
}

TEST_F(KroZColorTest, BytesThroughTheirChannelTables)
{
    uint8_t inverse[256], half[256], same[256];
    for (int i = 0; i < 256; ++i) {
        inverse[i] = static_cast<uint8_t>(255 - i);
        half[i] = static_cast<uint8_t>(i / 2);
        same[i] = static_cast<uint8_t>(i);
    }
    Bytes p{10, 100, 200, 7, 0, 255, 1, 8};
    EXPECT_EQ(KroZColor::BGR2BGRwithTbl(p.data(), inverse, half, same, 2, 4), 0);
    EXPECT_EQ(p, (Bytes{245, 50, 200, 7, 255, 127, 1, 8}));
}

TEST_F(KroZColorTest, SkinTablesFollowTheirFormulaAndTellingRows)
{
    const int narrowHue[32] = {219, 255, 255, 174, 61, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                               0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 8, 38, 111};
    const int broadHue[32] = {255, 255, 255, 255, 164, 82, 32, 10, 4, 2, 1, 0, 0, 0, 0, 0,
                              0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 4, 9, 21, 53, 111, 196};
    const auto& t0 = KroZColor::m_SkinJudgeTbl0;
    const auto& t1 = KroZColor::m_SkinJudgeTbl1;
    EXPECT_TRUE(std::equal(t0.begin(), t0.end(), SkinTable(narrowHue, {1, 4, 10, 15}, {1, 5, 13, 18}, 0).begin()));
    EXPECT_TRUE(std::equal(t1.begin(), t1.end(), SkinTable(broadHue, {-1, 4, 10, 17}, {-3, 5, 13, 20}, 36).begin()));

    const int tellingHues[] = {0, 1, 2, 3, 4, 5, 6, 7, 28, 29, 30, 31};
    const int narrowRow[] = {219, 255, 255, 174, 61, 11, 0, 0, 1, 8, 38, 111};
    const int broadRow[] = {255, 255, 255, 255, 164, 82, 32, 10, 21, 53, 111, 196};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(Skin(t0, 12, 5, tellingHues[i]), narrowRow[i]) << "hue cell " << tellingHues[i];
        EXPECT_EQ(Skin(t1, 12, 5, tellingHues[i]), broadRow[i]) << "hue cell " << tellingHues[i];
    }
    for (int v = 0; v < 16; ++v)
        for (int s = 0; s < 16; ++s) {
            bool broadSeen = false;
            for (int h = 0; h < 32; ++h) {
                if (v <= 1 || (h >= 10 && h <= 21)) {
                    EXPECT_EQ(Skin(t0, v, s, h), 0) << v << " " << s << " " << h;
                }
                broadSeen = broadSeen || Skin(t1, v, s, h) != 0;
                if (s == 0 && v >= 12) {
                    EXPECT_GE(Skin(t1, v, s, h), 29);
                    EXPECT_LE(Skin(t1, v, s, h), 67);
                }
            }
            EXPECT_TRUE(broadSeen) << "row " << v << " " << s;
        }
}

TEST_F(KroZColorTest, SkinJudgeInterpolatesBetweenCells)
{
    for (int h = 0; h < 256; h += 8)
        for (int s = 0; s < 256; s += 16)
            for (int v = 0; v < 256; v += 16) {
                uint8_t skin0 = 0, skin1 = 0;
                KroZColor::JudgeSkinBL_HSV(static_cast<uint8_t>(h), static_cast<uint8_t>(s), static_cast<uint8_t>(v),
                                           &skin0, &skin1);
                ASSERT_EQ(skin0, Skin(KroZColor::m_SkinJudgeTbl0, v / 16, s / 16, h / 8));
                ASSERT_EQ(skin1, Skin(KroZColor::m_SkinJudgeTbl1, v / 16, s / 16, h / 8));
            }
    // Half way between hue cells 3 and 4 of the telling row; hue 255 stays inside cell 31.
    uint8_t skin0 = 0, skin1 = 0;
    KroZColor::JudgeSkinBL_HSV(28, 80, 192, &skin0, &skin1);
    EXPECT_EQ(skin0, (174 + 61) / 2);
    EXPECT_EQ(skin1, (255 + 164) / 2);
    KroZColor::JudgeSkinBL_HSV(255, 80, 192, &skin0, nullptr);
    EXPECT_EQ(skin0, 111);
    KroZColor::JudgeSkinBL_HSV(28, 80, 192, nullptr, nullptr);
}

// Line filters call Init from their own start while others already convert.
TEST(KroZColorInitThread, ConvertingWhileOthersInitialise)
{
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&wrong, t] {
            KroZColor::Init();
            for (int i = 0; i < 2000; ++i) {
                const uint8_t bgr[3] = {static_cast<uint8_t>(i), static_cast<uint8_t>(t * 40), 255};
                uint8_t ycc[3];
                KroZColor::BGR2YCC(bgr, ycc);
                const auto want = YccDirect(bgr[0], bgr[1], bgr[2]);
                if (!std::equal(ycc, ycc + 3, want.begin()))
                    ++wrong;
                if (i % 500 == 0)
                    KroZColor::Init();
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}
