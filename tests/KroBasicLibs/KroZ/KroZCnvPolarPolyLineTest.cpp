#include "KroZCnvPolarPolyLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

KroZVector2 AtAngle(const KroZVector2& c, double r, double theta)
{
    return {c.x + r * std::cos(theta), c.y + r * std::sin(theta)};
}

TEST(KroZCnvPolarPolyLine, OnePairBendsThePlaneUniformly)
{
    const KroZVector2 centre(10, 20);
    const KroZVector2 src = AtAngle(centre, 5, 0.3);
    const KroZVector2 obj = AtAngle(centre, 10, 0.5);
    KroZCnvPolarPolyLine p;
    ASSERT_EQ(p.Set(centre, &src, &obj, 1), 0);
    ASSERT_EQ(p.m_RadiusGain.GetPointNum(), 3);
    EXPECT_NEAR(p.m_RadiusGain.GetPoints()[0].x, 0.3 - 2 * kPi, 1e-12);
    EXPECT_NEAR(p.m_RadiusGain.GetPoints()[2].x, 0.3 + 2 * kPi, 1e-12);
    for (double theta : {-2.5, 0.0, 1.0, 3.0}) {
        const KroZVector2 out = p.Convert(AtAngle(centre, 3, theta));
        const KroZVector2 expected = AtAngle(centre, 6, theta + 0.2);
        EXPECT_NEAR(out.x, expected.x, 1e-9) << theta;
        EXPECT_NEAR(out.y, expected.y, 1e-9) << theta;
    }
}

TEST(KroZCnvPolarPolyLine, OffsetsWrapOnceAndSourcesMapOntoTargets)
{
    const KroZVector2 c(0, 0);
    // Source at angle pi, target at -pi + 0.1: the offset is 0.1, not 0.1 - 2 pi.
    const KroZVector2 src[] = {AtAngle(c, 2, kPi), AtAngle(c, 1, 0.0), AtAngle(c, 3, -1.0)};
    const KroZVector2 obj[] = {AtAngle(c, 2, -kPi + 0.1), AtAngle(c, 1, 0.0), AtAngle(c, 6, -1.2)};
    KroZCnvPolarPolyLine p;
    ASSERT_EQ(p.Set(c, src, obj, 3), 0);
    ASSERT_EQ(p.m_AngleOffset.GetPointNum(), 5);
    // Sorted by source angle: -1, 0, pi, wrapped at both ends.
    const _KROZVECTOR2* off = p.m_AngleOffset.GetPoints();
    EXPECT_NEAR(off[3].x, kPi, 1e-12);
    EXPECT_NEAR(off[3].y, 0.1, 1e-12);
    EXPECT_NEAR(off[2].y, 0.0, 1e-12);  // a pair whose target equals its source
    EXPECT_NEAR(p.m_RadiusGain.GetPoints()[2].y, 1.0, 1e-12);
    for (int i = 0; i < 3; ++i) {
        const KroZVector2 out = p.Convert(src[i]);
        EXPECT_NEAR(out.x, obj[i].x, 1e-9) << i;
        EXPECT_NEAR(out.y, obj[i].y, 1e-9) << i;
    }
}

TEST(KroZCnvPolarPolyLine, EqualAnglesKeepBothPointsAndEmptySetIsIdentity)
{
    const KroZVector2 c(0, 0);
    const KroZVector2 src[] = {AtAngle(c, 2, 1.0), AtAngle(c, 4, -0.5), AtAngle(c, 1, 1.0)};
    const KroZVector2 obj[] = {AtAngle(c, 2, 1.0), AtAngle(c, 4, -0.5), AtAngle(c, 3, 1.0)};
    KroZCnvPolarPolyLine p;
    ASSERT_EQ(p.Set(c, src, obj, 3), 0);
    EXPECT_EQ(p.m_RadiusGain.GetPointNum(), 5);

    ASSERT_EQ(p.Set(c, nullptr, nullptr, 0), 0);
    const KroZVector2 out = p.Convert({3, -4});
    EXPECT_EQ(out.x, 3);
    EXPECT_EQ(out.y, -4);
}

TEST(KroZCnvPolarPolyLine, RefusedInputsLeaveTheCurves)
{
    const KroZVector2 c(1, 1);
    const KroZVector2 src[] = {{3, 1}, {1, 1}};
    const KroZVector2 obj[] = {{4, 1}, {2, 2}};
    KroZCnvPolarPolyLine p;
    ASSERT_EQ(p.Set(c, src, obj, 1), 0);
    EXPECT_EQ(p.Set(c, src, obj, -1), -1);
    EXPECT_EQ(p.Set(c, nullptr, obj, 1), -1);
    EXPECT_EQ(p.Set(c, src, obj, 2), -1);  // the second source lies on the centre
    EXPECT_EQ(p.m_RadiusGain.GetPointNum(), 3);
    EXPECT_NEAR(p.m_RadiusGain.GetPoints()[1].y, 1.5, 1e-12);
}

TEST(KroZCnvPolarPolyLine, LightnessFactorIsExactAtSources)
{
    const _KROZVECTOR2 c{0, 0};
    const _KROZVECTOR3 src[] = {{{3, 0, 50}}, {{0, 2, 40}}, {{-1, -1, 80}}};
    const _KROZVECTOR3 obj[] = {{{4, 0, 60}}, {{0, 3, 20}}, {{-2, -1, 80}}};
    KroZCnvPolarPolyLine25D p;
    ASSERT_EQ(p.Set(c, src, obj, 3), 0);
    for (int i = 0; i < 3; ++i) {
        double factor = 0;
        p.Convert({src[i].v[0], src[i].v[1]}, &factor);
        EXPECT_DOUBLE_EQ(factor * src[i].v[2], obj[i].v[2]) << i;
    }
    double factor = 0;
    p.Convert({0, 0}, &factor);
    EXPECT_EQ(factor, 1.0);  // the centre keeps its lightness

    const _KROZVECTOR3 dark[] = {{{3, 0, 0}}};
    EXPECT_EQ(p.Set(c, dark, obj, 1), -1);
    const _KROZVECTOR3 atCentre[] = {{{0, 0, 10}}};
    EXPECT_EQ(p.Set(c, atCentre, obj, 1), -1);
}

}  // namespace
