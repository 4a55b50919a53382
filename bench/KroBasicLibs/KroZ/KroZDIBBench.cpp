#include "KroZDIB.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// RLE8 expansion of rows made of short runs, the shape palette images take.
void BM_DecodeRLE8(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = 256;
    std::vector<uint8_t> data;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; x += 4) {
            data.push_back(4);
            data.push_back(static_cast<uint8_t>(x + y));
        }
        data.push_back(0);
        data.push_back(0);
    }
    tagKRO_WBITMAPINFOHEADER source{40, width, height, 1, 8, KroZDIB::COMPRESSION_RLE8, 0, 0, 0, 0, 0};
    std::vector<uint8_t> block(40 + 1024);
    std::memcpy(block.data(), &source, 40);
    std::vector<uint8_t> dest(KroZDIB::CalcDecodeBufferSize(&source));
    for (auto _ : state) {
        benchmark::DoNotOptimize(KroZDIB::DecodeRLE(
            reinterpret_cast<tagKRO_WBITMAPINFOHEADER*>(block.data()), block.size(),
            reinterpret_cast<tagKRO_WBITMAPINFOHEADER*>(dest.data()), dest.size(), data.data(), data.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * width * height);
}
BENCHMARK(BM_DecodeRLE8)->Arg(256)->Arg(2048);

void BM_StretchBlt(benchmark::State& state)
{
    KroZDIB source(1024, 768, 24, 0);
    KroZDIB target(640, 480, 32, 0);
    std::memset(source.GetPixelPointer(), 0x5A, source.GetImageBytes());
    for (auto _ : state)
        benchmark::DoNotOptimize(target.StretchBlt(source, KroZRect(0, 0, 1024, 768), KroZRect(0, 0, 640, 480)));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 640 * 480);
}
BENCHMARK(BM_StretchBlt);

void BM_RotateBltR(benchmark::State& state)
{
    KroZDIB source(512, 512, 32, 0);
    KroZDIB target(512, 512, 32, 0);
    std::memset(source.GetPixelPointer(), 0x5A, source.GetImageBytes());
    const double angle = static_cast<double>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            target.RotateBltR(source, KroZRect(0, 0, 512, 512), KroZRect(0, 0, 512, 512), angle, 1));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 512 * 512);
}
BENCHMARK(BM_RotateBltR)->Arg(90)->Arg(30);

}  // namespace
