#include "CRect.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

::testing::AssertionResult Is(const tagRECT& r, int64_t l, int64_t t, int64_t rt, int64_t b)
{
    if (r.left == l && r.top == t && r.right == rt && r.bottom == b)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom
                                         << ")";
}

TEST(CPoint, ConstructionAndArithmetic)
{
    EXPECT_TRUE((CPoint() == tagPOINT{0, 0}));
    EXPECT_TRUE((CPoint(tagSIZE{3, 4}) == tagPOINT{3, 4}));
    EXPECT_TRUE((CPoint(Point{7, 9}) == tagPOINT{9, 7}));  // v, h
    const CPoint packed(0x0005FFFFu);
    EXPECT_EQ(packed.x, 5);
    EXPECT_EQ(packed.y, -1);
    const CPoint high(0xFFFE0003u);
    EXPECT_EQ(high.x, -2);
    EXPECT_EQ(high.y, 3);

    CPoint p(10, 20);
    EXPECT_TRUE((p != tagPOINT{10, 21}));
    EXPECT_TRUE((p + tagPOINT{1, 2} == tagPOINT{11, 22}));
    EXPECT_TRUE((p + CSize(1, 2) == tagPOINT{11, 22}));
    EXPECT_TRUE((p - CSize(1, 2) == tagPOINT{9, 18}));
    EXPECT_TRUE((-p == tagPOINT{-10, -20}));
    const CSize difference = p - CPoint(4, 30);
    EXPECT_EQ(difference.cx, 6);
    EXPECT_EQ(difference.cy, -10);
    p += CSize(1, 1);
    p += tagPOINT{1, 1};
    EXPECT_TRUE((p == tagPOINT{12, 22}));
    p -= CSize(2, 2);
    p -= tagPOINT{10, 20};
    EXPECT_TRUE((p == tagPOINT{0, 0}));
}

TEST(CRect, ConstructionAndConversions)
{
    EXPECT_TRUE(Is(CRect(), 0, 0, 0, 0));
    EXPECT_TRUE(Is(CRect(CPoint(1, 2), CPoint(3, 4)), 1, 2, 3, 4));
    EXPECT_TRUE(Is(CRect(CPoint(1, 2), CSize(10, 20)), 1, 2, 11, 22));
    const tagRECT record{5, 6, 7, 8};
    EXPECT_TRUE(Is(CRect(&record), 5, 6, 7, 8));
    CRect assigned;
    assigned = record;
    EXPECT_TRUE(Is(assigned, 5, 6, 7, 8));

    const Rect mac{-2, -1, 4, 3};  // top, left, bottom, right
    EXPECT_TRUE(Is(CRect(mac), -1, -2, 3, 4));
    CRect r(1, 2, 3, 4);
    const Rect* pMac = r.GetMacRect();
    EXPECT_EQ(pMac->top, 2);
    EXPECT_EQ(pMac->left, 1);
    EXPECT_EQ(pMac->bottom, 4);
    EXPECT_EQ(pMac->right, 3);
    r.SetRect(70000, 0, 70001, 1);  // cut to 16 bits
    EXPECT_EQ(r.GetMacRect(), pMac);
    EXPECT_EQ(pMac->left, int16_t(70000 - 65536));
    r.SetMacRect(mac);
    EXPECT_TRUE(Is(r, -1, -2, 3, 4));
}

TEST(CRect, Measures)
{
    const CRect r(10, 20, 15, 31);
    EXPECT_EQ(r.Width(), 5);
    EXPECT_EQ(r.Height(), 11);
    EXPECT_TRUE(r.Size() == CSize(5, 11));
    EXPECT_TRUE((r.TopLeft() == tagPOINT{10, 20}));
    EXPECT_TRUE((r.BottomRight() == tagPOINT{15, 31}));
    EXPECT_TRUE((r.CenterPoint() == tagPOINT{12, 25}));
    EXPECT_TRUE((CRect(0, 0, -5, -5).CenterPoint() == tagPOINT{-2, -2}));  // truncation toward zero

    EXPECT_TRUE(CRect(0, 0, 10, 0).IsRectEmpty());
    EXPECT_FALSE(CRect(10, 0, 0, 10).IsRectEmpty());  // only equal edges count
    EXPECT_FALSE(CRect(5, 5, 5, 5).IsRectNull());
    EXPECT_TRUE(CRect().IsRectNull());
    const CRect square(0, 0, 10, 10);
    EXPECT_TRUE((square.PtInRect(tagPOINT{10, 10})));
    EXPECT_TRUE((square.PtInRect(tagPOINT{0, 0})));
    EXPECT_FALSE((square.PtInRect(tagPOINT{11, 5})));
    EXPECT_FALSE((square.PtInRect(tagPOINT{5, -1})));

    CRect reversed(10, 20, 0, 5);
    reversed.NormalizeRect();
    EXPECT_TRUE(Is(reversed, 0, 5, 10, 20));
}

TEST(CRect, MovingAndResizingTable)
{
    const tagRECT amounts{1, 2, 3, 4};
    struct Case {
        std::string name;
        std::function<CRect(CRect)> op;
        tagRECT expected;
    };
    const Case cases[] = {
        {"Inflate(dx, dy)", [](CRect r) { r.InflateRect(1, 2); return r; }, {9, 18, 31, 42}},
        {"Inflate(size)", [](CRect r) { r.InflateRect(CSize(1, 2)); return r; }, {9, 18, 31, 42}},
        {"Inflate(rect*)", [&](CRect r) { r.InflateRect(&amounts); return r; }, {9, 18, 33, 44}},
        {"Inflate(l, t, r, b)", [](CRect r) { r.InflateRect(1, 2, 3, 4); return r; }, {9, 18, 33, 44}},
        {"Deflate(dx, dy)", [](CRect r) { r.DeflateRect(1, 2); return r; }, {11, 22, 29, 38}},
        {"Deflate(size)", [](CRect r) { r.DeflateRect(CSize(1, 2)); return r; }, {11, 22, 29, 38}},
        {"Deflate(rect*)", [&](CRect r) { r.DeflateRect(&amounts); return r; }, {11, 22, 27, 36}},
        {"Deflate(l, t, r, b)", [](CRect r) { r.DeflateRect(1, 2, 3, 4); return r; }, {11, 22, 27, 36}},
        {"Offset(dx, dy)", [](CRect r) { r.OffsetRect(1, -2); return r; }, {11, 18, 31, 38}},
        {"Offset(point)", [](CRect r) { r.OffsetRect(CPoint(1, -2)); return r; }, {11, 18, 31, 38}},
        {"Offset(size)", [](CRect r) { r.OffsetRect(CSize(1, -2)); return r; }, {11, 18, 31, 38}},
        {"+ point", [](CRect r) { return r + CPoint(1, 2); }, {11, 22, 31, 42}},
        {"+ size", [](CRect r) { return r + CSize(1, 2); }, {11, 22, 31, 42}},
        {"- point", [](CRect r) { return r - CPoint(1, 2); }, {9, 18, 29, 38}},
        {"- size", [](CRect r) { return r - CSize(1, 2); }, {9, 18, 29, 38}},
        {"+= point", [](CRect r) { r += CPoint(1, 2); return r; }, {11, 22, 31, 42}},
        {"+= size", [](CRect r) { r += CSize(1, 2); return r; }, {11, 22, 31, 42}},
        {"-= point", [](CRect r) { r -= CPoint(1, 2); return r; }, {9, 18, 29, 38}},
        {"-= size", [](CRect r) { r -= CSize(1, 2); return r; }, {9, 18, 29, 38}},
        {"+ rect*", [&](CRect r) { return r + &amounts; }, {9, 18, 33, 44}},
        {"- rect*", [&](CRect r) { return r - &amounts; }, {11, 22, 27, 36}},
        {"+= rect*", [&](CRect r) { r += &amounts; return r; }, {9, 18, 33, 44}},
        {"-= rect*", [&](CRect r) { r -= &amounts; return r; }, {11, 22, 27, 36}},
    };
    for (const Case& c : cases) {
        const CRect result = c.op(CRect(10, 20, 30, 40));
        EXPECT_TRUE(result == c.expected) << c.name << ": " << Is(result, 0, 0, 0, 0).message();
    }
}

TEST(CRect, IntersectionAndUnionTable)
{
    struct Case {
        tagRECT a, b;
        tagRECT andResult, orResult;
        bool intersects;
        tagRECT intersectResult;
        bool unites;
        tagRECT unionResult;
    };
    const Case cases[] = {
        // Overlapping.
        {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}, {0, 0, 20, 20}, true, {5, 5, 10, 10}, true, {0, 0, 20, 20}},
        // Touching: no area for &, a zero-width strip for IntersectRect.
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, {0, 0, 20, 10}, true, {10, 0, 10, 10}, true, {0, 0, 20, 10}},
        // Apart.
        {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 0, 0}, {0, 0, 30, 30}, false, {0, 0, 0, 0}, true, {0, 0, 30, 30}},
        // An empty operand is not skipped.
        {{0, 0, 0, 0}, {10, 10, 20, 20}, {0, 0, 0, 0}, {0, 0, 20, 20}, false, {0, 0, 0, 0}, true, {0, 0, 20, 20}},
        // Zero-height bounds: & and | refuse, UnionRect keeps.
        {{0, 5, 10, 5}, {2, 5, 4, 5}, {0, 0, 0, 0}, {0, 0, 0, 0}, true, {2, 5, 4, 5}, true, {0, 5, 10, 5}},
        // Reversed bounds.
        {{10, 10, 0, 0}, {12, 12, 2, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}, false, {0, 0, 0, 0}, false, {0, 0, 0, 0}},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        const CRect a(c.a), b(c.b);
        EXPECT_TRUE((a & c.b) == c.andResult) << i;
        EXPECT_TRUE((a | c.b) == c.orResult) << i;
        CRect inPlace(a);
        inPlace &= c.b;
        EXPECT_TRUE(inPlace == c.andResult) << i;
        inPlace = a;
        inPlace |= c.b;
        EXPECT_TRUE(inPlace == c.orResult) << i;

        CRect first(a), second(b), target(99, 99, 99, 99);
        EXPECT_EQ(target.IntersectRect(&first, &second), c.intersects) << i;
        EXPECT_TRUE(target == c.intersectResult) << i;
        target.SetRect(99, 99, 99, 99);
        EXPECT_EQ(target.UnionRect(&c.a, &c.b), c.unites) << i;
        EXPECT_TRUE(target == c.unionResult) << i;
    }
}

TEST(CRect, NullArgumentsLeaveTheObject)
{
    CRect target(1, 2, 3, 4);
    const tagRECT other{0, 0, 5, 5};
    EXPECT_FALSE(target.UnionRect(nullptr, &other));
    EXPECT_FALSE(target.UnionRect(&other, nullptr));
    CRect some(other);
    EXPECT_FALSE(target.IntersectRect(nullptr, &some));
    EXPECT_TRUE(Is(target, 1, 2, 3, 4));
    const tagRECT* none = nullptr;
    target.InflateRect(none);
    target.DeflateRect(none);
    target += none;
    EXPECT_TRUE(Is(target - none, 1, 2, 3, 4));
    EXPECT_TRUE(Is(CRect(none), 0, 0, 0, 0));
}

TEST(CRect, ArithmeticOnTheLow32Bits)
{
    CRect wide(0, 0, 10, 10);
    wide.right = 0x100000000LL + 10;  // outside the 32-bit range: only its low bits count
    EXPECT_EQ(wide.Width(), 10);
    EXPECT_TRUE(((wide & tagRECT{5, 5, 20, 20}) == tagRECT{5, 5, 10, 10}));
}

} // namespace
