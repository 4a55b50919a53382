#include "KroZDivU.h"

#include "KroZDebug.h"
#include "KroZStringEx2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

TEST(KroZDivU, ExactOverThirtyTwoBitValues)
{
    std::mt19937 rng(12345);
    const uint32_t edges[] = {1, 2, 3, 255, 65535, 65537, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu};
    for (uint32_t d : edges) {
        const KroZDivU div(d);
        for (uint32_t n : edges)
            EXPECT_EQ(div.Div(n), n / d) << n << "/" << d;
    }
    // Divisors of every size, odd and even alike (powers of two and their multiples included),
    // against dividends of every size.
    int evenDivisors = 0;
    for (int i = 0; i < 2000000; ++i) {
        const uint32_t d = std::max<uint32_t>(1u, rng() >> (rng() % 32)) << (i % 3 == 0 ? rng() % 8 : 0);
        const uint32_t n = rng() >> (rng() % 32);
        if (d == 0)
            continue;
        evenDivisors += d % 2 == 0;
        ASSERT_EQ(KroZDivU(d).Div(n), n / d) << n << "/" << d;
        ASSERT_EQ(KroZDivU(d).Div(n / d * d), n / d) << "exact multiple " << n / d * d << "/" << d;
    }
    EXPECT_GT(evenDivisors, 500000);
    EXPECT_EQ(KroZDivU(0).Div(17), 17u);
}

// The self-check compares every 16-bit dividend with every 16-bit divisor against true division.
TEST(KroZDivU, SelfCheckCoversEverySixteenBitPair)
{
    ASSERT_TRUE(KroZDivU::TestCode(100000));
    KroZStringEx2 log;
    KroZDebug::GetTraceLog(&log);
    const std::string text(static_cast<const char*>(log));
    EXPECT_NE(text.find("KroZDivU::TestCode() : Check INT16U Space ... "), std::string::npos);
    EXPECT_NE(text.find("OK. (cntEqual="), std::string::npos);
    EXPECT_NE(text.find("cntPlus1=0)"), std::string::npos);
}

} // namespace
