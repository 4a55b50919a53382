// The read-ahead storage against a plain pread loop making the same requests, in the same run:
// sequential reading and the pattern of a parser, at 4 KiB, 64 KiB and 2 MiB requests, with the
// file in the page cache and with it dropped from there before every pass. Each iteration runs
// both, in alternating order; the reported time is the storage's, and speed_vs_pread is the pread
// loop's time over the storage's (above 1: the storage is faster).

#include "KroYStorageFile.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "KroYPathSpecBase.h"
#include "KroZString.h"

namespace {

constexpr int64_t kFileBytes = int64_t(64) << 20;
constexpr int32_t kLargeSpan = 2 << 20;

// A 64 MiB scratch file of varied bytes, written through to the disk once (so the page cache may
// drop it) and removed at exit.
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
        if (file) {
            std::fflush(file);
            fdatasync(fileno(file));
            std::fclose(file);
        }
        m_spec.Set(m_path.c_str());
    }
    ~ScratchFile() { std::remove(m_path.c_str()); }

    std::string const& Path() const { return m_path; }
    KroYPathSpecA const& Spec() const { return m_spec; }

    // Drops the file from the page cache; answers the share of its pages still there after.
    double Drop() const
    {
        const int fd = open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return 1.0;
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        double resident = 1.0;
        if (void* map = mmap(nullptr, size_t(kFileBytes), PROT_READ, MAP_SHARED, fd, 0); map != MAP_FAILED) {
            std::vector<unsigned char> pages(size_t(kFileBytes) / 4096);
            if (mincore(map, size_t(kFileBytes), pages.data()) == 0) {
                size_t count = 0;
                for (unsigned char page : pages)
                    count += page & 1;
                resident = double(count) / double(pages.size());
            }
            munmap(map, size_t(kFileBytes));
        }
        close(fd);
        return resident;
    }

private:
    std::string m_path;
    KroYPathSpecA m_spec;
};

ScratchFile& File()
{
    static ScratchFile file;
    return file;
}

struct Request {
    int64_t offset;
    int32_t size;
};

std::vector<Request> Sequential(int32_t size)
{
    std::vector<Request> requests;
    for (int64_t offset = 0; offset < kFileBytes; offset += size)
        requests.push_back(Request{offset, size});
    return requests;
}

// A parser walking a file of records: a record head of 4-64 bytes, then a body of half to the
// whole request size; now and then a body is skipped, and now and then the directory near the
// start of the file is looked at again before the walk goes on.
std::vector<Request> Parser(int32_t size)
{
    std::mt19937 random(7);
    std::vector<Request> requests;
    int64_t position = 0;
    for (;;) {
        const int32_t head = int32_t(4 + random() % 61);
        const int32_t body = size / 2 + int32_t(random() % uint32_t(size / 2 + 1));
        if (position + head + body > kFileBytes)
            break;
        requests.push_back(Request{position, head});
        position += head;
        if (random() % 8 == 0) {
            position += body;
            continue;
        }
        requests.push_back(Request{position, body});
        position += body;
        if (random() % 32 == 0)
            requests.push_back(Request{int64_t(random() % 60000), int32_t(4 + random() % 61)});
    }
    return requests;
}

double PreadPass(std::vector<Request> const& requests, std::vector<uint8_t>& buffer)
{
    const auto start = std::chrono::steady_clock::now();
    const int fd = open(File().Path().c_str(), O_RDONLY | O_CLOEXEC);
    for (Request const& r : requests)
        benchmark::DoNotOptimize(pread(fd, buffer.data(), size_t(r.size), r.offset));
    close(fd);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct StorageCounts {
    int64_t hits = 0;
    int64_t requests = 0;
    int64_t forkReads = 0;
};

double StoragePass(std::vector<Request> const& requests, std::vector<uint8_t>& buffer, bool bParser,
                   StorageCounts* pCounts)
{
    const auto start = std::chrono::steady_clock::now();
    KroYStorageFile storage(File().Spec());
    // Sequential reading with the spans the pipeline's input stages set; the parser keeps the
    // default spans.
    if (!bParser)
        storage.SetFileReadPattern(0, kLargeSpan, kLargeSpan);
    storage.SetPreRead(true);
    if (storage.Open(KroZFile::EOpenPerm_Read) != 0)
        return -1.0;
    int64_t expected = -1;
    for (Request const& r : requests) {
        if (r.offset != expected)
            storage.SetMarker64(r.offset, KroZStorage::EStorageFrom_Begin);
        int32_t n = r.size;
        storage.Read(buffer.data(), n);
        expected = r.offset + n;
    }
    benchmark::DoNotOptimize(buffer.data());
    int32_t hits = 0;
    int32_t counted = 0;
    int64_t forkReads = 0;
    storage.GetReadCounts(&hits, &counted, &forkReads);
    storage.Close();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (counted != 0xFFFF) {
        pCounts->hits += hits;
        pCounts->requests += counted;
    }
    pCounts->forkReads += forkReads;
    return seconds;
}

// Arguments: request size, parser pattern (1) or sequential (0), file dropped from the cache (1).
void BM_StorageFileVsPread(benchmark::State& state)
{
    const int32_t size = int32_t(state.range(0));
    const bool bParser = state.range(1) != 0;
    const bool bCold = state.range(2) != 0;
    const std::vector<Request> requests = bParser ? Parser(size) : Sequential(size);
    std::vector<uint8_t> buffer(size_t(size) + 64);
    double preadSeconds = 0;
    double storageSeconds = 0;
    double resident = 0;
    StorageCounts counts;
    bool bStorageFirst = false;
    for (auto _ : state) {
        double pass[2] = {};
        for (int i = 0; i < 2; ++i) {
            if (bCold)
                resident = std::max(resident, File().Drop());
            const bool bStorage = (i == 0) == bStorageFirst;
            pass[bStorage ? 1 : 0] = bStorage ? StoragePass(requests, buffer, bParser, &counts) : PreadPass(requests, buffer);
        }
        bStorageFirst = !bStorageFirst;
        if (pass[1] < 0) {
            state.SkipWithError("no scratch file");
            return;
        }
        preadSeconds += pass[0];
        storageSeconds += pass[1];
        state.SetIterationTime(pass[1]);
    }
    int64_t bytes = 0;
    for (Request const& r : requests)
        bytes += r.size;
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    state.counters["speed_vs_pread"] = preadSeconds / storageSeconds;
    state.counters["pread_ms"] = 1000.0 * preadSeconds / double(state.iterations());
    state.counters["fork_reads_per_request"] = double(counts.forkReads) / double(state.iterations() * requests.size());
    if (bParser)
        state.counters["read_ahead_hit_rate"] = counts.requests > 0 ? double(counts.hits) / double(counts.requests) : 0.0;
    if (bCold)
        state.counters["resident_after_drop"] = resident;
}

void Cases(benchmark::internal::Benchmark* b)
{
    for (int cold : {0, 1})
        for (int parser : {0, 1})
            for (int size : {4096, 65536, kLargeSpan})
                b->Args({size, parser, cold});
}
BENCHMARK(BM_StorageFileVsPread)
    ->ArgNames({"request", "parser", "cold"})
    ->Apply(Cases)
    ->UseManualTime()
    ->MinTime(0.5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
