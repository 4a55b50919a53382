#include "Resources.h"

#include <gtest/gtest.h>

TEST(Resources, EveryResourceIsMissing)
{
    EXPECT_EQ(FourCharCodeOf("vers"), 0x76657273u);
    EXPECT_EQ(GetResource(FourCharCodeOf("vers"), 1), nullptr);
    EXPECT_EQ(ResError(), resNotFound);
    EXPECT_EQ(Count1Resources(FourCharCodeOf("ICN#")), 0);
    EXPECT_EQ(ResError(), noErr);
}

TEST(Resources, NoHandleIsAResource)
{
    Handle h = NewHandle(2);
    EXPECT_EQ(GetResAttrs(h), 0);
    EXPECT_EQ(ResError(), resNotFound);
    ReleaseResource(h);
    EXPECT_EQ(ResError(), resNotFound);
    EXPECT_EQ(GetHandleSize(h), 2);  // left alone
    DisposeHandle(h);
    GetResAttrs(nullptr);
    EXPECT_EQ(ResError(), resNotFound);
}
