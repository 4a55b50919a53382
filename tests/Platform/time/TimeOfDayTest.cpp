#include "TimeOfDay.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeOfDayTest, ReadingsAreOrderedAndNormalised)
{
    const TimeOfDay a = GetTimeOfDay();
    const TimeOfDay b = GetTimeOfDay();
    EXPECT_GE(MicrosecondsBetween(a, b), 0);
    EXPECT_GE(a.tv_usec, 0);
    EXPECT_LT(a.tv_usec, 1000000);
}

TEST(TimeOfDayTest, DifferencesAcrossSecondBoundaries)
{
    EXPECT_EQ(MicrosecondsBetween({5, 999999}, {6, 1}), 2);
    EXPECT_EQ(MicrosecondsBetween({6, 1}, {5, 999999}), -2);
    EXPECT_EQ(MicrosecondsBetween({0, 0}, {3, 500000}), 3500000);
}

}  // namespace
