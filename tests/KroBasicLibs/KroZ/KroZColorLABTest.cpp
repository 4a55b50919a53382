#include "KroZColorLAB.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "ColorConvTestSupport.h"

namespace {

using Space = ColorConvSpace;
const auto& kSpaces = kColorConvSpaces;

}  // namespace

TEST(KroZColorLAB, BlackAndWhiteAtLevel4095)
{
    KroZColorLAB conv;
    ASSERT_EQ(conv.Set(KroZMatrix3::m_unit, 4095), 0);
    EXPECT_EQ(conv.GetForwardTop() + 1, 32760);
    const _KROZPIXEL48 in[2] = {{0, 0, 0}, {4095, 4095, 4095}};
    _KROZPIXEL48LAB out[2];
    ASSERT_EQ(conv.Convert(in, out, 2), 0);
    EXPECT_EQ(out[0].l, 0);
    EXPECT_EQ(out[0].a, 0);
    EXPECT_EQ(out[0].b, 0);
    EXPECT_EQ(out[1].l, 25471);
    EXPECT_LE(std::abs(out[1].a), 1);
    EXPECT_LE(std::abs(out[1].b), 1);
    // Lab black indexes X at 8828 and Z at 3531, both 0.
    const _KROZPIXEL48LAB black = {0, 0, 0};
    _KROZPIXEL48 back = {9, 9, 9};
    ASSERT_EQ(conv.Rconvert(&black, &back, 1), 0);
    EXPECT_EQ(ColorConvMaxDifference(back, {0, 0, 0}), 0);
}

TEST(KroZColorLAB, SetFollowsTheUCSRules)
{
    KroZColorLAB conv;
    for (int white : {0, -7, 65536})
        EXPECT_EQ(conv.Set(KroZMatrix3::m_unit, white), -1) << white;
    EXPECT_EQ(conv.GetForwardTop(), -1);
    const _KROZVECTOR2 same[3] = {{0.2, 0.4}, {0.2, 0.4}, {0.2, 0.4}};
    EXPECT_EQ(conv.Set(same, 4095), KROZ_ERR_SINGULAR);
    ASSERT_EQ(conv.Set(KroZColorCIE::m_V3sRGB, 4095), 0);
    const KroZColorLAB copy(conv);
    EXPECT_TRUE(copy.CopiedCompletely(conv));
    const _KROZPIXEL48 in = {100, 2000, 3000};
    _KROZPIXEL48LAB a, b;
    conv.Convert(&in, &a, 1);
    copy.Convert(&in, &b, 1);
    EXPECT_EQ(a.l, b.l);
    EXPECT_EQ(a.a, b.a);
    EXPECT_EQ(a.b, b.b);
}

TEST(KroZColorLAB, MatchesLittleCMSWithinDeltaE2000)
{
    for (const Space& s : kSpaces) {
        for (int white : {4095, 65535}) {
            KroZColorLAB conv;
            ASSERT_EQ(conv.Set(s.primaries, white), 0);
            const ColorConvLcmsReference reference(s.primaries, white);
            const cmsCIELab whiteLab = reference.Lab(white, white, white);
            EXPECT_NEAR(whiteLab.L, 99.5, 0.05);
            const std::vector<_KROZPIXEL48> in = ColorConvGridAndRandom(white);
            std::vector<_KROZPIXEL48LAB> out(in.size());
            conv.Convert(in.data(), out.data(), static_cast<int>(in.size()));
            double worst = 0;
            for (size_t i = 0; i < in.size(); ++i) {
                const cmsCIELab theirs = reference.Lab(in[i].r, in[i].g, in[i].b);
                const cmsCIELab ours = {out[i].l / 256.0, out[i].a / 128.0, out[i].b / 128.0};
                worst = std::max(worst, cmsCIE2000DeltaE(&ours, &theirs, 1, 1, 1));
            }
            EXPECT_LE(worst, 0.5) << s.name << " white " << white;
        }
    }
}

// Integer Y in the reverse tables and L* in 1/256 bound how closely a pixel comes back.
TEST(KroZColorLAB, RoundTrips)
{
    struct Case {
        const Space& space;
        int white;
        int tolerance;
    };
    const Case cases[] = {{kSpaces[0], 4095, 10}, {kSpaces[1], 4095, 10}, {kSpaces[2], 4095, 24},
                          {kSpaces[0], 65535, 64}, {kSpaces[2], 65535, 128}};
    for (const Case& c : cases) {
        KroZColorLAB conv;
        ASSERT_EQ(conv.Set(c.space.primaries, c.white), 0);
        const std::vector<_KROZPIXEL48> in = ColorConvGridAndRandom(c.white);
        std::vector<_KROZPIXEL48LAB> lab(in.size());
        std::vector<_KROZPIXEL48> back(in.size());
        conv.Convert(in.data(), lab.data(), static_cast<int>(in.size()));
        conv.Rconvert(lab.data(), back.data(), static_cast<int>(in.size()));
        int worst = 0;
        for (size_t i = 0; i < in.size(); ++i)
            worst = std::max(worst, ColorConvMaxDifference(in[i], back[i]));
        EXPECT_LE(worst, c.tolerance) << c.space.name << " white " << c.white;
        // In place.
        std::vector<_KROZPIXEL48> line(in.begin(), in.begin() + 500);
        conv.Convert(line.data(), reinterpret_cast<_KROZPIXEL48LAB*>(line.data()), 500);
        for (int i = 0; i < 500; ++i)
            ASSERT_EQ(reinterpret_cast<_KROZPIXEL48LAB*>(line.data())[i].l, lab[static_cast<size_t>(i)].l);
    }
}

TEST(KroZColorLAB, ExtremeWordsReadTheTablesEnds)
{
    KroZColorLAB conv;
    ASSERT_EQ(conv.Set(KroZColorCIE::m_V3KRORGB, 65535), 0);
    // Far beyond both ends of the X and Z tables: the indices are limited to entries 0 and
    // 76799, so these pairs read the same entries.
    const _KROZPIXEL48LAB in[4] = {{65535, 32767, -32768}, {65535, 30000, -30000}, {0, -32768, 32767}, {0, -30000, 30000}};
    _KROZPIXEL48 out[4];
    ASSERT_EQ(conv.Rconvert(in, out, 4), 0);
    EXPECT_EQ(ColorConvMaxDifference(out[0], out[1]), 0);
    EXPECT_EQ(ColorConvMaxDifference(out[2], out[3]), 0);
    EXPECT_EQ(ColorConvMaxDifference(out[2], {0, 0, 0}), 0);
}
