// The CIE conversions beside Little CMS 2 doing the same work on the same inputs.
#include "KroZColorCIE.h"

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <vector>

namespace {

std::vector<_KROZVECTOR3> Colours()
{
    std::vector<_KROZVECTOR3> colours;
    for (int i = 0; i < 4096; ++i)
        colours.push_back({{(i % 16) / 15.0 * 0.95, (i / 16 % 16) / 15.0, (i / 256) / 15.0 * 0.82}});
    return colours;
}

const _KROZVECTOR3 kD50{{0.9642, 1.0, 0.8249}};
const _KROZVECTOR3 kD65{{0.95047, 1.0, 1.08883}};

void BM_XYZ2LAB(benchmark::State& state)
{
    const std::vector<_KROZVECTOR3> colours = Colours();
    _KROZVECTOR3 lab;
    for (auto _ : state) {
        for (const _KROZVECTOR3& c : colours) {
            KroZColorCIE::XYZ2LAB(&lab, c, kD50);
            benchmark::DoNotOptimize(lab);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(colours.size()));
}
BENCHMARK(BM_XYZ2LAB);

void BM_LcmsXYZ2Lab(benchmark::State& state)
{
    const std::vector<_KROZVECTOR3> colours = Colours();
    const cmsCIEXYZ white{kD50.v[0], kD50.v[1], kD50.v[2]};
    cmsCIELab lab;
    for (auto _ : state) {
        for (const _KROZVECTOR3& c : colours) {
            const cmsCIEXYZ xyz{c.v[0], c.v[1], c.v[2]};
            cmsXYZ2Lab(&white, &lab, &xyz);
            benchmark::DoNotOptimize(lab);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(colours.size()));
}
BENCHMARK(BM_LcmsXYZ2Lab);

// The engine keeps the last adaptation matrix; Little CMS builds it on every call.
void BM_CalcColorAdaptation(benchmark::State& state)
{
    const std::vector<_KROZVECTOR3> colours = Colours();
    _KROZVECTOR3 out;
    for (auto _ : state) {
        for (const _KROZVECTOR3& c : colours) {
            KroZColorCIE::CalcColorAdaptation(&out, c, kD50, kD65);
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(colours.size()));
}
BENCHMARK(BM_CalcColorAdaptation);

void BM_LcmsAdaptToIlluminant(benchmark::State& state)
{
    const std::vector<_KROZVECTOR3> colours = Colours();
    const cmsCIEXYZ source{kD65.v[0], kD65.v[1], kD65.v[2]};
    const cmsCIEXYZ destination{kD50.v[0], kD50.v[1], kD50.v[2]};
    cmsCIEXYZ out;
    for (auto _ : state) {
        for (const _KROZVECTOR3& c : colours) {
            const cmsCIEXYZ xyz{c.v[0], c.v[1], c.v[2]};
            cmsAdaptToIlluminant(&out, &source, &destination, &xyz);
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(colours.size()));
}
BENCHMARK(BM_LcmsAdaptToIlluminant);

std::vector<_KROZVECTOR2> WhitePoints()
{
    KroZColorCIE::Init();
    std::vector<_KROZVECTOR2> points;
    for (double kelvin = 2500.0; kelvin <= 20000.0; kelvin += 100.0) {
        _KROZVECTOR2 xy;
        KroZColorCIE::Kelvin2xy(&xy, kelvin, 0.003);
        points.push_back(xy);
    }
    return points;
}

void BM_xy2Kelvin(benchmark::State& state)
{
    const std::vector<_KROZVECTOR2> points = WhitePoints();
    double kelvin = 0.0;
    for (auto _ : state) {
        for (const _KROZVECTOR2& xy : points) {
            KroZColorCIE::xy2Kelvin(&kelvin, xy, nullptr);
            benchmark::DoNotOptimize(kelvin);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(BM_xy2Kelvin);

void BM_LcmsTempFromWhitePoint(benchmark::State& state)
{
    const std::vector<_KROZVECTOR2> points = WhitePoints();
    double kelvin = 0.0;
    for (auto _ : state) {
        for (const _KROZVECTOR2& xy : points) {
            const cmsCIExyY white{xy.x, xy.y, 1.0};
            cmsTempFromWhitePoint(&kelvin, &white);
            benchmark::DoNotOptimize(kelvin);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(BM_LcmsTempFromWhitePoint);

}  // namespace
