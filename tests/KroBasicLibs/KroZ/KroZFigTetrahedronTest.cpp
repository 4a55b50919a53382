#include "KroZFigTetrahedron.h"

#include <gtest/gtest.h>

namespace {

TEST(KroZFigTetrahedron, PointInTriangleTable)
{
    const KroZVector3 a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    struct Case {
        KroZVector3 p;
        int expected;
    } const cases[] = {
        {a, 0},                             // a corner
        {c, 0},
        {KroZVector3(0.5, 0, 0), 0},        // on edge ab
        {KroZVector3(0.5, 0.5, 0), 0},      // on edge bc
        {KroZVector3(2, 0, 0), -1},         // on the line through ab, beyond b
        {KroZVector3(0, -3, 0), -1},        // on the line through ca, beyond a
        {KroZVector3(0.25, 0.25, 0), 1},
        {KroZVector3(0.5, 1e-9, 0), 10},    // 1e-9 from the line through ab
        {KroZVector3(0.5, -1e-9, 0), 10},
        {KroZVector3(0.5, 0.5 + 1e-9, 0), 11},
        {KroZVector3(1e-9, 0.5, 0), 12},
        {KroZVector3(-1, -1, 0), -1},
        {KroZVector3(1, 1, 0), -1},
    };
    for (const KroZVector3& n : {KroZVector3(0, 0, 1), KroZVector3(0, 0, 5)}) {
        for (const Case& t : cases) {
            EXPECT_EQ(KroZFigTetrahedron::CalcTriangleInternal3D(a, b, c, t.p, n), t.expected)
                << t.p.v[0] << "," << t.p.v[1] << " n=" << n.v[2];
        }
    }
}

TEST(KroZFigTetrahedron, PointInTetrahedronTable)
{
    const KroZVector3 p0(0, 0, 0), p1(1, 0, 0), p2(0, 1, 0), p3(0, 0, 1);
    struct Case {
        KroZVector3 x;
        int expected;
        KroZVector3 uvw;
    } const cases[] = {
        {p0, 0, KroZVector3(0, 0, 0)},
        {KroZVector3(0.25, 0.25, 0.25), 1, KroZVector3(0.25, 0.25, 0.25)},
        {KroZVector3(0.5, 0.25, 0.2500001), 2, KroZVector3(0.5, 0.25, 0.2500001)},
        {KroZVector3(0.5, 0.5, 0), 0, KroZVector3(0.5, 0.5, 0)},
        {KroZVector3(-1e-9, 0.2, 0.2), 0, KroZVector3(-1e-9, 0.2, 0.2)},
        {KroZVector3(-0.1, 0.2, 0.2), -1, KroZVector3(-0.1, 0.2, 0.2)},
    };
    for (const Case& c : cases) {
        KroZVector3 uvw(9, 9, 9);
        EXPECT_EQ(KroZFigTetrahedron::CalcTetrahedronInternal(p0, p1, p2, p3, c.x, &uvw), c.expected);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(uvw.v[i], c.uvw.v[i], 1e-15);
    }
    KroZVector3 untouched(9, 9, 9);
    EXPECT_EQ(KroZFigTetrahedron::CalcTetrahedronInternal(p0, p1, p2, KroZVector3(1, 1, 0), p0, &untouched), -1000);
    EXPECT_EQ(untouched.v[0], 9.0);
}

} // namespace
