#include "Screens.h"

#include <gtest/gtest.h>

TEST(ScreensTest, NothingIsKnownUntilTheInterfaceAnswers)
{
    ScreenFrame frames[2];
    EXPECT_EQ(GetScreenFrames(frames, 2), 0u);
    EXPECT_EQ(GetMouseLocation().x, 0.0);
    EXPECT_EQ(GetCurrentEventLocation().y, 0.0);

    SetScreenQuery([](ScreenFrame* screens, size_t capacity) -> size_t {
        for (size_t i = 0; i < capacity; ++i)
            screens[i] = {CGRectMake(0, 0, 800, 600), CGRectMake(0, 0, 800, 578)};
        return 99; // more than there was room for
    });
    SetMouseLocationQuery([] { return CGPointMake(3, 4); });
    SetCurrentEventLocationQuery([](CGPoint*) { return false; });
    EXPECT_EQ(GetScreenFrames(frames, 2), 2u);
    EXPECT_EQ(frames[1].visibleFrame.size.height, 578.0);
    EXPECT_EQ(GetMouseLocation().y, 4.0);
    EXPECT_EQ(GetCurrentEventLocation().x, 0.0);
    SetScreenQuery(nullptr);
    SetMouseLocationQuery(nullptr);
    SetCurrentEventLocationQuery(nullptr);
    EXPECT_EQ(GetScreenFrames(frames, 2), 0u);
}
