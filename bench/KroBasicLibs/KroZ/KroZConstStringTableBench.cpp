#include "KroZConstStringTable.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string TableText(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "TVQ_G_KEY" + std::to_string((i * 7919) % count) + "\tvalue <<DIGIT>> of key\n";
    return text;
}

// Items are inserted at their sorted place, so loading moves the array tail for each line.
void BM_ConstStringLoad(benchmark::State& state)
{
    const KroZString text(TableText(int(state.range(0))).c_str());
    for (auto _ : state) {
        KroZConstStringTable table;
        table.LoadData(text);
        benchmark::DoNotOptimize(table.GetCount());
    }
}
BENCHMARK(BM_ConstStringLoad)->Arg(100)->Arg(5000);

void BM_ConstStringLookup(benchmark::State& state)
{
    const int count = int(state.range(0));
    KroZConstStringTable table;
    table.LoadData(KroZString(TableText(count).c_str()));
    int i = 0;
    for (auto _ : state) {
        const std::string key = "TVQ_G_KEY" + std::to_string(i++ % count) + "#default";
        benchmark::DoNotOptimize(table.Convert2(key.c_str()));
    }
}
BENCHMARK(BM_ConstStringLookup)->Arg(100)->Arg(5000);

} // namespace
