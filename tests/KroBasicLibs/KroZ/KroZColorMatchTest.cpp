#include "KroZColorMatch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "KroZColorChart.h"
#include "KroZColorMatrix.h"
#include "KroZColorNonlinear.h"
#include "KroZColorProfile.h"

namespace {

constexpr int kValid = 100;

void AddScan(KroZColorChart& chart, const KroZVector3& measured, const KroZVector3& target, bool gray,
             double weight = 1.0)
{
    KroZColorPatchScan s;
    s.m_Target = target;
    s.m_Weight = weight;
    s.m_bGray = gray ? 1 : 0;
    s.m_nValid = kValid;
    s.m_Sum = measured * kValid;
    chart.m_Scans.push_back(s);
}

struct Fit {
    KroZMatrix3 matrix;
    double r = 0, b = 0, g = 0;
    bool curves = false, cut = false;
};

Fit Result(const KroZColorProfile& profile)
{
    Fit f;
    EXPECT_EQ(profile.GetLinear(&f.matrix, &f.r, &f.b, &f.g), 0);
    KroZColorNonlinear set;
    EXPECT_EQ(profile.GetNonLinear(&set), 0);
    f.curves = set.IsActive();
    EXPECT_EQ(profile.GetAfterNonLinear0(&set), 0);
    f.cut = set.IsActive();
    return f;
}

class KroZColorMatchTest : public ::testing::Test {
protected:
    KroZColorMatchTest() { m_Match.m_pEstimator = &m_Estimator; }
    int16_t Match(const KroZColorChart& chart, unsigned char nonLinear = 0, unsigned char blackLevel = 0)
    {
        return m_Match.ColorMatching(&m_Profile, chart, nonLinear, 65535, -1, blackLevel);
    }
    KroZColorMatrix m_Estimator;
    KroZColorMatch m_Match;
    KroZColorProfile m_Profile;
};

// Neutrals with measured greens 200, 120 and 40 on neutral targets.
KroZColorChart ThreeNeutrals()
{
    KroZColorChart chart;
    AddScan(chart, {100, 200, 150}, {220, 220, 220}, true);
    AddScan(chart, {60, 120, 90}, {150, 150, 150}, true);
    AddScan(chart, {20, 40, 30}, {30, 30, 30}, true);
    return chart;
}

TEST_F(KroZColorMatchTest, NeutralsGiveGainsFromTheSecondBrightest)
{
    ASSERT_EQ(Match(ThreeNeutrals()), 0);
    Fit f = Result(m_Profile);
    EXPECT_DOUBLE_EQ(f.g, 150.0 / 120);
    EXPECT_DOUBLE_EQ(f.r, (150.0 / 90) / f.g);
    EXPECT_DOUBLE_EQ(f.b, (150.0 / 60) / f.g);
    EXPECT_TRUE(f.matrix.IsSameAllowance(KroZMatrix3::m_unit));
    EXPECT_FALSE(f.curves);
    EXPECT_FALSE(f.cut);

    ASSERT_EQ(Match(ThreeNeutrals(), 1, 1), 0);  // curves; the black level is then left alone
    f = Result(m_Profile);
    EXPECT_TRUE(f.curves);
    EXPECT_FALSE(f.cut);
    EXPECT_DOUBLE_EQ(f.g, 150.0 / 120);
}

TEST_F(KroZColorMatchTest, BlackLevelComesFromTheDarkestNeutral)
{
    ASSERT_EQ(Match(ThreeNeutrals(), 0, 1), 0);
    const double g = 150.0 / 120, r = (150.0 / 90) / g, b = (150.0 / 60) / g;
    const double k = (20 * b + 40 + 30 * r) / 3, l = 30;
    const double green = (l - 150) / (k - 120);
    const Fit f = Result(m_Profile);
    EXPECT_DOUBLE_EQ(f.g, green);
    ASSERT_GT(k * green - l, 0);
    EXPECT_TRUE(f.cut);

    // One neutral is its own reference and the darkest: no slope, no offset, no division by 0.
    KroZColorChart one;
    AddScan(one, {60, 120, 90}, {150, 150, 150}, true);
    m_Profile = KroZColorProfile();
    ASSERT_EQ(Match(one, 1, 1), 0);
    ASSERT_EQ(Match(one, 0, 1), 0);
    const Fit single = Result(m_Profile);
    EXPECT_DOUBLE_EQ(single.g, 150.0 / 120);
    EXPECT_FALSE(single.cut);
    EXPECT_FALSE(single.curves);
}

TEST_F(KroZColorMatchTest, ChromaticPatchesNeedThree)
{
    KroZColorChart chart = ThreeNeutrals();
    AddScan(chart, {50, 30, 20}, {60, 30, 20}, false);
    AddScan(chart, {20, 60, 30}, {15, 70, 30}, false);
    EXPECT_EQ(Match(chart), -1);
    AddScan(chart, {10, 20, 80}, {10, 25, 90}, false);
    m_Estimator.SetIdenCnt(50);
    EXPECT_EQ(Match(chart), 0);
    EXPECT_EQ(m_Estimator.GetColorMatchingCount(), 3);

    KroZColorChart none;
    EXPECT_EQ(Match(none), -1);
}

TEST_F(KroZColorMatchTest, ChartFromAKnownProfileMatchesBack)
{
    // Targets = measured times the gains, then times a matrix whose columns sum to 1.
    const _KROZMATRIX3 known = {{{{1.3, -0.2, 0.05}}, {{-0.2, 1.35, -0.3}}, {{-0.1, -0.15, 1.25}}}};
    const double gG = 1.5, gR = 1.2, gB = 0.8;
    auto target = [&](const KroZVector3& m) {
        const KroZVector3 lin(m.v[0] * gB * gG, m.v[1] * gG, m.v[2] * gR * gG);
        KroZVector3 t;
        for (int j = 0; j < 3; ++j)
            t.v[j] = lin.v[0] * known.v[0].v[j] + lin.v[1] * known.v[1].v[j] + lin.v[2] * known.v[2].v[j];
        return t;
    };
    KroZColorChart chart;
    // Neutrals that the gains make neutral, so that the matrix keeps them.
    for (double v : {60.0, 90.0, 120.0})
        AddScan(chart, {v / (gB * gG), v / gG, v / (gR * gG)}, {v, v, v}, true);
    const KroZVector3 colours[] = {{70, 30, 20}, {20, 70, 30}, {25, 30, 75}, {60, 60, 20}, {20, 55, 60}, {65, 25, 60}};
    for (const KroZVector3& m : colours)
        AddScan(chart, m, target(m), false);
    m_Estimator.SetIdenCnt(300);
    ASSERT_EQ(Match(chart), 0);
    const Fit f = Result(m_Profile);
    EXPECT_NEAR(f.g, gG, 1e-9);
    EXPECT_NEAR(f.r, gR, 1e-9);
    EXPECT_NEAR(f.b, gB, 1e-9);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(f.matrix.v[i].v[j], known.v[i].v[j], 1e-6) << i << j;
    EXPECT_NEAR(m_Match.m_Error, 0.0, 1e-6);
}

TEST_F(KroZColorMatchTest, UnusableReferencePatchesDropOut)
{
    KroZColorChart chart = ThreeNeutrals(), reference = ThreeNeutrals();
    for (int i = 0; i < 4; ++i) {
        AddScan(chart, {20.0 + 10 * i, 40.0 + 3 * i * i, 30.0 - 2 * i}, {0, 0, 0}, false);
        AddScan(reference, {25.0 + 12 * i, 45.0 - i, 35.0 + i * i}, {0, 0, 0}, false);
    }
    reference.m_Scans[5].m_nValid = 0;  // patch 5 could not be measured
    m_Estimator.SetIdenCnt(20);
    ASSERT_EQ(m_Match.ColorMatching(&m_Profile, chart, reference, 0, 65535, -1), 0);
    EXPECT_EQ(m_Estimator.GetColorMatchingCount(), 3);
    std::vector<_KROZCOLORMATRIX_COLORS> pairs(3);
    ASSERT_EQ(m_Estimator.GetColorMatching(pairs.data()), 0);
    // Records 3, 4 and 6 remain, with the reference's measurements as targets.
    EXPECT_EQ(pairs[1].target.v[0], 25.0 + 12 * 1);
    EXPECT_EQ(pairs[2].target.v[0], 25.0 + 12 * 3);

    reference.m_Scans.pop_back();
    EXPECT_EQ(m_Match.ColorMatching(&m_Profile, chart, reference, 0, 65535, -1), -1);
}

}  // namespace
