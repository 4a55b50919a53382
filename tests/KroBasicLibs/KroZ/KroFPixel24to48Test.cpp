#include "KroFPixel24to48.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

int Rnd(double v) { return static_cast<int>(v + 0.5); }

} // namespace

TEST(KroFPixel24to48, DefaultTablesAndWhiteLevels)
{
    const KroFPixel24to48 up;
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(up.GetTable(c)[0], 0);
        EXPECT_EQ(up.GetTable(c)[255], 4087);
        EXPECT_EQ(up.GetTable(c)[128], Rnd(std::pow(128 / 255.0, 1.8) * 4087));
    }

    KroFPixel24to48 white;
    ASSERT_EQ(white.Init(1.8, 1.8, 1.8, 200, 255, 255, 0), 0);
    EXPECT_EQ(white.GetTable(0)[255], 4087);
    EXPECT_EQ(white.GetTable(1)[255], 3205);
    EXPECT_EQ(white.GetTable(2)[255], 3205);
}

TEST(KroFPixel24to48, LimitedTables)
{
    KroFPixel24to48 up;
    ASSERT_EQ(up.Init(2.2, 1.8, 1.8, 255, 255, 255, 1), 0);
    KroFPixel24to48 plain;
    ASSERT_EQ(plain.Init(2.2, 1.8, 1.8, 255, 255, 255, 0), 0);
    EXPECT_EQ(plain.GetTable(0)[1], 0);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(up.GetTable(c)[1], 1) << c;
        for (int i = 0; i < 256; ++i) {
            ASSERT_GE(up.GetTable(c)[i], i);
            ASSERT_LE(up.GetTable(c)[i], 4087 - (255 - i));
        }
    }
}

TEST(KroFPixel24to48, BadSettingsLeaveTheTables)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double gamma[3];
        unsigned char level[3];
    };
    const Case cases[] = {
        {{0.0, 1.8, 1.8}, {255, 255, 255}},
        {{1.8, -1.0, 1.8}, {255, 255, 255}},
        {{1.8, 1.8, nan}, {255, 255, 255}},
        {{1.8, 1.8, 1.8}, {255, 0, 255}},
    };
    for (const Case& c : cases) {
        KroFPixel24to48 up;
        const std::vector<uint16_t> before(up.GetTable(2), up.GetTable(2) + 256);
        EXPECT_EQ(up.Init(c.gamma[0], c.gamma[1], c.gamma[2], c.level[0], c.level[1], c.level[2], 0), -1);
        EXPECT_EQ(std::vector<uint16_t>(up.GetTable(2), up.GetTable(2) + 256), before);
    }
}
