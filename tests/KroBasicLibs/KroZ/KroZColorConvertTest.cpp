#include <cmath>
#include <gtest/gtest.h>
#include <lcms2.h>
#include <limits>
#include <memory>
#include <vector>

#include "KroZColorConvert.h"
#include "KroZGammaScaleConvert.h"

namespace {

_KROZPIXEL64 Px64(uint16_t b, uint16_t g, uint16_t r, uint16_t a) { return {b, g, r, a}; }

::testing::AssertionResult Same(const _KROZPIXEL32& got, const _KROZPIXEL32& want)
{
    if (got.b == want.b && got.g == want.g && got.r == want.r && got.a == want.a)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << +got.b << ", " << +got.g << ", " << +got.r << ", " << +got.a
                                         << ") want (" << +want.b << ", " << +want.g << ", " << +want.r << ", "
                                         << +want.a << ")";
}

// An RGB profile of sRGB primaries with one gamma on every channel.
cmsHPROFILE GammaProfile(double gamma)
{
    const cmsCIExyY white{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    return profile;
}

} // namespace

TEST(KroZColorConvert, ConvertTo32Cases)
{
    KroZColorConvert plain;
    EXPECT_TRUE(Same(plain.ConvertTo32(Px64(1000, 2, 300, 65535)), {255, 2, 255, 255}));

    KroZColorConvert scaled;
    ASSERT_EQ(scaled.SetFrontGammaScale(1, 0, 65535, 0, 255), 0);
    EXPECT_TRUE(Same(scaled.ConvertTo32(Px64(65535, 32768, 0, 100)), {255, 127, 0, 100}));
    EXPECT_TRUE(Same(scaled.ConvertTo32(Px64(0, 0, 0, 65535)), {0, 0, 0, 255})) << "alpha only clamped";
    ASSERT_EQ(scaled.SetScaleA(0, 65535, 0, 255), 0);
    EXPECT_TRUE(Same(scaled.ConvertTo32(Px64(0, 0, 0, 32768)), {0, 0, 0, 127}));

    KroZColorConvert offset;
    ASSERT_EQ(offset.SetFrontGammaScale(1, 100, 65535, 0, 255), 0);
    for (uint16_t v : {0, 50, 100, 101, 7000, 32817, 65000, 65534, 65535}) {
        const int want = v <= 100 ? 0 : static_cast<int>((v - 100) * (255.0 / 65435.0));
        EXPECT_EQ(offset.ConvertTo32(Px64(v, v, v, 0)).g, want) << v;
    }

    const _KROZPIXEL256F wide{-3.0, std::numeric_limits<double>::quiet_NaN(), 254.99, 1e9};
    EXPECT_TRUE(Same(plain.ConvertTo32(wide), {0, 0, 254, 255}));

    EXPECT_EQ(std::vector<int>({plain.ConvertTo64({9, 9, 9, 9}).b, plain.ConvertTo64({9, 9, 9, 9}).a}),
              std::vector<int>({0, 0}));
    EXPECT_EQ(plain.WriteTo(nullptr), -1);
    EXPECT_EQ(plain.ReadFrom(nullptr), -1);
}

TEST(KroZColorConvert, GammaScaleCurve)
{
    KroZGammaScaleConvert root;
    ASSERT_EQ(root.SetGammaScale(0.5, 0, 65535, 0, 65535, 65536), 0);
    ASSERT_EQ(root.GetTableSize(), 65536);
    EXPECT_EQ(root.GetTable()[0], 0);
    EXPECT_EQ(root.GetTable()[65535], 65535);
    EXPECT_EQ(root.GetTable()[16384], static_cast<int>(std::sqrt(16384.0 / 65535.0) * 65535.0));

    KroZGammaScaleConvert clamp;
    ASSERT_EQ(clamp.SetGammaScale(1, 10, 200, 10, 200, 0), 0);
    EXPECT_EQ(clamp.Convert(5), 10);
    EXPECT_EQ(clamp.Convert(250), 200);
    EXPECT_EQ(clamp.Convert(77.5), 77.5);

    // A power curve with fewer than two entries has no table to build; the curve stays as it was.
    for (int32_t size : {1, 0, -5}) {
        EXPECT_EQ(root.SetGammaScale(2.0, 0, 100, 0, 1, size), -1) << size;
        EXPECT_EQ(root.GetTableSize(), 65536);
        EXPECT_EQ(root.Convert(16384), root.GetTable()[16384]);
    }
}

// The byte tables of the 16-bit path are the double path itself; a Dup keeps converting after
// its source is gone.
TEST(KroZColorConvert, FastPathAndDupMatchTheDoublePath)
{
    auto source = std::make_unique<KroZColorConvert>();
    ASSERT_EQ(source->SetFrontGammaScale(1 / 2.2, 300, 60000, 2, 250), 0);
    ASSERT_EQ(source->SetScaleA(1000, 64000, 0, 255), 0);
    const KroZColorConvert reference(*source);
    std::unique_ptr<KroZColorConvert> dup(source->Dup());
    ASSERT_NE(dup, nullptr);
    source.reset();

    std::vector<_KROZPIXEL64> line(65536);
    for (int v = 0; v < 65536; ++v)
        line[static_cast<size_t>(v)] = Px64(static_cast<uint16_t>(v), static_cast<uint16_t>(65535 - v),
                                            static_cast<uint16_t>(v), static_cast<uint16_t>(v));
    std::vector<_KROZPIXEL32> out(line.size(), _KROZPIXEL32{1, 1, 1, 1});
    EXPECT_EQ(dup->ConvertTo32(out.data(), line.data(), 0), 0);
    EXPECT_TRUE(Same(out[0], {1, 1, 1, 1}));
    EXPECT_EQ(dup->ConvertTo32(out.data(), line.data(), static_cast<int>(line.size())), 0);
    int mismatches = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const _KROZPIXEL64& p = line[i];
        const _KROZPIXEL32 slow = reference.ConvertTo32(_KROZPIXEL256F{static_cast<double>(p.b), static_cast<double>(p.g),
                                                                      static_cast<double>(p.r), static_cast<double>(p.a)});
        if (!Same(out[i], slow) && ++mismatches < 5)
            ADD_FAILURE() << "value " << i << ": " << Same(out[i], slow).message();
    }
    EXPECT_EQ(mismatches, 0);
}

// Little CMS evaluates 16-bit inputs by interpolating a 4096-entry table, which cannot follow a
// root curve's vertical foot: there its floating-point evaluation is the reference.
TEST(KroZColorConvert, PowerTablesAgreeWithLittleCms)
{
    constexpr int kSteepFoot = 256;
    for (double power : {1 / 2.2, 2.2, 0.5, 1.8}) {
        KroZGammaScaleConvert curve;
        ASSERT_EQ(curve.SetGammaScale(power, 0, 65535, 0, 65535, 65536), 0);
        cmsToneCurve* lcms = cmsBuildGamma(nullptr, power);
        int worst16 = 0;
        int worstFloat = 0;
        for (int i = 0; i < 65536; ++i) {
            const int ours = curve.GetTable()[i];
            if (i >= kSteepFoot)
                worst16 = std::max(worst16, std::abs(ours - cmsEvalToneCurve16(lcms, static_cast<cmsUInt16Number>(i))));
            const double exact = cmsEvalToneCurveFloat(lcms, static_cast<cmsFloat32Number>(i / 65535.0)) * 65535.0;
            worstFloat = std::max(worstFloat, std::abs(ours - static_cast<int>(std::lround(exact))));
        }
        cmsFreeToneCurve(lcms);
        EXPECT_LE(worst16, 1) << "power " << power;
        EXPECT_LE(worstFloat, 1) << "power " << power;
    }
}

// Linear light to gamma 2.2 through Little CMS, 16-bit BGRA in, 8-bit out: ours truncates where
// it rounds, so the two stay within one level.
TEST(KroZColorConvert, ConvertTo32AgreesWithLittleCmsTransform)
{
    cmsHPROFILE linear = GammaProfile(1.0);
    cmsHPROFILE gamma = GammaProfile(2.2);
    cmsHTRANSFORM transform = cmsCreateTransform(linear, TYPE_BGRA_16, gamma, TYPE_BGRA_8, INTENT_PERCEPTUAL, 0);
    ASSERT_NE(transform, nullptr);
    KroZColorConvert ours;
    ASSERT_EQ(ours.SetFrontGammaScale(1 / 2.2, 0, 65535, 0, 255), 0);

    std::vector<_KROZPIXEL64> greys(65536);
    for (int v = 0; v < 65536; ++v)
        greys[static_cast<size_t>(v)] = Px64(static_cast<uint16_t>(v), static_cast<uint16_t>(v), static_cast<uint16_t>(v), 0);
    std::vector<_KROZPIXEL32> theirs(greys.size()), mine(greys.size());
    cmsDoTransform(transform, greys.data(), theirs.data(), static_cast<cmsUInt32Number>(greys.size()));
    ours.ConvertTo32(mine.data(), greys.data(), static_cast<int>(greys.size()));
    int worst = 0;
    for (size_t i = 0; i < greys.size(); ++i)
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs((&mine[i].b)[c] - (&theirs[i].b)[c]));
    EXPECT_LE(worst, 1);
    cmsDeleteTransform(transform);
    cmsCloseProfile(linear);
    cmsCloseProfile(gamma);
}
