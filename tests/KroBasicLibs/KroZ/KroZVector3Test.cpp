#include "KroZMatrix3.h"

#include <gtest/gtest.h>

namespace {

TEST(KroZVector3, SameAllowanceIsRelativeToTheVectorItIsAskedOf)
{
    const KroZVector3 big(1e6, 0, 0);
    EXPECT_TRUE(big.IsSameAllowance(KroZVector3(1e6 + 1e-5, 0, 0)));
    EXPECT_FALSE(big.IsSameAllowance(KroZVector3(1e6 + 1e-3, 0, 0)));
    // Not symmetric: the smaller vector allows less.
    const KroZVector3 small(1e-5, 0, 0);
    EXPECT_TRUE(KroZVector3(1e-5 + 1e-16, 0, 0).IsSameAllowance(small));
    EXPECT_FALSE(small.IsSameAllowance(KroZVector3(2e-5, 0, 0)));
    // The origin equals only itself.
    EXPECT_TRUE(KroZVector3().IsSameAllowance(KroZVector3()));
    EXPECT_FALSE(KroZVector3().IsSameAllowance(KroZVector3(1e-100, 0, 0)));
    EXPECT_TRUE(KroZVector3(1e-100, 0, 0).IsSameAllowance(KroZVector3(1e-100, 0, 0)));
}

TEST(KroZVector3, ArithmeticAndProducts)
{
    const KroZVector3 a(1, 2, 3), b(4, 5, 6);
    const KroZVector3 c = a.Cross(b);
    EXPECT_EQ(c.v[0], -3.0);
    EXPECT_EQ(c.v[1], 6.0);
    EXPECT_EQ(c.v[2], -3.0);
    EXPECT_EQ(a.Dot(b), 32.0);
    EXPECT_EQ((b - a).v[2], 3.0);
    EXPECT_EQ((a + b).v[1], 7.0);
    EXPECT_EQ((a * 0.5).v[0], 0.5);
}

} // namespace
