// Mapping colours through a tetrahedral mesh of 20 random points, beside Little CMS 2 evaluating
// a 17-point 3D table (tetrahedral interpolation) on the same colours: the transform searches its
// mesh linearly for every colour, which the mapping pays at each of its table's grid points.
#include "KroZColor3DTransForm.h"

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <random>
#include <vector>

namespace {

std::vector<KroZVector3> Colours()
{
    std::vector<KroZVector3> colours;
    for (int i = 0; i < 4096; ++i)
        colours.emplace_back((i % 16) * 17.0, (i / 16 % 16) * 17.0, (i / 256) * 17.0);
    return colours;
}

void BM_TransForm(benchmark::State& state)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<double> coordinate(0.0, 255.0);
    KroZListTemplate<KroZVector3> src, obj;
    for (const KroZVector3& corner : {KroZVector3(0, 0, 0), KroZVector3(255, 0, 0), KroZVector3(0, 255, 0),
                                      KroZVector3(0, 0, 255), KroZVector3(255, 255, 255)}) {
        src.InsBottom(corner);
        obj.InsBottom(corner);
    }
    for (int i = 0; i < 15; ++i) {
        const KroZVector3 p(coordinate(random), coordinate(random), coordinate(random));
        src.InsBottom(p);
        obj.InsBottom(p * 0.9 + KroZVector3(10, 5, 0));
    }
    KroZColor3DTransForm transform;
    if (transform.SetTransForm(src, obj) != 0 || transform.CalcTransForm(0) != 0) {
        state.SkipWithError("no mesh");
        return;
    }
    const std::vector<KroZVector3> colours = Colours();
    KroZVector3 out;
    for (auto _ : state) {
        for (const KroZVector3& c : colours) {
            benchmark::DoNotOptimize(transform.TransForm(c, &out));
            benchmark::DoNotOptimize(out);
        }
    }
    state.counters["tetrahedra"] = transform.m_listTetrahedron.GetNum();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(colours.size()));
}
BENCHMARK(BM_TransForm);

int Identity(const cmsFloat32Number in[], cmsFloat32Number out[], void*)
{
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
    return 1;
}

void BM_LcmsCLutEval(benchmark::State& state)
{
    cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, 3, 3);
    cmsStage* clut = cmsStageAllocCLutFloat(nullptr, 17, 3, 3, nullptr);
    if (pipeline == nullptr || clut == nullptr || !cmsStageSampleCLutFloat(clut, Identity, nullptr, 0) ||
        !cmsPipelineInsertStage(pipeline, cmsAT_END, clut)) {
        state.SkipWithError("no pipeline");
        return;
    }
    const std::vector<KroZVector3> colours = Colours();
    cmsFloat32Number out[3];
    for (auto _ : state) {
        for (const KroZVector3& c : colours) {
            const cmsFloat32Number in[3] = {static_cast<cmsFloat32Number>(c.v[0] / 255.0),
                                            static_cast<cmsFloat32Number>(c.v[1] / 255.0),
                                            static_cast<cmsFloat32Number>(c.v[2] / 255.0)};
            cmsPipelineEvalFloat(in, out, pipeline);
            benchmark::DoNotOptimize(out);
        }
    }
    cmsPipelineFree(pipeline);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(colours.size()));
}
BENCHMARK(BM_LcmsCLutEval);

} // namespace
