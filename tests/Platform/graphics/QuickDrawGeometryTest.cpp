#include "QuickDrawGeometry.h"

#include <gtest/gtest.h>

namespace {

bool Same(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

TEST(QuickDrawGeometry, UnionAndSection)
{
    struct Case {
        Rect a, b;
        Rect united;
        bool overlaps;
        Rect common;
    };
    // Records in QuickDraw order: top, left, bottom, right.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 20}, {0, 0, 20, 20}, true, {5, 5, 10, 10}},
        {{0, 0, 10, 10}, {0, 10, 10, 20}, {0, 0, 10, 20}, false, {0, 0, 0, 0}},   // touching
        {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 30, 30}, false, {0, 0, 0, 0}},
        {{0, 0, 0, 0}, {10, 10, 20, 20}, {0, 0, 20, 20}, false, {0, 0, 0, 0}},     // empty source counts
        {{-5, -5, 5, 5}, {-2, -3, 2, 3}, {-5, -5, 5, 5}, true, {-2, -3, 2, 3}},
    };
    for (const Case& c : cases) {
        Rect united{1, 1, 1, 1}, common{1, 1, 1, 1};
        UnionRect(&c.a, &c.b, &united);
        EXPECT_TRUE(Same(united, c.united));
        EXPECT_EQ(SectRect(&c.a, &c.b, &common) != 0, c.overlaps);
        EXPECT_TRUE(Same(common, c.common));
    }
}

TEST(QuickDrawGeometry, DestinationMayBeASource)
{
    Rect a{0, 0, 10, 10};
    const Rect b{5, 5, 20, 20};
    EXPECT_TRUE(SectRect(&a, &b, &a));
    EXPECT_TRUE(Same(a, Rect{5, 5, 10, 10}));
    UnionRect(&b, &a, &a);
    EXPECT_TRUE(Same(a, Rect{5, 5, 20, 20}));
}

} // namespace
