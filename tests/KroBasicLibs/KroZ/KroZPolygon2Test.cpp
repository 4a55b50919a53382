#include "KroZPolygon2.h"

#include "NumericsMemorySession.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

KroZPolygon2 Make(std::initializer_list<_KROZVECTOR2> pts)
{
    KroZPolygon2 p;
    for (const auto& v : pts)
        p.InsBottom(v);
    return p;
}

std::vector<double> Cross(const KroZPolygon2& p, double y, bool vertical = false)
{
    double out[16];
    const int n = vertical ? p.CalcCrossPointV(y, out, 16) : p.CalcCrossPoint(y, out, 16);
    return n < 0 ? std::vector<double>{-1e300} : std::vector<double>(out, out + n);
}

TEST(KroZPolygon2, CrossingsFollowTheVertexRules)
{
    using V = std::vector<double>;
    const KroZPolygon2 square = Make({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_EQ(Cross(square, 5), (V{0, 10}));
    EXPECT_EQ(Cross(square, 0), (V{0, 10}));
    EXPECT_EQ(Cross(square, 10), (V{0, 10}));
    EXPECT_EQ(Cross(square, 11), V{});
    EXPECT_TRUE(square.PtInRegion({10, 5}));
    EXPECT_TRUE(square.PtInRegion({5, 0}));
    EXPECT_FALSE(square.PtInRegion({10.01, 5}));

    const KroZPolygon2 rotated = Make({{10, 0}, {10, 10}, {0, 10}, {0, 0}});
    EXPECT_EQ(Cross(rotated, 0), (V{0}));
    EXPECT_FALSE(rotated.PtInRegion({5, 0}));

    const KroZPolygon2 diamond = Make({{5, 0}, {10, 5}, {5, 10}, {0, 5}});
    EXPECT_EQ(Cross(diamond, 5), (V{0, 10}));
    EXPECT_EQ(Cross(diamond, 0), V{});
    EXPECT_EQ(Cross(diamond, 2.5), (V{2.5, 7.5}));
    EXPECT_EQ(Cross(diamond, 5, true), (V{0, 10}));
    EXPECT_EQ(Cross(diamond, 7.5, true), (V{2.5, 7.5}));

    // A U shape crossed through both arms gives two spans; its notch is outside.
    const KroZPolygon2 u = Make({{0, 0}, {3, 0}, {3, 6}, {6, 6}, {6, 0}, {9, 0}, {9, 9}, {0, 9}});
    EXPECT_EQ(Cross(u, 3), (V{0, 3, 6, 9}));
    EXPECT_FALSE(u.PtInRegion({4.5, 3}));
    EXPECT_TRUE(u.PtInRegion({7, 3}));

    EXPECT_EQ(Cross(Make({{0, 0}, {10, 10}}), 5), V{});
}

TEST(KroZPolygon2, CrossingBufferOverflowReportsMinusOne)
{
    const KroZPolygon2 square = Make({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    double out[2] = {-7, -7};
    // The right edge is met first; the left one finds the buffer full.
    EXPECT_EQ(square.CalcCrossPoint(5, out, 1), -1);
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out[1], -7);
    EXPECT_EQ(square.CalcCrossPoint(5, out, 2), 2);
}

TEST(KroZPolygon2, EditingAndRectangles)
{
    KroZPolygon2 p = Make({{1, 1}, {5, 1}, {5, 4}});
    p.InsTop({1, 4});
    EXPECT_EQ(p.GetNum(), 4);
    EXPECT_EQ(p.Get(0).x, 1);
    EXPECT_EQ(p.Get(0).y, 4);
    EXPECT_EQ(p.Get(4).x, 0);
    EXPECT_EQ(p.Get(-1).y, 0);
    p.OffsetPolygon(10, -1);
    EXPECT_EQ(p.Get(2).x, 15);
    EXPECT_EQ(p.Get(2).y, 0);
    const KroZRectW w = p.GetIncludeRectW();
    EXPECT_EQ(w.left, 11);
    EXPECT_EQ(w.bottom, 3);
    const KroZRect r = Make({{0.5, 0.5}, {9.5, 0.5}, {9.5, 9.5}}).GetIncludeRect();
    EXPECT_EQ(r.right, 10);
    EXPECT_EQ(KroZPolygon2().GetInsideRectW().right, 0);
    const KroZPolygon2 copy = p;
    EXPECT_EQ(copy.GetNum(), 4);
    EXPECT_EQ(copy.Get(3).x, p.Get(3).x);
}

TEST(KroZPolygon2, RecordRoundTripAndTruncation)
{
    const KroZPolygon2 p = Make({{1, 2}, {3, 4}, {5, 6}});
    NumericsMemorySession s;
    ASSERT_EQ(p.WriteTo(&s), 0);
    EXPECT_EQ(s.bytes.size(), 4u + 3 * 16);
    s.pos = 0;
    KroZPolygon2 back = Make({{9, 9}});
    ASSERT_EQ(back.ReadFrom(&s), 0);
    ASSERT_EQ(back.GetNum(), 3);
    EXPECT_EQ(back.Get(2).y, 6);

    // A count far beyond the bytes present: the vertices that are there are kept.
    NumericsMemorySession corrupt;
    corrupt.Put<int32_t>(0x7FFFFFFF);
    KroZVector2(7, 8).WriteTo(&corrupt);
    corrupt.pos = 0;
    EXPECT_EQ(back.ReadFrom(&corrupt), NumericsMemorySession::kEndOfData);
    EXPECT_EQ(back.GetNum(), 1);

    NumericsMemorySession zero;
    zero.Put<int32_t>(0);
    zero.pos = 0;
    EXPECT_EQ(back.ReadFrom(&zero), 0);
    EXPECT_EQ(back.GetNum(), 0);
}

} // namespace
