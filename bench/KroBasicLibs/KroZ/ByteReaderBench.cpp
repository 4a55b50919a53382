#include "ByteReader.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// Checked little- and big-endian reads of a whole buffer, against unchecked loads of the same
// values (memcpy and a byte swap), the floor any reader has.
std::vector<uint8_t> const& Buffer()
{
    static std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> b(1 << 20);
        for (size_t i = 0; i < b.size(); ++i)
            b[i] = static_cast<uint8_t>(i * 131);
        return b;
    }();
    return bytes;
}

void BM_ReaderU32(benchmark::State& state)
{
    std::vector<uint8_t> const& bytes = Buffer();
    bool const big = state.range(0) != 0;
    for (auto _ : state) {
        ByteReader in(bytes.data(), bytes.size());
        uint32_t sum = 0;
        uint32_t v = 0;
        while ((big ? in.GetU32BE(&v) : in.GetU32LE(&v)) == KROZ_OK)
            sum += v;
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ReaderU32)->Arg(0)->Arg(1)->UseRealTime();

void BM_UncheckedU32(benchmark::State& state)
{
    std::vector<uint8_t> const& bytes = Buffer();
    bool const big = state.range(0) != 0;
    for (auto _ : state) {
        uint32_t sum = 0;
        for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
            uint32_t v;
            std::memcpy(&v, bytes.data() + at, 4);
            sum += big ? __builtin_bswap32(v) : v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_UncheckedU32)->Arg(0)->Arg(1)->UseRealTime();

}  // namespace
