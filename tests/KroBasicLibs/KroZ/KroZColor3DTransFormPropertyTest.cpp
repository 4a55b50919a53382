#include "KroZColor3DTransForm.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Color3DTransFormTestPoints.h"

namespace {

// Random sets of 10 to 20 points in the colour cube, each meshed with the quick search and
// checked for the properties every valid mesh has.
class KroZColor3DTransFormProperty : public ::testing::TestWithParam<int> {};

TEST_P(KroZColor3DTransFormProperty, MeshIsValidDisjointAndInterpolatesExactly)
{
    std::mt19937 random(static_cast<uint32_t>(GetParam()));
    std::uniform_int_distribution<int> size(10, 20);
    std::uniform_real_distribution<double> coordinate(0.0, 255.0);
    const int n = size(random);
    std::vector<KroZVector3> points;
    for (int i = 0; i < n; ++i)
        points.emplace_back(coordinate(random), coordinate(random), coordinate(random));

    KroZColor3DTransForm t;
    KroZListTemplate<KroZVector3> src, obj;
    FillPoints(src, points);
    FillPoints(obj, points);
    ASSERT_EQ(t.SetTransForm(src, obj), 0);
    // The identity on the prepared (truncated, jittered) points.
    const std::vector<KroZVector3> prepared = ListPoints(t.m_listSrc);
    FillPoints(t.m_listObj, prepared);
    ASSERT_EQ(t.CalcTransForm(0), 0);

    EXPECT_FALSE(t.CalcVol());
    const int cells = t.m_listTetrahedron.GetNum();
    for (int i = 0; i < cells; ++i) {
        for (int j = 0; j < cells; ++j) {
            if (i == j)
                continue;
            EXPECT_EQ(t.m_listTetrahedron.Get(i)->m_Value.CompareTriV(t.m_listTetrahedron.Get(j)->m_Value), 0)
                << i << " " << j;
        }
    }

    // Samples strictly inside the tetrahedron of four distinct source points, so never on the hull.
    std::vector<size_t> order(prepared.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::uniform_real_distribution<double> weight(0.05, 1.0);
    for (int s = 0; s < 200; ++s) {
        std::shuffle(order.begin(), order.end(), random);
        KroZVector3 x;
        double total = 0.0;
        for (int k = 0; k < 4; ++k) {
            const double w = weight(random);
            x = x + prepared[order[static_cast<size_t>(k)]] * w;
            total += w;
        }
        x = x * (1.0 / total);
        KroZVector3 out;
        ASSERT_EQ(t.TransForm(x, &out), 0) << x.v[0] << "," << x.v[1] << "," << x.v[2];
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(out.v[c], x.v[c], 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, KroZColor3DTransFormProperty, ::testing::Range(1, 41));

} // namespace
