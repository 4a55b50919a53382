#include "KroZcmsElementLut.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// A 16-bit LUT of 3 inputs, 3 outputs and a 33-point grid, walked value by value through the
// element's checked accessors, against unchecked big-endian loads of the same values: the floor
// any reader of the tag has. Compare the two wall times for the cost of the checks.
constexpr uint32_t kGrid = 33;
constexpr uint32_t kChannels = 3;
constexpr uint32_t kEntries = 256;
constexpr std::size_t kValues = 2 * kChannels * kEntries + kChannels * kGrid * kGrid * kGrid;

std::vector<uint8_t> const& LutTag()
{
    static std::vector<uint8_t> const tag = [] {
        std::vector<uint8_t> b(52 + 2 * kValues);
        std::memcpy(b.data(), "mft2", 4);
        b[8] = kChannels;
        b[9] = kChannels;
        b[10] = kGrid;
        b[48] = b[50] = kEntries >> 8;
        for (std::size_t i = 52; i < b.size(); ++i)
            b[i] = static_cast<uint8_t>(i * 131);
        return b;
    }();
    return tag;
}

void BM_ElementClutWalk(benchmark::State& state)
{
    std::vector<uint8_t> const& tag = LutTag();
    auto* block = new uint8_t[tag.size()];
    std::memcpy(block, tag.data(), tag.size());
    KroZcmsProfile::KroZcmsElementLut16 lut(block, static_cast<uint32_t>(tag.size()));
    for (auto _ : state) {
        uint32_t sum = 0;
        for (uint32_t a = 0; a < kGrid; ++a)
            for (uint32_t b = 0; b < kGrid; ++b)
                for (uint32_t c = 0; c < kGrid; ++c)
                    for (uint32_t d = 0; d < kChannels; ++d)
                        sum += lut.CLUTof(a, b, c, d);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kGrid * kGrid * kGrid * kChannels);
}
BENCHMARK(BM_ElementClutWalk)->UseRealTime();

void BM_UncheckedClutWalk(benchmark::State& state)
{
    std::vector<uint8_t> const& tag = LutTag();
    uint8_t const* const clut = tag.data() + 52 + 2 * kChannels * kEntries;
    for (auto _ : state) {
        uint32_t sum = 0;
        for (uint32_t a = 0; a < kGrid; ++a)
            for (uint32_t b = 0; b < kGrid; ++b)
                for (uint32_t c = 0; c < kGrid; ++c)
                    for (uint32_t d = 0; d < kChannels; ++d) {
                        std::size_t const index = d + kChannels * (c + kGrid * (b + kGrid * a));
                        uint16_t v;
                        std::memcpy(&v, clut + 2 * index, 2);
                        sum += __builtin_bswap16(v);
                    }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kGrid * kGrid * kGrid * kChannels);
}
BENCHMARK(BM_UncheckedClutWalk)->UseRealTime();

} // namespace
