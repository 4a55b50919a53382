#include "KroZDiv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {
int64_t FloorDiv(int64_t x, int64_t d)
{
    int64_t q = x / d;
    if ((x % d != 0) && ((x < 0) != (d < 0)))
        --q;
    return q;
}
}

TEST(KroZDiv, SetDivFields)
{
    KroZDiv div;
    ASSERT_EQ(div.SetDiv(1), KROZ_OK);
    EXPECT_EQ(div.GetReciprocal(), 0x7FFFFFFF);
    ASSERT_EQ(div.SetDiv(3), KROZ_OK);
    EXPECT_EQ(div.GetReciprocal(), 715827882);
    EXPECT_EQ(div.GetHalfDiv(), 1);
    ASSERT_EQ(div.SetDiv(-4), KROZ_OK);
    EXPECT_EQ(div.GetHalfDiv(), -2);
    EXPECT_EQ(div.GetReciprocal(), -536870912);
}

TEST(KroZDiv, SetDivZeroFailsAndKeepsDivisor)
{
    KroZDiv div;
    EXPECT_EQ(div.SetDiv(0), KROZ_ERR_INVALID_ARG);
    EXPECT_EQ(div.Div(100), 0);
    ASSERT_EQ(div.SetDiv(7), KROZ_OK);
    EXPECT_EQ(div.SetDiv(0), KROZ_ERR_INVALID_ARG);
    EXPECT_EQ(div.GetDiv(), 7);
    EXPECT_EQ(div.Div(700), 100);
}

TEST(KroZDiv, FullScaleMapsToFullScale)
{
    KroZDiv div;
    div.SetDiv(65025);
    EXPECT_EQ(div.Div(65025 * 255), 255);
    div.SetDiv(4095);
    EXPECT_EQ(div.Div(4095 * 255), 255);
    div.SetDiv(65535);
    EXPECT_EQ(div.Div(65535LL * 255), 255);
}

TEST(KroZDiv, ExactOverDenseRangeAndExtremes)
{
    const std::vector<int> divisors = {1, 2, 3, 5, 7, 10, 17, 255, 256, 257, 4095, 65025, 65535, 1000003,
                                       0x7FFFFFFF, -1, -3, -255, -65536, INT32_MIN};
    const int64_t limit = (int64_t{1} << 32) - 1;
    for (int d : divisors) {
        KroZDiv div;
        ASSERT_EQ(div.SetDiv(d), KROZ_OK);
        for (int64_t x = -20000; x <= 20000; ++x)
            ASSERT_EQ(div.Div(x), FloorDiv(x, d)) << x << " / " << d;
        for (int64_t base : {limit, -limit, int64_t{INT32_MAX}, int64_t{INT32_MIN}, int64_t{1} << 31}) {
            for (int64_t k = 0; k < 600; ++k) {
                const int64_t x = base > 0 ? base - k : base + k;
                ASSERT_EQ(div.Div(x), FloorDiv(x, d)) << x << " / " << d;
            }
        }
        for (int64_t m = 1; m < 5000; ++m) {
            const int64_t x = m * d;
            if (x > limit || x < -limit)
                break;
            ASSERT_EQ(div.Div(x), m) << x << " / " << d;
        }
    }
}
