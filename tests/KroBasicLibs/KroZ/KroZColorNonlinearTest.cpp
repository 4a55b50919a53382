// Per-channel curve sets: point normalisation, conversion in pixel units, composition, text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ColorVectorTestSupport.h"
#include "CurveTestSupport.h"
#include "KroZColorNonlinear.h"
#include "KroZStorageMemory.h"

namespace {

KroZColorNonlinear WithFullScale(double fullScale)
{
    KroZColorNonlinear set;
    set.m_FullScale = fullScale;
    return set;
}

void ExpectPoints(const KroZCnvPolyLine& curve, const Points& expected, double tolerance)
{
    ASSERT_EQ(curve.GetPointNum(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(curve.GetPoints()[i].x, expected[i].x, tolerance) << i;
        EXPECT_NEAR(curve.GetPoints()[i].y, expected[i].y, tolerance) << i;
    }
}

std::string Text(KroZStorageMemoryWrite& storage)
{
    return std::string(reinterpret_cast<const char*>(storage.GetPointer()), static_cast<size_t>(storage.GetLength()));
}

}  // namespace

TEST(KroZColorNonlinear, DefaultSetIsTheIdentity)
{
    const KroZColorNonlinear set;
    EXPECT_FALSE(set.IsActive());
    for (const _KROZVECTOR3& v : {Vec(0, 0, 0), Vec(1, 2, 3), Vec(-5, 70000, 0.25)}) {
        const _KROZVECTOR3 out = set.Convert(v);
        for (int c = 0; c < 3; ++c)
            EXPECT_DOUBLE_EQ(out.v[c], v.v[c]);
    }
}

TEST(KroZColorNonlinear, SetPointNormalisesIntoTheCurveDomain)
{
    const Points half = {{0, 0}, {32768, 16384}, {65535, 65535}};
    KroZColorNonlinear set;
    ASSERT_EQ(set.SetPoint(half.data(), 3, half.data(), 3, half.data(), 3), 0);
    EXPECT_TRUE(set.IsActive());
    for (const KroZCnvPolyLine& curve : set.m_Curve)
        ExpectPoints(curve, {{0, 0}, {32768 / 65535.0, 16384 / 65535.0}, {1, 1}}, 1e-12);
    const _KROZVECTOR3 out = set.Convert(Vec(32768, 32768, 32768));
    for (double v : out.v)
        EXPECT_NEAR(v, 16384, 1e-9);
}

TEST(KroZColorNonlinear, LargestXPointIsPulledOntoTheDiagonal)
{
    // The first of several points with the largest x sets the scale.
    struct Case {
        const char* name;
        Points in;
        Points out;
    };
    const Case cases[] = {
        {"pull", {{0, 0}, {100, 50}}, {{0, 0}, {1, 1}}},
        {"unsorted", {{100, 50}, {0, 0}, {50, 10}}, {{1, 1}, {0, 0}, {0.5, 0.2}}},
        {"tie", {{0, 0}, {100, 50}, {100, 80}}, {{0, 0}, {1, 1}, {1, 1.6}}},
    };
    for (const Case& c : cases) {
        Points out(c.in.size());
        KroZColorNonlinear::Normalize(out.data(), c.in.data(), 100.0, static_cast<int>(c.in.size()), 1.0);
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_NEAR(out[i].x, c.out[i].x, 1e-12) << c.name << " " << i;
            EXPECT_NEAR(out[i].y, c.out[i].y, 1e-12) << c.name << " " << i;
        }
    }
    KroZColorNonlinear set = WithFullScale(100.0);
    const Points pull = {{0, 0}, {100, 50}};
    ASSERT_EQ(set.SetPoint(pull.data(), 2, nullptr, 0, nullptr, 0), 0);
    ExpectPoints(set.m_Curve[0], {{0, 0}, {1, 1}}, 1e-12);
    EXPECT_EQ(set.m_Curve[1].GetPointNum(), 0);
}

TEST(KroZColorNonlinear, ChannelMultipliersStretchTheirDomain)
{
    KroZColorNonlinear set = WithFullScale(100.0);
    set.m_RedMultiplier = 2.0;
    const Points knee = {{0, 0}, {100, 25}, {200, 200}};
    ASSERT_EQ(set.SetPoint(knee.data(), 3, knee.data(), 3, knee.data(), 3), 0);
    ExpectPoints(set.m_Curve[2], {{0, 0}, {0.5, 0.125}, {1, 1}}, 1e-12);
    ExpectPoints(set.m_Curve[1], {{0, 0}, {1, 0.25}, {2, 2}}, 1e-12);
    // Pixel units are the same for both channels: the knee sits at 100 in each.
    const _KROZVECTOR3 out = set.Convert(Vec(0, 100, 100));
    EXPECT_NEAR(out.v[1], 25.0, 1e-9);
    EXPECT_NEAR(out.v[2], 25.0, 1e-9);
    EXPECT_NEAR(set.Convert(Vec(0, 150, 150)).v[2], 112.5, 1e-9);
}

TEST(KroZColorNonlinear, SetPointRefusals)
{
    const Points ok = {{0, 0}, {100, 50}};
    const Points zeroTop = {{0, 10}, {100, 0}};
    const Points single = {{50, 50}};
    KroZColorNonlinear set = WithFullScale(100.0);
    ASSERT_EQ(set.SetPoint(ok.data(), 2, ok.data(), 2, ok.data(), 2), 0);

    // A largest-x point with y 0 leaves nothing to rescale by: every curve stays.
    EXPECT_EQ(set.SetPoint(single.data(), 0, nullptr, 0, zeroTop.data(), 2), -1);
    for (const KroZCnvPolyLine& curve : set.m_Curve)
        ExpectPoints(curve, {{0, 0}, {1, 1}}, 1e-12);

    // A one-point list fails in its own curve; curves before it already took their points.
    EXPECT_EQ(set.SetPoint(nullptr, 0, single.data(), 1, ok.data(), 2), -1);
    EXPECT_EQ(set.m_Curve[0].GetPointNum(), 0);
    EXPECT_EQ(set.m_Curve[1].GetPointNum(), 2);
}

TEST(KroZColorNonlinear, CompositionAppliesTheOtherSetFirst)
{
    KroZColorNonlinear square = WithFullScale(1.0);
    const Points sq = {{0, 0}, {0.5, 0.25}, {1, 1}};
    ASSERT_EQ(square.SetPoint(sq.data(), 3, sq.data(), 3, sq.data(), 3), 0);
    KroZColorNonlinear halve = WithFullScale(1.0);
    const Points hv = {{0, 0}, {1, 0.5}};
    // Only the green curve differs from the identity; its end point is kept off the diagonal.
    halve.m_Curve[1] = Curve(hv, 1);
    square.m_RangePercent = 50.0;
    halve.m_RangePercent = 100.0;

    const KroZColorNonlinear both = square * halve;
    EXPECT_EQ(both.m_RangePercent, 50.0);
    for (double x : {0.1, 0.4, 0.8}) {
        EXPECT_NEAR(both.m_Curve[1].Convert(x, 0), square.m_Curve[1].Convert(x * 0.5, 0), 1e-9) << x;
        EXPECT_NEAR(both.m_Curve[0].Convert(x, 0), square.m_Curve[0].Convert(x, 0), 1e-9) << x;
    }

    const KroZColorNonlinear empty;
    const KroZColorNonlinear right = square * empty;
    const KroZColorNonlinear left = empty * square;
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(PointsOf(right.m_Curve[c]).size(), 3u);
        EXPECT_TRUE(right.m_Curve[c] == square.m_Curve[c]);
        EXPECT_TRUE(left.m_Curve[c] == square.m_Curve[c]);
    }
}

TEST(KroZColorNonlinear, TextRoundTripAndRefusal)
{
    KroZColorNonlinear set = WithFullScale(100.0);
    const Points b = {{0, 0}, {100, 50}};
    const Points r = {{0, 0}, {50, 30}, {100, 100}};
    ASSERT_EQ(set.SetPoint(b.data(), 2, nullptr, 0, r.data(), 3), 0);
    KroZStorageMemoryWrite storage;
    ASSERT_EQ(set.WriteToTextFile(&storage), 0);
    EXPECT_EQ(Text(storage), "NonLinearR=\t3\r\n0.000000\t0.000000\r\n0.500000\t0.300000\r\n1.000000\t1.000000\r\n"
                             "NonLinearG=\t0\r\n"
                             "NonLinearB=\t2\r\n0.000000\t0.000000\r\n1.000000\t1.000000\r\n");

    storage.SetMarker(0, KroZStorage::EStorageFrom_Begin);
    KroZColorNonlinear back;
    ASSERT_EQ(back.ReadFromTextFile(&storage), 0);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(PointsOf(back.m_Curve[c]).size(), PointsOf(set.m_Curve[c]).size());
    EXPECT_NEAR(back.m_Curve[2].Convert(0.5, 0), 0.3, 1e-12);

    const char wrongFirst[] = "NonLinearG=\t2\r\n0\t0\r\n1\t1\r\n";
    KroZStorageMemBrowse bad(wrongFirst, sizeof wrongFirst - 1);
    KroZColorNonlinear kept(set);
    EXPECT_EQ(kept.ReadFromTextFile(&bad), -1);
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(kept.m_Curve[c] == set.m_Curve[c]) << c;
}
