#include "KroZColorMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "KroZColorCIE.h"

namespace {

KroZVector3 Apply(const _KROZVECTOR3& v, const _KROZMATRIX3& m)
{
    KroZVector3 out;
    for (int j = 0; j < 3; ++j)
        out.v[j] = v.v[0] * m.v[0].v[j] + v.v[1] * m.v[1].v[j] + v.v[2] * m.v[2].v[j];
    return out;
}

// A camera-like matrix whose columns each sum to 1.
const _KROZMATRIX3 kKnown = {{{{1.4, -0.2, 0.05}}, {{-0.3, 1.3, -0.35}}, {{-0.1, -0.1, 1.3}}}};

std::vector<_KROZCOLORMATRIX_COLORS> PairsFrom(const _KROZMATRIX3& m, int count, double noise, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(60.0, 150.0), jitter(-noise, noise);
    std::vector<_KROZCOLORMATRIX_COLORS> pairs;
    for (int i = 0; i < count; ++i) {
        _KROZCOLORMATRIX_COLORS p{};
        p.measured = KroZVector3(value(random), value(random), value(random));
        p.target = Apply(p.measured, m);
        for (double& c : p.target.v)
            c += jitter(random);
        p.weight = 1.0;
        pairs.push_back(p);
    }
    return pairs;
}

TEST(KroZColorMatrix, ThreePairsGiveTheExactSolution)
{
    const auto pairs = PairsFrom(kKnown, 3, 0.0, 1);
    KroZColorMatrix estimator;
    estimator.SetCalcMethod(KroZColorMatrix::CM_NONE);
    ASSERT_EQ(estimator.SetColorMatching(pairs.data(), 3), 0);
    _KROZMATRIX3 m;
    double error = -1;
    ASSERT_EQ(estimator.GetColorMatrix(&m, &error, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(estimator.GetLastImprovement(), 0);
    for (const auto& p : pairs) {
        const KroZVector3 out = Apply(p.measured, m);
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(out.v[j], p.target.v[j], 1e-9);
    }
    EXPECT_NEAR(error, 0.0, 1e-9);
}

TEST(KroZColorMatrix, NoisyPairsRecoverTheMatrixWithUnitColumns)
{
    const auto pairs = PairsFrom(kKnown, 18, 1.0, 2);
    KroZColorMatrix estimator;
    estimator.SetIdenCnt(400);
    ASSERT_EQ(estimator.SetColorMatching(pairs.data(), 18), 0);
    _KROZMATRIX3 m;
    ASSERT_EQ(estimator.GetColorMatrix(&m, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(m.v[i].v[j], kKnown.v[i].v[j], 0.03) << i << j;
    for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(m.v[0].v[j] + m.v[1].v[j] + m.v[2].v[j], 1.0, 1e-12);
}

TEST(KroZColorMatrix, Normalisations)
{
    // Column sums 2, 1 and 0.
    const _KROZMATRIX3 in = {{{{1, 0.5, 0}}, {{0.5, 0.25, 0}}, {{0.5, 0.25, 0}}}};
    _KROZMATRIX3 out = KroZMatrix3::m_unit;
    for (int method = 1; method <= 3; ++method) {
        EXPECT_EQ(KroZColorMatrix::NormalizeMatrix(&out, in, method), -1) << method;
        EXPECT_EQ(out.v[0].v[0], 1.0);
    }
    ASSERT_EQ(KroZColorMatrix::NormalizeMatrix(&out, in, 0), 0);
    EXPECT_EQ(out.v[1].v[1], 0.25);

    const _KROZMATRIX3 sums421 = {{{{2, 1, 0.5}}, {{1, 0.5, 0.25}}, {{1, 0.5, 0.25}}}};
    const struct {
        int method;
        double sums[3];
    } cases[] = {{1, {7.0 / 3, 7.0 / 3, 7.0 / 3}}, {2, {12.0 / 7, 6.0 / 7, 3.0 / 7}}, {3, {1, 1, 1}}};
    for (const auto& c : cases) {
        ASSERT_EQ(KroZColorMatrix::NormalizeMatrix(&out, sums421, c.method), 0);
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(out.v[0].v[j] + out.v[1].v[j] + out.v[2].v[j], c.sums[j], 1e-12) << c.method;
    }
}

TEST(KroZColorMatrix, SettingsAndClipping)
{
    KroZColorMatrix estimator;
    EXPECT_EQ(estimator.SetClippingLevel(0), -1);
    EXPECT_EQ(estimator.GetClippingLevel(), 255.0);
    EXPECT_EQ(estimator.SetAlive(0), -1);
    EXPECT_EQ(estimator.GetAlive(), 7);
    EXPECT_EQ(estimator.SetColorMatching(nullptr, 0), -1);
    EXPECT_STREQ(KroZColorMatrix::GetEstimateMethodName(7), "EstimateMethod=CIE_LAB_LCH");
    EXPECT_STREQ(KroZColorMatrix::GetEstimateMethodName(8), "EstimateMethod=Unknown");
    double w[3];
    estimator.SetEstimateMethod(KroZColorMatrix::EM_EQUAL_ENERGY, nullptr);
    EXPECT_EQ(estimator.GetEstimateMethod(w), KroZColorMatrix::EM_EQUAL_ENERGY);
    EXPECT_EQ(w[1], 1.0);

    // (300, -4, 80) is compared as (255, 0, 80).
    estimator.SetEstimateMethod(KroZColorMatrix::EM_RGB, nullptr);
    const _KROZCOLORMATRIX_COLORS pair{{{300, -4, 80}}, {{255, 0, 80}}, 1.0};
    EXPECT_EQ(estimator.EstimateMatrix(KroZMatrix3::m_unit, &pair, 1, nullptr, nullptr), 0.0);
    EXPECT_TRUE(std::isnan(estimator.EstimateMatrix(KroZMatrix3::m_unit, &pair, 0, nullptr, nullptr)));
    const _KROZCOLORMATRIX_COLORS off{{{300, -4, 80}}, {{250, 0, 80}}, 1.0};
    // |255 - 250| / ((255 + 250) + 0 + 80 * 2 * 0.5)
    EXPECT_DOUBLE_EQ(estimator.EstimateMatrix(KroZMatrix3::m_unit, &off, 1, nullptr, nullptr),
                     std::pow(5.0 / (505.0 + 80.0), 2));
}

TEST(KroZColorMatrix, LabLchWeighsByTheTargetQuadrant)
{
    const KroZVector3 white(95.047, 100.0, 108.883);
    const double weights[3] = {1.0, 2.0, 3.0};
    KroZColorMatrix estimator;
    estimator.SetEstimateMethod(KroZColorMatrix::EM_CIE_LAB_LCH, weights);
    const struct {
        double ta, tb, p, k;
    } cases[] = {{10, 5, 2, 3}, {10, -5, 0.5, 18.75}, {-10, 5, 0.5, 3}, {-10, -5, 4.5, 0.48}, {0, -5, 0.5, 18.75}};
    for (const auto& c : cases) {
        const KroZVector3 targetLab(50, c.ta, c.tb), otherLab(55, c.ta + 3, c.tb - 4);
        KroZVector3 t, o;
        ASSERT_EQ(KroZColorCIE::LAB2XYZ(&t, targetLab, white), 0);
        ASSERT_EQ(KroZColorCIE::LAB2XYZ(&o, otherLab, white), 0);
        const double dc = std::hypot(otherLab.v[1], otherLab.v[2]) - std::hypot(c.ta, c.tb);
        const double dh2 = 9 + 16 - dc * dc;
        const double expected = 25 + c.p * dc * dc + c.k * dh2;
        EXPECT_NEAR(estimator.CalcColorDiff2(o, t, &white, &KroZMatrix3::m_unit), expected, 1e-6) << c.ta << c.tb;
    }
}

TEST(KroZColorMatrix, SearchesAreRepeatable)
{
    const auto pairs = PairsFrom(kKnown, 8, 3.0, 4);
    KroZColorMatrix a;
    a.SetIdenCnt(300);
    ASSERT_EQ(a.SetColorMatching(pairs.data(), 8), 0);
    KroZColorMatrix b(a);
    _KROZMATRIX3 ma, mb;
    ASSERT_EQ(a.GetColorMatrix(&ma, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    std::rand();  // draws from the process-wide generator change nothing
    ASSERT_EQ(b.GetColorMatrix(&mb, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(std::memcmp(&ma, &mb, sizeof ma), 0);

    // Too few pairs.
    KroZColorMatrix few;
    ASSERT_EQ(few.SetColorMatching(pairs.data(), 2), 0);
    EXPECT_EQ(few.GetColorMatrix(&ma, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
}

TEST(KroZColorMatrix, ConversionToRgbFollowsTheResult)
{
    // A colorimetric chart stores white-normalised (Z, Y, X); the unit fit then converts into
    // linear sRGB with the chart's white, so a stored neutral stays neutral.
    std::vector<_KROZCOLORMATRIX_COLORS> pairs = {
        {{{10, 20, 30}}, {{10, 20, 30}}, 1}, {{{50, 10, 5}}, {{50, 10, 5}}, 1}, {{{3, 60, 9}}, {{3, 60, 9}}, 1}};
    KroZColorMatrix estimator;
    estimator.SetCalcMethod(KroZColorMatrix::CM_NONE);
    ASSERT_EQ(estimator.SetColorMatching(pairs.data(), 3), 0);
    const KroZVector3 white(95.047, 100.0, 108.883);
    _KROZMATRIX3 m;
    ASSERT_EQ(estimator.GetColorMatrix(&m, nullptr, &white, &KroZMatrix3::m_unit, nullptr, nullptr), 0);
    const KroZVector3 rgb = Apply(KroZVector3(100, 100, 100), m);
    EXPECT_NEAR(rgb.v[0], rgb.v[1], 1e-6 * rgb.v[1]);
    EXPECT_NEAR(rgb.v[2], rgb.v[1], 1e-6 * rgb.v[1]);
}

TEST(KroZColorMatrixConcurrency, SearchesBesideAnotherThreadAreRepeatable)
{
    const auto pairs = PairsFrom(kKnown, 7, 3.0, 9);
    auto search = [&pairs](_KROZMATRIX3* out) {
        KroZColorMatrix e;
        e.SetIdenCnt(200);
        e.SetColorMatching(pairs.data(), int32_t(pairs.size()));
        return e.GetColorMatrix(out, nullptr, nullptr, nullptr, nullptr, nullptr);
    };
    _KROZMATRIX3 alone, first, second;
    ASSERT_EQ(search(&alone), 0);
    int16_t s1 = -1, s2 = -1;
    std::thread t1([&] { s1 = search(&first); });
    std::thread t2([&] { s2 = search(&second); });
    t1.join();
    t2.join();
    ASSERT_EQ(s1, 0);
    ASSERT_EQ(s2, 0);
    EXPECT_EQ(std::memcmp(&alone, &first, sizeof alone), 0);
    EXPECT_EQ(std::memcmp(&alone, &second, sizeof alone), 0);
}

}  // namespace
