#include "KroZColorLimit.h"

#include <array>
#include <gtest/gtest.h>
#include <random>

namespace {

using Triple = std::array<int, 3>;

Triple Ex4(Triple t, int max, int lum, int hue, int highest)
{
    KroZColorLimit::LimitForHueSaveEx4(t[0], t[1], t[2], max, lum, hue, highest);
    return t;
}

Triple Ex(Triple t, int max, int lum, int hue)
{
    KroZColorLimit::LimitForHueSaveEx(&t[0], &t[1], &t[2], max, lum, hue);
    return t;
}

Triple ExHS(Triple t, int max, int lum, int hue)
{
    KroZColorLimit::LimitForHueSaveEx_HS(&t[0], &t[1], &t[2], max, lum, hue);
    return t;
}

}  // namespace

TEST(KroZColorLimit, MethodEx4Examples)
{
    struct Case {
        Triple in;
        int lum, hue, highest;
        Triple out;
    };
    const Case cases[] = {
        {{10, 1000, 0}, 256, 256, 0, {10, 1000, 0}},          // in range: unchanged
        {{-100, 500, 500}, 256, 256, 0, {0, 475, 476}},       // luminance 2:5:3 taken, then hue
        {{-5, -6, -7}, 256, 256, 16, {0, 0, 0}},
        {{1200, 300, 100}, 256, 256, 0, {1000, 370, 230}},    // excess shared, ratio 900:1100 kept
        {{3000, 3000, 3000}, 256, 256, 16, {3000, 3000, 3000}},
        {{3000, 3000, 3000}, 256, 256, 0, {1000, 1000, 1000}},
        {{1200, 300, 100}, 0, 0, 0, {1000, 300, 100}},        // plain clip above
        {{-100, 500, 1500}, 0, 0, 0, {0, 523, 1000}},         // still lifted below
        {{1500, 1400, 100}, 256, 256, 0, {1000, 1000, 1000}}, // two above, third saturates
        {{1100, 1050, 100}, 256, 0, 0, {1000, 1000, 250}},    // two above, excess to the third
        {{900000, 900000, 900000}, 256, 0, 256, {0xFFFF, 0xFFFF, 0xFFFF}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ex4(c.in, 1000, c.lum, c.hue, c.highest), c.out)
            << c.in[0] << "," << c.in[1] << "," << c.in[2] << " lum " << c.lum << " hue " << c.hue;
}

TEST(KroZColorLimit, MethodExExamples)
{
    struct Case {
        Triple in;
        int lum, hue;
        Triple out;
    };
    const Case cases[] = {
        {{0, 1000, 999}, 256, 256, {0, 1000, 999}},
        {{1200, 300, 100}, 256, 256, {1000, 370, 230}},
        {{1200, 300, 100}, 0, 256, {1000, 280, 120}},    // sum as if the excess were cut
        {{1001, 2000, 3000}, 256, 256, {1000, 1000, 1000}},
        {{-50, 1200, 600}, 256, 256, {200, 1000, 600}},  // negatives cut; the hue ratio lifts c0
        {{1200, 1100, 100}, 256, 128, {1000, 971, 428}},  // over-limit parts halved first
        {{1200, 300, 100}, 0, -1, {1000, 300, 100}},      // no compression below the limit
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ex(c.in, 1000, c.lum, c.hue), c.out) << c.in[0] << "," << c.in[1] << "," << c.in[2];
        EXPECT_EQ(ExHS(c.in, 1000, c.lum, c.hue), c.out);
    }
}

// Callers index tables with the results, so with the highest factor 0 every output must lie in
// 0..max whatever comes in, including values that overflowed 32-bit products before.
TEST(KroZColorLimit, OutputsStayInRangeForAnyInput)
{
    struct FactorSet {
        int max, lum, hue;
    };
    const FactorSet sets[] = {{65535, 256, 256}, {65535, 128, 64}, {65535, 0, 256}, {65535, -1, -1},
                              {4095, 256, 0},    {1000, 200, 256}};
    std::mt19937 rng(113);
    for (const FactorSet& f : sets) {
        std::uniform_int_distribution<int> near(-2 * f.max, 3 * f.max);
        std::uniform_int_distribution<int> any(INT32_MIN, INT32_MAX);
        for (int n = 0; n < 1000000; ++n) {
            auto draw = [&] { return n % 8 == 0 ? any(rng) : near(rng); };
            const Triple in{draw(), draw(), draw()};
            const Triple a = Ex4(in, f.max, f.lum, f.hue, 0);
            const Triple b = Ex(in, f.max, f.lum, f.hue);
            const Triple c = ExHS(in, f.max, f.lum, f.hue);
            for (int k = 0; k < 3; ++k) {
                ASSERT_GE(a[k], 0) << in[0] << "," << in[1] << "," << in[2] << " factors " << f.lum << "," << f.hue;
                ASSERT_LE(a[k], f.max) << in[0] << "," << in[1] << "," << in[2] << " factors " << f.lum << ","
                                       << f.hue;
                ASSERT_GE(b[k], 0) << in[0] << "," << in[1] << "," << in[2];
                ASSERT_LE(b[k], f.max) << in[0] << "," << in[1] << "," << in[2];
            }
            ASSERT_EQ(b, c);
        }
    }
}

TEST(KroZColorLimit, HighestFactorLiftsAllThreeEquallyUpTo16Bits)
{
    const Triple t = Ex4({5000, 5000, 9000}, 4000, 256, 256, 16);
    EXPECT_EQ(t[0], t[1]);
    EXPECT_EQ(t[1], t[2]);
    EXPECT_GT(t[0], 4000);
    EXPECT_EQ(Ex4({60000, 60000, 60000}, 50000, 256, 256, 48), (Triple{0xFFFF, 0xFFFF, 0xFFFF}));
}
