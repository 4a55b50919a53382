// Converting a 4096 x 4096 tiled image through a Little CMS transform row by row, directly and
// via 48 bits, against cmsDoTransform on the same pixels held in one flat buffer.

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../../../tests/support/LcmsPixelTransform.h"
#include "KroZTccb.h"
#include "KroZTccbManager.h"
#include "KroZTccbPixelsIO.h"
#include "KroZTccbSection.h"

namespace {

constexpr int kSide = 4096;
constexpr std::size_t kPixels = std::size_t{kSide} * kSide;

std::vector<_KROZPIXEL32> const& Pixels()
{
    static std::vector<_KROZPIXEL32> const pixels = [] {
        std::vector<_KROZPIXEL32> all(kPixels);
        std::mt19937 random(47);
        for (auto& p : all)
            p = {static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), 255};
        return all;
    }();
    return pixels;
}

// Two 4096 x 4096 images in real memory in a private folder: the source filled with Pixels().
struct Images {
    Images()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kcmsbenchXXXXXX").string();
        folder = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
        manager.Init(320 << 20, nullptr, 0, 65536);
        KroZFileSpecify const spec(folder.c_str());
        section = manager.Create(0, "Bench", &spec, nullptr, 1ull << 30);
        source = section != nullptr ? section->CreateTccb(4, nullptr, 0, -1, 1, nullptr) : nullptr;
        dest = section != nullptr ? section->CreateTccb(4, nullptr, 0, -1, 1, nullptr) : nullptr;
        _KROZRECT const whole{0, 0, kSide, kSide};
        KroZTccbPixelsIO io;
        if (source == nullptr || dest == nullptr ||
            io.BeginAccess(source, KroZTiffExifTypeDefine::ORIENTATION_TOPLEFT_TO_TOPRIGHT, 1, &whole, 0) != 0)
            return;
        for (int y = 0; y < kSide; ++y)
            io.SetPixels(Pixels().data() + std::size_t{static_cast<unsigned>(y)} * kSide);
        io.EndAccess(nullptr);
        ready = true;
    }
    ~Images()
    {
        manager.End();
        std::filesystem::remove_all(folder);
    }
    std::string folder;
    KroZTccbManager manager;
    KroZTccbSection* section = nullptr;
    KroZTccb* source = nullptr;
    KroZTccb* dest = nullptr;
    bool ready = false;
};

template <bool Via48>
void BM_Tiles(benchmark::State& state)
{
    Images images;
    LcmsPixelTransform const transform;
    if (!images.ready || !transform.IsValid()) {
        state.SkipWithError("no images");
        return;
    }
    for (auto _ : state) {
        int16_t const status = Via48 ? transform.TranslateVia48(images.dest, images.source, nullptr, nullptr)
                                     : transform.Translate(images.dest, images.source, nullptr, nullptr);
        if (status != 0)
            state.SkipWithError("conversion failed");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kPixels));
}
BENCHMARK_TEMPLATE(BM_Tiles, false)->Name("Translate")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_Tiles, true)->Name("TranslateVia48")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CmsDoTransform(benchmark::State& state)
{
    LcmsPixelTransform const transform;
    std::vector<_KROZPIXEL32> out(kPixels);
    for (auto _ : state) {
        cmsDoTransform(transform.m_8, Pixels().data(), out.data(), static_cast<cmsUInt32Number>(kPixels));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kPixels));
}
BENCHMARK(BM_CmsDoTransform)->Name("cmsDoTransform")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CmsDoTransform48(benchmark::State& state)
{
    LcmsPixelTransform const transform;
    std::vector<_KROZPIXEL48> wide(kPixels);
    for (std::size_t i = 0; i < kPixels; ++i)
        wide[i] = {static_cast<uint16_t>(Pixels()[i].b << 8), static_cast<uint16_t>(Pixels()[i].g << 8),
                   static_cast<uint16_t>(Pixels()[i].r << 8)};
    std::vector<_KROZPIXEL32> out(kPixels);
    for (auto _ : state) {
        cmsDoTransform(transform.m_48, wide.data(), out.data(), static_cast<cmsUInt32Number>(kPixels));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kPixels));
}
BENCHMARK(BM_CmsDoTransform48)->Name("cmsDoTransform48")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
