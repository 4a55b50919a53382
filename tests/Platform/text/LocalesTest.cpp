#include "Locales.h"

#include <clocale>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

TEST(Locales, FoldingUsesTheUnicodeTablesWhateverTheProcessLocale)
{
    const struct {
        uint32_t in;
        uint32_t out;
    } cases[] = {{'A', 'a'}, {'z', 'z'}, {'0', '0'}, {0xC4, 0xE4}, {0x391, 0x3B1}, {0x30C6, 0x30C6}, {0x1F600, 0x1F600}};
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C");
    for (const auto& c : cases)
        EXPECT_EQ(FoldToLowerCase(c.in), c.out) << std::hex << c.in;
    std::setlocale(LC_CTYPE, previous.c_str());
}

TEST(Locales, NumbersStayInTheCLocale)
{
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    AdoptUserLocaleWithCNumbers();
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    EXPECT_STREQ(text, "1.5");
    std::setlocale(LC_ALL, previous.c_str());
}
