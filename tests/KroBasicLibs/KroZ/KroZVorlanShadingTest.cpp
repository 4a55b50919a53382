#include "KroZVorlanShading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace {

double Tan(double degrees)
{
    return std::tan(degrees * M_PI / 180.0);
}

TEST(KroZVorlanTanTable, TheSharedTableAgainstStdTan)
{
    const KroZVorlanTanTable& table = KroZVorlanShadingIllumination::GetTanTable();
    ASSERT_TRUE(table.IsBuilt());
    ASSERT_EQ(table.GetCount(), 180);
    EXPECT_EQ(table.GetValue(0), 0.0);
    EXPECT_NEAR(table.GetValue(90), 1.0, 1e-15);
    for (int i = 0; i < 180; ++i)
        EXPECT_NEAR(table.GetValue(i), Tan(i * 0.5), std::fabs(Tan(i * 0.5)) * 1e-12) << i;
    EXPECT_EQ(&KroZVorlanShadingIllumination::GetTanTable(), &table);
}

TEST(KroZVorlanTanTable, SizesAndRebuilding)
{
    KroZVorlanTanTable table(10.0, 20.0, 2.5);
    EXPECT_FALSE(table.IsBuilt());
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(table.ArcTan(1.0), 0.0);  // unbuilt
    ASSERT_EQ(table.InitializeTable(), 0);
    ASSERT_EQ(table.GetCount(), 5);  // an exact multiple is not counted one long
    const double last = table.GetValue(4);
    EXPECT_NEAR(last, Tan(20.0), 1e-15);
    EXPECT_EQ(table.InitializeTable(), 0);
    EXPECT_EQ(table.GetCount(), 5);
    EXPECT_EQ(table.GetValue(4), last);

    KroZVorlanTanTable partial(0.0, 1.0, 0.3);
    ASSERT_EQ(partial.InitializeTable(), 0);
    EXPECT_EQ(partial.GetCount(), 5);  // the last step passes the end

    KroZVorlanTanTable impossible(0.0, 1e12, 1e-3);
    EXPECT_EQ(impossible.InitializeTable(), -1);
    EXPECT_FALSE(impossible.IsBuilt());
}

TEST(KroZVorlanTanTable, ArcTanFindsTheNearestEntry)
{
    const KroZVorlanTanTable& table = KroZVorlanShadingIllumination::GetTanTable();
    struct Case {
        double slope;
        double degrees;
    };
    const Case cases[] = {
        {-1.0, 0.0},  // nearness is measured on the slopes, not on the angles
                 {0.0, 0.0},           {1.0, 45.0},         {Tan(30.0), 30.0},
        {Tan(30.2), 30.0},    {Tan(30.3), 30.5},    {1e6, 89.5},         {Tan(89.5), 89.5},
        {Tan(0.2), 0.0},      {Tan(89.3), 89.0},    {Tan(0.5), 0.5},     {Tan(89.4), 89.5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(table.ArcTan(c.slope), c.degrees) << c.slope;
    // Every entry maps back to its own angle; points between entries go to the nearer one.
    for (int i = 0; i < 180; ++i) {
        EXPECT_DOUBLE_EQ(table.ArcTan(table.GetValue(i)), i * 0.5) << i;
        if (i + 1 < 180) {
            const double a = table.GetValue(i), b = table.GetValue(i + 1);
            EXPECT_DOUBLE_EQ(table.ArcTan(a + (b - a) * 0.3), i * 0.5) << i;
            EXPECT_DOUBLE_EQ(table.ArcTan(a + (b - a) * 0.7), (i + 1) * 0.5) << i;
        }
    }
}

TEST(KroZVorlanTanTable, BuildingFromSeveralThreads)
{
    KroZVorlanTanTable table(0.0, 45.0, 0.25);
    std::vector<std::thread> threads;
    std::vector<int> results(6, -2);
    for (size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&table, &results, i] { results[i] = table.InitializeTable(); });
    for (std::thread& t : threads)
        t.join();
    for (int result : results)
        EXPECT_EQ(result, 0);
    ASSERT_EQ(table.GetCount(), 181);
    EXPECT_NEAR(table.GetValue(180), 1.0, 1e-15);
}

} // namespace
