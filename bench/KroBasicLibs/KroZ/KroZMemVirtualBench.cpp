// Paging 64 KiB blocks out and back in against a plain pwrite/pread loop of the same blocks in
// the same folder, and lock/unlock throughput from 1 to 32 threads against one thread.

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "KroYMemAlloc_Mac.h"
#include "KroZMemVirtual.h"
#include "KroZMemVirtualManager.h"

namespace {

constexpr unsigned kBlockBytes = 65536;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A private folder removed with its contents at the end.
class BenchFolder {
public:
    BenchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kvmbenchXXXXXX").string();
        m_Path = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ~BenchFolder()
    {
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path);
    }
    std::string Path(const char* name) const { return m_Path + "/" + name; }

private:
    std::string m_Path;
};

// A store whose pool is far smaller than its blocks, filled once.
struct PagingStore {
    PagingStore(const BenchFolder& folder, int poolBlocks, int blocks)
    {
        manager.Init(kBlockBytes, static_cast<unsigned>(poolBlocks), &allocator);
        const KroZFileSpecify path(folder.Path("paging").c_str());
        vm = manager.Create(0, &path, nullptr, 1024, blocks);
        for (int i = 0; i < blocks; ++i) {
            int k = vm->Alloc();
            void* p = vm->LockForModify(k, 1);
            std::memset(p, i, kBlockBytes);
            vm->UnlockForModify(&k, p, 1);
            numbers.push_back(k);
        }
    }

    // Every block locked, changed and unlocked: each lock reads a paged-out block back and
    // writes a dirty one out to make room.
    void Cycle()
    {
        for (int k : numbers) {
            int number = k;
            auto* p = static_cast<unsigned char*>(vm->LockForModify(k, 0));
            ++p[0];
            vm->UnlockForModify(&number, p, 1);
        }
    }

    KroYMemAlloc_Mac allocator;
    KroZMemVirtualManager manager;
    KroZMemVirtual* vm = nullptr;
    std::vector<int> numbers;
};

// The same traffic without the store: one pwrite and one pread of a whole block per block.
struct PlainFile {
    PlainFile(const BenchFolder& folder, int blocks) : buffer(kBlockBytes, 1), count(blocks)
    {
        fd = open(folder.Path("plain").c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        for (int i = 0; i < count; ++i)
            pwrite(fd, buffer.data(), kBlockBytes, static_cast<off_t>(i) * kBlockBytes);
    }
    ~PlainFile() { close(fd); }

    void Cycle()
    {
        for (int i = 0; i < count; ++i) {
            const off_t position = static_cast<off_t>((i * 7) % count) * kBlockBytes;
            benchmark::DoNotOptimize(pread(fd, buffer.data(), kBlockBytes, position));
            ++buffer[0];
            benchmark::DoNotOptimize(pwrite(fd, buffer.data(), kBlockBytes, static_cast<off_t>(i) * kBlockBytes));
        }
    }

    std::vector<unsigned char> buffer;
    int count;
    int fd = -1;
};

void BM_PagingVersusPwritePread(benchmark::State& state)
{
    const int blocks = static_cast<int>(state.range(0));
    BenchFolder folder;
    PagingStore store(folder, 64, blocks);
    PlainFile plain(folder, blocks);
    store.Cycle();
    plain.Cycle();
    double storeSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        store.Cycle();
        storeSeconds += Seconds(Clock::now() - start);
        start = Clock::now();
        plain.Cycle();
        plainSeconds += Seconds(Clock::now() - start);
    }
    state.counters["store_MiBps"] = static_cast<double>(state.iterations()) * blocks / 8.0 / storeSeconds;
    state.counters["plain_MiBps"] = static_cast<double>(state.iterations()) * blocks / 8.0 / plainSeconds;
    state.counters["ratio_store_to_plain"] = plainSeconds / storeSeconds;
}
BENCHMARK(BM_PagingVersusPwritePread)->Arg(512)->UseRealTime()->Unit(benchmark::kMillisecond);

// The aggregate rate, in locks per second, of locking and unlocking resident blocks for
// reference. Thread t works on the t-th run of `slice` numbers, which belong to virtual memory t
// modulo their count.
double LockRate(const std::vector<KroZMemVirtual*>& vms, const std::vector<int>& numbers, size_t slice, int threads,
                int perThread)
{
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            ++ready;
            while (!go.load())
                std::this_thread::yield();
            const int* mine = numbers.data() + slice * static_cast<size_t>(t);
            KroZMemVirtual& vm = *vms[static_cast<size_t>(t) % vms.size()];
            for (int i = 0; i < perThread; ++i) {
                const int k = mine[static_cast<size_t>(i) % slice];
                benchmark::DoNotOptimize(vm.LockForReference(k));
                vm.UnlockForReference(k);
            }
        });
    }
    while (ready.load() < threads)
        std::this_thread::yield();
    const auto start = Clock::now();
    go = true;
    for (std::thread& worker : workers)
        worker.join();
    return static_cast<double>(threads) * perThread / Seconds(Clock::now() - start);
}

// Lock and unlock for reference of resident blocks. Argument 0: the thread count; argument 1:
// 1 when all threads share one virtual memory, 0 when each has its own.
void BM_LockUnlockThreads(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(0));
    const bool bShared = state.range(1) != 0;
    constexpr int kBlocksPerMemory = 64;
    constexpr int kMemories = 32;
    constexpr int kPerThread = 20000;
    BenchFolder folder;
    KroYMemAlloc_Mac allocator;
    KroZMemVirtualManager manager;
    manager.Init(4096, kBlocksPerMemory * kMemories, &allocator);
    std::vector<KroZMemVirtual*> vms;
    std::vector<int> numbers;
    for (int m = 0; m < (bShared ? 1 : kMemories); ++m) {
        const std::string name = "locks" + std::to_string(m);
        const KroZFileSpecify path(folder.Path(name.c_str()).c_str());
        vms.push_back(manager.Create(0, &path, nullptr, 64, kBlocksPerMemory * kMemories));
    }
    for (int t = 0; t < kMemories; ++t) {
        KroZMemVirtual& vm = *vms[static_cast<size_t>(t) % vms.size()];
        for (int i = 0; i < kBlocksPerMemory; ++i) {
            int k = vm.Alloc();
            void* p = vm.LockForModify(k, 1);
            vm.UnlockForModify(&k, p, 1);
            numbers.push_back(k);
        }
    }
    double single = 0, many = 0;
    for (auto _ : state) {
        single += LockRate(vms, numbers, kBlocksPerMemory, 1, kPerThread);
        many += LockRate(vms, numbers, kBlocksPerMemory, threads, kPerThread);
    }
    state.counters["locks_per_s_1"] = single / static_cast<double>(state.iterations());
    state.counters["locks_per_s_n"] = many / static_cast<double>(state.iterations());
    state.counters["ratio_n_to_1"] = many / single;
}
BENCHMARK(BM_LockUnlockThreads)
    ->ArgsProduct({{1, 2, 4, 8, 16, 32}, {1, 0}})
    ->ArgNames({"threads", "shared"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
