#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "KroZPolygon2.h"
#include "KroZSpline2.h"

TEST(KroZSpline2, TwoPointsAreAStraightSegment)
{
    KroZSpline2 spline;
    EXPECT_EQ(spline.GetPointCount(), 0) << "no step before Init";
    const double x[] = {0, 3};
    const double y[] = {0, 4};
    ASSERT_EQ(spline.Init(2, x, y, 0.1, 0), 2);
    EXPECT_EQ(spline.m_dLength, 5.0);
    EXPECT_EQ(spline.calcTotalLength(), 5.0);
    EXPECT_EQ(spline.GetPointCount(), 2);

    double px = 0, py = 0, dx = 0, dy = 0;
    ASSERT_TRUE(spline.SplineFor(0.5, &px, &py, &dx, &dy));
    EXPECT_EQ(std::vector<double>({px, py, dx, dy}), std::vector<double>({1.5, 2, 3, 4}));
    KroZVector2 point;
    ASSERT_TRUE(spline.SplineFor(1.0, point, nullptr, nullptr));
    EXPECT_EQ(std::vector<double>({point.x, point.y}), std::vector<double>({3, 4}));
    for (double t : {1.5, -0.01, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(spline.SplineFor(t, &px, &py, nullptr, nullptr)) << t;

    struct Case {
        int index;
        double parameter;
    };
    for (Case c : {Case{0, 0.0}, {1, 1.0}, {2, -1.0}, {-1, -1.0}})
        EXPECT_EQ(spline.GetControlPoint(c.index), c.parameter) << c.index;
}

TEST(KroZSpline2, TwoPointWalk)
{
    KroZPolygon2 polygon;
    polygon.InsBottom({1, 1});
    polygon.InsBottom({5, -2});
    KroZSpline2 spline;
    ASSERT_EQ(spline.Init(polygon, 0.5, 0), 2);

    double x = 7, y = 7, dx = 0, dy = 0;
    EXPECT_FALSE(spline.GetNextPoint(&x, &y, &dx, &dy)) << "nothing pending before the first point";
    EXPECT_EQ(std::vector<double>({x, y}), std::vector<double>({7, 7}));
    ASSERT_TRUE(spline.GetFirstPoint(&x, &y, &dx, &dy));
    EXPECT_EQ(std::vector<double>({x, y, dx, dy}), std::vector<double>({1, 1, 4, -3}));
    KroZVector2 end;
    ASSERT_TRUE(spline.GetNextPoint(end, &dx, &dy));
    EXPECT_EQ(std::vector<double>({end.x, end.y}), std::vector<double>({5, -2}));
    EXPECT_FALSE(spline.GetNextPoint(&x, &y, nullptr, nullptr));
}

// Another Init leaves the segment: queries then answer as the natural spline does.
TEST(KroZSpline2, MorePointsGoToTheSpline)
{
    const double x[] = {0, 1, 2, 3, 4};
    const double y[] = {0, 2, 1, 3, 0};
    KroZSpline2 spline;
    KroZSpline reference;
    const double two[] = {0, 9};
    ASSERT_EQ(spline.Init(2, two, two, 0.1, 0), 2);
    const int points = spline.Init(5, x, y, 0, 21);
    ASSERT_EQ(points, reference.Init(5, x, y, 0, 21));
    ASSERT_GT(points, 0);
    EXPECT_EQ(spline.GetPointCount(), static_cast<int>(std::ceil(1.0 / reference.m_dDelta)));
    EXPECT_EQ(spline.GetControlPoint(2), reference.GetControlPoint(2));
    for (double t : {0.0, 0.3, 0.77, 1.0}) {
        double a[4], b[4];
        ASSERT_TRUE(spline.SplineFor(t, &a[0], &a[1], &a[2], &a[3]));
        ASSERT_TRUE(reference.SplineFor(t, &b[0], &b[1], &b[2], &b[3]));
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(a[k], b[k]);
    }
    int walked = 0;
    double px, py;
    for (bool ok = spline.GetFirstPoint(&px, &py, nullptr, nullptr); ok; ok = spline.GetNextPoint(&px, &py, nullptr, nullptr))
        ++walked;
    EXPECT_EQ(walked, points);

    spline.PurgeSplineData();
    EXPECT_EQ(spline.m_nPointNum, 0);
    // Purging keeps the mode: a segment needs no tables.
    ASSERT_EQ(spline.Init(2, two, two, 0.1, 0), 2);
    spline.PurgeSplineData();
    ASSERT_TRUE(spline.SplineFor(0.5, &px, &py, nullptr, nullptr));
    EXPECT_EQ(px, 4.5);
}
