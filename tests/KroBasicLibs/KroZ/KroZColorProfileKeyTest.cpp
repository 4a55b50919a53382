// Cache keys of curve sets and of the profile's built conversion.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CurveTestSupport.h"
#include "KroZColorProfile.h"

namespace {

KroZColorNonlinear SetOf(const Points& blue, const Points& green, const Points& red)
{
    KroZColorNonlinear set;
    set.m_Curve[0] = Curve(blue, 1);
    set.m_Curve[1] = Curve(green, 1);
    set.m_Curve[2] = Curve(red, 1);
    return set;
}

const Points kBend = {{0, 0}, {0.5, 0.4}, {1, 1}};
const Points kLift = {{0, 0.1}, {1, 1}};

}  // namespace

TEST(KroZColorProfileKey, SetNonLinearMixesTheActiveCurvesInChannelOrder)
{
    KroZCacheManKey none;
    none.SetNonLinear(KroZColorNonlinear());
    EXPECT_TRUE(none.IsEmpty());

    const KroZColorNonlinear set = SetOf(kBend, {}, kLift);
    KroZCacheManKey key;
    key.SetNonLinear(set);
    KroZCacheManKey byHand;
    byHand.SetPolyLine(set.m_Curve[0]);
    byHand.SetPolyLine(set.m_Curve[1]);
    byHand.SetPolyLine(set.m_Curve[2]);
    EXPECT_EQ(key, byHand);

    // Scale values are the owner's business; swapped channels are a different set.
    KroZColorNonlinear rescaled = set;
    rescaled.m_FullScale = 255.0;
    rescaled.m_RedMultiplier = 3.0;
    KroZCacheManKey same;
    same.SetNonLinear(rescaled);
    EXPECT_EQ(same, key);
    KroZCacheManKey swapped;
    swapped.SetNonLinear(SetOf(kLift, {}, kBend));
    EXPECT_NE(swapped, key);
}

TEST(KroZColorProfileKey, DefaultProfileKeyMixesItsStagesInOrder)
{
    KroZColorProfile p;
    KroZCacheManKey want;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            want.SetFLT64(i == j ? 1.0 : 0.0);
    for (int c = 0; c < 3; ++c)
        want.SetFLT64(1.0);
    want.SetFLT64(255.0);
    want.SetFLT64(1.0);
    want.Append(static_cast<unsigned>(-1));
    want.Append(static_cast<unsigned>(-1));
    want.Append(2147483647u);
    want.Append16(0);
    want.SetPolyLine(KroZCnvPolyLine());
    EXPECT_EQ(p.GetCacheManKey(0), want);
    EXPECT_TRUE(p.IsCacheValid());

    KroZCacheManKey withOutput = want;
    withOutput.Append16(1);
    withOutput.Append(1);
    withOutput.Append(static_cast<unsigned>(-1));
    withOutput.Append16(0);
    EXPECT_EQ(p.GetCacheManKey(1), withOutput);
}

TEST(KroZColorProfileKey, EveryKeyedInputChangesTheKey)
{
    const _KROZMATRIX3 tilt = {{{{1, 0.1, 0}}, {{0, 1, 0}}, {{0, 0, 1}}}};
    const _KROZVECTOR3 offset = {{0.01, 0, 0}};
    const KroZColorNonlinear set = SetOf(kBend, kBend, kBend);
    const KroZCnvPolyLine bend = Curve(kBend, 1);
    struct Case {
        const char* name;
        std::function<void(KroZColorProfile&)> change;
    };
    const Case cases[] = {
        {"linear matrix", [&](KroZColorProfile& p) { p.SetLinear(&tilt, nullptr, nullptr, nullptr); }},
        {"gains", [](KroZColorProfile& p) { p.SetLinearWhiteBalance(2.0, 1.0); }},
        {"nonlinear", [&](KroZColorProfile& p) { p.SetNonLinear(&set); }},
        {"after nonlinear 0", [&](KroZColorProfile& p) { p.SetAfterNonLinear0(&set); }},
        {"after tone", [&](KroZColorProfile& p) { p.SetAfterTone(&set); }},
        {"after gamma", [](KroZColorProfile& p) { p.SetAfterGamma(1.2); }},
        {"after nonlinear 1", [&](KroZColorProfile& p) { p.SetAfterNonLinear1(&set); }},
        {"average tone", [&](KroZColorProfile& p) { p.SetAvgTone(&bend); }},
        {"point-x maximum", [](KroZColorProfile& p) { p.SetPointxMax(4095.0); }},
        {"gamma", [](KroZColorProfile& p) { p.SetGamma(2.2); }},
        {"luminance factor", [](KroZColorProfile& p) { p.m_ColorLimitLuminanceFact = 128; }},
        {"hue factor", [](KroZColorProfile& p) { p.m_ColorLimitHueFact = 64; }},
        {"highest value", [](KroZColorProfile& p) { p.m_ColorLimitHighest = 200; }},
        {"limit mode", [](KroZColorProfile& p) { p.m_ColorLimitMode = 1; }},
        {"tone", [&](KroZColorProfile& p) { p.SetTone(&bend); }},
        {"front matrix", [&](KroZColorProfile& p) { p.SetFrontMatrix(&tilt); }},
        {"after matrix", [&](KroZColorProfile& p) { p.SetAfterMatrix(&tilt); }},
        {"first transform", [&](KroZColorProfile& p) { p.SetFirstTransform(&tilt, nullptr); }},
        {"first offset", [&](KroZColorProfile& p) { p.SetFirstTransform(nullptr, &offset); }},
        {"final matrix", [&](KroZColorProfile& p) { p.SetFinalMatrix(&tilt); }},
        {"range percentage", [](KroZColorProfile& p) { p.SetEnvironment(1.0, 255.0, nullptr, 50.0, 1, 1, 1); }},
        {"red multiplier", [](KroZColorProfile& p) { p.SetEnvironment(1.0, 255.0, nullptr, 100.0, 2, 1, 1); }},
        {"blue multiplier", [](KroZColorProfile& p) { p.SetEnvironment(1.0, 255.0, nullptr, 100.0, 1, 2, 1); }},
        {"common multiplier", [](KroZColorProfile& p) { p.SetEnvironment(1.0, 255.0, nullptr, 100.0, 1, 1, 2); }},
    };
    const KroZCacheManKey base = KroZColorProfile().GetCacheManKey(0);
    for (const Case& c : cases) {
        KroZColorProfile p;
        c.change(p);
        p.DisposeCache();
        EXPECT_NE(p.GetCacheManKey(0), base) << c.name;
    }

    // The default environment set explicitly keeps the plain key.
    KroZColorProfile usual;
    usual.SetEnvironment(1.0, 255.0, nullptr, 100.0, 1, 1, 1);
    EXPECT_EQ(usual.GetCacheManKey(0), base);

    // Output settings reach only the key with output.
    const struct {
        const char* name;
        std::function<void(KroZColorProfile&)> change;
    } outputs[] = {
        {"toe", [](KroZColorProfile& p) { p.m_bToe = 0; }},
        {"oversampling", [](KroZColorProfile& p) { p.m_nOverSampling = 16; }},
        {"output maximum", [](KroZColorProfile& p) { p.m_nOutputMax = 255; }},
        {"final dither", [](KroZColorProfile& p) { p.m_bFinalDither = 1; }},
    };
    const KroZCacheManKey baseOut = KroZColorProfile().GetCacheManKey(1);
    for (const auto& o : outputs) {
        KroZColorProfile p;
        o.change(p);
        p.DisposeCache();
        EXPECT_EQ(p.GetCacheManKey(0), base) << o.name;
        EXPECT_NE(p.GetCacheManKey(1), baseOut) << o.name;
    }
}

TEST(KroZColorProfileKey, CopyBuildsItsOwnTablesUnderTheSameKey)
{
    KroZColorProfile p;
    const KroZCnvPolyLine bend = Curve(kBend, 1);
    p.SetEnvironment(2.2, 4095, &bend, 100, 1, 1, 1);
    const KroZCacheManKey key = p.GetCacheManKey(1);
    const KroZColorProfile copy(p);
    EXPECT_FALSE(copy.IsCacheValid());
    EXPECT_EQ(copy.GetCacheManKey(1), key);
    EXPECT_NE(copy.m_FrontTbl.m_pBuffer, p.m_FrontTbl.m_pBuffer);
    KroZColorProfile assigned;
    assigned = p;
    EXPECT_EQ(assigned.GetCacheManKey(1), key);
}
