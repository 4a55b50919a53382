#include "KroZFileReadAnalizer.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "KroZStatus.h"
#include "KroZStringEx2.h"

namespace {

constexpr int32_t kTestBlockSize = 65536;
constexpr long long kTestFileLength = 1310720;

using ReadList = std::vector<std::pair<long long, long long>>;  // offset, size

// Deterministic, so that every run of a self-test prints the same table.
class TestRandom {
public:
    int32_t Next(int32_t limit)
    {
        m_nState = m_nState * 1103515245u + 12345u;
        return static_cast<int32_t>((m_nState >> 8) % static_cast<uint32_t>(limit));
    }

private:
    uint32_t m_nState = 1;
};

ReadList SequentialRandomSizes()
{
    ReadList reads;
    TestRandom random;
    for (long long at = 0; at < kTestFileLength;) {
        long long size = std::min<long long>(1 + random.Next(100000), kTestFileLength - at);
        reads.emplace_back(at, size);
        at += size;
    }
    return reads;
}

ReadList Strided()
{
    ReadList reads;
    for (long long at = 0; at < kTestFileLength; at += 131072) {
        reads.emplace_back(at, 4096);
    }
    return reads;
}

ReadList WithGaps()
{
    ReadList reads;
    for (long long at = 0; at + 40000 <= kTestFileLength; at += 60000) {
        reads.emplace_back(at, 40000);
    }
    return reads;
}

ReadList InterleavedForwardJumps()
{
    ReadList reads;
    for (long long block = 0; block < 10; ++block) {
        reads.emplace_back(block * kTestBlockSize, 16384);
        reads.emplace_back((block + 10) * kTestBlockSize, 16384);
    }
    return reads;
}

ReadList Backward()
{
    ReadList reads;
    for (long long at = kTestFileLength - 32768; at >= 0; at -= 32768) {
        reads.emplace_back(at, 32768);
    }
    return reads;
}

ReadList AlternatingRegions()
{
    ReadList reads;
    for (long long k = 0; k < 8; ++k) {
        reads.emplace_back(k * 16384, 16384);
        reads.emplace_back(655360 + k * 16384, 16384);
    }
    return reads;
}

ReadList InterleavedHalves()
{
    ReadList reads;
    long long const half = kTestFileLength / 2;
    for (long long at = 0; at < half; at += 32768) {
        reads.emplace_back(at, 32768);
        reads.emplace_back(half + at, 32768);
    }
    return reads;
}

// Logs the reads into a started analyser, printing each, and ends the run with the end of
// reading recorded.
int16_t LogRun(KroZFileReadAnalizer* analizer, ReadList const& reads)
{
    int16_t status = analizer->Start(kTestFileLength);
    if (status != KROZ_OK) {
        return status;
    }
    for (auto const& [offset, size] : reads) {
        std::printf("LOG:%9d-%9d (%9d bytes)\n", static_cast<int>(offset), static_cast<int>(offset + size - 1),
                    static_cast<int>(size));
        status = analizer->Log(offset, size);
        if (status != KROZ_OK) {
            return status;
        }
    }
    return analizer->End(1);
}

void PrintTable(KroZFileReadAnalizer const& analizer)
{
    KroZStringEx2 text;
    analizer.DumpText(&text);
    std::fputs(static_cast<char const*>(text), stdout);
}

int16_t RunPattern(ReadList const& reads)
{
    KroZFileReadAnalizer analizer(kTestBlockSize);
    int16_t status = LogRun(&analizer, reads);
    PrintTable(analizer);
    return status;
}

}  // namespace

int16_t KroZFileReadAnalizer::TestCode01() { return RunPattern(SequentialRandomSizes()); }
int16_t KroZFileReadAnalizer::TestCode02() { return RunPattern(Strided()); }
int16_t KroZFileReadAnalizer::TestCode03() { return RunPattern(WithGaps()); }
int16_t KroZFileReadAnalizer::TestCode04() { return RunPattern(InterleavedForwardJumps()); }
int16_t KroZFileReadAnalizer::TestCode05() { return RunPattern(Backward()); }
int16_t KroZFileReadAnalizer::TestCode06() { return RunPattern(AlternatingRegions()); }

int16_t KroZFileReadAnalizer::TestCode07()
{
    KroZFileReadAnalizer merged(kTestBlockSize);
    KroZFileReadAnalizer other(kTestBlockSize);
    int16_t status = LogRun(&merged, AlternatingRegions());
    if (status == KROZ_OK) {
        status = LogRun(&other, Strided());
    }
    if (status == KROZ_OK) {
        status = merged.Append(&other);
    }
    PrintTable(merged);
    return status;
}

int16_t KroZFileReadAnalizer::TestCode08() { return RunPattern(InterleavedHalves()); }
int16_t KroZFileReadAnalizer::TestCode09() { return RunPattern(ReadList()); }

int16_t KroZFileReadAnalizer::TestCode10()
{
    KroZFileReadAnalizer analizer(kTestBlockSize);
    long long startRec = 0;
    long long bytesRec = 0;
    long long startPre = 0;
    long long bytesPre = 0;
    int16_t status = analizer.CalcReadOptimize(1024, 2048, &startRec, &bytesRec, &startPre, &bytesPre, 4096, 65536);
    std::printf("FileReadStartRec=%d FileReadBytesRec=%d FileReadStartPre=%d FileReadBytesPre=%d\n",
                static_cast<int>(startRec), static_cast<int>(bytesRec), static_cast<int>(startPre),
                static_cast<int>(bytesPre));
    return status;
}
