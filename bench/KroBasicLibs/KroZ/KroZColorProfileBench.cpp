// The develop colour profile's line conversions beside Little CMS 2 converting the same 16-bit
// lines through a matrix-shaper made of the same matrix and the profile's own tables as curves.
#include "KroZColorProfile.h"

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <random>
#include <vector>

namespace {

constexpr int kPixels = 4096;
constexpr int kCurveEntries = 4096;
const unsigned short kU16 = 0;

const _KROZMATRIX3 kMatrix = {{{{1.25, -0.125, -0.0625}}, {{-0.1875, 1.125, -0.25}}, {{-0.0625, 0.0, 1.3125}}}};

std::vector<_KROZPIXEL48> Line()
{
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> dist(0, 65535);
    std::vector<_KROZPIXEL48> line(kPixels);
    for (_KROZPIXEL48& p : line)
        p = {static_cast<uint16_t>(dist(rng)), static_cast<uint16_t>(dist(rng)), static_cast<uint16_t>(dist(rng))};
    return line;
}

KroZCnvPolyLine Tone()
{
    KroZCnvPolyLine tone;
    const _KROZVECTOR2 points[] = {{0, 0}, {0.25, 0.3}, {0.6, 0.68}, {1, 1}};
    tone.SetPoint(points, 4, 1);
    return tone;
}

// PXM 65535, gamma 2.2, a tone curve, front and after matrices and a nonlinear set.
KroZColorProfile Profile(int overSampling, bool bLimit)
{
    KroZColorProfile p;
    const KroZCnvPolyLine tone = Tone();
    p.SetEnvironment(2.2, 65535.0, &tone, 100.0, 1.0, 1.0, 1.0);
    p.SetFrontMatrix(&kMatrix);
    p.SetAfterMatrix(&kMatrix);
    KroZColorNonlinear set;
    const _KROZVECTOR2 bend[] = {{0, 0}, {32768, 30000}, {65535, 65535}};
    set.SetPoint(bend, 3, bend, 3, bend, 3);
    p.SetNonLinear(&set);
    p.m_nOverSampling = overSampling;
    if (bLimit) {
        p.m_ColorLimitLuminanceFact = 128;
        p.m_ColorLimitHueFact = 256;
    }
    p.DisposeCache();
    p.MakeUpConvertCacheInternal(nullptr, 0);
    return p;
}

cmsToneCurve* CurveOf(const unsigned short* table)
{
    std::vector<cmsUInt16Number> values(kCurveEntries);
    for (int i = 0; i < kCurveEntries; ++i)
        values[static_cast<size_t>(i)] = table[static_cast<size_t>(i) * 65535 / (kCurveEntries - 1)];
    return cmsBuildTabulatedToneCurve16(nullptr, kCurveEntries, values.data());
}

// A device link: optional input curves, the matrix, output curves.
cmsHTRANSFORM MatrixShaper(const KroZColorProfile& p, bool bFront)
{
    cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, 3, 3);
    cmsToneCurve* in[3] = {};
    cmsToneCurve* out[3] = {};
    for (int c = 0; c < 3; ++c) {
        in[c] = bFront ? CurveOf(p.m_FrontTbl.m_pBuffer) : cmsBuildGamma(nullptr, 1.0);
        out[c] = CurveOf(bFront ? p.m_NonLinearTbl[c].m_pBuffer : p.m_AfterTbl[c].m_pBuffer);
    }
    double m[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[j * 3 + i] = kMatrix.v[i].v[j];
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, in));
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocMatrix(nullptr, 3, 3, m, nullptr));
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, out));
    cmsFreeToneCurveTriple(in);
    cmsFreeToneCurveTriple(out);
    cmsHPROFILE link = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(link, 4.3);
    cmsSetDeviceClass(link, cmsSigLinkClass);
    cmsSetColorSpace(link, cmsSigRgbData);
    cmsSetPCS(link, cmsSigRgbData);
    cmsWriteTag(link, cmsSigAToB0Tag, pipeline);
    cmsPipelineFree(pipeline);
    cmsHTRANSFORM transform =
        cmsCreateTransform(link, TYPE_BGR_16, nullptr, TYPE_BGR_16, INTENT_PERCEPTUAL, 0);
    cmsCloseProfile(link);
    return transform;
}

template <class F>
void RunLines(benchmark::State& state, F convert)
{
    const std::vector<_KROZPIXEL48> source = Line();
    std::vector<_KROZPIXEL48> line = source;
    for (auto _ : state) {
        state.PauseTiming();
        line = source;
        state.ResumeTiming();
        convert(line.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}

void BM_ConvertFrontInternal(benchmark::State& state)
{
    const KroZColorProfile p = Profile(1, false);
    RunLines(state, [&](_KROZPIXEL48* line) { p.ConvertFrontInternal(line, kPixels, kU16, 1, 1); });
}
BENCHMARK(BM_ConvertFrontInternal);

void BM_LcmsFront(benchmark::State& state)
{
    const KroZColorProfile p = Profile(1, false);
    cmsHTRANSFORM transform = MatrixShaper(p, true);
    RunLines(state, [&](_KROZPIXEL48* line) { cmsDoTransform(transform, line, line, kPixels); });
    cmsDeleteTransform(transform);
}
BENCHMARK(BM_LcmsFront);

void BM_ConvertAfterInternal(benchmark::State& state)
{
    const KroZColorProfile p = Profile(1, false);
    RunLines(state, [&](_KROZPIXEL48* line) { p.ConvertAfterInternal(line, kPixels, kU16, 1, 0, 0); });
}
BENCHMARK(BM_ConvertAfterInternal);

void BM_ConvertAfterInternalLimited(benchmark::State& state)
{
    const KroZColorProfile p = Profile(1, true);
    RunLines(state, [&](_KROZPIXEL48* line) { p.ConvertAfterInternal(line, kPixels, kU16, 1, 0, 0); });
}
BENCHMARK(BM_ConvertAfterInternalLimited);

void BM_ConvertAfterInternalOversampledLimited(benchmark::State& state)
{
    const KroZColorProfile p = Profile(16, true);
    RunLines(state, [&](_KROZPIXEL48* line) { p.ConvertAfterInternal(line, kPixels, kU16, 1, 0, 0); });
}
BENCHMARK(BM_ConvertAfterInternalOversampledLimited);

void BM_LcmsAfter(benchmark::State& state)
{
    const KroZColorProfile p = Profile(1, false);
    cmsHTRANSFORM transform = MatrixShaper(p, false);
    RunLines(state, [&](_KROZPIXEL48* line) { cmsDoTransform(transform, line, line, kPixels); });
    cmsDeleteTransform(transform);
}
BENCHMARK(BM_LcmsAfter);

// The 65536-entry build: ten tables, the integer matrices and the key.
void BM_MakeUpConvertCache65536(benchmark::State& state)
{
    KroZColorProfile p = Profile(1, false);
    for (auto _ : state) {
        p.DisposeCache();
        benchmark::DoNotOptimize(p.MakeUpConvertCacheInternal(nullptr, 0));
    }
}
BENCHMARK(BM_MakeUpConvertCache65536)->Unit(benchmark::kMillisecond);

}  // namespace
