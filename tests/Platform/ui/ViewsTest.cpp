#include "Views.h"

#include <gtest/gtest.h>

TEST(ViewsTest, AViewWithoutAWindowSystemCannotDraw)
{
    NSView view(NSMakeRect(10, 20, 100, 50));
    EXPECT_FALSE(view.canDraw());
    EXPECT_FALSE(view.lockFocus());
    EXPECT_TRUE(NSIsEmptyRect(view.visibleRect()));
    EXPECT_TRUE(CGRectEqualToRect(view.bounds(), NSMakeRect(0, 0, 100, 50)));
    EXPECT_EQ(NSGraphicsContext::currentContext(), nullptr);
}

TEST(ViewsTest, FocusMakesTheViewsContextCurrentUntilUnlocked)
{
    OffscreenView outer(4, 4), inner(2, 2);
    ASSERT_TRUE(outer.lockFocus());
    CGContextRef outerPort = NSGraphicsContext::currentContext()->graphicsPort();
    CGContextTranslateCTM(outerPort, 1, 1);
    ASSERT_TRUE(inner.lockFocus());
    EXPECT_NE(NSGraphicsContext::currentContext()->graphicsPort(), outerPort);
    inner.unlockFocus();
    EXPECT_EQ(NSGraphicsContext::currentContext()->graphicsPort(), outerPort);
    outer.unlockFocus();
    EXPECT_EQ(NSGraphicsContext::currentContext(), nullptr);
    // Each focus starts from the bounds: the translation above ended with it.
    ASSERT_TRUE(outer.lockFocus());
    EXPECT_EQ(CGContextGetCTM(NSGraphicsContext::currentContext()->graphicsPort()).tx, 0.0);
    outer.unlockFocus();
}

TEST(ViewsTest, ScrollingMovesPixelsInsideTheView)
{
    // Rows from the top filled with their index; scroll the lower 9 rows' content up by one
    // (y-up offset +1) and the whole view right by 2.
    OffscreenView view(4, 10);
    for (int y = 0; y < 10; ++y) {
        uint8_t* row = view.data() + size_t(y) * view.bytesPerRow();
        for (int x = 0; x < 4; ++x)
            row[4 * x] = uint8_t(10 * y + x);
    }
    view.scrollRect(NSMakeRect(0, 0, 4, 9), NSSize{0, 1});
    EXPECT_EQ(view.pixel(0, 0), 10u); // the source is rows 1 to 9 from the top
    EXPECT_EQ(view.pixel(1, 0), 11u);
    EXPECT_EQ(view.pixel(1, 8), 91u); // row 9 moved to 8 ...
    EXPECT_EQ(view.pixel(1, 9), 91u); // ... and stays where it was
    view.scrollRect(NSMakeRect(0, 0, 4, 10), NSSize{2, 0});
    EXPECT_EQ(view.pixel(2, 1), 20u);
    EXPECT_EQ(view.pixel(3, 1), 21u);
    view.scrollRect(NSMakeRect(0, 0, 4, 10), NSSize{0, -1e300}); // beyond the view: nothing moves
    EXPECT_EQ(view.pixel(3, 1), 21u);
    ASSERT_EQ(view.scrolls().size(), 3u);
    EXPECT_EQ(view.scrolls()[0].by.height, 1.0);
    view.setNeedsDisplayInRect(NSMakeRect(1, 2, 3, 4));
    ASSERT_EQ(view.invalidatedRects().size(), 1u);
    view.clearRecords();
    EXPECT_TRUE(view.invalidatedRects().empty());
}

TEST(ViewsTest, ConvertsBetweenViewsThroughTheWindow)
{
    NSView a(NSMakeRect(10, 20, 100, 100)), b(NSMakeRect(50, 0, 10, 10));
    b.setBounds(NSMakeRect(5, 5, 10, 10));
    const NSRect inWindow = a.convertRect(NSMakeRect(1, 2, 3, 4), nullptr);
    EXPECT_TRUE(CGRectEqualToRect(inWindow, NSMakeRect(11, 22, 3, 4)));
    EXPECT_TRUE(CGRectEqualToRect(a.convertRect(NSMakeRect(1, 2, 3, 4), &b), NSMakeRect(-34, 27, 3, 4)));
}

TEST(ViewsTest, ANarrowedViewShowsOnlyItsVisiblePart)
{
    OffscreenView view(20, 10);
    EXPECT_TRUE(CGRectEqualToRect(view.visibleRect(), NSMakeRect(0, 0, 20, 10)));
    view.setVisibleRect(NSMakeRect(5, 5, 100, 100));
    EXPECT_TRUE(CGRectEqualToRect(view.visibleRect(), NSMakeRect(5, 5, 15, 5)));
    OffscreenView none(0, 3);
    EXPECT_FALSE(none.canDraw());
    EXPECT_FALSE(none.lockFocus());
}
