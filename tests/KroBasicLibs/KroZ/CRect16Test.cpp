#include "CRect16.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Rectangles in the Windows order left, top, right, bottom for readability.
struct LTRB {
    int l, t, r, b;
};

::testing::AssertionResult Is(const Rect& r, LTRB e)
{
    if (r.left == e.l && r.top == e.t && r.right == e.r && r.bottom == e.b)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom
                                         << ")";
}

bool SamePoint(Point p, int h, int v)
{
    return p.h == h && p.v == v;
}

TEST(CRect16, MemoryImageIsTheQuickDrawRecord)
{
    static_assert(sizeof(CRect16) == sizeof(Rect));
    static_assert(sizeof(CPoint16) == sizeof(Point));
    static_assert(sizeof(CSize16) == sizeof(SDimension16));
    const CRect16 r(1, 2, 3, 4);
    const Rect* mac = r;
    EXPECT_EQ(static_cast<const void*>(mac), static_cast<const void*>(&r));
    EXPECT_EQ(mac->top, 2);
    EXPECT_EQ(mac->left, 1);
    EXPECT_EQ(mac->bottom, 4);
    EXPECT_EQ(mac->right, 3);
}

TEST(CRect16, OperationTableWithItsQuirks)
{
    const Rect amounts{2, 1, 4, 3};  // top 2, left 1, bottom 4, right 3
    struct Case {
        std::string name;
        std::function<void(CRect16&)> op;
        LTRB expected;
    };
    const Case cases[] = {
        // += and -= with a point or a size inflate and deflate instead of moving.
        {"+= point", [](CRect16& r) { r += Point{1, 2}; }, {-2, -1, 12, 11}},
        {"-= point", [](CRect16& r) { r -= Point{1, 2}; }, {2, 1, 8, 9}},
        {"+= size", [](CRect16& r) { r += SDimension16{2, 1}; }, {-2, -1, 12, 11}},
        {"-= size", [](CRect16& r) { r -= SDimension16{2, 1}; }, {2, 1, 8, 9}},
        {"+= rect", [&](CRect16& r) { r += amounts; }, {-1, -2, 13, 14}},
        {"-= rect", [&](CRect16& r) { r -= amounts; }, {1, 2, 7, 6}},
        // The four-value forms take bottom before right.
        {"Inflate(1, 2, 3, 4)", [](CRect16& r) { r.InflateRect(1, 2, 3, 4); }, {-1, -2, 14, 13}},
        {"Deflate(1, 2, 3, 4)", [](CRect16& r) { r.DeflateRect(1, 2, 3, 4); }, {1, 2, 6, 7}},
        {"Inflate(dx, dy)", [](CRect16& r) { r.InflateRect(2, 1); }, {-2, -1, 12, 11}},
        {"Inflate(rect)", [&](CRect16& r) { r.InflateRect(amounts); }, {-1, -2, 13, 14}},
        {"Deflate(size)", [](CRect16& r) { r.DeflateRect(SDimension16{2, 1}); }, {2, 1, 8, 9}},
        {"Offset(dx, dy)", [](CRect16& r) { r.OffsetRect(3, -1); }, {3, -1, 13, 9}},
        {"Offset(point)", [](CRect16& r) { r.OffsetRect(Point{-1, 3}); }, {3, -1, 13, 9}},
        {"Offset(size)", [](CRect16& r) { r.OffsetRect(SDimension16{3, -1}); }, {3, -1, 13, 9}},
        {"wraps", [](CRect16& r) { r.OffsetRect(32767, 0); }, {32767, 0, -32759, 10}},
        {"SetRect(points)", [](CRect16& r) { r.SetRect(Point{5, 6}, Point{7, 8}); }, {6, 5, 8, 7}},
        {"|= rect", [](CRect16& r) { r |= Rect{5, 5, 20, 20}; }, {0, 0, 20, 20}},
        {"&= rect", [](CRect16& r) { r &= Rect{5, 5, 20, 20}; }, {5, 5, 10, 10}},
        {"&= apart", [](CRect16& r) { r &= Rect{20, 20, 30, 30}; }, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CRect16 r(0, 0, 10, 10);
        c.op(r);
        EXPECT_TRUE(Is(r, c.expected)) << c.name;
    }
}

TEST(CRect16, MeasuresAndTests)
{
    const CRect16 r(10, 20, 15, 31);
    EXPECT_EQ(r.Width(), 5);
    EXPECT_EQ(r.Height(), 11);
    EXPECT_EQ(r.Size().width, 5);
    EXPECT_EQ(r.Size().height, 11);
    EXPECT_TRUE(SamePoint(r.TopLeft(), 10, 20));
    EXPECT_TRUE(SamePoint(r.BottomRight(), 15, 31));
    EXPECT_TRUE(SamePoint(r.CenterPoint(), 12, 25));
    EXPECT_TRUE((Is(CRect16(Point{2, 1}, SDimension16{10, 20}), {1, 2, 11, 22})));
    EXPECT_TRUE((Is(CRect16(Point{2, 1}, Point{4, 3}), {1, 2, 3, 4})));

    EXPECT_TRUE(CRect16(0, 0, 0, 10).IsRectEmpty());
    EXPECT_FALSE(CRect16(0, 0, 10, 10).IsRectEmpty());
    EXPECT_TRUE(CRect16().IsRectNull());
    EXPECT_TRUE((CRect16(0, 0, 10, 10).PtInRect(Point{10, 10})));
    EXPECT_FALSE((CRect16(0, 0, 10, 10).PtInRect(Point{11, 0})));
    CRect16 reversed(10, 20, 0, 5);
    reversed.NormalizeRect();
    EXPECT_TRUE((Is(reversed, {0, 5, 10, 20})));
    EXPECT_TRUE((reversed == Rect{5, 0, 20, 10}));
    EXPECT_TRUE((reversed != Rect{5, 0, 20, 11}));
    CRect16 copy;
    copy.CopyRect(reversed);
    EXPECT_TRUE(copy.EqualRect(reversed));
    copy.SetRectEmpty();
    EXPECT_TRUE(copy.IsRectNull());
}

TEST(CRect16, UnionAndIntersectionThroughQuickDraw)
{
    CRect16 r;
    EXPECT_TRUE(r.UnionRect(CRect16(0, 0, 10, 10), CRect16(20, 20, 30, 30)));
    EXPECT_TRUE((Is(r, {0, 0, 30, 30})));
    EXPECT_TRUE(r.IntersectRect(CRect16(0, 0, 10, 10), CRect16(5, 5, 20, 20)));
    EXPECT_TRUE((Is(r, {5, 5, 10, 10})));
    EXPECT_FALSE(r.IntersectRect(CRect16(0, 0, 10, 10), CRect16(10, 0, 20, 10)));
    EXPECT_TRUE((Is(r, {0, 0, 0, 0})));
}

TEST(CPoint16AndCSize16, Arithmetic)
{
    CPoint16 p(3, 4);  // h, v
    EXPECT_EQ(p.h, 3);
    EXPECT_EQ(p.v, 4);
    EXPECT_TRUE((CPoint16(SDimension16{5, 6}) == Point{6, 5}));
    EXPECT_TRUE((SamePoint(p + Point{1, 2}, 5, 5)));
    EXPECT_TRUE((SamePoint(p + SDimension16{1, 2}, 4, 6)));
    EXPECT_TRUE((SamePoint(p - SDimension16{1, 2}, 2, 2)));
    EXPECT_TRUE(SamePoint(-p, -3, -4));
    const SDimension16 d = p - Point{1, 1};
    EXPECT_EQ(d.width, 2);
    EXPECT_EQ(d.height, 3);
    p.Offset(1, 1);
    p += Point{1, 1};
    p += SDimension16{1, 1};
    EXPECT_TRUE((p == Point{7, 6}));
    p -= Point{1, 1};
    p -= SDimension16{1, 1};
    p.Offset(Point{-1, -1});
    p.Offset(SDimension16{-1, -1});
    EXPECT_TRUE((p == Point{3, 2}));
    CPoint16 edge(32767, 0);
    edge.Offset(1, 0);
    EXPECT_EQ(edge.h, -32768);

    CSize16 s(10, 20);
    EXPECT_TRUE((CSize16(Point{2, 1}) == SDimension16{1, 2}));
    EXPECT_TRUE((SamePoint(s + Point{1, 2}, 12, 21)));
    EXPECT_TRUE((SamePoint(s - Point{1, 2}, 8, 19)));  // the size minus the point
    EXPECT_TRUE((CSize16(s + SDimension16{1, 1}) == SDimension16{11, 21}));
    EXPECT_TRUE((CSize16(s - SDimension16{1, 1}) == SDimension16{9, 19}));
    EXPECT_TRUE((CSize16(-s) == SDimension16{-10, -20}));
    s += SDimension16{5, 5};
    s -= SDimension16{1, 1};
    EXPECT_TRUE((s == SDimension16{14, 24}));
    EXPECT_TRUE((s != SDimension16{14, 25}));
}

} // namespace
