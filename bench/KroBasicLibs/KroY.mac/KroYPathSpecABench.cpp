#include "KroYPathSpecA.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

// Paths are set for every file the engine opens: the text walk, the file spec made name by
// name from the root, and the split of the leaf name.
void StartEngineCodePages()
{
    KroZString::ms_DefaultCodePage = KroZStringTypeDefine::CODEPAGE_UTF8;
    KroYPathSpecUnicode::ms_DefaultCodePage = KroZStringTypeDefine::CODEPAGE_UTF8;
}

void BM_SetExistingFolderPath(benchmark::State& state)
{
    StartEngineCodePages();
    char folder[] = "/tmp/lumivane-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = std::string(folder) + "/image.NEF";
    for (auto _ : state) {
        KroYPathSpecA spec;
        benchmark::DoNotOptimize(spec.Set(path.c_str()));
    }
    rmdir(folder);
}
BENCHMARK(BM_SetExistingFolderPath);

void BM_SetTextOnlyPath(benchmark::State& state)
{
    StartEngineCodePages();
    for (auto _ : state) {
        KroYPathSpecA spec;
        benchmark::DoNotOptimize(spec.Set("/none/such/folder/image.NEF"));
    }
}
BENCHMARK(BM_SetTextOnlyPath);

// The file-kind id is asked of every file a folder search meets.
void BM_FileKindID(benchmark::State& state)
{
    StartEngineCodePages();
    const KroYPathSpecFileKind unknown(".xyz");
    const KroYPathSpecFileKind tiff(".TIF");
    for (auto _ : state) {
        benchmark::DoNotOptimize(unknown.GetFileKindID());
        benchmark::DoNotOptimize(tiff.GetFileKindID());
    }
}
BENCHMARK(BM_FileKindID);

void BM_CacheKeyOfTextPath(benchmark::State& state)
{
    StartEngineCodePages();
    KroYPathSpecA spec;
    spec.Set("/none/such/folder/image.NEF");
    for (auto _ : state)
        benchmark::DoNotOptimize(spec.GetCacheManKey());
}
BENCHMARK(BM_CacheKeyOfTextPath);

}  // namespace
