#include "KroZVector2.h"

#include "KroZMath.h"
#include "NumericsMemorySession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

TEST(KroZVector2, AnglesFoldIntoAHalfTurn)
{
    struct Case { double x, y, xang, xmin, ymin, xymin; };
    const Case cases[] = {
        {-1, 0, std::numbers::pi, 0, std::numbers::pi / 2, 0},
        {1, 1, std::numbers::pi / 4, std::numbers::pi / 4, -std::numbers::pi / 4, std::numbers::pi / 4},
        {0, 0, 0, 0, 0, 0},
        {0, -2, -std::numbers::pi / 2, -std::numbers::pi / 2, 0, 0},
        {-1, -1, -3 * std::numbers::pi / 4, std::numbers::pi / 4, -std::numbers::pi / 4, std::numbers::pi / 4},
        {10, 1, std::atan2(1, 10), std::atan2(1, 10), std::atan2(-10, 1), std::atan2(1, 10)},
    };
    for (const Case& c : cases) {
        const KroZVector2 v(c.x, c.y);
        EXPECT_NEAR(v.Xang(), c.xang, 1e-15) << c.x << "," << c.y;
        EXPECT_NEAR(v.XangMin(), c.xmin, 1e-15) << c.x << "," << c.y;
        EXPECT_NEAR(v.XYangMin(), c.xymin, 1e-15) << c.x << "," << c.y;
        EXPECT_NEAR(v.YangMin(), c.ymin, 1e-15) << c.x << "," << c.y;
    }
    const KroZVector2 polar = KroZVector2::ConvRectangular2Polar({3, 4});
    EXPECT_DOUBLE_EQ(polar.x, 5);
    EXPECT_DOUBLE_EQ(polar.y, std::atan2(4, 3));
}

TEST(KroZVector2, CollinearityIsAgainstTheInfiniteLine)
{
    EXPECT_TRUE(KroZVector2::IsExistOnLine({0, 0}, {5, 0}, {1, 0}));
    EXPECT_FALSE(KroZVector2::IsExistOnLine({0, 0}, {5, 2e-10}, {1, 0}));
    EXPECT_TRUE(KroZVector2::IsExistOnLine({1, 1}, {-3, -3}, {2, 2}));
    EXPECT_TRUE(KroZVector2::IsExistOnLine({1, 1}, {1, 1 + 5e-11}, {1, 1}));
    EXPECT_FALSE(KroZVector2::IsExistOnLine({1, 1}, {1, 1.001}, {1, 1}));
    EXPECT_TRUE(KroZVector2(1e6, 0).IsSameAllowance({1e6 + 1e-5, 0}));
    EXPECT_FALSE(KroZVector2(1, 0).IsSameAllowance({1 + 1e-9, 0}));
}

TEST(KroZVector2, TextFormIsBoundedAndRefusesForeignFormats)
{
    char buffer[64];
    EXPECT_EQ(KroZVector2(1, 2.5).FormatStr(buffer, sizeof buffer), 20);
    EXPECT_STREQ(buffer, "(   1.000,    2.500)");
    char small[8];
    EXPECT_EQ(KroZVector2(1, 2.5).FormatStr(small, sizeof small), 20);
    EXPECT_STREQ(small, "(   1.0");
    EXPECT_EQ(KroZVector2(1, 2).FormatStr(buffer, sizeof buffer, "%g;%g"), 3);
    EXPECT_STREQ(buffer, "1;2");
    EXPECT_EQ(KroZVector2(1, 2.5).FormatString(), "(   1.000,    2.500)");
    EXPECT_EQ(KroZVector2(1, 2.5).FormatString("%s"), "");
    for (const char* bad : {"%s %s", "%f", "%f %f %f", "%n%f%f", "%*f %f"}) {
        EXPECT_EQ(KroZVector2(1, 2).FormatStr(buffer, sizeof buffer, bad), -1) << bad;
        EXPECT_STREQ(buffer, "");
    }
}

TEST(KroZVector2, RecordIsTheSixteenMemoryBytes)
{
    NumericsMemorySession s;
    ASSERT_EQ(KroZVector2(1.5, -2).WriteTo(&s), 0);
    ASSERT_EQ(s.bytes.size(), 16u);
    double x;
    std::memcpy(&x, s.bytes.data(), 8);
    EXPECT_EQ(x, 1.5);
    KroZVector2 back;
    s.pos = 0;
    ASSERT_EQ(back.ReadFrom(&s), 0);
    EXPECT_EQ(back.x, 1.5);
    EXPECT_EQ(back.y, -2);
    EXPECT_EQ(back.ReadFrom(&s), NumericsMemorySession::kEndOfData);
}

} // namespace
