#include "KroZClustering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "KroZDebug.h"

namespace {

TEST(KroZClusteringTest, PointPairsUniteFromAnAllowanceOfDeltaSquaredOverTwelve)
{
    for (double delta : {1.0, 7.5, 200.0, 3000.0}) {
        SCOPED_TRACE(delta);
        const double limit = delta * delta / 12;
        const KroZCluster1D first(500, 100000);
        const KroZCluster1D second(500 + delta, 100000);
        KroZCluster1D below(first);
        EXPECT_EQ(below.Unite(second, limit * 0.999, 1, -1), -1);
        EXPECT_EQ(below.GetN(), 100000);
        KroZCluster1D above(first);
        ASSERT_EQ(above.Unite(second, limit * 1.001, 1, -1), 0);
        EXPECT_EQ(above.GetN(), 200000);
        EXPECT_NEAR(above.GetMean(), 500 + delta / 2, 1e-9 * delta);
        // At the limit the united Gaussian is as high as each of the two.
        KroZCluster1D at(first);
        at.Unite(second, limit * (1 + 1e-9), 1, -1);
        EXPECT_NEAR(at.GetDensity(limit) / first.GetDensity(limit), 1.0, 1e-6);
    }
    const uint64_t failures = KroZDebug::GetAssertFailureCount();
    EXPECT_EQ(KroZClusteringBase::Test1D_0(nullptr), 0);
    EXPECT_EQ(KroZClusteringBase::Test1D_1(nullptr), 0);
    EXPECT_EQ(KroZClusteringBase::Test1D_2(nullptr), 0);
    EXPECT_EQ(KroZDebug::GetAssertFailureCount(), failures);
}

TEST(KroZClusteringTest, TwoDimensionalUnionsPlainAndRelaxed)
{
    // Two unit points at distance 10: a plain union needs 2a >= 25 + a.
    const KroZCluster2D p(0, 0, 1);
    const KroZCluster2D q(10, 0, 1);
    KroZCluster2D c(p);
    double value = 0;
    EXPECT_EQ(c.Unite(q, 24, 1, -1, &value), -1);
    EXPECT_DOUBLE_EQ(value, 48);
    ASSERT_EQ(c.Unite(q, 25, 1, -1, &value), 0);
    EXPECT_DOUBLE_EQ(value, 50);
    EXPECT_EQ(c.GetComponentCount(), 1);
    EXPECT_DOUBLE_EQ(c.GetV(0), 25);

    // Relaxed: F - A r > 0 with F = 2a = 20, A = 35 and r = 0.5.
    KroZCluster2D r(p);
    ASSERT_EQ(r.Unite(q, 10, 0.5, -1, &value), 0);
    EXPECT_EQ(r.GetComponentCount(), 2);
    EXPECT_DOUBLE_EQ(r.GetComponentVariance(), 0);
    EXPECT_DOUBLE_EQ(value, 0);
    EXPECT_DOUBLE_EQ(r.GetAbsorbedN(), 1);
    EXPECT_DOUBLE_EQ(r.GetSpread(10), 20);
    KroZCluster2D refused(p);
    EXPECT_EQ(refused.Unite(q, 10, 0.5, 30, &value), -1);  // A = 35 over the limit
    EXPECT_DOUBLE_EQ(value, 25);
}

TEST(KroZClusteringTest, LimitBoundsEveryUnitedCluster)
{
    std::srand(7);
    KroZClustering<KroZCluster1D> one;
    KroZClustering<KroZCluster2D> two;
    one.SetAllowance(4);
    one.SetLimit(60);
    two.SetAllowance(4);
    two.SetLimit(60);
    two.SetRelax(0.7);
    for (int k = 0; k < 400; ++k) {
        const double x = std::rand() % 100;
        const double y = std::rand() % 100;
        one.Append(KroZCluster1D(x, 1 + k % 3));
        double value = -1;
        ASSERT_EQ(two.Append(KroZCluster2D(x, y, 1), &value), 0);
    }
    EXPECT_EQ(one.GetSampleCount(), 400);
    EXPECT_DOUBLE_EQ(two.GetTotal().GetN(), 400);
    double weight = 0;
    for (int i = 0; i < one.GetClusterNum(); ++i) {
        EXPECT_LE(one.GetCluster(i)->GetVariance() + 4, 60 + 1e-9);
        weight += one.GetCluster(i)->GetN();
    }
    EXPECT_DOUBLE_EQ(weight, one.GetTotal().GetN());
    EXPECT_GT(one.GetClusterNum(), 1);
    for (int i = 0; i < two.GetClusterNum(); ++i)
        EXPECT_LE(two.GetCluster(i)->GetV(4), 60 + 1e-9);
}

TEST(KroZClusteringTest, MergedClustersAreDeletedAndTheIndexFollows)
{
    KroZClustering<KroZCluster1D> clustering;
    clustering.SetAllowance(100);
    EXPECT_EQ(clustering.GetClusterNum(), 0);
    clustering.Append(KroZCluster1D(0, 5));
    EXPECT_EQ(clustering.GetClusterNum(), 1);
    EXPECT_EQ(clustering.GetCluster(0)->GetMean(), 0);
    clustering.Append(KroZCluster1D(120, 1));
    clustering.Append(KroZCluster1D(160, 2));
    ASSERT_EQ(clustering.GetClusterNum(), 3);
    std::vector<int> indices;
    clustering.SetProgress([](void* user, int index) { static_cast<std::vector<int>*>(user)->push_back(index); },
                           &indices);
    clustering.Append(KroZCluster1D(180, 5));
    EXPECT_EQ(indices, (std::vector<int>{2, 1}));
    EXPECT_EQ(clustering.GetClusterNum(), 2);
    EXPECT_EQ(clustering.GetSampleCount(), 4);
}

}  // namespace
