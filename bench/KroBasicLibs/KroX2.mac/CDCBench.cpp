// The tiled display's block transfer: a 512x512 opaque block drawn with CGContextDrawImage at
// whole-pixel places into a view flipped by prepareCGContext4BitBlt, against memcpy of the same
// rows into the same pixels, in the same run. Each iteration runs both, in alternating order; the
// reported time is the draw's, and speed_vs_memcpy is memcpy's time over the draw's (1: as fast
// as memcpy).

#include "CDC.h"

#include "CoreGraphics.h"
#include "Views.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr int kBlock = 512;
constexpr int kView = 1024;
constexpr size_t kRowBytes = size_t(kBlock) * 4;

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_DrawBlockVsMemcpy(benchmark::State& state)
{
    std::vector<uint8_t> pixels(kRowBytes * kBlock);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i * 37);
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, pixels.data(), pixels.size(), nullptr);
    CGImageRef image = CGImageCreate(kBlock, kBlock, 8, 32, kRowBytes, nullptr,
                                     kCGImageAlphaNoneSkipFirst | kCGBitmapByteOrder32Little, provider, nullptr,
                                     false, kCGRenderingIntentDefault);
    CGDataProviderRelease(provider);

    OffscreenView view(kView, kView);
    CDC dc(&view);
    if (!image || dc.prepareCGContext4BitBlt() != 0) {
        state.SkipWithError("no view to draw into");
        CGImageRelease(image);
        return;
    }
    uint8_t* target = view.data();
    const size_t stride = view.bytesPerRow();

    double drawSeconds = 0.0, copySeconds = 0.0;
    int place = 0;
    for (auto _ : state) {
        // Places move over the view so that neither side keeps one warm cache line set.
        const int x = (place * 64) % (kView - kBlock);
        const int y = (place * 96) % (kView - kBlock);
        ++place;
        auto draw = [&] {
            const auto start = std::chrono::steady_clock::now();
            CGContextDrawImage(dc.m_pCGContext, CGRectMake(x, y - 1, kBlock, kBlock), image);
            return Seconds(start);
        };
        auto copy = [&] {
            const auto start = std::chrono::steady_clock::now();
            for (int row = 0; row < kBlock; ++row)
                std::memcpy(target + size_t(y + row) * stride + size_t(x) * 4, pixels.data() + size_t(row) * kRowBytes,
                            kRowBytes);
            benchmark::ClobberMemory();
            return Seconds(start);
        };
        double d, c;
        if (place % 2) {
            d = draw();
            c = copy();
        } else {
            c = copy();
            d = draw();
        }
        drawSeconds += d;
        copySeconds += c;
        state.SetIterationTime(d);
    }
    state.counters["speed_vs_memcpy"] = drawSeconds > 0 ? copySeconds / drawSeconds : 0.0;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kRowBytes) * kBlock);
    dc.releaseGraphicPort();
    CGImageRelease(image);
}
BENCHMARK(BM_DrawBlockVsMemcpy)->UseManualTime();

} // namespace
