#include "KroYStorageFile.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "KroYPathSpecBase.h"
#include "KroZString.h"

namespace {

constexpr int64_t kFileBytes = int64_t(64) << 20;
constexpr int32_t kSpan = 2 << 20;

// A 64 MiB scratch file of varied bytes, made once and removed at exit.
class ScratchFile {
public:
    ScratchFile() : m_path("/tmp/lumivane-readahead-bench-" + std::to_string(getpid()))
    {
        KroZString::ms_DefaultCodePage = KroZStringTypeDefine::CODEPAGE_UTF8;
        KroYPathSpecUnicode::ms_DefaultCodePage = KroZStringTypeDefine::CODEPAGE_UTF8;
        FILE* file = std::fopen(m_path.c_str(), "wb");
        std::mt19937 random(1);
        std::vector<uint32_t> block(1 << 18);
        for (int64_t done = 0; file && done < kFileBytes; done += int64_t(block.size() * 4)) {
            for (uint32_t& word : block)
                word = random();
            std::fwrite(block.data(), 4, block.size(), file);
        }
        if (file)
            std::fclose(file);
        m_spec.Set(m_path.c_str());
    }
    ~ScratchFile() { std::remove(m_path.c_str()); }

    std::string const& Path() const { return m_path; }
    KroYPathSpecA const& Spec() const { return m_spec; }

private:
    std::string m_path;
    KroYPathSpecA m_spec;
};

ScratchFile& File()
{
    static ScratchFile file;
    return file;
}

// The reference: the same requests as plain pread calls.
void BM_SequentialPread(benchmark::State& state)
{
    const int32_t request = int32_t(state.range(0));
    const int fd = open(File().Path().c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<uint8_t> buffer(static_cast<size_t>(request));
    for (auto _ : state) {
        for (int64_t offset = 0; offset < kFileBytes; offset += request)
            benchmark::DoNotOptimize(pread(fd, buffer.data(), buffer.size(), offset));
    }
    close(fd);
    state.SetBytesProcessed(int64_t(state.iterations()) * kFileBytes);
}
BENCHMARK(BM_SequentialPread)->Arg(4096)->Arg(65536)->Arg(kSpan)->Unit(benchmark::kMillisecond)->UseRealTime();

// Sequential reading with 2 MiB spans, as the pipeline's input stages set them.
void BM_SequentialStorageFile(benchmark::State& state)
{
    const int32_t request = int32_t(state.range(0));
    std::vector<uint8_t> buffer(static_cast<size_t>(request));
    for (auto _ : state) {
        KroYStorageFile storage(File().Spec());
        storage.SetFileReadPattern(0, kSpan, kSpan);
        storage.SetPreRead(true);
        if (storage.Open(KroZFile::EOpenPerm_Read) != 0) {
            state.SkipWithError("no scratch file");
            return;
        }
        for (int64_t offset = 0; offset < kFileBytes; offset += request) {
            int32_t n = request;
            storage.Read(buffer.data(), n);
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kFileBytes);
}
BENCHMARK(BM_SequentialStorageFile)->Arg(4096)->Arg(65536)->Unit(benchmark::kMillisecond)->UseRealTime();

// A parser: runs of 4-64-byte reads (tags, headers) with a jump elsewhere every jumpEvery reads
// on average. Reports fork reads per request, the share of requests the read-ahead served while
// it ran, and the share of storages in which the hit rule ended it.
void BM_ParserPattern(benchmark::State& state)
{
    const uint32_t jumpEvery = uint32_t(state.range(0));
    std::mt19937 random(7);
    std::vector<uint8_t> buffer(64);
    int64_t requests = 0;
    int64_t forkReads = 0;
    int64_t hits = 0;
    int64_t counted = 0;
    int64_t ended = 0;
    int64_t storages = 0;
    for (auto _ : state) {
        KroYStorageFile storage(File().Spec());
        storage.SetFileReadPattern(0, 65536, 65536);
        storage.SetPreRead(true);
        if (storage.Open(KroZFile::EOpenPerm_Read) != 0) {
            state.SkipWithError("no scratch file");
            return;
        }
        for (int i = 0; i < 20000; ++i) {
            if (random() % jumpEvery == 0)
                storage.SetMarker64(int64_t(random() % uint32_t(kFileBytes - 64)), KroZStorage::EStorageFrom_Begin);
            int32_t n = int32_t(4 + random() % 61);
            storage.Read(buffer.data(), n);
            ++requests;
        }
        int32_t h = 0;
        int32_t r = 0;
        int64_t f = 0;
        storage.GetReadCounts(&h, &r, &f);
        ++storages;
        if (r == 0xFFFF) {
            ++ended;
        } else {
            hits += h;
            counted += r;
        }
        forkReads += f;
    }
    state.counters["fork_reads_per_request"] = double(forkReads) / double(requests);
    state.counters["read_ahead_hit_rate"] = counted > 0 ? double(hits) / double(counted) : 0.0;
    state.counters["read_ahead_ended"] = double(ended) / double(storages);
}
BENCHMARK(BM_ParserPattern)->Arg(200)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
