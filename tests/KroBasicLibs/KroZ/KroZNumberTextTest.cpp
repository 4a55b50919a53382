#include "KroZNumberText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KroZNumberText, OnlyFormatsThatPrintTheGivenDoublesAreAccepted)
{
    struct Case { const char* format; int count; bool accepted; };
    const Case cases[] = {
        {"%8.3f", 1, true}, {"%-+ #012.4e|%G", 2, true}, {"%lf%%", 1, true}, {"100%% %a", 1, true},
        {"no conversion", 0, true}, {"%f", 2, false}, {"%f %f", 1, false}, {"%s", 1, false},
        {"%d", 1, false}, {"%n%f", 1, false}, {"%*f", 1, false}, {"%.*f", 1, false}, {"%Lf", 1, false},
        {"%f %", 1, false}, {"%1$f", 1, false}, {nullptr, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KroZNumberText::IsDoubleFormat(c.format, c.count), c.accepted) << (c.format ? c.format : "null");
}

TEST(KroZNumberText, FormatsEachValueWithItsPieceAndCutsCopiesToFit)
{
    const double values[3] = {1.5, -2, 1e300};
    std::string text;
    ASSERT_TRUE(KroZNumberText::Format(&text, "<%.1f|%g> 50%% [%.0e]", values, 3));
    EXPECT_EQ(text, "<1.5|-2> 50% [1e+300]");
    // A value wider than any fixed work buffer still prints whole.
    ASSERT_TRUE(KroZNumberText::Format(&text, "%f", &values[2], 1));
    EXPECT_EQ(text.size(), 301u + 7u);
    EXPECT_FALSE(KroZNumberText::Format(&text, "%s", values, 1));
    EXPECT_EQ(text, "");

    char buffer[4];
    EXPECT_EQ(KroZNumberText::CopyOut("abcdef", buffer, sizeof buffer), 6);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(KroZNumberText::CopyOut("abcdef", nullptr, 0), 6);
}

} // namespace
