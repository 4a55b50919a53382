// 16-bit BGRA pixels to 8 bits through a power 1/2.2 front curve and an alpha scale, beside
// Little CMS 2 applying the same curve: linear-light to gamma-2.2 RGB profiles of equal
// primaries, TYPE_BGRA_16 to TYPE_BGRA_8, default flags. The ratio of the two is the figure.
#include "KroZColorConvert.h"

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <random>
#include <vector>

namespace {

constexpr int kPixels = 1 << 18;

std::vector<_KROZPIXEL64> Pixels()
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> level(0, 65535);
    std::vector<_KROZPIXEL64> pixels(kPixels);
    for (auto& p : pixels)
        p = {static_cast<uint16_t>(level(random)), static_cast<uint16_t>(level(random)),
             static_cast<uint16_t>(level(random)), static_cast<uint16_t>(level(random))};
    return pixels;
}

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

void BM_ConvertTo32(benchmark::State& state)
{
    KroZColorConvert convert;
    if (convert.SetFrontGammaScale(1 / 2.2, 0, 65535, 0, 255) != 0 || convert.SetScaleA(0, 65535, 0, 255) != 0) {
        state.SkipWithError("no curve");
        return;
    }
    const std::vector<_KROZPIXEL64> pixels = Pixels();
    std::vector<_KROZPIXEL32> out(pixels.size());
    for (auto _ : state) {
        convert.ConvertTo32(out.data(), pixels.data(), kPixels);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_ConvertTo32)->UseRealTime();

void BM_LcmsTransform(benchmark::State& state)
{
    cmsHPROFILE linear = GammaProfile(1.0);
    cmsHPROFILE gamma = GammaProfile(2.2);
    cmsHTRANSFORM transform = cmsCreateTransform(linear, TYPE_BGRA_16, gamma, TYPE_BGRA_8, INTENT_PERCEPTUAL, 0);
    if (transform == nullptr) {
        state.SkipWithError("no transform");
        return;
    }
    const std::vector<_KROZPIXEL64> pixels = Pixels();
    std::vector<_KROZPIXEL32> out(pixels.size());
    for (auto _ : state) {
        cmsDoTransform(transform, pixels.data(), out.data(), kPixels);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
    cmsDeleteTransform(transform);
    cmsCloseProfile(linear);
    cmsCloseProfile(gamma);
}
BENCHMARK(BM_LcmsTransform)->UseRealTime();

} // namespace
