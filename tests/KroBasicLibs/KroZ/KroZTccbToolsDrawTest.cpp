#include "KroZTccbTools.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

#include "KroZClustering.h"
#include "KroZPolygon2.h"
#include "KroZTccbToolsTestSupport.h"

using namespace toolstest;
using tccbtest::Store;

namespace {

const KroZPixel32 kInk(10, 20, 30, 255);
const KroZRect kWindow(-20, -20, 40, 40);

class KroZTccbToolsDraw : public ::testing::Test {
protected:
    Store m_Store{8 << 20, kBlockBytes};
    KroZTccb* m_pImage = m_Store.New(4);
    Points Drawn() { return Changed(*m_pImage, kWindow); }
};

Points Row(int y, int from, int to)
{
    Points p;
    for (int x = from; x <= to; ++x)
        p.emplace(x, y);
    return p;
}

Points Join(std::initializer_list<Points> sets)
{
    Points out;
    for (const Points& p : sets)
        out.insert(p.begin(), p.end());
    return out;
}

// The cells of a glyph given as 5 rows of 4 characters, '#' set.
Points Glyph(int x, int y, std::initializer_list<const char*> rows)
{
    Points out;
    int r = 0;
    for (const char* row : rows) {
        for (int c = 0; c < 4; ++c)
            if (row[c] == '#')
                out.emplace(x + c, y + r);
        ++r;
    }
    return out;
}

} // namespace

TEST_F(KroZTccbToolsDraw, LinesTruncateTowardZero)
{
    KroZTccbTools::DrawLine(m_pImage, KroZPoint(0, 0), KroZPoint(3, 1), kInk);
    EXPECT_EQ(Drawn(), (Points{{0, 0}, {1, 0}, {2, 0}, {3, 1}}));
    KroZTccb* other = m_Store.New(4);
    KroZTccbTools::DrawLine(other, KroZPoint(0, 0), KroZPoint(3, -1), kInk);
    EXPECT_EQ(Changed(*other, kWindow), (Points{{0, 0}, {1, 0}, {2, 0}, {3, -1}}));
    KroZTccb* dot = m_Store.New(4);
    KroZTccbTools::DrawLine(dot, KroZPoint(5, 6), KroZPoint(5, 6), kInk);
    EXPECT_EQ(Changed(*dot, kWindow), (Points{{5, 6}}));
}

// A 4-byte colour is never read as a pixel of another size.
TEST_F(KroZTccbToolsDraw, FourByteColoursDrawNothingIntoOtherPixelSizes)
{
    KroZTccb* eight = m_Store.New(8);
    KroZTccbTools::DrawLine(eight, KroZPoint(0, 0), KroZPoint(3, 1), kInk);
    KroZTccbTools::DrawRect(eight, KroZRect(0, 0, 5, 5), kInk);
    KroZTccbTools::DrawRect(eight, KroZRect(0, 0, 5, 5), kInk, 3);
    KroZTccbTools::Draw3DRect(eight, KroZRect(0, 0, 5, 5), kInk, kInk);
    KroZTccbTools::DrawHorizontalLine(eight, KroZPoint(0, 0), 5, kInk);
    KroZTccbTools::DrawVerticalLine(eight, KroZPoint(0, 0), 5, kInk);
    KroZTccbTools::DrawLineWithAntialiasing(eight, KroZPoint(0, 0), KroZPoint(5, 5), kInk, 2.0);
    EXPECT_EQ(KroZTccbTools::DrawCircle(eight, KroZPoint(5, 5), 2, kInk), KROZ_ERR_TCCB_PIXEL_BYTES);
    EXPECT_EQ(KroZTccbTools::DrawArrow(eight, KroZPoint(0, 0), KroZPoint(5, 0), kInk, 2), KROZ_ERR_TCCB_PIXEL_BYTES);
    EXPECT_EQ(eight->GetBlockNumber(0, 0), -1);
    EXPECT_EQ(eight->GetValidRect().left, KroZTccb::kEmptyLeftTop);
}

TEST_F(KroZTccbToolsDraw, SymmetricCircleRadii)
{
    EXPECT_EQ(KroZTccbTools::DrawCircle_HS(m_pImage, 5, 5, -1, &kInk), -1);
    EXPECT_TRUE(Drawn().empty());
    EXPECT_EQ(KroZTccbTools::DrawCircle_HS(m_pImage, 5, 5, 0, &kInk), 0);
    EXPECT_EQ(Drawn(), (Points{{5, 5}}));
    KroZTccb* one = m_Store.New(4);
    EXPECT_EQ(KroZTccbTools::DrawCircle_HS(one, 5, 5, 1, &kInk), 0);
    EXPECT_EQ(Changed(*one, kWindow), (Points{{5, 4}, {5, 6}, {4, 5}, {6, 5}}));
    KroZTccb* two = m_Store.New(4);
    EXPECT_EQ(KroZTccbTools::DrawCircle_HS(two, 0, 0, 2, &kInk), 0);
    EXPECT_EQ(Changed(*two, kWindow), (Points{{-2, -1}, {-2, 0}, {-2, 1}, {2, -1}, {2, 0}, {2, 1}, {-1, -2}, {0, -2},
                                              {1, -2}, {-1, 2}, {0, 2}, {1, 2}}));
}

TEST_F(KroZTccbToolsDraw, RowCircleOfRadiusTwo)
{
    EXPECT_EQ(KroZTccbTools::DrawCircle(m_pImage, KroZPoint(0, 0), 2, kInk), 0);
    EXPECT_EQ(Drawn(), Join({Row(-2, -1, 1), {{-2, -1}, {2, -1}, {-2, 0}, {2, 0}}, Row(1, -1, 1), {{0, 2}}}));
    KroZTccb* zero = m_Store.New(4);
    EXPECT_EQ(KroZTccbTools::DrawCircle(zero, KroZPoint(7, 8), 0, kInk), 0);
    EXPECT_EQ(Changed(*zero, kWindow), (Points{{7, 8}}));
}

TEST_F(KroZTccbToolsDraw, FramesAroundTheOutline)
{
    KroZTccbTools::DrawRect(m_pImage, KroZRect(10, 10, 20, 20), kInk, 3);
    Points expected;
    for (int y = 9; y < 21; ++y)
        for (int x = 9; x < 21; ++x)
            if (!(x >= 12 && x < 18 && y >= 12 && y < 18))
                expected.emplace(x, y);
    EXPECT_EQ(Drawn(), expected);

    KroZTccb* thin = m_Store.New(4);
    KroZTccb* outline = m_Store.New(4);
    KroZTccbTools::DrawRect(thin, KroZRect(2, 3, 8, 7), kInk, 1);
    KroZTccbTools::DrawRect(outline, KroZRect(2, 3, 8, 7), kInk);
    EXPECT_EQ(Changed(*thin, kWindow), Changed(*outline, kWindow));
    EXPECT_EQ(Changed(*outline, kWindow).size(), 16u);

    KroZTccb* relief = m_Store.New(4);
    const KroZPixel32 dark(1, 1, 1, 255);
    KroZTccbTools::Draw3DRect(relief, KroZRect(0, 0, 4, 4), kInk, dark);
    EXPECT_EQ(At(*relief, 3, 0), Word(kInk)) << "top-right corner takes the top-left colour";
    EXPECT_EQ(At(*relief, 0, 3), Word(kInk));
    EXPECT_EQ(At(*relief, 3, 3), Word(dark));
}

TEST_F(KroZTccbToolsDraw, ArrowHead)
{
    EXPECT_EQ(KroZTccbTools::DrawArrow(m_pImage, KroZPoint(0, 0), KroZPoint(10, 0), kInk, 4), 0);
    const Points drawn = Drawn();
    EXPECT_EQ(drawn, Join({Row(0, 0, 10), {{7, 3}, {8, 2}, {9, 1}, {7, -3}, {8, -2}, {9, -1}}}));
    EXPECT_EQ(KroZTccbTools::DrawArrow(nullptr, KroZPoint(0, 0), KroZPoint(10, 0), kInk, 4), -1);
}

TEST_F(KroZTccbToolsDraw, DigitTextWithLineFeed)
{
    ASSERT_EQ(KroZTccbTools::DrawDigit(m_pImage, 2, 3, "1.5\n-2", &kInk), 0);
    EXPECT_EQ(Drawn(), Join({Glyph(2, 3, {"..#.", "..#.", "..#.", "..#.", "..#."}),
                             Glyph(7, 3, {"....", "....", "....", "..#.", "..#."}),
                             Glyph(12, 3, {"####", "#...", "####", "...#", "####"}),
                             Glyph(2, 9, {"....", "....", "####", "....", "...."}),
                             Glyph(7, 9, {"####", "...#", "####", "#...", "####"})}));
    KroZTccb* other = m_Store.New(4);
    ASSERT_EQ(KroZTccbTools::DrawDigit(other, 0, 0, 'x', &kInk), 0);
    EXPECT_EQ(Changed(*other, kWindow), Glyph(0, 0, {"#..#", ".##.", ".##.", ".##.", "#..#"}));
    ASSERT_EQ(KroZTccbTools::DrawDigit(other, 20, 0, " \r%", &kInk), 0);
    EXPECT_EQ(Changed(*other, KroZRect(20, 0, 30, 5)), Glyph(20, 0, {"....", "#..#", "..#.", ".#..", "#..#"}));
}

TEST_F(KroZTccbToolsDraw, PolygonDebugDrawingIsArrowsBetweenScaledVertices)
{
    KroZPolygon2 square;
    for (const _KROZVECTOR2& v : {_KROZVECTOR2{0, 0}, _KROZVECTOR2{4, 0}, _KROZVECTOR2{4, 4}, _KROZVECTOR2{0, 4}})
        square.InsBottom(v);
    EXPECT_EQ(square.DebugDrawTccb(m_pImage, kInk, 2.0), 0);
    KroZTccb* arrows = m_Store.New(4);
    const KroZPoint corners[4] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
    for (int k = 0; k < 4; ++k)
        KroZTccbTools::DrawArrow(arrows, corners[k], corners[(k + 1) % 4], kInk, 5);
    EXPECT_EQ(Drawn(), Changed(*arrows, kWindow));
    EXPECT_EQ(At(*m_pImage, 4, -4), Word(kInk)) << "head of the first edge, pointing along +x";
    EXPECT_EQ(At(*m_pImage, -4, -4), 0u);

    KroZPolygon2 line;
    line.InsBottom({0, 0});
    line.InsBottom({5, 5});
    KroZTccb* untouched = m_Store.New(4);
    EXPECT_EQ(line.DebugDrawTccb(untouched, kInk, 1.0), 0);
    EXPECT_TRUE(Changed(*untouched, kWindow).empty());
}

TEST_F(KroZTccbToolsDraw, OneDimensionalClusterCurve)
{
    // Height 10 at the mean: N / sqrt(2 pi) with variance 0 and allowance 1.
    const KroZCluster1D cluster(5, 10 * std::sqrt(2 * M_PI));
    EXPECT_EQ(cluster.DebugDrawTccb(m_pImage, 2, 30, kInk, 1.0), 0);
    // Heights 10, 6, 1, 0 at offsets 0..3 from column 7, joined on both sides.
    KroZTccb* lines = m_Store.New(4);
    const KroZPoint curve[4] = {{7, 20}, {8, 24}, {9, 29}, {10, 30}};
    for (int t = 0; t < 3; ++t) {
        KroZTccbTools::DrawLine(lines, curve[t], curve[t + 1], kInk);
        KroZTccbTools::DrawLine(lines, KroZPoint(14 - curve[t].x, curve[t].y), KroZPoint(14 - curve[t + 1].x, curve[t + 1].y), kInk);
    }
    EXPECT_EQ(Drawn(), Changed(*lines, kWindow));
    EXPECT_EQ(At(*m_pImage, 4, 30), Word(kInk));
}

TEST_F(KroZTccbToolsDraw, TwoDimensionalClusteringFramesCirclesAndLabels)
{
    KroZClustering2D clustering;
    clustering.SetAllowance(16);
    ASSERT_EQ(clustering.Append(KroZCluster2D(5, 6, 1)), 0);
    ASSERT_EQ(clustering.Append(KroZCluster2D(20, 25, 1)), 0);
    ASSERT_EQ(clustering.GetClusterNum(), 2);
    const KroZPixel32 circle(1, 1, 1, 255);
    KroZPixel32 text(2, 2, 2, 255);
    ASSERT_EQ(clustering.DebugDrawTccb(m_pImage, kInk, circle, &text, 1.0), 0);

    // Radius sqrt(0 + 0 + 16) = 4 around each mean; the label starts 2 columns right of it.
    KroZTccb* reference = m_Store.New(4);
    for (int i = 0; i < 2; ++i) {
        const KroZCluster2D& cluster = *clustering.GetCluster(i);
        const KroZPoint c(int(cluster.GetMeanX()), int(cluster.GetMeanY()));
        KroZTccbTools::DrawRect(reference, KroZRect(c.x - 4, c.y - 4, c.x + 5, c.y + 5), kInk);
        KroZTccbTools::DrawCircle_HS(reference, c.x, c.y, 4, &circle);
        char label[64];
        std::snprintf(label, sizeof label, "%6g %6g %6g", cluster.GetMeanX(), cluster.GetMeanY(), cluster.GetDensity(16));
        KroZTccbTools::DrawDigit(reference, c.x + 6, c.y - 4, label, &text);
    }
    const KroZRect all(-20, -20, 200, 40);
    EXPECT_EQ(Changed(*m_pImage, all), Changed(*reference, all));
    EXPECT_EQ(At(*m_pImage, 1, 2), Word(kInk)) << "frame corner";
    EXPECT_EQ(At(*m_pImage, 5, 2), Word(circle)) << "the circle is drawn over the frame";
    // "     5" puts the digit 5 at the sixth character: 5 columns each from x = 11.
    EXPECT_EQ(At(*m_pImage, 11 + 25, 2), Word(text));
    EXPECT_EQ(At(*m_pImage, 11 + 24, 2), 0u);
    KroZTccb* eight = m_Store.New(8);
    EXPECT_EQ(clustering.DebugDrawTccb(eight, kInk, circle, &text, 1.0), KROZ_ERR_TCCB_PIXEL_BYTES);
    EXPECT_EQ(eight->GetBlockNumber(0, 0), -1);
    EXPECT_EQ(KroZClusteringBase::Test1D_1(m_pImage), 0) << "self-tests take an image";
}

TEST_F(KroZTccbToolsDraw, SmoothedLineStaysAlongItsPath)
{
    KroZTccbTools::DrawLineWithAntialiasing(m_pImage, KroZPoint(2, 2), KroZPoint(20, 8), kInk, 2.0);
    const Points drawn = Drawn();
    ASSERT_FALSE(drawn.empty());
    EXPECT_TRUE(drawn.count({2, 2}) && drawn.count({20, 8}) && drawn.count({11, 5}));
    // Nothing further than the width from the line through the end points.
    for (const auto& [x, y] : drawn) {
        const double distance = std::fabs(6.0 * x - 18.0 * y + 24.0) / std::hypot(6.0, 18.0);
        EXPECT_LE(distance, 2.5) << x << "," << y;
    }
}
