#include "KroZMeshTransform3D.h"

#include <gtest/gtest.h>

#include <vector>

#include "KroZMath.h"

namespace {

// A transform centred at centre with the given pairs (relative to the centre).
void Fill(KroZMeshTransform3D& t, const KroZVector3& centre, const std::vector<KroZVector3>& src,
          const std::vector<KroZVector3>& obj)
{
    t.m_Center = centre;
    ASSERT_NE(t.m_SrcPoints.NewFunc(static_cast<int32_t>(src.size()), 1), nullptr);
    ASSERT_NE(t.m_ObjPoints.NewFunc(static_cast<int32_t>(obj.size()), 1), nullptr);
    for (size_t i = 0; i < src.size(); ++i)
        t.m_SrcPoints.GetBuffer()[i] = src[i];
    for (size_t i = 0; i < obj.size(); ++i)
        t.m_ObjPoints.GetBuffer()[i] = obj[i];
}

const std::vector<KroZVector3> kSources = {{10, 0, 0}, {0, 12, 1}, {1, 0, 9}, {-7, 3, 2}, {4, -6, -5}, {3, 3, 3}};

KroZVector3 Apply(const double (&m)[3][3], const KroZVector3& p)
{
    KroZVector3 out;
    for (int r = 0; r < 3; ++r)
        out.v[r] = m[r][0] * p.v[0] + m[r][1] * p.v[1] + m[r][2] * p.v[2];
    return out;
}

TEST(KroZMeshTransform3D, ExactHitReturnsItsTargetAndTheLowerIndexWins)
{
    KroZMeshTransform3D t;
    std::vector<KroZVector3> src = kSources;
    std::vector<KroZVector3> obj = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}, {6, 6, 6}};
    src.push_back({10, 0, 1e-6});  // within 1e-5 of source 0
    obj.push_back({9, 9, 9});
    Fill(t, {100, 50, 25}, src, obj);
    KroZVector3 out;
    ASSERT_EQ(t.Convert({110, 50, 25 + 5e-7}, &out), 0);
    EXPECT_EQ(out.v[0], 101);
    EXPECT_EQ(out.v[1], 51);
    EXPECT_EQ(out.v[2], 26);
    ASSERT_EQ(t.Convert({93, 53, 27}, &out), 0);
    EXPECT_EQ(out.v[0], 104);
}

TEST(KroZMeshTransform3D, LinearPairsAreReproducedEverywhere)
{
    const double identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const double linear[3][3] = {{1.2, 0.1, -0.3}, {0.05, 0.9, 0.2}, {-0.1, 0.3, 1.4}};
    for (const auto* m : {&identity, &linear}) {
        KroZMeshTransform3D t;
        std::vector<KroZVector3> obj;
        for (const auto& p : kSources)
            obj.push_back(Apply(*m, p));
        const KroZVector3 centre(20, -5, 7);
        Fill(t, centre, kSources, obj);
        for (const KroZVector3& d : {KroZVector3(1, 2, 3), KroZVector3(-40, 17, 0.5), KroZVector3(0, 0, 0)}) {
            KroZVector3 out;
            ASSERT_EQ(t.Convert(centre + d, &out), 0);
            const KroZVector3 expected = centre + Apply(*m, d);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(out.v[i], expected.v[i], 1e-9);
        }
    }
}

TEST(KroZMeshTransform3D, DegenerateInputs)
{
    // Coplanar sources through the centre leave the normal matrix singular; out untouched.
    KroZMeshTransform3D flat;
    Fill(flat, {}, {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, -1, 0}}, {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, -1, 0}});
    KroZVector3 out(7, 7, 7);
    EXPECT_EQ(flat.Convert({0.5, 0.5, 3}, &out), KROZ_ERR_SINGULAR);
    EXPECT_EQ(out.v[0], 7);

    // Fewer than three pairs: identity.
    KroZMeshTransform3D two;
    Fill(two, {}, {{1, 0, 0}, {0, 1, 0}}, {{5, 0, 0}, {0, 5, 0}});
    ASSERT_EQ(two.Convert({3, 4, 5}, &out), 0);
    EXPECT_EQ(out.v[0], 3);
    EXPECT_EQ(out.v[2], 5);

    // A target buffer shorter than the source buffer.
    KroZMeshTransform3D shortTargets;
    Fill(shortTargets, {}, kSources, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    out = KroZVector3(7, 7, 7);
    EXPECT_EQ(shortTargets.Convert({3, 4, 5}, &out), -1);
    EXPECT_EQ(out.v[1], 7);
}

}  // namespace
