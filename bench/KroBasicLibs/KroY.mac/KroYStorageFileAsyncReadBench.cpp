#include "KroYStorageFileAsyncRead.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "tOSXFileSpec.h"

namespace {

// A 16 MiB scratch file read in blocks: one request at a time against several in flight.
class ScratchFile {
public:
    ScratchFile() : m_path("/tmp/lumivane-async-bench-" + std::to_string(getpid()))
    {
        FILE* file = std::fopen(m_path.c_str(), "wb");
        std::vector<char> block(1 << 20, 'x');
        for (int i = 0; file && i < 16; ++i)
            std::fwrite(block.data(), 1, block.size(), file);
        if (file)
            std::fclose(file);
        tOSXFileSpec spec(m_path.c_str());
        m_io.Open(spec, fsRdPerm);
    }
    ~ScratchFile() { std::remove(m_path.c_str()); }
    MacDeviceParamBlock const* Fork() const { return m_io.GetParamBlock(); }

private:
    std::string m_path;
    MacAsyncFileIO m_io;
};

void BM_AsyncReadsInFlight(benchmark::State& state)
{
    static ScratchFile file;
    if (!file.Fork()) {
        state.SkipWithError("no scratch file");
        return;
    }
    const int32_t blockBytes = 256 << 10;
    const int inFlight = int(state.range(0));
    for (auto _ : state) {
        for (int64_t offset = 0; offset < (16 << 20);) {
            std::vector<std::unique_ptr<KroYStorageFileAsyncRead>> reads;
            for (int i = 0; i < inFlight && offset < (16 << 20); ++i, offset += blockBytes)
                reads.push_back(std::make_unique<KroYStorageFileAsyncRead>(offset, blockBytes, nullptr, *file.Fork()));
            for (auto& read : reads)
                benchmark::DoNotOptimize(read->GetResult(-1, -1, nullptr, nullptr));
        }
    }
    state.SetBytesProcessed(state.iterations() * (16 << 20));
}
BENCHMARK(BM_AsyncReadsInFlight)->Arg(1)->Arg(4)->Arg(16);

}  // namespace
