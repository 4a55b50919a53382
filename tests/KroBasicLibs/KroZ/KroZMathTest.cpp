#include "KroZMath.h"

#include "KroZDebug.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(KroZMath, CnvINT32SRoundsHalfUpAndSaturates)
{
    struct Case { double in; int32_t out; };
    const Case cases[] = {
        {2.5, 3}, {-2.5, -2}, {-0.5, 0}, {0.49999, 0}, {3e9, INT32_MAX}, {-3e9, INT32_MIN},
        {std::numeric_limits<double>::quiet_NaN(), INT32_MIN}, {2147483646.6, INT32_MAX},
        {std::numeric_limits<double>::infinity(), INT32_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KroZMath::CnvINT32S(c.in), c.out) << c.in;
}

TEST(KroZMath, SinCosMatchesTheLibraryWithTheSignOfT)
{
    for (double t : {-7.0, -3.0, -1.0, -0.1, 0.0, 0.4, 1.5, 3.1, 6.5}) {
        double s = 0, c = 0;
        EXPECT_EQ(KroZMath::SinCos(t, &s, &c), 0);
        EXPECT_NEAR(s, std::sin(t), 1e-7) << t;
        EXPECT_DOUBLE_EQ(c, std::cos(t));
    }
}

TEST(KroZMath, ErfAgreesWithTheLibrary)
{
    int terms = -1;
    EXPECT_EQ(KroZMath::Erf(0.0, &terms), 0.0);
    EXPECT_EQ(terms, 1);
    EXPECT_EQ(KroZMath::Erf(4.35, &terms), 1.0);
    EXPECT_EQ(terms, 0);
    EXPECT_EQ(KroZMath::Erf(-4.45, &terms), -1.0);
    // Below the upper cut-off on the negative side the series still runs.
    KroZMath::Erf(-4.35, &terms);
    EXPECT_GT(terms, 0);
    EXPECT_NEAR(KroZMath::Erf(1.0), std::erf(1.0), 1e-15);
    // The alternating series loses digits to cancellation as |x| grows.
    for (double x = -4.0; x <= 4.0; x += 0.0625)
        EXPECT_NEAR(KroZMath::Erf(x), std::erf(x), std::fabs(x) < 2 ? 1e-14 : 1e-9) << x;
}

// Newton's method on std::erf: an inverse that shares nothing with the series under test.
double NewtonErfInv(double z)
{
    double x = 0.0;
    for (int i = 0; i < 100; ++i) {
        const double step = (std::erf(x) - z) / (2.0 / std::sqrt(std::numbers::pi) * std::exp(-x * x));
        x -= step;
        if (std::fabs(step) < 1e-17)
            break;
    }
    return x;
}

TEST(KroZMath, ErfInvAgreesWithNewtonOnTheLibraryErf)
{
    for (double z = -0.95; z <= 0.95; z += 0.05) {
        double out = 0;
        ASSERT_EQ(KroZMath::ErfInv(&out, z), 0);
        EXPECT_NEAR(out, NewtonErfInv(z), 1e-9) << z;
    }
    double out = 0;
    int terms = 0;
    EXPECT_EQ(KroZMath::ErfInv(&out, 0.0, &terms), 0);
    EXPECT_EQ(out, 0.0);
    EXPECT_EQ(terms, 1);
    EXPECT_EQ(KroZMath::ErfInv(&out, 0.5), 0);
    EXPECT_NEAR(out, 0.4769362762, 1e-9);
    // Near the ends the series is cut at its step limit.
    EXPECT_EQ(KroZMath::ErfInv(&out, 0.999999, &terms), 0);
    EXPECT_EQ(terms, 1024);
}

TEST(KroZMath, ErfInvRefusesArgumentsOutsideTheOpenInterval)
{
    for (double z : {1.0, -1.0, 2.0, std::numeric_limits<double>::quiet_NaN()}) {
        double out = 42;
        EXPECT_EQ(KroZMath::ErfInv(&out, z), KROZ_ERR_DOMAIN);
        EXPECT_EQ(out, 42);
    }
}

TEST(KroZMath, NormalDistributionFunctions)
{
    EXPECT_EQ(KroZMath::Cdf(3.0, 3.0, 2.0), 0.5);
    EXPECT_NEAR(KroZMath::Cdf(1.0, 0.0, 1.0), 0.8413447461, 1e-10);
    EXPECT_EQ(KroZMath::Cdf(-20.0, 0.0, 1.0), 0.0);
    EXPECT_EQ(KroZMath::Cdf(20.0, 0.0, 1.0), 1.0);
    EXPECT_NEAR(KroZMath::NormalDistribution(0.0, 0.0, 1.0), 1.0 / std::sqrt(2 * std::numbers::pi), 1e-15);

    double x = 7;
    EXPECT_EQ(KroZMath::CdfInv(&x, 0.0, 0.0, 1.0), KROZ_ERR_DOMAIN);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(KroZMath::CdfInv(&x, 0.8413447461, 10.0, 2.0), 0);
    EXPECT_NEAR(x, 12.0, 1e-8);

    double mean = 9, sigma = 9;
    EXPECT_EQ(KroZMath::SolveNormalDistribution(&mean, &sigma, 1.0, 0.8413447461, -1.0, 0.1586552539), 0);
    EXPECT_NEAR(mean, 0.0, 1e-8);
    EXPECT_NEAR(sigma, 1.0, 1e-8);
    EXPECT_EQ(KroZMath::SolveNormalDistribution(&mean, &sigma, 1.0, 0.3, 2.0, 0.3), KROZ_ERR_DOMAIN);
    EXPECT_EQ(KroZMath::SolveNormalDistribution(&mean, &sigma, 1.0, 1.3, 2.0, 0.3), KROZ_ERR_DOMAIN);
}

TEST(KroZMath, IntersectOval)
{
    double out = 5;
    EXPECT_EQ(KroZMath::IntersectOval(&out, 2, 1, 1), 1);
    EXPECT_EQ(out, 0.0);
    EXPECT_EQ(KroZMath::IntersectOval(&out, 2, 1, 0), 1);
    EXPECT_EQ(out, 2.0);
    out = 5;
    EXPECT_EQ(KroZMath::IntersectOval(&out, 2, 1, 1.5), 0);
    EXPECT_EQ(KroZMath::IntersectOval(&out, -2, 1, 0), 0);
    EXPECT_EQ(out, 5);
}

TEST(KroZMath, RandomNumbersFollowTheirDistributions)
{
    std::srand(12345);
    EXPECT_EQ(KroZMath::GetND12RandINT32S(5, 5), 5);
    EXPECT_EQ(KroZMath::GetND12RandINT32S(7, 3), 7);
    EXPECT_EQ(KroZMath::GetND12RandINT32S(INT32_MAX, INT32_MAX), INT32_MAX);

    constexpr int kDraws = 40000;
    struct Method { const char* name; double (*draw)(); double spread; };
    const Method methods[] = {
        {"Box-Muller", [] { return KroZMath::GetNDBMRandFLT64(10, 2); }, 2},
        {"inverse cdf", [] { return KroZMath::GetNDCIRandFLT64(10, 2); }, 2},
        {"twelve uniforms", [] { return double(KroZMath::GetND12RandINT32S(0, 1000)); }, 1001 / std::sqrt(12.0 * 12.0)},
    };
    for (const Method& m : methods) {
        double sum = 0, sum2 = 0, lo = 1e300, hi = -1e300;
        for (int i = 0; i < kDraws; ++i) {
            const double v = m.draw();
            sum += v;
            sum2 += v * v;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        const double mean = sum / kDraws;
        const double sd = std::sqrt(sum2 / kDraws - mean * mean);
        const double expectedMean = m.spread == 2 ? 10 : 500;
        EXPECT_NEAR(mean, expectedMean, 5 * m.spread / std::sqrt(double(kDraws))) << m.name;
        EXPECT_NEAR(sd, m.spread, 0.05 * m.spread) << m.name;
        if (std::string(m.name) == "inverse cdf") {
            // The uniform draw is confined, so results stay within about 3.72 sigma.
            EXPECT_GE(lo, 10 - 3.72 * 2);
            EXPECT_LE(hi, 10 + 3.72 * 2);
        }
    }
    EXPECT_EQ(KroZMath::GetNDBMRandINT32S(1e12, 0), INT32_MAX);
    EXPECT_EQ(KroZMath::GetNDCIRandINT32S(-3, 0), -3);
}

TEST(KroZMath, SharedStateHoldsUpUnderThreads)
{
    std::atomic<int> bad{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&bad] {
            double out = 0;
            for (int i = 0; i < 2000; ++i) {
                if (!std::isfinite(KroZMath::GetNDBMRandFLT64(0, 1)))
                    bad.fetch_add(1);
                if (KroZMath::ErfInv(&out, 0.25) != 0 || std::fabs(out - 0.2253120550121781) > 1e-12)
                    bad.fetch_add(1);
            }
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(bad.load(), 0);
}

} // namespace
