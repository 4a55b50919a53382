#include "KroZTccbTools.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "KroZFileSpecify.h"
#include "KroZMapping2.h"
#include "KroZTccb.h"
#include "KroZTccbManager.h"
#include "KroZTccbSection.h"

// Each engine operation runs beside a plain loop over flat buffers doing the same work; the
// ratio of their times is what matters.

namespace {

constexpr int kSide = 4096;
constexpr int kHalf = 2048;

class Images {
public:
    Images()
    {
        char pattern[] = "/tmp/lumivane-bench-XXXXXX";
        m_Folder = mkdtemp(pattern);
        m_pManager->Init(512 << 20, nullptr, 0, 65536);
        const KroZFileSpecify folder(m_Folder.c_str());
        m_pSection = m_pManager->Create(0, "BenchSection0000", &folder, nullptr, 2ull << 30);
    }
    ~Images()
    {
        m_pManager.reset();
        std::filesystem::remove_all(m_Folder);
    }

    // An image whose blocks all exist, unshared, holding varied pixels.
    KroZTccb* Filled(int side, uint32_t seed)
    {
        KroZTccb* t = m_pSection->CreateTccb(4, nullptr, 0, -1, 1, nullptr);
        std::vector<uint32_t> pixels(static_cast<size_t>(side) * side);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint32_t>(i * 2654435761u) ^ seed;
        t->SetPixel(KroZRect(0, 0, side, side), KroZRect(0, 0, side, side), pixels.data(), KroZPoint(side, side));
        return t;
    }

private:
    std::string m_Folder;
    std::unique_ptr<KroZTccbManager> m_pManager = std::make_unique<KroZTccbManager>();
    KroZTccbSection* m_pSection = nullptr;
};

void BM_BlockTransfer(benchmark::State& state)
{
    Images images;
    KroZTccb* src = images.Filled(kSide, 1);
    KroZTccb* dst = images.Filled(kSide, 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(KroZTccbTools::BlockTransfer(src, KroZRect(0, 0, kSide, kSide), dst, KroZPoint(0, 0), nullptr));
    state.SetBytesProcessed(state.iterations() * int64_t{kSide} * kSide * 4);
}
BENCHMARK(BM_BlockTransfer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BlockTransferMemcpy(benchmark::State& state)
{
    std::vector<uint32_t> src(size_t{kSide} * kSide, 1), dst(size_t{kSide} * kSide, 2);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), dst.size() * 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kSide} * kSide * 4);
}
BENCHMARK(BM_BlockTransferMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

// Zoom in per mille: 500 reads a 4096 square into 2048, 2000 a 1024 square into 2048.
void BM_StretchTransferEx(benchmark::State& state)
{
    const double zoom = state.range(0) / 1000.0;
    Images images;
    KroZTccb* src = images.Filled(static_cast<int>(kHalf / zoom), 1);
    KroZTccb* dst = images.Filled(kHalf, 2);
    KroZMapping2 mapping;
    mapping.SetMapping(zoom, KroZPoint(0, 0));
    for (auto _ : state)
        benchmark::DoNotOptimize(KroZTccbTools::StretchTransferEx(src, dst, KroZRect(0, 0, kHalf, kHalf), &mapping,
                                                                  KroZTccbTools::ALPHABLEND_COPY,
                                                                  KroZTccbTools::ZOOMQUALITY_0, nullptr, nullptr));
}
BENCHMARK(BM_StretchTransferEx)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StretchNearestFlat(benchmark::State& state)
{
    const double zoom = state.range(0) / 1000.0;
    const int srcSide = static_cast<int>(kHalf / zoom);
    std::vector<uint32_t> src(static_cast<size_t>(srcSide) * srcSide, 1), dst(size_t{kHalf} * kHalf, 2);
    std::vector<int> index(kHalf);
    for (int d = 0; d < kHalf; ++d)
        index[static_cast<size_t>(d)] = std::min(srcSide - 1, static_cast<int>(std::floor(d / zoom + 0.01 + 1e-10)));
    for (auto _ : state) {
        for (int y = 0; y < kHalf; ++y) {
            const uint32_t* row = src.data() + static_cast<size_t>(index[static_cast<size_t>(y)]) * srcSide;
            uint32_t* out = dst.data() + static_cast<size_t>(y) * kHalf;
            for (int x = 0; x < kHalf; ++x)
                out[x] = row[index[static_cast<size_t>(x)]];
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StretchNearestFlat)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FillArea(benchmark::State& state)
{
    Images images;
    KroZTccb* dst = images.Filled(kSide, 2);
    uint32_t value = 0x80402010;
    for (auto _ : state) {
        ++value;
        benchmark::DoNotOptimize(KroZTccbTools::FillArea(dst, KroZRect(0, 0, kSide, kSide), &value));
    }
}
BENCHMARK(BM_FillArea)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FillAreaStdFill(benchmark::State& state)
{
    std::vector<uint32_t> dst(size_t{kSide} * kSide, 2);
    uint32_t value = 0x80402010;
    for (auto _ : state) {
        std::fill(dst.begin(), dst.end(), ++value);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillAreaStdFill)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
