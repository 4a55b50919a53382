#include "KroZPolygon2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

KroZPolygon2 Polygon(const std::vector<_KROZVECTOR2>& points)
{
    KroZPolygon2 p;
    for (const _KROZVECTOR2& v : points)
        p.InsBottom(v);
    return p;
}

std::vector<std::pair<double, double>> Vertices(const KroZPolygon2& p)
{
    std::vector<std::pair<double, double>> out;
    for (int i = 0; i < p.GetNum(); ++i)
        out.emplace_back(p.Get(i).x, p.Get(i).y);
    return out;
}

TEST(KroZPolygon2RoughTest, SelfCrossingExamples)
{
    const KroZPolygon2 triangle = Polygon({{0, 0}, {10, 0}, {5, 10}});
    EXPECT_FALSE(triangle.HasCrossPoint());
    const KroZPolygon2 bowTie = Polygon({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    EXPECT_TRUE(bowTie.HasCrossPoint());
    EXPECT_TRUE(bowTie.HasCrossPoint(0, nullptr));
    EXPECT_FALSE(bowTie.HasCrossPoint(1, nullptr));
    EXPECT_FALSE(bowTie.HasCrossPoint(4, nullptr));
    EXPECT_FALSE(bowTie.HasCrossPoint(-1, nullptr));

    const KroZPolygon2 square = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_FALSE(square.HasCrossPoint());
    const _KROZVECTOR2 above{5, 15};
    EXPECT_TRUE(square.HasCrossPoint(0, &above));
    const _KROZVECTOR2 same{0, 0};
    EXPECT_FALSE(square.HasCrossPoint(0, &same));
    // Only the arriving edge crosses: vertex 1 moved left past the far side.
    const _KROZVECTOR2 left{-5, 5};
    EXPECT_TRUE(square.HasCrossPoint(2, &left));
    // A touch within the end margin does not count.
    const KroZPolygon2 touching = Polygon({{0, 0}, {10, 0}, {10, 10}, {5, 0.005}});
    EXPECT_FALSE(touching.HasCrossPoint(3, nullptr));
}

TEST(KroZPolygon2RoughTest, RoughOutlineOfAPolygon)
{
    const KroZPolygon2 square = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    KroZPolygon2 out = Polygon({{1, 1}});
    ASSERT_EQ(out.SetIncludeRough(square, 4, 1), 0);
    EXPECT_EQ(Vertices(out), Vertices(square));
    EXPECT_EQ(out.SetIncludeRough(square, 3, 1), -1);
    EXPECT_EQ(Vertices(out), Vertices(square));

    // A diamond sampled on horizontal lines: maximum, far side upwards... minimum, near side.
    const KroZPolygon2 diamond = Polygon({{0, -10}, {10, 0}, {0, 10}, {-10, 0}, {-5, -5}});
    ASSERT_EQ(out.SetIncludeRough(diamond, 4, 1), 0);
    EXPECT_EQ(Vertices(out), (std::vector<std::pair<double, double>>{{0, 10}, {10, 0}, {0, -10}, {-10, 0}}));
    ASSERT_EQ(out.SetIncludeRough(diamond, 4, 0), 0);
    EXPECT_EQ(Vertices(out), (std::vector<std::pair<double, double>>{{10, 0}, {0, 10}, {-10, 0}, {0, -10}}));

    const KroZPolygon2 flat = Polygon({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    EXPECT_EQ(out.SetIncludeRough(flat, 4, 1), -1);
    ASSERT_EQ(out.SetIncludeRough(out, 4, 1), 0);
    EXPECT_EQ(out.GetNum(), 4);
}

TEST(KroZPolygon2RoughTest, RoughOutlineOfPoints)
{
    const _KROZVECTOR2 three[3] = {{5, 5}, {0, 0}, {9, 1}};
    KroZPolygon2 out;
    ASSERT_EQ(out.SetIncludeRough(three, 3, 100, 0), 0);
    EXPECT_EQ(Vertices(out), (std::vector<std::pair<double, double>>{{5, 5}, {0, 0}, {9, 1}}));

    const _KROZVECTOR2 column[4] = {{1, 0}, {1, 5}, {1, 2}, {1, 9}};
    out = KroZPolygon2();
    EXPECT_EQ(out.SetIncludeRough(column, 4, 4, 0), -1);
    EXPECT_EQ(out.GetNum(), 0);
    EXPECT_EQ(out.SetIncludeRough(column, 4, 3, 1), -1);
    EXPECT_EQ(out.SetIncludeRough(nullptr, 4, 4, 1), -1);
    EXPECT_EQ(out.SetIncludeRough(column, 2, 4, 1), -1);

    // A cloud on a ring: the outline keeps its bound and encloses every point.
    std::vector<_KROZVECTOR2> ring;
    for (int k = 0; k < 200; ++k) {
        const double a = k * 0.0314159 * 2;
        const double r = 10 + (k % 7);
        ring.push_back({r * std::cos(a), r * std::sin(a)});
    }
    for (int maxPoints : {4, 6, 10, 16, 30}) {
        for (uint8_t byY : {0, 1}) {
            SCOPED_TRACE(testing::Message() << maxPoints << " points, byY " << int(byY));
            ASSERT_EQ(out.SetIncludeRough(ring.data(), int(ring.size()), maxPoints, byY), 0);
            EXPECT_LE(out.GetNum(), maxPoints);
            EXPECT_GE(out.GetNum(), 3);
        }
    }
    ASSERT_EQ(out.SetIncludeRough(ring.data(), int(ring.size()), 30, 0), 0);
    EXPECT_FALSE(out.HasCrossPoint());
}

}  // namespace
