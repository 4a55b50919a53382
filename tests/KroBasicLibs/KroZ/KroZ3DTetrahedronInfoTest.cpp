#include "KroZ3DTetrahedronInfo.h"
#include "KroZ3DPriorityTetrahedron.h"

#include <gtest/gtest.h>

namespace {

KroZ3DTetrahedronInfo Make(const KroZVector3& v0, const KroZVector3& v1, const KroZVector3& v2, const KroZVector3& v3)
{
    KroZ3DTetrahedronInfo t;
    t.CalcEquation(v0, v1, v2, v3, 0, 1, 2, 3);
    return t;
}

const KroZVector3 kO(0, 0, 0);
const KroZVector3 kX(1, 0, 0);
const KroZVector3 kY(0, 1, 0);
const KroZVector3 kZ(0, 0, 1);

TEST(KroZ3DTetrahedronInfo, FacesFollowTheVertexRotation)
{
    KroZ3DTetrahedronInfo t;
    t.CalcEquation(kO, kX, kY, kZ, 10, 11, 12, 13);
    const int expected[4][3] = {{10, 11, 12}, {11, 12, 13}, {12, 13, 10}, {13, 10, 11}};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(t.m_plane[k].m_nIndex[i], expected[k][i]);
    EXPECT_EQ(t.m_nPriority, 0);
    EXPECT_EQ(t.m_nPick, 0);
}

TEST(KroZ3DTetrahedronInfo, SharedFaceDecidesBySides)
{
    const KroZ3DTetrahedronInfo a = Make(kO, kX, kY, kZ);
    const KroZ3DTetrahedronInfo opposite = Make(kX, kY, kZ, KroZVector3(1, 1, 1));
    const KroZ3DTetrahedronInfo sameSide = Make(kZ, kY, kX, KroZVector3(0.1, 0.1, 0.1));
    const KroZ3DTetrahedronInfo apart = Make(KroZVector3(5, 5, 5), KroZVector3(6, 5, 5), KroZVector3(5, 6, 5),
                                             KroZVector3(5, 5, 6));
    EXPECT_EQ(a.CompareArea(opposite), -1);
    EXPECT_EQ(a.CompareTriV(opposite), 0);
    EXPECT_EQ(opposite.CompareTriV(a), 0);
    EXPECT_EQ(a.CompareArea(a), 1);
    EXPECT_EQ(a.CompareTriV(a), 1);
    EXPECT_EQ(a.CompareArea(sameSide), 1);
    EXPECT_EQ(a.CompareTriV(sameSide), 1);
    EXPECT_EQ(a.CompareArea(apart), 0);
    EXPECT_EQ(a.CompareTriV(apart), 0);
}

TEST(KroZ3DTetrahedronInfo, CornerOverlapAtASharedVertex)
{
    const KroZ3DTetrahedronInfo a = Make(kO, kX, kY, kZ);
    // An edge of the other runs from the shared corner into this one.
    const KroZ3DTetrahedronInfo into = Make(kO, KroZVector3(0.1, 0.1, 0.1), KroZVector3(-1, 0, 0), KroZVector3(0, -1, 0));
    EXPECT_EQ(a.IsCalcVector(into, kO), 1);
    EXPECT_EQ(a.CompareTriV(into), 1);
    // The other touches the corner along the side face x = 0 only.
    const KroZ3DTetrahedronInfo along = Make(kO, KroZVector3(0, 0.2, 0.2), KroZVector3(-1, 0.2, 0.2),
                                             KroZVector3(-1, 0.5, 0.1));
    EXPECT_EQ(a.IsCalcVector(along, kO), -1);
    // Mirrored through the origin: no contact but the vertex.
    const KroZ3DTetrahedronInfo mirrored = Make(kO, KroZVector3(-1, 0, 0), KroZVector3(0, -1, 0), KroZVector3(0, 0, -1));
    EXPECT_EQ(a.IsCalcVector(mirrored, kO), -1);
    EXPECT_EQ(a.CompareTriV(mirrored), 0);
    KroZVector3 shared(7, 7, 7);
    EXPECT_TRUE(a.IsPointMatch(mirrored, &shared));
    EXPECT_EQ(shared.v[0], 0.0);
}

TEST(KroZ3DTetrahedronInfo, EdgeQuestionsAroundASharedEdge)
{
    const KroZ3DTetrahedronInfo a = Make(kO, kX, kY, kZ);
    const KroZ3DTetrahedronInfo wedgeInto = Make(kO, kX, KroZVector3(0.2, 0.3, 0.3), KroZVector3(0.5, -1, -1));
    const KroZ3DTetrahedronInfo wedgeOut = Make(kO, kX, KroZVector3(0.2, -1, 0.3), KroZVector3(0.5, -1, -1));
    EXPECT_EQ(a.IsCalcVector(wedgeInto, kO, kX), 1);
    EXPECT_EQ(a.IsCalcVector(wedgeOut, kO, kX), 0);
    KroZVector3 e1, e2;
    ASSERT_TRUE(a.IsPointMatch(wedgeOut, &e1, &e2));
    EXPECT_EQ(e1.v[0], 0.0);
    EXPECT_EQ(e2.v[0], 1.0);
    EXPECT_FALSE(a.IsPointMatch(wedgeOut, &e1));  // two vertex pairs match
    const KroZ3DTetrahedronInfo apart = Make(KroZVector3(5, 5, 5), KroZVector3(6, 5, 5), KroZVector3(5, 6, 5),
                                             KroZVector3(5, 5, 6));
    EXPECT_FALSE(a.IsPointMatch(apart, &e1, &e2));
}

TEST(KroZ3DTetrahedronInfo, PiercingAndCoplanarCrossingConflict)
{
    const KroZ3DTetrahedronInfo a = Make(kO, KroZVector3(4, 0, 0), KroZVector3(0, 4, 0), KroZVector3(0, 0, 4));
    // A spike through face 0 (z = 0) from below.
    const KroZ3DTetrahedronInfo spike = Make(KroZVector3(1, 1, -2), KroZVector3(1.2, 1, 1), KroZVector3(1, 1.2, 1),
                                             KroZVector3(-3, -3, -3));
    EXPECT_EQ(a.IsCrossInrernal(spike) | spike.IsCrossInrernal(a), 1);
    EXPECT_EQ(a.CompareTriV(spike), 1);
    // A face in a's base plane whose edges cross a's base edges, from the other side.
    const KroZ3DTetrahedronInfo flatBelow = Make(KroZVector3(1, -1, 0), KroZVector3(1, 5, 0), KroZVector3(-3, 1, 0),
                                                 KroZVector3(0, 0, -4));
    EXPECT_EQ(a.CompareTriV(flatBelow), 1);
}

TEST(KroZ3DPriorityTetrahedron, NeutralAxisVerticesAndTriangleShape)
{
    EXPECT_EQ(KroZ3DPriorityTetrahedron::CalcPriority(Make(kO, KroZVector3(2, 2, 2), KroZVector3(8, 8, 8), kX)), 30);
    EXPECT_EQ(KroZ3DPriorityTetrahedron::CalcPriority(Make(kX, kY, kZ, KroZVector3(1, 1, 2))), 0);
    EXPECT_EQ(KroZ3DPriorityTetrahedron::CalcPriority(
                  Make(KroZVector3(1e12, 1e12 + 1, 1e12), kX, kY, kZ)),
              10);

    KroZ3DPlaneEquation tri;
    ASSERT_EQ(tri.CalcEquation(kO, KroZVector3(1, 0, 0), KroZVector3(0.5, 0.8660254037844386, 0), 0, 1, 2), 0);
    EXPECT_EQ(KroZ3DPriorityTetrahedron::CalcPriority(tri), 3);  // equilateral: every ratio 1/2
    // A needle with a short closing edge: the ratio at the far corner is near 1 and counts -1.
    ASSERT_EQ(tri.CalcEquation(kO, KroZVector3(10, 0, 0), KroZVector3(0, 0.01, 0), 0, 1, 2), 0);
    EXPECT_EQ(KroZ3DPriorityTetrahedron::CalcPriority(tri), 1);
    // An obtuse sliver: two ratios of about 0.707 count nothing.
    ASSERT_EQ(tri.CalcEquation(kO, KroZVector3(10, 0, 0), KroZVector3(5, 0.01, 0), 0, 1, 2), 0);
    EXPECT_EQ(KroZ3DPriorityTetrahedron::CalcPriority(tri), 1);

    KroZListTemplate<KroZ3DTetrahedronInfo> list;
    EXPECT_EQ(KroZ3DPriorityTetrahedron::CalcPrioritySum(list), 0.0);
    KroZ3DTetrahedronInfo t = Make(kO, kX, kY, kZ);
    t.m_nPriority = 20;
    ASSERT_EQ(list.Ins(0, t), 0);
    t.m_nPriority = 10;
    ASSERT_EQ(list.Ins(1, t), 0);
    EXPECT_EQ(KroZ3DPriorityTetrahedron::CalcPrioritySum(list), 30.0);
}

} // namespace
