#include "KroYPathSpecUtil.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// A folder of 1000 files in 10 sub-folders, searched to the bottom.
void BM_SearchFilesTree(benchmark::State& state)
{
    KroZString::ms_DefaultCodePage = KroZStringTypeDefine::CODEPAGE_UTF8;
    KroYPathSpecUnicode::ms_DefaultCodePage = KroZStringTypeDefine::CODEPAGE_UTF8;
    std::string root = std::filesystem::temp_directory_path().string() + "/lumivane-bench-XXXXXX";
    if (!mkdtemp(root.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (int d = 0; d < 10; ++d) {
        const std::string folder = root + "/d" + std::to_string(d);
        std::filesystem::create_directory(folder);
        for (int f = 0; f < 100; ++f)
            std::ofstream(folder + "/f" + std::to_string(f) + ".jpg") << "x";
    }
    KroYPathSpecDirA dir;
    dir.Set((root + "/").c_str());
    const KroYPathSpecFileKind jpeg(".jpg");
    for (auto _ : state) {
        KroZListTemplate<KroYPathSpecA> files;
        benchmark::DoNotOptimize(KroYPathSpecUtil::SearchFilesFast(&files, dir, &jpeg, 1, -1));
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_SearchFilesTree)->Unit(benchmark::kMillisecond);

}  // namespace
