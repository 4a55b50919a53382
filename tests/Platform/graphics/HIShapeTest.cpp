#include "HIShape.h"

#include <gtest/gtest.h>

namespace {

HIShapeRef Rect(double x, double y, double w, double h)
{
    const CGRect r = CGRectMake(x, y, w, h);
    return HIShapeCreateWithRect(&r);
}

CGRect Bounds(HIShapeRef shape)
{
    CGRect b;
    HIShapeGetBounds(shape, &b);
    return b;
}

} // namespace

TEST(HIShapeTest, CombinesAndDescribesAreas)
{
    HIShapeRef a = Rect(0, 0, 10, 10);
    HIShapeRef b = Rect(5, 0, 10, 10);
    HIShapeRef both = HIShapeCreateIntersection(a, b);
    HIShapeRef either = HIShapeCreateUnion(a, b);
    HIShapeRef aOnly = HIShapeCreateDifference(a, b);
    EXPECT_TRUE(CGRectEqualToRect(Bounds(both), CGRectMake(5, 0, 5, 10)));
    EXPECT_TRUE(CGRectEqualToRect(Bounds(either), CGRectMake(0, 0, 15, 10)));
    EXPECT_TRUE(HIShapeIsRectangular(either));
    EXPECT_TRUE(CGRectEqualToRect(Bounds(aOnly), CGRectMake(0, 0, 5, 10)));

    const CGPoint inside = {4.5, 9.9}, outside = {5, 3};
    EXPECT_TRUE(HIShapeContainsPoint(aOnly, &inside));
    EXPECT_FALSE(HIShapeContainsPoint(aOnly, &outside));
    const CGRect touching = CGRectMake(5, 0, 1, 1), meeting = CGRectMake(4.5, 0, 1, 1), flat = CGRectMake(1, 1, 0, 3);
    EXPECT_FALSE(HIShapeIntersectsRect(aOnly, &touching));
    EXPECT_TRUE(HIShapeIntersectsRect(aOnly, &meeting));
    EXPECT_FALSE(HIShapeIntersectsRect(aOnly, &flat));

    HIShapeRef empty = HIShapeCreateEmpty();
    EXPECT_TRUE(HIShapeIsEmpty(empty));
    EXPECT_FALSE(HIShapeIsRectangular(empty));
    EXPECT_TRUE(CGRectEqualToRect(Bounds(empty), CGRectZero));
    EXPECT_EQ(HIShapeCreateUnion(a, nullptr), nullptr);
    for (HIShapeRef s : {a, b, both, either, aOnly, empty})
        CFRelease(s);
}

TEST(HIShapeTest, MovesByWholePixelsWithinTheLimit)
{
    HIShapeRef a = Rect(0, 0, 10, 10);
    HIMutableShapeRef m = HIShapeCreateMutableCopy(a);
    EXPECT_EQ(HIShapeOffset(m, 5, -3), noErr);
    EXPECT_TRUE(CGRectEqualToRect(Bounds(m), CGRectMake(5, -3, 10, 10)));
    EXPECT_TRUE(CGRectEqualToRect(Bounds(a), CGRectMake(0, 0, 10, 10)));
    const double limit = kHIShapeCoordinateLimit;
    EXPECT_EQ(HIShapeOffset(m, 0.5, 0), paramErr);
    EXPECT_EQ(HIShapeOffset(m, limit, 0), paramErr);
    EXPECT_EQ(HIShapeOffset(m, 0, 0.0 / 0.0), paramErr);
    EXPECT_TRUE(CGRectEqualToRect(Bounds(m), CGRectMake(5, -3, 10, 10)));
    EXPECT_EQ(Rect(-limit - 1, 0, 1, 1), nullptr);
    EXPECT_EQ(Rect(0, 0, 2 * limit, 1), nullptr);
    const CGRect huge = CGRectMake(-1e300, -1e300, 2e300, 2e300);
    EXPECT_TRUE(HIShapeIntersectsRect(m, &huge));
    CFRelease(a);
    CFRelease(m);
}
