#include "KroZVecLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<KroZVector2> Positions(KroZVecLine& line)
{
    KroZPolygon2 out;
    line.GetPoints(&out);
    std::vector<KroZVector2> v;
    for (int i = 0; i < out.GetNum(); ++i)
        v.push_back(out.Get(i));
    return v;
}

void Set(KroZVecLine& line, std::initializer_list<_KROZVECTOR2> pts)
{
    KroZPolygon2 p;
    for (const auto& v : pts)
        p.InsBottom(v);
    line.SetPoints(&p);
    EXPECT_EQ(p.GetNum(), 0);
}

TEST(KroZVecLine, EvenlySpacedPositions)
{
    KroZVecLine line;
    Set(line, {{0, 0}, {3, 0}});
    auto pos = Positions(line);
    ASSERT_EQ(pos.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pos[i].x, i);

    line.m_bIncludeStart = 0;
    line.SetAllPos();
    pos = Positions(line);
    ASSERT_EQ(pos.size(), 3u);
    EXPECT_EQ(pos[0].x, 1);

    // Separate step lengths: 2 along x, 0.5 along y.
    KroZVecLine steps;
    steps.SetXYDist(2, 0.5);
    Set(steps, {{0, 0}, {4, 0}, {4, 1}});
    pos = Positions(steps);
    ASSERT_EQ(pos.size(), 5u);
    EXPECT_EQ(pos[1].x, 2);
    EXPECT_EQ(pos[3].y, 0.5);
    EXPECT_EQ(pos[4].y, 1);

    // Without step lengths every segment is one step: only the vertices.
    KroZVecLine vertices;
    vertices.SetXYDist(0, -1);
    Set(vertices, {{0, 0}, {5, 5}, {9, 1}});
    pos = Positions(vertices);
    ASSERT_EQ(pos.size(), 3u);
    EXPECT_EQ(pos[2].x, 9);

    KroZVecLine single;
    Set(single, {{7, 7}});
    pos = Positions(single);
    ASSERT_EQ(pos.size(), 1u);
    EXPECT_EQ(pos[0].x, 0);
}

TEST(KroZVecLine, LongSegmentsEndPastSixteenBitStepCounts)
{
    KroZVecLine line;
    Set(line, {{0, 0}, {40000, 0}, {40000, 3}});
    KroZVector2 p;
    int16_t status = line.GetPos(&p, 0);
    long calls = 1;
    while (status == 0 && calls < 100000) {
        status = line.GetPos(&p, 1);
        ++calls;
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(calls, 40004);
    EXPECT_EQ(p.x, 40000);
    EXPECT_EQ(p.y, 3);
}

TEST(KroZVecLine, EditingVertices)
{
    KroZVecLine line;
    Set(line, {{0, 0}, {2, 0}});
    EXPECT_EQ(line.SetPos(1, {4, 0}), 0);
    EXPECT_EQ(line.SetPos(2, {9, 9}), 0);
    EXPECT_EQ(line.SetPos(3, {9, 9}), -1);
    EXPECT_EQ(line.m_Points.GetNum(), 2);
    EXPECT_EQ(line.CalcCount({0, 0}, {0.2, 0}, 1), 1.0);
    EXPECT_NEAR(line.CalcCount({0, 0}, {3, 4}, 0), 5.0, 1e-15);
    EXPECT_EQ(Positions(line).size(), 5u);
}

} // namespace
