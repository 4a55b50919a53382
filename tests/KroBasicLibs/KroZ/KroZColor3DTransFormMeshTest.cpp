#include "KroZColor3DTransForm.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Color3DTransFormTestPoints.h"

namespace {

const KroZVector3 kShift(1, 1, 1);

bool HasIndex(const std::vector<int>& cell, int index)
{
    return std::find(cell.begin(), cell.end(), index) != cell.end();
}

TEST(KroZColor3DTransFormMesh, FourPointsGiveOneTetrahedronWhateverTheSearch)
{
    for (unsigned char exhaustive : {0, 1}) {
        KroZColor3DTransForm t;
        ASSERT_EQ(SetShifted(t, {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {0, 0, 8}}, kShift), 0);
        EXPECT_EQ(t.CalcTransForm(exhaustive), 0);
        EXPECT_EQ(t.m_listTetrahedron.GetNum(), 1);
        EXPECT_FALSE(t.CalcVol());
        EXPECT_FALSE(t.CalcPair());
        EXPECT_EQ(t.m_vecWeightOut.v[0], 3.0);
    }
}

TEST(KroZColor3DTransFormMesh, DoublePyramidSharesItsMiddleTriangle)
{
    KroZColor3DTransForm t;
    ASSERT_EQ(SetShifted(t, {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {2, 2, 4}, {2, 2, -4}}, kShift), 0);
    ASSERT_EQ(t.CalcTransForm(1), 0);
    const auto mesh = MeshIndices(t);
    ASSERT_EQ(mesh.size(), 2u);
    for (const auto& cell : mesh) {
        EXPECT_TRUE(HasIndex(cell, 0) && HasIndex(cell, 1) && HasIndex(cell, 2));
        EXPECT_NE(HasIndex(cell, 3), HasIndex(cell, 4));
    }
    EXPECT_FALSE(t.CalcVol());
}

TEST(KroZColor3DTransFormMesh, InnerPointIsACornerOfFourTetrahedra)
{
    KroZColor3DTransForm t;
    ASSERT_EQ(SetShifted(t, {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {0, 0, 8}, {1, 2, 1.5}}, kShift), 0);
    ASSERT_EQ(t.CalcTransForm(0), 0);
    const auto mesh = MeshIndices(t);
    ASSERT_EQ(mesh.size(), 4u);
    for (const auto& cell : mesh)
        EXPECT_TRUE(HasIndex(cell, 4));
    EXPECT_FALSE(t.CalcVol());
}

TEST(KroZColor3DTransFormMesh, CubeIsFilledExactly)
{
    KroZColor3DTransForm t;
    ASSERT_EQ(SetShifted(t, {kCube[0], kCube[1], kCube[2], kCube[3], kCube[4], kCube[5], kCube[6], kCube[7]}, kShift),
              0);
    ASSERT_EQ(t.CalcTransForm(0), 0);
    EXPECT_FALSE(t.CalcVol());
    for (int i = 0; i < t.m_listTetrahedron.GetNum(); ++i) {
        for (int j = i + 1; j < t.m_listTetrahedron.GetNum(); ++j)
            EXPECT_EQ(t.m_listTetrahedron.Get(i)->m_Value.CompareTriV(t.m_listTetrahedron.Get(j)->m_Value), 0);
    }
}

TEST(KroZColor3DTransFormMesh, FlatPointsPlaceNothing)
{
    KroZColor3DTransForm t;
    EXPECT_EQ(SetShifted(t, {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {8, 8, 0}}, kShift), KroZColor3DTransForm::ERR_NO_HULL);
    FillPoints(t.m_listSrc, {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {8, 8, 0}});
    FillPoints(t.m_listObj, {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {8, 8, 0}});
    EXPECT_EQ(t.CalcTransForm(1), KroZColor3DTransForm::ERR_NO_MESH);
    EXPECT_EQ(t.m_listTetrahedron.GetNum(), 0);
    t.MakeTriV();
    EXPECT_EQ(t.m_listTetrahedron.GetNum(), 0);
}

TEST(KroZColor3DTransFormMesh, QuickSearchKeepsTheFirstValidMesh)
{
    const std::initializer_list<KroZVector3> points = {kCube[0], kCube[1], kCube[2], kCube[3], {4, 4, 4},
                                                      kCube[4], kCube[5], kCube[6], kCube[7]};
    KroZColor3DTransForm fast;
    ASSERT_EQ(SetShifted(fast, points, kShift), 0);
    fast.MakeFastTriV(1);
    ASSERT_FALSE(fast.CalcVol());
    KroZColor3DTransForm searched;
    ASSERT_EQ(SetShifted(searched, points, kShift), 0);
    ASSERT_EQ(searched.CalcTransForm(0), 0);
    EXPECT_EQ(MeshIndices(searched), MeshIndices(fast));
    EXPECT_TRUE(searched.m_bSeekAll);
}

TEST(KroZColor3DTransFormMesh, ExhaustiveSearchNeverScoresBelowTheQuickOne)
{
    const std::initializer_list<KroZVector3> points = {kCube[0], kCube[1], kCube[2], kCube[3], {4, 4, 4},
                                                      kCube[4], kCube[5], kCube[6], kCube[7]};
    KroZColor3DTransForm quick, full;
    ASSERT_EQ(SetShifted(quick, points, kShift), 0);
    ASSERT_EQ(SetShifted(full, points, kShift), 0);
    ASSERT_EQ(quick.CalcTransForm(0), 0);
    ASSERT_EQ(full.CalcTransForm(1), 0);
    EXPECT_FALSE(full.CalcVol());
    EXPECT_GE(full.CalcNumScore(), quick.CalcNumScore());
}

TEST(KroZColor3DTransFormMesh, SameSeedSameMesh)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coordinate(0.0, 32.0);
    std::vector<KroZVector3> points;
    for (int i = 0; i < 12; ++i)
        points.emplace_back(coordinate(random), coordinate(random), coordinate(random));
    std::vector<std::vector<int>> meshes[2];
    std::vector<KroZVector3> prepared[2];
    for (int run = 0; run < 2; ++run) {
        KroZColor3DTransForm t;
        t.SetJitterSeed(1234);
        KroZListTemplate<KroZVector3> src, obj;
        FillPoints(src, points);
        FillPoints(obj, points);
        ASSERT_EQ(t.SetTransForm(src, obj), 0);
        ASSERT_EQ(t.CalcTransForm(0), 0);
        meshes[run] = MeshIndices(t);
        prepared[run] = ListPoints(t.m_listSrc);
    }
    EXPECT_EQ(meshes[0], meshes[1]);
    for (size_t i = 0; i < points.size(); ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(prepared[0][i].v[c], prepared[1][i].v[c]);
}

TEST(KroZColor3DTransFormMesh, SearchStepsRefuseWhatTheyCannotDo)
{
    KroZColor3DTransForm t;
    // Two acceptable apexes above the base triangle: rank 2 does not exist.
    FillPoints(t.m_listSrc, {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {2, 2, 4}, {3, 2, 5}});
    KroZ3DPlaneEquation base;
    ASSERT_EQ(base.CalcEquation(t.m_listSrc.Get(0)->m_Value, t.m_listSrc.Get(1)->m_Value, t.m_listSrc.Get(2)->m_Value,
                                0, 1, 2),
              0);
    t.m_bSeekAll = true;
    EXPECT_EQ(t.SeekTriV(base, -1, 0, 1, 2, 0, 2), -1);
    EXPECT_EQ(t.m_listTetrahedron.GetNum(), 0);
    // Rank 1 exists: it is placed with its rank, and the full scan ends at N.
    EXPECT_EQ(t.SeekTriV(base, -1, 0, 1, 2, 0, 1), 5);
    ASSERT_GE(t.m_listTetrahedron.GetNum(), 1);
    EXPECT_EQ(t.m_listTetrahedron.Get(0)->m_Value.m_nPick, 1);

    int pos = 0;
    EXPECT_EQ(t.TotalSeekPriority(&pos, 0, 3), -1000);
    pos = 0;
    EXPECT_EQ(t.TotalSeek(&pos, 1), -1000);
}

TEST(KroZColor3DTransFormMesh, PlainSearchPlacesOneTetrahedronPerSide)
{
    KroZColor3DTransForm t;
    FillPoints(t.m_listSrc, {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {2, 2, 4}, {2, 2, -4}});
    t.MakeTriV();
    const auto mesh = MeshIndices(t);
    ASSERT_GE(mesh.size(), 2u);
    EXPECT_EQ(mesh[0], (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(mesh[1], (std::vector<int>{0, 1, 2, 4}));
}

} // namespace
