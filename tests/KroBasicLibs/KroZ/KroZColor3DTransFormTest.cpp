#include "KroZColor3DTransForm.h"

#include <gtest/gtest.h>

#include <climits>

#include "Color3DTransFormTestPoints.h"

namespace {

const KroZVector3 kShift(1, 1, 1);

TEST(KroZColor3DTransForm, NewTransformIsEmpty)
{
    KroZColor3DTransForm t;
    EXPECT_EQ(t.m_listSrc.GetNum() + t.m_listObj.GetNum() + t.m_listTetrahedron.GetNum() + t.m_listBorder.GetNum(), 0);
    EXPECT_EQ(t.m_vecWeightIn.v[0], 0.0);
    EXPECT_EQ(t.m_vecWeightOut.v[2], 0.0);
}

TEST(KroZColor3DTransForm, PointListsAreCheckedBeforeAnythingElse)
{
    KroZColor3DTransForm t;
    KroZListTemplate<KroZVector3> src, obj;
    EXPECT_EQ(t.SetTransForm(src, obj), KroZColor3DTransForm::ERR_NO_SOURCE);
    for (int i = 0; i < 10; ++i) {
        src.InsBottom(KroZVector3(i, i * i, 1));
        if (i < 9)
            obj.InsBottom(KroZVector3(i, i, i));
    }
    EXPECT_EQ(t.SetTransForm(src, obj), KroZColor3DTransForm::ERR_COUNT_MISMATCH);
    EXPECT_EQ(t.m_listSrc.GetNum(), 0);
    EXPECT_EQ(t.m_listObj.GetNum(), 0);
}

TEST(KroZColor3DTransForm, GridTruncationRoundsTowardZeroAndSaturates)
{
    struct Case {
        double in, out;
    } const cases[] = {
        {0.3, 0.25},  {-0.3, -0.25}, {1.99, 1.875}, {-1.99, -1.875}, {2.0, 2.0}, {0.124, 0.0},
        {1e300, INT32_MAX / 8.0}, {-1e300, INT32_MIN / 8.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KroZColor3DTransForm::CutPt(KroZVector3(c.in, 0, 0)).v[0], c.out) << c.in;
}

TEST(KroZColor3DTransForm, TooFewOrFlatPointsHaveNoHull)
{
    struct Case {
        std::initializer_list<KroZVector3> points;
    } const cases[] = {
        {{{1, 2, 3}}},
        {{{1, 2, 3}, {4, 5, 6}}},
        {{{0, 0, 0}, {8, 0, 0}, {0, 8, 0}}},
        {{{0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {8, 8, 0}}},
    };
    for (const Case& c : cases) {
        KroZColor3DTransForm t;
        EXPECT_EQ(SetShifted(t, c.points, kShift), KroZColor3DTransForm::ERR_NO_HULL) << c.points.size();
        EXPECT_EQ(t.m_listBorder.GetNum(), 0);
    }
}

TEST(KroZColor3DTransForm, FourPointsMakeAClosedHullOfFourFaces)
{
    KroZColor3DTransForm t;
    ASSERT_EQ(SetShifted(t, {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {0, 0, 8.3}}, kShift), 0);
    EXPECT_EQ(t.m_listSrc.Get(3)->m_Value.v[2], 8.25);
    EXPECT_EQ(t.m_listObj.Get(3)->m_Value.v[2], 9.3);  // object points keep their values
    EXPECT_EQ(t.m_listBorder.GetNum(), 4);
    EXPECT_FALSE(t.CalcBorderAreaCheck());
    // The mean (2, 2, 2.0625) on the 1/8 grid.
    EXPECT_EQ(t.m_vecWeightIn.v[0], 2.0);
    EXPECT_EQ(t.m_vecWeightIn.v[2], 2.0);
    EXPECT_EQ(t.m_listTetrahedron.GetNum(), 0);
}

TEST(KroZColor3DTransForm, CubeHullHasTwelveFacesAndIgnoresInnerPoints)
{
    KroZColor3DTransForm t;
    ASSERT_EQ(SetShifted(t,
                         {kCube[0], kCube[1], kCube[2], kCube[3], {3.25, 4, 2.875}, kCube[4], kCube[5], kCube[6],
                          kCube[7]},
                         kShift),
              0);
    EXPECT_EQ(t.m_listBorder.GetNum(), 12);
    EXPECT_FALSE(t.CalcBorderAreaCheck());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(t.m_vecWeightIn.v[i], 4.0);
    for (int f = 0; f < t.m_listBorder.GetNum(); ++f) {
        for (int index : t.m_listBorder.Get(f)->m_Value.m_nIndex)
            EXPECT_NE(index, 4);
    }
    // An open surface fails the closure check.
    t.m_listBorder.DelBottom();
    EXPECT_TRUE(t.CalcBorderAreaCheck());
}

// A segment that passes 1e-9 beside the edge (0,0,0)-(8,0,0) of a triangle in z = 0.
void FillNearMiss(KroZColor3DTransForm& t)
{
    FillPoints(t.m_listSrc, {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {4, 1e-9, 1}, {4, 1e-9, -1}});
}

TEST(KroZColor3DTransForm, NearIntersectionsAreCountedAndOnlyUnfixedPointsMove)
{
    KroZColor3DTransForm t;
    FillNearMiss(t);
    const std::vector<KroZVector3> before = ListPoints(t.m_listSrc);
    const int found = t.SortPt(5);
    EXPECT_GT(found, 0);
    const std::vector<KroZVector3> after = ListPoints(t.m_listSrc);
    for (size_t i = 0; i < before.size(); ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(after[i].v[c], before[i].v[c]);

    EXPECT_GT(t.SortPt(0), 0);
    const std::vector<KroZVector3> moved = ListPoints(t.m_listSrc);
    for (size_t i : {size_t(0), size_t(1), size_t(3), size_t(4)}) {
        for (int c = 0; c < 3; ++c) {
            const double step = moved[i].v[c] - before[i].v[c];
            EXPECT_TRUE(step == 0.5 || step == -0.5 || step == 0.0 || step == 1.0 || step == -1.0) << i << " " << step;
        }
    }
}

TEST(KroZColor3DTransForm, JitterIsRepeatableFromItsSeed)
{
    KroZColor3DTransForm a, b;
    a.SetJitterSeed(77);
    b.SetJitterSeed(77);
    for (int i = 0; i < 20; ++i) {
        const KroZVector3 pa = a.IdouPt(KroZVector3(1, 1, 1));
        const KroZVector3 pb = b.IdouPt(KroZVector3(1, 1, 1));
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(pa.v[c], pb.v[c]);
            EXPECT_TRUE(pa.v[c] == 0.5 || pa.v[c] == 1.5);
        }
    }
    // Both directions occur.
    std::set<double> seen;
    for (int i = 0; i < 20; ++i)
        seen.insert(a.IdouPt(KroZVector3()).v[0]);
    EXPECT_EQ(seen.size(), 2u);
}

TEST(KroZColor3DTransForm, PreparationRemovesNearIntersections)
{
    KroZColor3DTransForm t;
    FillNearMiss(t);
    FillPoints(t.m_listObj, ListPoints(t.m_listSrc));
    EXPECT_EQ(t.PreCalc(), 0);
    EXPECT_EQ(t.SortPt(static_cast<int>(t.m_listSrc.GetNum())), 0);
    EXPECT_FALSE(t.CalcBorderAreaCheck());
}

} // namespace
