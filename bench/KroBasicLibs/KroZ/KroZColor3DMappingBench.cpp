// 3D mapping conversion of 48-bit lines against Little CMS 2 running the same 52-point grid as a
// 16-bit device link. The ratio to report: lcms2 time / TransForm time (above 1: faster).
#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <random>
#include <vector>

#include "KroZColor3DMapping.h"

namespace {

constexpr int kLine = 4096;

std::vector<_KROZPIXEL48> RandomLine()
{
    std::mt19937 random(1);
    std::uniform_int_distribution<int> value(0, 65535);
    std::vector<_KROZPIXEL48> line(kLine);
    for (auto& p : line)
        p = {uint16_t(value(random)), uint16_t(value(random)), uint16_t(value(random))};
    return line;
}

// A slightly bent table, so that neither side can take a shortcut for the identity.
void FillTable(KroZColor3DMapping& m)
{
    m.SetIdentity();
    KroZColor3DLut* lut = m.GetLut();
    for (int32_t i = 0; i < lut->GetLutSize(); ++i) {
        _KROZPIXEL48& e = lut->GetEntries()[i];
        e = {uint16_t(e.b * 9 / 10 + e.g / 10), e.g, uint16_t(e.r * 9 / 10 + e.b / 10)};
    }
}

void BM_Color3DMappingTransForm(benchmark::State& state)
{
    KroZColor3DMapping m(65535);
    FillTable(m);
    const std::vector<_KROZPIXEL48> in = RandomLine();
    std::vector<_KROZPIXEL48> out(kLine);
    for (auto _ : state) {
        m.TransForm(in.data(), out.data(), kLine, 0);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kLine);
}
BENCHMARK(BM_Color3DMappingTransForm);

void BM_LcmsDeviceLink16(benchmark::State& state)
{
    KroZColor3DMapping m(65535);
    FillTable(m);
    const KroZColor3DLut* lut = m.GetLut();
    // lcms2 orders grid inputs with the first channel slowest; our planes are the third channel.
    std::vector<cmsUInt16Number> table(size_t(lut->GetLutSize()) * 3);
    for (int a = 0; a < 52; ++a)
        for (int b = 0; b < 52; ++b)
            for (int c = 0; c < 52; ++c) {
                const _KROZPIXEL48* e = lut->GetpLutPt(a, b, c);
                cmsUInt16Number* t = &table[size_t(lut->SeekLUT(a, b, c)) * 3];
                t[0] = e->r;
                t[1] = e->g;
                t[2] = e->b;
            }
    cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, 3, 3);
    cmsStage* clut = cmsStageAllocCLut16bit(nullptr, 52, 3, 3, table.data());
    cmsHPROFILE link = cmsCreateProfilePlaceholder(nullptr);
    if (pipeline == nullptr || clut == nullptr || link == nullptr ||
        !cmsPipelineInsertStage(pipeline, cmsAT_END, clut)) {
        state.SkipWithError("lcms2 pipeline");
        return;
    }
    cmsSetProfileVersion(link, 4.3);
    cmsSetDeviceClass(link, cmsSigLinkClass);
    cmsSetColorSpace(link, cmsSigRgbData);
    cmsSetPCS(link, cmsSigRgbData);
    cmsWriteTag(link, cmsSigAToB0Tag, pipeline);
    cmsHTRANSFORM transform =
        cmsCreateTransform(link, TYPE_RGB_16, nullptr, TYPE_RGB_16, INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
    if (transform == nullptr) {
        state.SkipWithError("lcms2 transform");
        return;
    }
    const std::vector<_KROZPIXEL48> in = RandomLine();
    std::vector<_KROZPIXEL48> out(kLine);
    for (auto _ : state) {
        cmsDoTransform(transform, in.data(), out.data(), kLine);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kLine);
    cmsDeleteTransform(transform);
    cmsCloseProfile(link);
    cmsPipelineFree(pipeline);
}
BENCHMARK(BM_LcmsDeviceLink16);

}  // namespace
