#include "KroZString.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Texts up to 127 bytes stay inline; longer ones pay one allocation and copy per append.
void BM_AppendByteByByte(benchmark::State& state)
{
    const int length = static_cast<int>(state.range(0));
    for (auto _ : state) {
        KroZString s;
        for (int i = 0; i < length; ++i)
            s += 'x';
        benchmark::DoNotOptimize(static_cast<char const*>(s));
    }
}
BENCHMARK(BM_AppendByteByByte)->Arg(100)->Arg(1000);

void BM_Format(benchmark::State& state)
{
    KroZString s;
    for (auto _ : state) {
        s.Format("%s-%d-%08.3f", "key", 42, 3.5);
        benchmark::DoNotOptimize(static_cast<char const*>(s));
    }
}
BENCHMARK(BM_Format);

void BM_ConvertUTF8ToShiftJIS(benchmark::State& state)
{
    KroZString text("ファイル名とフォルダ名", 0x7FFFFFFF, KroZStringTypeDefine::CODEPAGE_UTF8);
    for (auto _ : state) {
        KroZString converted = text.Convert(KroZStringTypeDefine::CODEPAGE_SHIFT_JIS);
        benchmark::DoNotOptimize(static_cast<char const*>(converted));
    }
}
BENCHMARK(BM_ConvertUTF8ToShiftJIS);

} // namespace
