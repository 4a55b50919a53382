#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "KroZHuffman.h"
#include "KroZStorageMemory.h"

namespace {

std::vector<uint8_t> SkewedText(size_t length)
{
    std::mt19937 random(1);
    std::geometric_distribution<int> letter(0.2);
    std::vector<uint8_t> text(length);
    for (auto& c : text) {
        c = static_cast<uint8_t>('a' + letter(random) % 40);
    }
    return text;
}

void BM_HuffmanEncode(benchmark::State& state)
{
    std::vector<uint8_t> text = SkewedText(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        KroZStorageMemBrowse source(text.data(), static_cast<uint32_t>(text.size()));
        KroZStorageMemoryWrite coded;
        KroZHuffman coder;
        benchmark::DoNotOptimize(coder.Encode(source, &coded, 32767, nullptr));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HuffmanEncode)->Arg(1 << 16)->Arg(1 << 20);

void BM_HuffmanDecode(benchmark::State& state)
{
    std::vector<uint8_t> text = SkewedText(static_cast<size_t>(state.range(0)));
    KroZStorageMemBrowse source(text.data(), static_cast<uint32_t>(text.size()));
    KroZStorageMemoryWrite coded;
    KroZHuffman().Encode(source, &coded, 32767, nullptr);
    for (auto _ : state) {
        KroZStorageMemBrowse stream(coded.GetPointer(), static_cast<uint32_t>(coded.GetLength()));
        KroZStorageMemoryWrite decoded;
        KroZHuffman coder;
        benchmark::DoNotOptimize(coder.Decode(stream, &decoded, 32767, nullptr));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HuffmanDecode)->Arg(1 << 16)->Arg(1 << 20);

}  // namespace
