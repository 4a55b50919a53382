// Ini text of 4,000 item lines (200 sections of 20 items) read from memory and written to
// memory, each against its reference in the same run: reading the same bytes line by line with
// the storage reader alone, and writing the same lines through WriteStringWithEOL. The counter
// speed_ratio is reference time / our time (1 means as fast as the reference).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "KroZIniFileIO.h"
#include "KroZStorageMemory.h"
#include "KroZStringEx2.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string& Text()
{
    static const std::string text = [] {
        std::string t;
        for (int s = 0; s < 200; ++s) {
            t += "[SECTION_" + std::to_string(s) + "]\n";
            for (int i = 0; i < 20; ++i)
                t += "Key" + std::to_string(i) + "=" + std::to_string(s * 1000 + i) + ",0.25,TRUE\n";
        }
        return t;
    }();
    return text;
}

std::vector<std::string> Lines()
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = Text().find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(Text().substr(start, end - start));
    return lines;
}

double Seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

void BM_ReadAgainstLineReader(benchmark::State& state)
{
    double reference = 0;
    double ours = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            KroZStorageMemBrowse storage(Text().data(), static_cast<uint32_t>(Text().size()));
            KroZStorageReader reader(&storage);
            KroZStringEx2 line;
            int lines = 0;
            while (reader.ReadString(&line) == 0)
                ++lines;
            benchmark::DoNotOptimize(lines);
        }
        // The object is made and destroyed outside the timed span: only Read is measured.
        auto ini = std::make_unique<KroZIniFileIO>();
        KroZStorageMemBrowse storage(Text().data(), static_cast<uint32_t>(Text().size()));
        const auto t1 = Clock::now();
        if (ini->Read(&storage) != 0)
            state.SkipWithError("read failed");
        const auto t2 = Clock::now();
        if (ini->GetSectionNum() != 200)
            state.SkipWithError("read failed");
        ini.reset();
        reference += Seconds(t0, t1);
        ours += Seconds(t1, t2);
    }
    state.counters["speed_ratio"] = ours > 0 ? reference / ours : 0;
    state.counters["reference_us"] = 1e6 * reference / static_cast<double>(state.iterations());
    state.counters["ini_us"] = 1e6 * ours / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReadAgainstLineReader)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteAgainstWriteStringWithEOL(benchmark::State& state)
{
    const std::vector<std::string> lines = Lines();
    KroZIniFileIO ini;
    {
        KroZStorageMemBrowse storage(Text().data(), static_cast<uint32_t>(Text().size()));
        ini.Read(&storage);
    }
    double reference = 0;
    double ours = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            KroZStorageMemoryWrite storage;
            for (const std::string& line : lines)
                KroZStorageTools::WriteStringWithEOL(&storage, line.c_str());
            benchmark::DoNotOptimize(storage.GetLength());
        }
        const auto t1 = Clock::now();
        {
            KroZStorageMemoryWrite storage;
            if (ini.Write(&storage, 0) != 0 || storage.GetLength() != static_cast<int32_t>(Text().size()))
                state.SkipWithError("write failed");
            benchmark::DoNotOptimize(storage.GetLength());
        }
        const auto t2 = Clock::now();
        reference += Seconds(t0, t1);
        ours += Seconds(t1, t2);
    }
    state.counters["speed_ratio"] = ours > 0 ? reference / ours : 0;
    state.counters["reference_us"] = 1e6 * reference / static_cast<double>(state.iterations());
    state.counters["ini_us"] = 1e6 * ours / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WriteAgainstWriteStringWithEOL)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
