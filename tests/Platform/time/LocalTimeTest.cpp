#include "LocalTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

namespace {

TEST(LocalTime, ConvertsBothWaysInTheProcessZone)
{
    char const* old = std::getenv("TZ");
    std::string const saved = old != nullptr ? old : "";
    setenv("TZ", "UTC", 1);
    tzset();

    std::tm fields{};
    ASSERT_TRUE(LocalTimeOf(86400 + 3661, fields));
    EXPECT_EQ(70, fields.tm_year);
    EXPECT_EQ(2, fields.tm_mday);
    EXPECT_EQ(1, fields.tm_hour);
    EXPECT_EQ(86400 + 3661, LocalTimeValue(fields));
    char text[32];
    EXPECT_EQ(8u, FormatLocalTime(text, sizeof text, "%H:%M:%S", fields));
    EXPECT_STREQ("01:01:01", text);
    EXPECT_EQ(0u, FormatLocalTime(text, 4, "%H:%M:%S", fields));
    EXPECT_STREQ("", text);
    EXPECT_FALSE(LocalTimeOf(std::numeric_limits<std::time_t>::max(), fields));

    if (old != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

} // namespace
