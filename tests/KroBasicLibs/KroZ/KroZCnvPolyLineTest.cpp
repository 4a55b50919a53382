#include "KroZCnvPolyLine.h"

#include "CurveTestSupport.h"
#include "ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

namespace {

bool SamePoints(const Points& a, const Points& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const _KROZVECTOR2& p, const _KROZVECTOR2& q) {
               return p.x == q.x && p.y == q.y;
           });
}

// The reference: the last segment whose start is at or left of x (0 below the first point).
double BruteForce(const Points& p, double x, bool bClamp)
{
    const int n = static_cast<int>(p.size());
    if (n < 2)
        return x;
    if (bClamp && x < p[0].x)
        return p[0].y;
    if (bClamp && x > p[n - 1].x)
        return p[n - 1].y;
    int i = 0;
    for (int k = 0; k <= n - 2; ++k) {
        if (p[k].x <= x)
            i = k;
    }
    const double dx = p[i + 1].x - p[i].x;
    const double y = dx == 0.0 ? p[i].y : p[i].y + (x - p[i].x) * (p[i + 1].y - p[i].y) / dx;
    return bClamp ? std::clamp(y, 0.0, 1.0) : y;
}

Points RandomSortedPoints(std::mt19937& rng, int n)
{
    std::uniform_real_distribution<double> d(-2.0, 3.0);
    Points pts;
    for (int i = 0; i < n; ++i) {
        // Some repeated x values make vertical steps.
        const double x = (i > 0 && rng() % 5 == 0) ? pts.back().x : d(rng);
        pts.push_back({x, d(rng)});
    }
    std::sort(pts.begin(), pts.end(), [](const _KROZVECTOR2& a, const _KROZVECTOR2& b) { return a.x < b.x; });
    return pts;
}

TEST(KroZCnvPolyLine, HintedConvertEqualsBruteForce)
{
    std::mt19937 rng(1234);
    std::uniform_real_distribution<double> q(-4.0, 5.0);
    for (int round = 0; round < 200; ++round) {
        const int n = 2 + static_cast<int>(rng() % 40);
        const KroZCnvPolyLine c = Curve(RandomSortedPoints(rng, n));
        // The curve's own points, after the end groups were adjusted, are the reference.
        const Points pts = PointsOf(c);
        std::vector<double> xs;
        for (int k = 0; k < 200; ++k)
            xs.push_back(q(rng));
        for (const _KROZVECTOR2& p : pts)
            xs.push_back(p.x);
        for (int order = 0; order < 3; ++order) {
            if (order == 1)
                std::sort(xs.begin(), xs.end());
            if (order == 2)
                std::shuffle(xs.begin(), xs.end(), rng);
            for (double x : xs) {
                for (unsigned char clamp : {0, 1})
                    ASSERT_EQ(c.Convert(x, clamp), BruteForce(pts, x, clamp != 0)) << n << " " << x;
            }
        }
    }
}

struct ConvertCase {
    const char* what;
    Points pts;
    double x;
    unsigned char clamp;
    double expected;
};

TEST(KroZCnvPolyLine, ClampVerticalStepAndEndGroupRules)
{
    const Points line = {{0, 0}, {1, 1}};
    const Points raised = {{0, 0.5}, {1, 2}};
    const Points step = {{0, 0.3}, {0, 0.1}, {1, 1}};
    const Points endGroup = {{0, 0}, {1, 0.5}, {1, 0.8}, {1, 0.2}};
    const Points startGroup = {{0, 0.3}, {0, 0.5}, {0, 0.1}, {1, 1}};
    const ConvertCase cases[] = {
        {"beyond the end, free", line, 2, 0, 2},
        {"beyond the end, clamped", line, 2, 1, 1},
        {"before the start, free", line, -1, 0, -1},
        {"before the start, clamped", line, -1, 1, 0},
        {"end value is not limited", raised, -1, 1, 0.5},
        {"end value is not limited above", raised, 2, 1, 2},
        {"interpolated value is limited", raised, 0.9, 1, 1},
        {"on a vertical step: the upper segment", step, 0, 0, 0.1},
        {"left of a vertical step: its first y", step, -0.5, 0, 0.3},
        {"end group takes the group's largest y", endGroup, 0.5, 0, 0.4},
        {"on the end group: its first point", endGroup, 1, 0, 0.8},
        {"start group takes the group's smallest y", startGroup, 0.5, 0, 0.55},
        {"start group keeps point 0", startGroup, -1, 0, 0.3},
    };
    for (const ConvertCase& c : cases) {
        const KroZCnvPolyLine curve = Curve(c.pts);
        EXPECT_NEAR(curve.Convert(c.x, c.clamp), c.expected, 1e-12) << c.what;
    }
    const Points adjusted = PointsOf(Curve(endGroup));
    EXPECT_TRUE(SamePoints(adjusted, Points({{0, 0}, {1, 0.8}, {1, 0.8}, {1, 0.2}})));
    EXPECT_TRUE(SamePoints(PointsOf(Curve(startGroup)), Points({{0, 0.3}, {0, 0.1}, {0, 0.1}, {1, 1}})));
}

TEST(KroZCnvPolyLine, FewerThanTwoPointsIsTheIdentity)
{
    KroZCnvPolyLine empty;
    KroZCnvPolyLine one;
    const _KROZVECTOR2 p = {0.5, 0.7};
    EXPECT_EQ(one.SetPointInternal(&p, 1, 0), 0);
    for (const KroZCnvPolyLine* c : {&empty, &one}) {
        for (unsigned char clamp : {0, 1}) {
            EXPECT_EQ(c->Convert(3.5, clamp), 3.5);
            EXPECT_EQ(c->ConvertSpline(-2.0, 0.0, clamp), -2.0);
        }
    }
}

TEST(KroZCnvPolyLine, SettingPoints)
{
    KroZCnvPolyLine c = Curve({{3, 0.3}, {2, 0.2}, {1, 0.1}}, 1);
    EXPECT_TRUE(SamePoints(PointsOf(c), Points({{1, 0.1}, {2, 0.2}, {3, 0.3}})));
    // Unsorted, the end groups are still adjusted: every later x is at most point 0's.
    KroZCnvPolyLine unsorted = Curve({{3, 0.3}, {2, 0.2}, {1, 0.1}}, 0);
    EXPECT_TRUE(SamePoints(PointsOf(unsorted), Points({{3, 0.3}, {2, 0.3}, {1, 0.1}})));

    const Points before = PointsOf(c);
    const _KROZVECTOR2 single = {5, 5};
    EXPECT_EQ(c.SetPoint(&single, 1, 0), -1);
    EXPECT_EQ(c.SetPoint(before.data(), -3, 0), -1);
    EXPECT_TRUE(SamePoints(PointsOf(c), before));
    EXPECT_EQ(c.SetPoint(nullptr, 0, 0), 0);
    EXPECT_EQ(c.GetPointNum(), 0);
    EXPECT_EQ(c.GetPoints(), nullptr);

    // Up to 16 points live in the object itself.
    const char* self = reinterpret_cast<const char*>(&c);
    auto inside = [&](const KroZCnvPolyLine& curve) {
        const char* p = reinterpret_cast<const char*>(curve.GetPoints());
        return p >= self && p < self + sizeof(KroZCnvPolyLine);
    };
    Points many;
    for (int i = 0; i < 17; ++i)
        many.push_back({static_cast<double>(i), static_cast<double>(i)});
    ASSERT_EQ(c.SetPoint(many.data(), 16, 0), 0);
    EXPECT_TRUE(inside(c));
    ASSERT_EQ(c.SetPoint(many.data(), 17, 0), 0);
    EXPECT_FALSE(inside(c));
    // A curve may be set from its own points.
    ASSERT_EQ(c.SetPoint(c.GetPoints() + 1, 16, 1), 0);
    EXPECT_TRUE(inside(c));
    EXPECT_EQ(c.GetPoints()[0].x, 1.0);
    EXPECT_EQ(c.GetPoints()[15].x, 16.0);

    // Many points with equal x values sort without trouble, a NaN x included.
    Points wild(100, {0.5, 0.5});
    wild[40].x = NAN;
    wild[70].x = -1;
    ASSERT_EQ(c.SetPoint(wild.data(), 100, 1), 0);
    EXPECT_EQ(c.GetPoints()[0].x, -1.0);
    EXPECT_TRUE(std::isnan(c.GetPoints()[99].x));
    for (double x : {-2.0, 0.5, 0.7, std::nan("")})
        c.Convert(x, 0);
}

TEST(KroZCnvPolyLine, AddPointSortsTheWholeList)
{
    KroZCnvPolyLine c = Curve({{0, 0}, {1, 1}});
    const _KROZVECTOR2 more[2] = {{0.5, 0.2}, {-1, -1}};
    EXPECT_EQ(c.AddPoint(more, 2), 0);
    EXPECT_TRUE(SamePoints(PointsOf(c), Points({{-1, -1}, {0, 0}, {0.5, 0.2}, {1, 1}})));
    KroZCnvPolyLine empty;
    EXPECT_EQ(empty.AddPoint(more, 2), -1);
    EXPECT_EQ(c.AddPoint(nullptr, 2), -1);
    EXPECT_EQ(c.AddPoint(more, 0), -1);
}

TEST(KroZCnvPolyLine, ComparisonsAndMonotony)
{
    const KroZCnvPolyLine c = Curve({{0.1, 0.2}, {0.5, 0.7}, {1, 1}});
    KroZCnvPolyLine close;
    ASSERT_EQ(close.Set(c, 1 + 1e-12, 1 + 1e-12), 0);
    KroZCnvPolyLine far;
    ASSERT_EQ(far.Set(c, 1 + 1e-9, 1 + 1e-9), 0);
    EXPECT_TRUE(c == close);
    EXPECT_FALSE(c == far);
    EXPECT_TRUE(KroZCnvPolyLine() == KroZCnvPolyLine());
    EXPECT_FALSE(c == Curve({{0, 0}, {1, 1}}));

    // The same conversion with a redundant point on a segment.
    const KroZCnvPolyLine line = Curve({{0, 0}, {1, 2}});
    const KroZCnvPolyLine withMiddle = Curve({{0, 0}, {0.25, 0.5}, {1, 2}});
    EXPECT_TRUE(line.IsEqualConvert(withMiddle, 1));
    EXPECT_FALSE(line.IsEqualConvert(Curve({{0, 0}, {0.25, 0.6}, {1, 2}}), 0));
    // Equal on the points but apart beyond them.
    EXPECT_TRUE(line.IsEqualConvert(Curve({{0, 0}, {1, 2}, {2, 2}}), 0) == false);

    struct MonotonyCase {
        Points pts;
        bool expected;
    } cases[] = {
        {{{0, 0}, {1, 1}}, true},
        {{{0, 0}, {1, 1}, {2, 2}}, true},
        {{{0, 0}, {1, 1}, {2, 1}}, false},
        {{{0, 1}, {1, 0}, {2, 0}}, true},
        {{{0, 1}, {1, 0}, {2, 0.5}}, false},
    };
    for (const MonotonyCase& m : cases)
        EXPECT_EQ(Curve(m.pts).IsLinearPoints(), m.expected);
}

TEST(KroZCnvPolyLine, KeysFollowThePoints)
{
    KroZCnvPolyLine a = Curve({{0, 0}, {0.5, 0.3}, {1, 1}});
    const KroZCnvPolyLine b = Curve({{0, 0}, {0.5, 0.3}, {1, 1}});
    const KroZCacheManKey ka = a.GetCacheManKey();
    EXPECT_FALSE(ka.IsEmpty());
    EXPECT_EQ(ka, b.GetCacheManKey());
    ASSERT_EQ(a.SetPoint(PointsOf(Curve({{0, 0}, {0.5, 0.4}, {1, 1}})).data(), 3, 0), 0);
    EXPECT_NE(a.GetCacheManKey(), ka);
    EXPECT_TRUE(KroZCnvPolyLine().GetCacheManKey().IsEmpty());
    KroZCacheManKey appended;
    appended.SetPolyLine(b);
    EXPECT_FALSE(appended.IsEmpty());

    // Copies carry both keys.
    KroZCnvPolyLine made;
    ASSERT_EQ(made.MakeContrastCurve(16, 1.5, 0.5, 1.0), 0);
    const KroZCnvPolyLine copy(made);
    EXPECT_EQ(copy.GetMakeKey(), made.GetMakeKey());
    KroZCnvPolyLine assigned;
    assigned = made;
    EXPECT_EQ(assigned.GetMakeKey(), made.GetMakeKey());
    EXPECT_EQ(assigned.GetCacheManKey(), made.GetCacheManKey());
    EXPECT_FALSE(made.GetMakeKey().IsEmpty());

    // An operand without an origin gives no operation key.
    EXPECT_TRUE(KroZCnvPolyLine::CalcMixKeyFast(made, b, KroZCnvPolyLine::OPERATION_MULTIPLY).IsEmpty());
    EXPECT_TRUE(KroZCnvPolyLine::CalcMixKeyFast(b, made, KroZCnvPolyLine::OPERATION_MULTIPLY).IsEmpty());
    const KroZCacheManKey mul = KroZCnvPolyLine::CalcMixKeyFast(made, copy, KroZCnvPolyLine::OPERATION_MULTIPLY);
    const KroZCacheManKey merge =
        KroZCnvPolyLine::CalcMixKeyFast(made, copy, KroZCnvPolyLine::OPERATION_MERGE_DISTORTION);
    EXPECT_FALSE(mul.IsEmpty());
    EXPECT_NE(mul, merge);
    KroZCacheManKey expected(made.GetMakeKey());
    expected.Append(copy.GetMakeKey().m_Low.m_Key);
    expected.Append(copy.GetMakeKey().m_High.m_Key);
    expected.Append(200u);
    EXPECT_EQ(mul, expected);
}

TEST(KroZCnvPolyLine, SplineConversion)
{
    const Points pts = {{0, 0}, {0.25, 0.4}, {0.5, 0.6}, {0.75, 0.85}, {1, 1}};
    const KroZCnvPolyLine c = Curve(pts);
    for (const _KROZVECTOR2& p : pts)
        EXPECT_NEAR(c.ConvertSpline(p.x, 0.0, 0), p.y, 1e-9);
    // Smooth between the points, and the clamp limits the ends to [0, 1].
    EXPECT_GT(c.ConvertSpline(0.1, 0.0, 0), c.Convert(0.1, 0));
    EXPECT_EQ(c.ConvertSpline(-1.0, 0.0, 1), 0.0);
    const KroZCnvPolyLine high = Curve({{0, 0.5}, {0.5, 1.0}, {1, 2}});
    EXPECT_EQ(high.ConvertSpline(2.0, 0.0, 1), 1.0);
    // Outside the points the end pieces are extrapolated linearly.
    const double below = c.ConvertSpline(-0.5, 0.0, 0);
    EXPECT_LT(below, 0.0);
    // Two points hold no spline: the straight line is the curve.
    const KroZCnvPolyLine two = Curve({{0, 0}, {1, 2}});
    EXPECT_EQ(two.ConvertSpline(0.25, 0.0, 0), 0.5);
    EXPECT_EQ(two.ConvertSpline(0.75, 0.0, 1), 1.0);
    EXPECT_EQ(Curve({{0, 0.5}, {1, 2}}).ConvertSpline(2.0, 0.0, 1), 1.0) << "end values clamped as along a spline";
}

TEST(KroZCnvPolyLine, SharedCurveConvertsOnManyThreads)
{
    std::mt19937 rng(99);
    const KroZCnvPolyLine c = Curve(PointsOf(Curve(RandomSortedPoints(rng, 30))));
    const Points pts = PointsOf(c);
    std::vector<double> xs(2000);
    std::uniform_real_distribution<double> d(-3.0, 4.0);
    for (double& x : xs)
        x = d(rng);
    std::vector<double> splineExpected;
    {
        const KroZCnvPolyLine reference(c);
        for (double x : xs)
            splineExpected.push_back(reference.ConvertSpline(x, 0.0, 0));
    }
    std::atomic<int> mismatches{0};
    RunTogether(8, [&](int t) {
        for (size_t k = 0; k < xs.size(); ++k) {
            const size_t i = (k * 7 + static_cast<size_t>(t) * 131) % xs.size();
            if (c.Convert(xs[i], 0) != BruteForce(pts, xs[i], false))
                ++mismatches;
            if (c.ConvertSpline(xs[i], 0.0, 0) != splineExpected[i])
                ++mismatches;
        }
    });
    EXPECT_EQ(mismatches.load(), 0);
}

// The curve cache is process-wide: every test starts and ends with it empty and switched off.
class KroZCnvPolyLineCache : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        KroZCnvPolyLine::m_CacheMax = 0;
        KroZCnvPolyLine::m_CacheMan.DelAll();
    }
    static void SwitchOn(int max)
    {
        KroZCnvPolyLine::m_CacheMax = max;
        KroZCnvPolyLine::m_CacheMan.SetCacheMax(max);
    }
    static bool Cached(const KroZCacheManKey& key)
    {
        return KroZCnvPolyLine::m_CacheMan.Get(key, nullptr, 0, nullptr) == 0;
    }
    static int Count() { return KroZCnvPolyLine::m_CacheMan.GetNum(); }
    static KroZCacheManKey Newest()
    {
        KroZCacheManKey key;
        KroZCnvPolyLine::m_CacheMan.Get(nullptr, 0, &key, nullptr);
        return key;
    }
};

TEST_F(KroZCnvPolyLineCache, OffMeansNothingIsKept)
{
    KroZCnvPolyLine c;
    ASSERT_EQ(c.MakeGammaCurve(64, 2.2, 0.0, 1.0), 0);
    EXPECT_EQ(Count(), 0);
    EXPECT_FALSE(c.GetMakeKey().IsEmpty());
    KroZObjContainer<KroZCnvPolyLine> holder;
    KroZObjContainerModify<KroZCnvPolyLine> modify;
    EXPECT_FALSE(KroZCnvPolyLine::CacheSetGet(c.GetMakeKey(), &holder, &modify));
    EXPECT_TRUE(modify.IsEmpty());
}

TEST_F(KroZCnvPolyLineCache, SecondRequestIsAHit)
{
    SwitchOn(128);
    KroZCnvPolyLine first;
    ASSERT_EQ(first.MakeGammaCurve(64, 2.2, 4.5, 1.0), 0);
    ASSERT_EQ(Count(), 1);
    EXPECT_TRUE(Cached(first.GetMakeKey()));

    KroZObjContainer<KroZCnvPolyLine> holder;
    KroZObjContainerModify<KroZCnvPolyLine> modify;
    ASSERT_TRUE(KroZCnvPolyLine::CacheSetGet(first.GetMakeKey(), &holder, &modify));
    EXPECT_TRUE(*modify.Get() == first);
    EXPECT_EQ(modify.Get()->GetMakeKey(), first.GetMakeKey());
    modify = KroZObjContainerModify<KroZCnvPolyLine>();

    KroZCnvPolyLine second;
    ASSERT_EQ(second.MakeGammaCurve(64, 2.2, 4.5, 1.0), 0);
    EXPECT_TRUE(SamePoints(PointsOf(second), PointsOf(first)));
    EXPECT_EQ(second.GetMakeKey(), first.GetMakeKey());
    EXPECT_EQ(Count(), 1);

    // A curve registered but never filled is busy: nobody copies it.
    KroZCacheManKey fresh;
    fresh.Append(77u);
    KroZObjContainer<KroZCnvPolyLine> h1;
    KroZObjContainerModify<KroZCnvPolyLine> m1;
    EXPECT_FALSE(KroZCnvPolyLine::CacheSetGet(fresh, &h1, &m1));
    ASSERT_FALSE(m1.IsEmpty());
    EXPECT_TRUE(Cached(fresh));
    std::thread other([&] {
        KroZObjContainer<KroZCnvPolyLine> h2;
        KroZObjContainerModify<KroZCnvPolyLine> m2;
        EXPECT_FALSE(KroZCnvPolyLine::CacheSetGet(fresh, &h2, &m2));
        EXPECT_TRUE(m2.IsEmpty());
        EXPECT_EQ(h2.Get(), nullptr);
    });
    other.join();
}

TEST_F(KroZCnvPolyLineCache, LeastRecentlyUsedIsDroppedFirst)
{
    SwitchOn(3);
    std::vector<KroZCacheManKey> keys;
    for (int i = 0; i < 3; ++i) {
        KroZCnvPolyLine c;
        ASSERT_EQ(c.MakeContrastCurve(16, 1.0 + 0.1 * i, 0.5, 1.0), 0);
        keys.push_back(c.GetMakeKey());
    }
    ASSERT_EQ(Count(), 3);
    // Asking for the first again makes it the most recent; the second is now the oldest.
    KroZCnvPolyLine again;
    ASSERT_EQ(again.MakeContrastCurve(16, 1.0, 0.5, 1.0), 0);
    EXPECT_EQ(Newest(), keys[0]);
    KroZCnvPolyLine fourth;
    ASSERT_EQ(fourth.MakeContrastCurve(16, 2.0, 0.5, 1.0), 0);
    EXPECT_EQ(Count(), 3);
    EXPECT_TRUE(Cached(keys[0]));
    EXPECT_FALSE(Cached(keys[1]));
    EXPECT_TRUE(Cached(keys[2]));
    EXPECT_TRUE(Cached(fourth.GetMakeKey()));
}

TEST_F(KroZCnvPolyLineCache, TheEngineLimitKeeps128)
{
    SwitchOn(128);
    KroZCacheManKey firstKey;
    for (int i = 0; i < 129; ++i) {
        KroZCnvPolyLine c;
        ASSERT_EQ(c.MakeITU_R_BT_709(16, 1.0 + i), 0);
        if (i == 0)
            firstKey = c.GetMakeKey();
    }
    EXPECT_EQ(Count(), 128);
    EXPECT_FALSE(Cached(firstKey));
}

TEST_F(KroZCnvPolyLineCache, ManyThreadsAskingForOneCurveGetOneEntry)
{
    SwitchOn(128);
    constexpr int kThreads = 8;
    std::vector<KroZCnvPolyLine> results(kThreads);
    RunTogether(kThreads, [&results](int t) {
        // sRGB: computed with the exact power, so every thread's result is the same.
        EXPECT_EQ(results[static_cast<size_t>(t)].MakesRGBCurve(4096, 1.0), 0);
    });
    EXPECT_EQ(Count(), 1);
    KroZCnvPolyLine reference;
    ASSERT_EQ(reference.MakesRGBCurve(4096, 1.0), 0);
    for (const KroZCnvPolyLine& c : results) {
        EXPECT_TRUE(SamePoints(PointsOf(c), PointsOf(reference)));
        EXPECT_EQ(c.GetMakeKey(), reference.GetMakeKey());
    }
}

TEST_F(KroZCnvPolyLineCache, NestedOperationsOnManyThreadsFinish)
{
    // Compositions register an entry and ask for inverses while they compute it; a tiny limit
    // makes threads meet each other's busy entries.
    SwitchOn(2);
    std::atomic<int> failures{0};
    RunTogether(8, [&failures](int t) {
        for (int round = 0; round < 20; ++round) {
            KroZCnvPolyLine c;
            if (c.MakeContrastGammaCurve(64, 1.0 + 0.1 * ((t + round) % 4), 1.2, 0.5, 0.0, 1.0) != 0)
                ++failures;
        }
    });
    EXPECT_EQ(failures.load(), 0);
    EXPECT_LE(Count(), 2);
}

TEST_F(KroZCnvPolyLineCache, AFailedComputationLeavesNoEntry)
{
    SwitchOn(128);
    // p is the identity; q, scaled by -1, reaches negative radii, so the composition of their
    // absolute forms does not start at radius 0 and the merge fails.
    KroZCnvPolyLine p;
    KroZCnvPolyLine q;
    ASSERT_EQ(p.MakeContrastCurve(4, 1.0, 0.5, 1.0), 0);
    ASSERT_EQ(q.MakeContrastCurve(4, 1.0, 0.5, -1.0), 0);
    const KroZCacheManKey key =
        KroZCnvPolyLine::CalcMixKeyFast(p, q, KroZCnvPolyLine::OPERATION_MERGE_DISTORTION);
    ASSERT_FALSE(key.IsEmpty());
    KroZCnvPolyLine out = Curve({{0, 0}, {1, 1}});
    EXPECT_EQ(KroZCnvPolyLine::MergeDistortion(&out, p, q), -1);
    EXPECT_FALSE(Cached(key));
    EXPECT_EQ(KroZCnvPolyLine::MergeDistortion(&out, p, q), -1) << "an empty curve was copied from the cache";
    EXPECT_EQ(out.GetPointNum(), 2);

    // A refused range registers nothing either.
    KroZCnvPolyLine dr = Curve({{0, 0}, {1, 1}});
    const int before = Count();
    EXPECT_EQ(dr.MakeDynamicRangeConvertCurve(64, 0.5, nullptr, nullptr, 1.0), -1);
    EXPECT_EQ(Count(), before);
    EXPECT_EQ(dr.GetPointNum(), 2);
}

}  // namespace
