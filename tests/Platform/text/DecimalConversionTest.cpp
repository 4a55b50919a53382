#include "DecimalConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

std::string Format(double x, char style, short digits)
{
    const decform f{style, 0, digits};
    decimal d;
    num2dec(&f, x, &d);
    char s[DECSTROUTLEN];
    dec2str(&f, &d, s);
    return s;
}

TEST(DecimalConversionTest, FloatingAndFixedNotation)
{
    struct Case {
        double x;
        char style;
        short digits;
        const char* text;
    };
    const Case cases[] = {
        {1234.5, FLOATDECIMAL, 5, "1.2345e+3"},
        {-1234.5, FLOATDECIMAL, 3, "-1.23e+3"},
        {0.000125, FLOATDECIMAL, 2, "1.3e-4"},
        {7.0, FLOATDECIMAL, 1, "7e+0"},
        {1234.5, FIXEDDECIMAL, 2, "1234.50"},
        {-0.05, FIXEDDECIMAL, 2, "-0.05"},
        {0.0, FIXEDDECIMAL, 2, "0.00"},
        {42.0, FIXEDDECIMAL, 0, "42"},
        {0.5, FIXEDDECIMAL, 0, "0"},
        {std::numeric_limits<double>::infinity(), FIXEDDECIMAL, 2, "INF"},
        {-std::numeric_limits<double>::infinity(), FLOATDECIMAL, 2, "-INF"},
        {std::nan(""), FLOATDECIMAL, 2, "NAN"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.x, c.style, c.digits), c.text) << c.x;
}

TEST(DecimalConversionTest, OutOfRangeDigitCountsAndHugeValuesStayBounded)
{
    EXPECT_EQ(Format(2.6, FLOATDECIMAL, 0), "3e+0");
    EXPECT_EQ(Format(1.0 / 3.0, FLOATDECIMAL, 500).size(), std::string("3.3333333333333331e-1").size());
    const std::string huge = Format(1e300, FIXEDDECIMAL, 34);
    EXPECT_LT(huge.size(), static_cast<size_t>(DECSTROUTLEN));
    EXPECT_DOUBLE_EQ(std::strtod(huge.c_str(), nullptr), 1e300);
    const std::string tiny = Format(1e-300, FIXEDDECIMAL, 34);
    EXPECT_EQ(tiny, "0." + std::string(34, '0'));
}

}  // namespace
