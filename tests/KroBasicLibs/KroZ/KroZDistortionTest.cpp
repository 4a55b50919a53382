#include "KroZDistortion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(KroZDistortion, Models)
{
    const KroZDistortion base;
    EXPECT_EQ(base.DistortionFunc(7.5), 7.5);
    const KroZDistortion2 identity;
    for (double rho : {0.0, 1.0, 2500.0, 1e9})
        EXPECT_EQ(identity.DistortionFunc(rho), 1.0);
    const KroZDistortion& asBase = identity;
    EXPECT_EQ(asBase.DistortionFunc(3.0), 1.0);

    KroZDistortionPolyLine curve;
    KroZCnvPolyLine c;
    const _KROZVECTOR2 pts[2] = {{0, 1}, {100, 0.9}};
    ASSERT_EQ(c.SetPoint(pts, 2, 0), 0);
    curve.SetPolyLine(c);
    EXPECT_NEAR(curve.DistortionFunc(50), 0.95, 1e-15);
    EXPECT_NEAR(curve.DistortionFunc(200), 0.8, 1e-15) << "extrapolated, not clamped";
    EXPECT_NEAR(curve.GetDistortion().DistortionFunc(50), 0.95, 1e-15);
}

TEST(KroZDistortion, TwoPointFit)
{
    KroZDistortion2 d;
    const _KROZVECTOR2 centre = {50, 50};
    const _KROZVECTOR2 corner[2] = {{0, 0}, {0, 0}};
    const _KROZVECTOR2 edge[2] = {{50, 0}, {50, 10}};
    ASSERT_EQ(d.SetMapping(centre, corner, edge), 0);
    EXPECT_NEAR(d.m_k, 0.00008, 1e-15);
    EXPECT_NEAR(d.m_c, 0.6, 1e-12);
    EXPECT_NEAR(d.DistortionFunc(5000), 1.0, 1e-12);
    EXPECT_NEAR(d.DistortionFunc(2500), 0.8, 1e-12);
    EXPECT_EQ(d.m_Center.x, 50.0);

    // Degenerate references leave everything, the centre included, as it was.
    const _KROZVECTOR2 sameDistance[2] = {{100, 50}, {90, 50}};
    const _KROZVECTOR2 onCentre[2] = {{50, 50}, {60, 50}};
    const _KROZVECTOR2 otherCentre = {0, 0};
    EXPECT_EQ(d.SetMapping(otherCentre, corner, corner), -1);
    EXPECT_EQ(d.SetMapping(centre, edge, sameDistance), -1);
    EXPECT_EQ(d.SetMapping(centre, onCentre, edge), -1);
    EXPECT_EQ(d.SetMapping(centre, edge, onCentre), -1);
    EXPECT_EQ(d.SetMapping(centre, nullptr, edge), KROZ_ERR_INVALID_ARG);
    EXPECT_EQ(d.m_Center.x, 50.0);
    EXPECT_NEAR(d.m_k, 0.00008, 1e-15);
}

}  // namespace
