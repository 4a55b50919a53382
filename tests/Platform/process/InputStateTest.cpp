#include "ApplicationRequests.h"
#include "InputState.h"

#include <gtest/gtest.h>

TEST(InputState, NothingIsDownUntilAQueryIsInstalled)
{
    EXPECT_FALSE(IsMacKeyDown(36));
    EXPECT_FALSE(IsMouseButtonDown(0));
    const KeyStateQuery previous = SetKeyStateQuery([](uint16_t key) { return key == 36; });
    EXPECT_TRUE(IsMacKeyDown(36));
    EXPECT_FALSE(IsMacKeyDown(48));
    SetKeyStateQuery(previous);
    EXPECT_FALSE(IsMacKeyDown(36));
}

TEST(ApplicationRequests, QuitIsDeliveredOnlyToAHandler)
{
    EXPECT_FALSE(RequestApplicationQuit());
    const QuitRequestHandler previous = SetQuitRequestHandler([] { return true; });
    EXPECT_TRUE(RequestApplicationQuit());
    SetQuitRequestHandler(previous);
}
