#include "KroZSpeed.h"

#include "KroZMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace {

TEST(KroZSpeed, TablesHoldRootsProductsAndRoundedUpQuotients)
{
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([] { KroZSpeed::Init(); });
    for (auto& t : threads)
        t.join();
    ASSERT_EQ(KroZSpeed::m_bTblCreated.load(), 1);
    for (int i = 0; i < KroZSpeed::kSqrtTblSize; ++i) {
        const int r = KroZSpeed::m_SqrtTbl[i];
        ASSERT_EQ(r, static_cast<int>(std::floor(std::sqrt(double(i)) + KroZMath::m_allowance))) << i;
        ASSERT_TRUE(r * r <= i && (r + 1) * (r + 1) > i) << i;
        const int q = KroZSpeed::m_Div255Tbl[i];
        ASSERT_TRUE(q * 255 >= i && (i == 0 || (q - 1) * 255 < i)) << i;
    }
    EXPECT_EQ(KroZSpeed::m_Div255Tbl[255], 1);
    EXPECT_EQ(KroZSpeed::m_Div255Tbl[256], 2);
    EXPECT_EQ(KroZSpeed::m_Div255Tbl[65025], 255);
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            ASSERT_EQ(KroZSpeed::m_MulTbl[a][b], a * b);
}

TEST(KroZSpeed, FactorPairs)
{
    int pairs[10];
    ASSERT_EQ(KroZSpeed::Mul2Bunkai(36, pairs, 10), 5);
    const int expected[10] = {1, 36, 2, 18, 3, 12, 4, 9, 6, 6};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(pairs[i], expected[i]);
    EXPECT_EQ(KroZSpeed::Mul2Bunkai(36, pairs, 8), KROZ_ERR_PAIRS_TOO_MANY);
    EXPECT_EQ(KroZSpeed::Mul2Bunkai(7, pairs, 1), KROZ_ERR_PAIRS_TOO_MANY);
    EXPECT_EQ(KroZSpeed::Mul2Bunkai(0, pairs, 10), 0);
    EXPECT_EQ(KroZSpeed::Mul2Bunkai(-4, pairs, 10), KROZ_ERR_DOMAIN);
    ASSERT_EQ(KroZSpeed::Mul2Bunkai(1000003 * 2, pairs, 10), 2);
    EXPECT_EQ(pairs[3], 1000003);
    EXPECT_EQ(KroZSpeed::SqrtBig(99), 9);
}

TEST(KroZSpeed, DivPlaneGivesTheSmallerFactorToTheShorterSide)
{
    struct Case { int w, h, n, nx, ny; };
    const Case cases[] = {
        {100, 100, 4, 2, 2}, {400, 100, 2, 2, 1}, {100, 400, 2, 1, 2}, {300, 200, 6, 3, 2}, {50, 50, 0, 1, 0},
    };
    for (const Case& c : cases) {
        int nx = -1, ny = -1;
        KroZSpeed::DivPlane(c.w, c.h, c.n, &nx, &ny);
        EXPECT_EQ(nx, c.nx) << c.w << "x" << c.h << "/" << c.n;
        EXPECT_EQ(ny, c.ny) << c.w << "x" << c.h << "/" << c.n;
    }
}

} // namespace
