#include "KroZ3DPlaneEquation.h"

#include <gtest/gtest.h>

namespace {

const KroZVector3 kO(0, 0, 0);
const KroZVector3 kX(1, 0, 0);
const KroZVector3 kY(0, 1, 0);

TEST(KroZ3DPlaneEquation, CollinearCornersLeaveEdgesAndIndicesAlone)
{
    KroZ3DPlaneEquation plane;
    ASSERT_EQ(plane.CalcEquation(kO, kX, kY, 4, 5, 6), 0);
    EXPECT_EQ(plane.CalcEquation(KroZVector3(1, 1, 1), KroZVector3(2, 2, 2), KroZVector3(3, 3, 3), 7, 8, 9), 1);
    EXPECT_EQ(plane.m_dA, 0.0);
    EXPECT_EQ(plane.m_dB, 0.0);
    EXPECT_EQ(plane.m_dC, 0.0);
    EXPECT_EQ(plane.m_dD, 0.0);
    EXPECT_EQ(plane.m_nIndex[0], 4);
    EXPECT_EQ(plane.m_line[2].m_nIndex[0], 6);
    EXPECT_EQ(plane.m_line[1].m_vecEnd.v[1], 1.0);
}

TEST(KroZ3DPlaneEquation, EdgesRunAroundTheCornersAndDIsTheTripleProduct)
{
    KroZ3DPlaneEquation plane;
    const KroZVector3 p0(1, 0, 2), p1(3, 1, 2), p2(0, 4, 2);
    ASSERT_EQ(plane.CalcEquation(p0, p1, p2, 0, 1, 2), 0);
    EXPECT_EQ(plane.m_dA, 0.0);
    EXPECT_EQ(plane.m_dB, 0.0);
    EXPECT_EQ(plane.m_dC, 9.0);
    EXPECT_EQ(plane.m_dD, 18.0);
    EXPECT_EQ(plane.m_line[1].m_nIndex[0], 1);
    EXPECT_EQ(plane.m_line[1].m_nIndex[1], 2);
    EXPECT_EQ(plane.m_line[2].m_vecDir.v[0], 1.0);
    EXPECT_EQ(plane.CalcUpDown(KroZVector3(5, 5, 2)), 0);
    EXPECT_EQ(plane.CalcUpDown(KroZVector3(5, 5, 3)), 1);
    EXPECT_EQ(plane.CalcUpDown(KroZVector3(5, 5, 1)), -1);
}

TEST(KroZ3DPlaneEquation, IsCrossClassifiesFourPointsByTheFirstRowThatApplies)
{
    KroZ3DPlaneEquation plane;  // z = 0, normal up
    ASSERT_EQ(plane.CalcEquation(kO, kX, kY, 0, 1, 2), 0);
    const KroZVector3 on1(5, 0, 0), on2(0, 5, 0), on3(2, 2, 0), up(0, 0, 1), down(0, 0, -1);
    struct Case {
        KroZVector3 p1, p2, p3, p4;
        int expected;
    } const cases[] = {
        {on1, on2, on3, on1, -1000}, {up, up, up, up, -1}, {down, down, down, down, -1},
        {on1, on2, on3, up, 13},     {on1, on2, on3, down, 13}, {on1, on2, up, on3, 12},
        {on1, down, on2, on3, 11},   {up, on1, on2, on3, 10},   {up, down, on1, on2, 1},
        {up, up, up, down, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plane.IsCross(c.p1, c.p2, c.p3, c.p4), c.expected);
}

TEST(KroZ3DPlaneEquation, IsCrossPointFindsTheParameterOrTellsParallelFromOnPlane)
{
    KroZ3DPlaneEquation plane;
    ASSERT_EQ(plane.CalcEquation(kO, kX, kY, 0, 1, 2), 0);
    KroZ3DLine line;
    double t = -7.0;
    line.CalcEquation(KroZVector3(0, 0, -1), KroZVector3(0, 0, 3), 0, 1);
    EXPECT_EQ(plane.IsCrossPoint(line, &t), 1);
    EXPECT_DOUBLE_EQ(t, 0.25);
    line.CalcEquation(KroZVector3(0, 0, 0), KroZVector3(1, 1, 0), 0, 1);
    EXPECT_EQ(plane.IsCrossPoint(line, &t), 0);
    line.CalcEquation(KroZVector3(0, 0, 1), KroZVector3(1, 1, 1), 0, 1);
    EXPECT_EQ(plane.IsCrossPoint(line, &t), -1);
}

TEST(KroZ3DPlaneEquation, CompareEquNeedsEdgesCrossingStrictlyInsideBoth)
{
    KroZ3DPlaneEquation a;
    ASSERT_EQ(a.CalcEquation(kO, KroZVector3(4, 0, 0), KroZVector3(0, 4, 0), 0, 1, 2), 0);
    struct Case {
        KroZVector3 p0, p1, p2;
        int expected;
    } const cases[] = {
        {KroZVector3(1, -1, 0), KroZVector3(1, 5, 0), KroZVector3(-3, 1, 0), 1},   // overlapping
        {KroZVector3(4, 0, 0), KroZVector3(0, 4, 0), KroZVector3(4, 4, 0), 0},     // shares an edge
        {KroZVector3(4, 0, 0), KroZVector3(8, 0, 0), KroZVector3(4, 4, 0), 0},     // touches a corner
        {KroZVector3(1, 1, 0), KroZVector3(2, 1, 0), KroZVector3(1, 2, 0), 0},     // nested inside
        {KroZVector3(1, -1, 5), KroZVector3(1, 5, 5), KroZVector3(1, 1, 9), 1},    // z is not compared
        // A vertical edge: only the ZX projection is solvable, and y is not compared.
        {KroZVector3(1, 1, -1), KroZVector3(1, 1, 1), KroZVector3(1, 5, -1), 1},
        // Edges that cross in the XY projection 4 apart in z still count.
        {KroZVector3(10, 1, 5), KroZVector3(1, 1, 5), KroZVector3(1, 5, 3), 1},
        {KroZVector3(10, 10, 3), KroZVector3(10, 10, 5), KroZVector3(10, 14, 3), 0},
    };
    for (const Case& c : cases) {
        KroZ3DPlaneEquation b;
        ASSERT_EQ(b.CalcEquation(c.p0, c.p1, c.p2, 3, 4, 5), 0);
        EXPECT_EQ(a.CompareEqu(b), c.expected) << c.p0.v[0] << "," << c.p0.v[1] << "," << c.p0.v[2];
    }
}

} // namespace
