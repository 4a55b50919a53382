#include "KroZCnvPolyLine.h"
#include "KroZCnvPolyLineHS.h"
#include "KroZMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

double Pow(double x, double y)
{
    return KroZMath::PowHS(x, y);
}

struct FormulaCase {
    const char* what;
    std::function<KROZSTATUS(KroZCnvPolyLine&)> make;
    int n;
    double scale;
    std::function<double(double)> f;
};

TEST(KroZCnvPolyLineMake, FormulaCurvesEqualTheirFormulas)
{
    const FormulaCase cases[] = {
        {"gamma, no toe", [](KroZCnvPolyLine& c) { return c.MakeGammaCurve(100, 0.45, 0.0, 1.0); }, 100, 1.0,
         [](double t) { return Pow(t, 0.45); }},
        {"brightening gamma with toe", [](KroZCnvPolyLine& c) { return c.MakeGammaCurve(0, 1 / 2.2, 4.5, 1.0); },
         1024, 1.0, [](double t) { return std::min(Pow(t, 1 / 2.2), 4.5 * t); }},
        {"darkening gamma with toe", [](KroZCnvPolyLine& c) { return c.MakeGammaCurve(64, 2.2, 4.5, 2.0); }, 64,
         2.0, [](double t) { return std::max(Pow(t, 2.2), t / 4.5); }},
        {"unit gamma with toe", [](KroZCnvPolyLine& c) { return c.MakeGammaCurve(16, 1.0, 0.5, 1.0); }, 16, 1.0,
         [](double t) { return std::min(t, 0.5 * t); }},
        {"sRGB", [](KroZCnvPolyLine& c) { return c.MakesRGBCurve(10001, 255.0); }, 10001, 255.0,
         [](double t) { return t <= 0.0034 ? 12.92 * t : 1.055 * std::pow(t, 1 / 2.4) - 0.055; }},
        {"BT.709", [](KroZCnvPolyLine& c) { return c.MakeITU_R_BT_709(500, 1.0); }, 500, 1.0,
         [](double t) { return t < 0.018 ? 4.5 * t : 1.099 * std::pow(t, 0.45) - 0.099; }},
        {"steeper contrast", [](KroZCnvPolyLine& c) { return c.MakeContrastCurve(4, 1.5, 0.4, 1.0); }, 4, 1.0,
         [](double t) {
             return t < 0.4 ? 0.4 * std::pow(t / 0.4, 1.5) : 1 - 0.6 * std::pow((1 - t) / 0.6, 1.5);
         }},
        {"flatter contrast", [](KroZCnvPolyLine& c) { return c.MakeContrastCurve(257, 0.7, 0.5, 1.0); }, 257, 1.0,
         [](double t) {
             return t == 0.5 ? t : (t < 0.5 ? 0.5 * std::pow(t / 0.5, 0.7) : 1 - 0.5 * std::pow((1 - t) / 0.5, 0.7));
         }},
    };
    for (const FormulaCase& fc : cases) {
        KroZCnvPolyLine c;
        ASSERT_EQ(fc.make(c), 0) << fc.what;
        ASSERT_EQ(c.GetPointNum(), fc.n) << fc.what;
        for (int i = 0; i < fc.n; ++i) {
            const double t = static_cast<double>(i) / (fc.n - 1);
            ASSERT_NEAR(c.GetPoints()[i].x, fc.scale * t, 1e-12) << fc.what << " " << i;
            ASSERT_NEAR(c.GetPoints()[i].y, fc.scale * fc.f(t), 1e-12) << fc.what << " " << i;
        }
    }
}

TEST(KroZCnvPolyLineMake, PointCountsAndEndValues)
{
    KroZCnvPolyLine c;
    EXPECT_EQ(c.MakeGammaCurve(15, 2.2, 0.0, 1.0), -1);
    EXPECT_EQ(c.MakesRGBCurve(1, 1.0), -1);
    EXPECT_EQ(c.MakeITU_R_BT_709(15, 1.0), -1);
    EXPECT_EQ(c.MakeContrastCurve(3, 1.0, 0.5, 1.0), -1);
    EXPECT_EQ(c.GetPointNum(), 0);

    ASSERT_EQ(c.MakeGammaCurve(0, 1 / 2.2, 4.5, 1.0), 0);
    EXPECT_NEAR(c.GetPoints()[1].y, 4.5 / 1023, 1e-15);
    EXPECT_EQ(c.GetPoints()[1023].y, 1.0);

    ASSERT_EQ(c.MakesRGBCurve(10001, 255.0), 0);
    EXPECT_EQ(c.GetPoints()[0].y, 0.0);
    EXPECT_NEAR(c.GetPoints()[10000].y, 255.0, 1e-12);
    // The linear part ends at t = 0.0034.
    EXPECT_NEAR(c.GetPoints()[34].y, 255.0 * 12.92 * 0.0034, 1e-12);
    EXPECT_NEAR(c.GetPoints()[35].y, 255.0 * (1.055 * std::pow(0.0035, 1 / 2.4) - 0.055), 1e-12);

    ASSERT_EQ(c.MakeContrastCurve(4, 1.0, 0.3, 1.0), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(c.GetPoints()[i].y, c.GetPoints()[i].x, 1e-15);
}

TEST(KroZCnvPolyLineMake, KeysMixTheParametersInOrder)
{
    auto key = [](std::initializer_list<unsigned> ints, std::initializer_list<double> doubles, unsigned code) {
        KroZCacheManKey k;
        for (unsigned v : ints)
            k.Append(v);
        for (double v : doubles)
            k.SetFLT64(v);
        k.Append(code);
        return k;
    };
    KroZCnvPolyLine c;
    ASSERT_EQ(c.MakeContrastCurve(16, 1.2, 0.4, 2.0), 0);
    EXPECT_EQ(c.GetMakeKey(), key({16}, {1.2, 0.4, 2.0}, 1));
    ASSERT_EQ(c.MakeITU_R_BT_709(0, 3.0), 0);
    EXPECT_EQ(c.GetMakeKey(), key({1024}, {3.0}, 2));
    ASSERT_EQ(c.MakesRGBCurve(20, 1.0), 0);
    EXPECT_EQ(c.GetMakeKey(), key({20}, {1.0}, 3));
    ASSERT_EQ(c.MakeGammaCurve(32, 2.2, 4.5, 1.0), 0);
    EXPECT_EQ(c.GetMakeKey(), key({32}, {2.2, 4.5, 1.0}, 4));
    ASSERT_EQ(c.MakeDynamicRangeConvertCurve(-5, 2.0, nullptr, nullptr, 1.0), 0);
    EXPECT_EQ(c.GetMakeKey(), key({1024}, {2.0, 1.0}, 5));
    // The order matters.
    EXPECT_NE(key({16}, {1.2, 0.4, 2.0}, 1), key({16}, {0.4, 1.2, 2.0}, 1));
}

TEST(KroZCnvPolyLineMake, DynamicRangeCompression)
{
    KroZCnvPolyLine c;
    const _KROZVECTOR2 start[2] = {{0, 0.5}, {1, 0.5}};
    ASSERT_EQ(c.SetPoint(start, 2, 0), 0);
    double gain = 0;
    double base = 0;
    EXPECT_EQ(c.MakeDynamicRangeConvertCurve(0, 3.0, &gain, &base, 2.0), 1);
    const double g = 1 + 0.2292558824 * std::pow(2.0, 0.15);
    EXPECT_DOUBLE_EQ(gain, g);
    EXPECT_DOUBLE_EQ(base, 0.5 / g * 2.0);
    EXPECT_EQ(c.GetPoints()[0].y, 0.5) << "asking for gain and knee leaves the curve";
    EXPECT_EQ(c.MakeDynamicRangeConvertCurve(15, 3.0, nullptr, nullptr, 1.0), -1);

    ASSERT_EQ(c.MakeDynamicRangeConvertCurve(1024, 1.0, nullptr, nullptr, 7.0), 0);
    ASSERT_EQ(c.GetPointNum(), 2);
    EXPECT_EQ(c.GetPoints()[1].x, 1.0);
    EXPECT_EQ(c.GetPoints()[1].y, 1.0);

    const double s = 4.0;
    ASSERT_EQ(c.MakeDynamicRangeConvertCurve(1024, 2.0, &gain, nullptr, s), 0);
    ASSERT_EQ(c.GetPointNum(), 1024);
    EXPECT_NEAR(c.GetPoints()[1023].x, 2.0 * s, 1e-9);
    EXPECT_EQ(c.GetPoints()[1023].y, s);
    // The identity up to the knee, then a curve that leaves it with the same value and slope.
    const double knee = 0.5 / gain;
    for (int i = 0; i < 1024; ++i) {
        const double t = i / 1023.0;
        if (t <= knee) {
            EXPECT_EQ(c.GetPoints()[i].x, c.GetPoints()[i].y);
        }
    }
    KroZCnvPolyLine inverse;
    ASSERT_EQ(inverse.SetReverse(c), 0);
    const double h = 1e-4;
    EXPECT_NEAR(inverse.Convert(s * (knee + h), 0) / s, knee + h, 1e-6);
    EXPECT_GT(inverse.Convert(s * 0.9, 0), s * 0.9);

    // A range below 1 is refused and the curve stays.
    EXPECT_EQ(c.MakeDynamicRangeConvertCurve(1024, 0.9, &gain, nullptr, 1.0), -1);
    EXPECT_EQ(c.GetPointNum(), 1024);
}

TEST(KroZCnvPolyLineMake, CameraTone)
{
    KroZCnvPolyLine c;
    EXPECT_EQ(c.MakeCameraTone(static_cast<KroZCnvPolyLine::_CAMERA_MODEL>(12)), -1);
    KroZCnvPolyLine eleven;
    ASSERT_EQ(c.MakeCameraTone(KroZCnvPolyLine::CAMERA_MODEL_10), 0);
    ASSERT_EQ(eleven.MakeCameraTone(KroZCnvPolyLine::CAMERA_MODEL_11), 0);
    EXPECT_TRUE(c == eleven);
    ASSERT_EQ(c.GetPointNum(), 17);
    EXPECT_EQ(c.GetPoints()[7].x, 28 / 256.0);
    EXPECT_EQ(c.GetPoints()[7].y, 109 / 256.0);
    EXPECT_EQ(c.GetPoints()[16].x, 0.99993896484375);
    EXPECT_EQ(c.GetPoints()[16].y, 1.0);
}

TEST(KroZCnvPolyLineMake, CombinedCurves)
{
    KroZCnvPolyLine contrast;
    KroZCnvPolyLine gamma;
    KroZCnvPolyLine srgb;
    ASSERT_EQ(contrast.MakeContrastCurve(1024, 1.3, 0.45, 1.0), 0);
    ASSERT_EQ(gamma.MakeGammaCurve(1024, 1 / 1.1, 0.0, 1.0), 0);
    ASSERT_EQ(srgb.MakesRGBCurve(1024, 1.0), 0);

    KroZCnvPolyLine cg;
    ASSERT_EQ(cg.MakeContrastGammaCurve(1024, 1.1, 1.3, 0.45, 0.0, 1.0), 0);
    KroZCnvPolyLine unitGamma;
    ASSERT_EQ(unitGamma.MakeContrastGammaCurve(1024, 1.0, 1.3, 0.45, 0.0, 1.0), 0);
    EXPECT_TRUE(unitGamma == contrast);
    KroZCnvPolyLine reverse;
    ASSERT_EQ(reverse.MakeContrastGammaCurveReverse(1024, 1.1, 1.3, 0.45, 0.0, 1.0), 0);
    KroZCnvPolyLine tone;
    ASSERT_EQ(tone.MakeGROVENIK3Tone4sRGB(1.1, 1.3, 0.45), 0);
    KroZCnvPolyLine adobe;
    ASSERT_EQ(adobe.MakeGROVENIK3Tone4adobeRGB(1.1, 1.3, 0.45), 0);
    KroZCnvPolyLine adobeGamma;
    ASSERT_EQ(adobeGamma.MakeGammaCurve(1024, 1 / (2.2 * 1.1), 0.0, 1.0), 0);
    for (double x = 0.0; x <= 1.0; x += 0.0137) {
        const double viaGamma = contrast.Convert(gamma.Convert(x, 0), 0);
        EXPECT_NEAR(cg.Convert(x, 0), viaGamma, 1e-9) << x;
        EXPECT_NEAR(reverse.Convert(viaGamma, 0), x, 1e-9) << x;
        EXPECT_NEAR(tone.Convert(x, 0), contrast.Convert(gamma.Convert(srgb.Convert(x, 0), 0), 0), 1e-9) << x;
        EXPECT_NEAR(adobe.Convert(x, 0), contrast.Convert(adobeGamma.Convert(x, 0), 0), 1e-9) << x;
    }
    EXPECT_EQ(cg.MakeContrastGammaCurve(3, 1.1, 1.3, 0.45, 0.0, 1.0), -1);
}

TEST(KroZCnvPolyLineMake, DeltaLeadsFromOneSettingToAnother)
{
    KroZCnvPolyLine delta;
    ASSERT_EQ(delta.MakeUpContrastGammaDelta(1.2, 0.5, 1.1, 1.2, 0.5, 1.1), 0);
    EXPECT_EQ(delta.GetPointNum(), 0);

    ASSERT_EQ(delta.MakeUpContrastGammaDelta(1.4, 0.4, 1.3, 1.2, 0.5, 1.1), 0);
    KroZCnvPolyLine current;
    KroZCnvPolyLine wanted;
    ASSERT_EQ(current.MakeContrastGammaCurve(1024, 1.1, 1.2, 0.5, 0.0, 1.0), 0);
    ASSERT_EQ(wanted.MakeContrastGammaCurve(1024, 1.3, 1.4, 0.4, 0.0, 1.0), 0);
    for (double x = 0.01; x <= 1.0; x += 0.0173)
        EXPECT_NEAR(delta.Convert(current.Convert(x, 0), 0), wanted.Convert(x, 0), 1e-9) << x;
}

TEST(KroZCnvPolyLineMake, SplineSamples)
{
    const double cx[4] = {0, 0.3, 0.7, 1.0};
    const double cy[4] = {0, 0.45, 0.8, 1.0};
    KroZCnvPolyLine c;
    EXPECT_EQ(c.MakeSplineCurve(2, cx, cy, 4, 1.0), -1);
    EXPECT_EQ(c.MakeSplineCurve(16, cx, cy, 2, 1.0), -1);
    EXPECT_EQ(c.MakeSplineCurve(16, cx, cy, 4, 2.0), -1) << "samples beyond the control points";
    ASSERT_EQ(c.MakeSplineCurve(0, cx, cy, 4, 1.0), 0);
    ASSERT_EQ(c.GetPointNum(), 1024);
    KroZSpline s;
    ASSERT_GT(s.Init(4, cx, cy, 1.0 / 1024, 0), 0);
    for (int i = 0; i < 1024; i += 31) {
        const double x = i / 1023.0;
        double y = 0;
        ASSERT_TRUE(s.SplineFor(x, &y, nullptr, nullptr, nullptr, nullptr));
        EXPECT_DOUBLE_EQ(c.GetPoints()[i].x, x);
        EXPECT_DOUBLE_EQ(c.GetPoints()[i].y, y);
    }
    EXPECT_NEAR(c.GetPoints()[1023].y, 1.0, 1e-12);
    EXPECT_TRUE(c.GetMakeKey().IsEmpty());
}

}  // namespace
