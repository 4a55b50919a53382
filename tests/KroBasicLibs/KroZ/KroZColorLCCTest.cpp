#include "KroZColorLCC.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>

#include "KroZProfileCounter.h"

namespace {

using Method = KroZColorLCC::_LGAMMA_METHOD;

KROZSTATUS SetMethod(KroZColorLCC& lcc, Method method, const _KROZPIXEL64* maxPixel = nullptr, double gamma = 1.0,
                     const double* p = nullptr, const double* q = nullptr, const _KROZPIXEL192F* white = nullptr)
{
    return lcc.Set(nullptr, method, white, maxPixel, gamma, 1.0, p, q);
}

unsigned short Entry(const KroZBuffer<unsigned short>& table, int i) { return table.GetBuffer()[i]; }

}  // namespace

TEST(KroZColorLCC, DefaultWeightsAndLinearLightness)
{
    KroZColorLCC lcc;
    ASSERT_EQ(SetMethod(lcc, KroZColorLCC::LGAMMA_NONE), 0);
    EXPECT_EQ(lcc.GetWeightB(), 5041u);
    EXPECT_EQ(lcc.GetWeightG(), 7562u);
    EXPECT_EQ(lcc.GetWeightR(), 3781u);
    EXPECT_EQ(lcc.GetKB(), -10082);
    EXPECT_EQ(lcc.GetKR(), -7562);
    EXPECT_EQ(lcc.GetLTable().GetBuffer(), nullptr);
    EXPECT_EQ(lcc.CalcL(_KROZPIXEL48{65535, 65535, 65535}), 65535u);
    // The inverse matrix by rows B, G, R over (L, C1, C2).
    const double wB = 4.0 / 13, wR = 3.0 / 13;
    const double expected[3][3] = {{1, 2 - 2 * wB, -2 * wR}, {1, -2 * wB, -2 * wR}, {1, -2 * wB, 2 - 2 * wR}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(lcc.GetRevMatrix().At(r, c), expected[r][c], 1e-12);
    const _KROZVECTOR2 even = {1.0, 1.0};
    ASSERT_EQ(lcc.Set(&even, KroZColorLCC::LGAMMA_NONE, nullptr, nullptr, 1, 1, nullptr, nullptr), 0);
    EXPECT_EQ(lcc.GetWeightG(), 5461u);
}

TEST(KroZColorLCC, RefusedSettings)
{
    const double zero = 0.0, one = 1.0, two = 2.0;
    const _KROZPIXEL192F black = {0, 0, 0};
    const _KROZVECTOR2 noSum = {1.0, -0.5};  // x + xy + y = 0
    struct Case {
        const char* what;
        const _KROZVECTOR2* weight;
        int method;
        const _KROZPIXEL192F* white;
        double gamma;
        const double* p;
        const double* q;
        KROZSTATUS status;
    };
    const Case cases[] = {
        {"weights without a finite sum", &noSum, 1, nullptr, 1, nullptr, nullptr, KROZ_ERR_SINGULAR},
        {"unknown method", nullptr, 5, nullptr, 1, nullptr, nullptr, -1},
        {"negative method", nullptr, -1, nullptr, 1, nullptr, nullptr, -1},
        {"white level 0, CIE L*", nullptr, 1, &black, 1, nullptr, nullptr, -1},
        {"white level 0, power", nullptr, 2, &black, 2.2, nullptr, nullptr, -1},
        {"gamma 0", nullptr, 2, nullptr, 0.0, nullptr, nullptr, -1},
        {"gamma negative", nullptr, 2, nullptr, -2.2, nullptr, nullptr, -1},
        {"gamma infinite", nullptr, 2, nullptr, std::numeric_limits<double>::infinity(), nullptr, nullptr, -1},
        {"gamma NaN", nullptr, 2, nullptr, std::nan(""), nullptr, nullptr, -1},
        {"noise without q", nullptr, 3, nullptr, 1, &one, nullptr, -1},
        {"noise without p", nullptr, 3, nullptr, 1, nullptr, &one, -1},
        {"noise with q = 0", nullptr, 3, nullptr, 1, &two, &zero, -1},
    };
    for (const Case& c : cases) {
        KroZColorLCC lcc;
        ASSERT_EQ(SetMethod(lcc, KroZColorLCC::LGAMMA_CIE_L), 0);
        EXPECT_EQ(lcc.Set(c.weight, static_cast<Method>(c.method), c.white, nullptr, c.gamma, 1.0, c.p, c.q), c.status)
            << c.what;
        // A singular matrix is found before the old tables are let go; every other refusal
        // comes before any new table is built.
        const bool bEmpty = c.status != KROZ_ERR_SINGULAR;
        EXPECT_EQ(lcc.GetLTable().GetBuffer() == nullptr, bEmpty) << c.what;
        EXPECT_EQ(lcc.GetRevLTable().GetBuffer() == nullptr, bEmpty) << c.what;
    }
}

TEST(KroZColorLCC, LightnessMethods)
{
    KroZColorLCC lcc;
    // CIE L*: full range without white or maximum pixels.
    ASSERT_EQ(SetMethod(lcc, KroZColorLCC::LGAMMA_CIE_L), 0);
    ASSERT_EQ(lcc.GetLTable().GetCount(), 65537);
    EXPECT_EQ(Entry(lcc.GetLTable(), 65535), 65535);
    EXPECT_EQ(Entry(lcc.GetLTable(), 0), 0);
    EXPECT_NEAR(Entry(lcc.GetLTable(), 11796), 65535 * 0.4950, 5);  // Y 0.18 is L* 49.50
    EXPECT_EQ(Entry(lcc.GetRevLTable(), 65535), 65535);

    // Power curve: gamma 1 is linear without tables; gamma 2.2 is a square-root-like curve
    // whose slope near black is limited to 8.
    ASSERT_EQ(SetMethod(lcc, KroZColorLCC::LGAMMA_POWER, nullptr, 1.0), 0);
    EXPECT_EQ(lcc.GetLTable().GetBuffer(), nullptr);
    ASSERT_EQ(SetMethod(lcc, KroZColorLCC::LGAMMA_POWER, nullptr, 2.2), 0);
    EXPECT_EQ(Entry(lcc.GetLTable(), 10), 80);
    EXPECT_NEAR(Entry(lcc.GetLTable(), 32768), 65535 * std::pow(0.5, 1 / 2.2), 40);
    EXPECT_NEAR(Entry(lcc.GetRevLTable(), Entry(lcc.GetLTable(), 32768)), 32768, 60);
    EXPECT_EQ(Entry(lcc.GetRevLTable(), 80), 10);
    // Below 1 the limits win everywhere: 8x forward, x/8 back.
    ASSERT_EQ(SetMethod(lcc, KroZColorLCC::LGAMMA_POWER, nullptr, 0.5), 0);
    EXPECT_EQ(Entry(lcc.GetLTable(), 1000), 8000);

    // Noise model with p = 0: round(sqrt(M i)).
    const _KROZPIXEL64 maxPixel = {4000, 4000, 4000, 0};
    const double p = 0.0, q = 3.0;
    ASSERT_EQ(SetMethod(lcc, KroZColorLCC::LGAMMA_NOISE, &maxPixel, 1.0, &p, &q), 0);
    EXPECT_EQ(Entry(lcc.GetLTable(), 4000), 4000);
    EXPECT_EQ(Entry(lcc.GetLTable(), 1000), 2000);
    EXPECT_EQ(Entry(lcc.GetLTable(), 1), 63);
    // Each inverse entry: the rounded mean input of the first run reaching it.
    EXPECT_EQ(Entry(lcc.GetRevLTable(), 2000), 1000);
    EXPECT_EQ(Entry(lcc.GetRevLTable(), 0), 0);
    EXPECT_EQ(Entry(lcc.GetRevLTable(), 63), 1);

    // Cube root scaled to the table top, here the white level raised by the headroom.
    ASSERT_EQ(lcc.Set(nullptr, KroZColorLCC::LGAMMA_CUBE_ROOT, nullptr, &maxPixel, 1.0, 1.5, nullptr, nullptr), 0);
    EXPECT_EQ(lcc.GetLTable().GetCount(), 65536);  // top: max(65535, 6000) clamped
    ASSERT_EQ(lcc.Set(nullptr, KroZColorLCC::LGAMMA_CUBE_ROOT, nullptr, nullptr, 1.0, 1.0, nullptr, nullptr), 0);
    EXPECT_EQ(Entry(lcc.GetLTable(), 8192), static_cast<int>(std::floor(65536 * 0.5 + 0.5)));
    EXPECT_EQ(Entry(lcc.GetRevLTable(), 32768), 8192);
}

TEST(KroZColorLCC, SplitAndRebuildPixels)
{
    KroZColorLCC lcc;
    ASSERT_EQ(SetMethod(lcc, KroZColorLCC::LGAMMA_NONE), 0);
    _KROZPIXEL48LCC v;
    lcc.BGR2LCC(&v, _KROZPIXEL48{100, 101, 104});
    EXPECT_EQ(v.c1, -1);
    EXPECT_EQ(v.c2, 1);
    lcc.BGR2LCC(&v, _KROZPIXEL64{0, 65535, 65535, 9});
    EXPECT_EQ(v.c1, -32768);
    EXPECT_EQ(v.c2, 0);

    std::mt19937 rng(109);
    std::uniform_int_distribution<int> d(0, 65535);
    int worst = 0;
    for (int i = 0; i < 100000; ++i) {
        const _KROZPIXEL64 in = {static_cast<uint16_t>(d(rng)), static_cast<uint16_t>(d(rng)),
                                 static_cast<uint16_t>(d(rng)), 1234};
        lcc.BGR2LCC(&v, in);
        _KROZPIXEL64 out = {0, 0, 0, 77};
        lcc.LLCC2BGR(&out, v.l, v);
        worst = std::max({worst, std::abs(out.b - in.b), std::abs(out.g - in.g), std::abs(out.r - in.r)});
        ASSERT_EQ(out.a, 77);
    }
    // The chroma comes back scaled by L / (L + 1) through 14-bit coefficients.
    EXPECT_LE(worst, 8);

    // A black pixel made white with full chroma: the ratio times the chroma needs 46 bits.
    const _KROZPIXEL48LCC dark = {0, 32767, 0};
    _KROZPIXEL48 out;
    lcc.LLCC2BGR(&out, 65535, dark);
    EXPECT_EQ(out.b, 65535);
    EXPECT_EQ(out.g, 45372);
    EXPECT_EQ(out.r, 45372);
}

TEST(KroZColorLCC, ProfileCountsRoundTripDifferences)
{
    KroZColorLCC::TestProfileGosa(0, 0, 0, 1, 1, 1);
    const int before = KroZProfileCounter::m_List.GetNum();
    KroZProfileCounter::SetProfile(1);
    KroZColorLCC::TestProfileGosa(10, 10, 10, 11, 10, 100);
    KroZProfileCounter::SetProfile(0);
    EXPECT_EQ(KroZProfileCounter::m_List.GetNum(), before + 3);
    int found = 0;
    for (int i = 0; i < KroZProfileCounter::m_List.GetNum(); ++i) {
        const KroZProfileCounter* c = KroZProfileCounter::m_List.Get(i);
        if (std::strstr(c->GetName(), "KroZColorLCC::TestProfileGosa()") != nullptr) {
            EXPECT_EQ(c->GetTotal(), 1u);
            ++found;
        }
    }
    EXPECT_EQ(found, 3);
}
