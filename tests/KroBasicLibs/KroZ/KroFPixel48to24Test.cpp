#include "KroFPixel48to24.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

int Rnd(double v) { return static_cast<int>(v + 0.5); }

} // namespace

TEST(KroFPixel48to24, DefaultTables)
{
    const KroFPixel48to24 down;
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(down.GetTable(c)[0], 0);
        EXPECT_EQ(down.GetTable(c)[4087], 255);
    }
}

TEST(KroFPixel48to24, LimitedTables)
{
    KroFPixel48to24 down;
    ASSERT_EQ(down.Init(2.2, 1.8, 1.0, 120, 200, 255, 1), 0);
    const int white[3] = {120, 200, 255};
    for (int c = 0; c < 3; ++c) {
        const double scale = white[c] * 255.0 / 255;
        EXPECT_EQ(down.GetTable(c)[4087], Rnd(scale)) << c;
        for (int i = 0; i < 256; ++i)
            ASSERT_LE(down.GetTable(c)[i], std::max(i, Rnd(scale - (4087 - i))));
        for (int i = 4087 - 255; i <= 4087; ++i)
            ASSERT_GE(down.GetTable(c)[i], Rnd(scale - (4087 - i)));
    }
}

TEST(KroFPixel48to24, BadSettingsLeaveTheTables)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    KroFPixel48to24 down;
    const std::vector<uint8_t> before(down.GetTable(1), down.GetTable(1) + 4088);
    EXPECT_EQ(down.Init(1.8, -2.0, 1.8, 255, 255, 255, 0), -1);
    EXPECT_EQ(down.Init(1.8, nan, 1.8, 255, 255, 255, 0), -1);
    EXPECT_EQ(down.Init(1.8, 1.8, 1.8, 255, 255, 0, 1), -1);
    EXPECT_EQ(std::vector<uint8_t>(down.GetTable(1), down.GetTable(1) + 4088), before);
}
