#include "KroZFileReadAnalizer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "KroZStatus.h"
#include "KroZStorage.h"
#include "KroZStringEx2.h"

namespace {

constexpr int32_t kBlock = 65536;
constexpr long long kFile = 1310720;  // twenty blocks

struct Recommendation {
    long long startRec = -7;
    long long bytesRec = -7;
    long long startPre = -7;
    long long bytesPre = -7;
};

Recommendation Ask(KroZFileReadAnalizer const& analizer, long long position, long long length, int32_t minBytes,
                   int32_t maxBytes)
{
    Recommendation r;
    EXPECT_EQ(KROZ_OK, analizer.CalcReadOptimize(position, length, &r.startRec, &r.bytesRec, &r.startPre,
                                                 &r.bytesPre, minBytes, maxBytes));
    return r;
}

std::string Dump(KroZFileReadAnalizer const& analizer, int16_t expected)
{
    KroZStringEx2 text;
    EXPECT_EQ(expected, analizer.DumpText(&text));
    return std::string(static_cast<char const*>(text));
}

// Records what the analysis hooks receive, as the asynchronous file storage would.
class HookStorage : public KroZStorage {
public:
    int16_t SetFileReadAnalize(uint8_t bAnalize) override
    {
        m_nAnalize = bAnalize;
        return KROZ_OK;
    }
    int16_t SetFileReadAnalizer(KroZObjContainer<KroZFileReadAnalizer> analizer) override
    {
        m_Analizer.ReleaseAndSet(analizer);
        return KROZ_OK;
    }
    int m_nAnalize = -1;
    KroZObjContainer<KroZFileReadAnalizer> m_Analizer;
};

}  // namespace

TEST(KroZFileReadAnalizer, WorkedExamples)
{
    // No history: five blocks of assumed continuation, cut to the maximum, the rest prefetched.
    KroZFileReadAnalizer empty(kBlock);
    Recommendation r = Ask(empty, 1024, 2048, 4096, 65536);
    EXPECT_EQ(1024, r.startRec);
    EXPECT_EQ(65536, r.bytesRec);
    EXPECT_EQ(66560, r.startPre);
    EXPECT_EQ(65536, r.bytesPre);

    // One read of the whole file.
    KroZFileReadAnalizer whole(kBlock);
    ASSERT_EQ(KROZ_OK, whole.Start(kFile));
    ASSERT_EQ(KROZ_OK, whole.Log(0, kFile));
    r = Ask(whole, 0, 4096, 4096, 1048576);
    EXPECT_EQ(0, r.startRec);
    EXPECT_EQ(1048576, r.bytesRec);
    EXPECT_EQ(1048576, r.startPre);
    EXPECT_EQ(262144, r.bytesPre);

    // Block 0 and block 10 read in turn: the jump to block 10 is prefetched.
    KroZFileReadAnalizer jumps(kBlock);
    ASSERT_EQ(KROZ_OK, jumps.Start(kFile));
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(KROZ_OK, jumps.Log(0, 4096));
        ASSERT_EQ(KROZ_OK, jumps.Log(655360, 8192));
    }
    r = Ask(jumps, 0, 4096, 4096, 65536);
    EXPECT_EQ(0, r.startRec);
    EXPECT_EQ(4096, r.bytesRec);
    EXPECT_EQ(655360, r.startPre);
    EXPECT_EQ(8192, r.bytesPre);
}

TEST(KroZFileReadAnalizer, SequentialReadsAndTheEndOfReading)
{
    KroZFileReadAnalizer analizer(kBlock);
    ASSERT_EQ(KROZ_OK, analizer.Start(kFile));
    for (long long offset = 0; offset < kFile; offset += 32768) {
        ASSERT_EQ(KROZ_OK, analizer.Log(offset, 32768));
    }
    ASSERT_EQ(KROZ_OK, analizer.End(1));
    ASSERT_EQ(20, analizer.GetBlockNum());
    for (int32_t i = 0; i < 20; ++i) {
        auto const* block = analizer.GetBlock(i);
        EXPECT_EQ(0, block->nFirst);
        EXPECT_EQ(65535, block->nLast);
        EXPECT_EQ(i < 19 ? i + 1 : KroZFileReadAnalizer::kNextEnd, block->next[0].nBlock);
        EXPECT_EQ(1, block->next[0].nCount);
        EXPECT_EQ(KroZFileReadAnalizer::kNextEmpty, block->next[1].nBlock);
    }
    std::string dump = Dump(analizer, KROZ_OK);
    EXPECT_NE(std::string::npos, dump.find("  0:0x0000000-000ffff|0x00000-0ffff| 65536      0 NXT=  1(  1)    [   ] "));
    EXPECT_NE(std::string::npos, dump.find(" 19:0x0130000-013ffff|0x00000-0ffff| 65536      0 NXT=CLS[  1]    [   ] "));
}

TEST(KroZFileReadAnalizer, SuccessorsOnlyBetweenDifferentBlocks)
{
    KroZFileReadAnalizer analizer(kBlock);
    ASSERT_EQ(KROZ_OK, analizer.Start(kFile));
    ASSERT_EQ(KROZ_OK, analizer.Log(100, 200));
    ASSERT_EQ(KROZ_OK, analizer.Log(5000, 10));
    auto const* block = analizer.GetBlock(0);
    EXPECT_EQ(100, block->nFirst);
    EXPECT_EQ(5009, block->nLast);
    for (auto const& next : block->next) {
        EXPECT_EQ(KroZFileReadAnalizer::kNextEmpty, next.nBlock);
    }
    // A run that ends without recording the end leaves no mark.
    ASSERT_EQ(KROZ_OK, analizer.End(0));
    EXPECT_EQ(KroZFileReadAnalizer::kNextEmpty, analizer.GetBlock(0)->next[0].nBlock);
}

TEST(KroZFileReadAnalizer, SuccessorReplacement)
{
    KroZFileReadAnalizer analizer(kBlock);
    ASSERT_EQ(KROZ_OK, analizer.Start(kFile));
    analizer.UpdateBlock4Next(0, 1, 5);
    analizer.UpdateBlock4Next(0, 2, 3);
    analizer.UpdateBlock4Next(0, 3, 3);
    analizer.UpdateBlock4Next(0, 4, 3);
    analizer.UpdateBlock4Next(0, 9, 1);  // all taken: the first of the least counted goes
    auto const* block = analizer.GetBlock(0);
    EXPECT_EQ(1, block->next[0].nBlock);
    EXPECT_EQ(9, block->next[1].nBlock);
    EXPECT_EQ(1, block->next[1].nCount);
    EXPECT_EQ(3, block->next[2].nBlock);
    analizer.UpdateBlock4Next(0, 3, 4);  // an existing successor adds up
    EXPECT_EQ(7, block->next[2].nCount);
    EXPECT_EQ(KROZ_ERR_INVALID_ARG, analizer.UpdateBlock4Next(20, 1, 1));
    EXPECT_EQ(KROZ_ERR_INVALID_ARG, analizer.UpdateBlock4Next(-1, 1, 1));
}

TEST(KroZFileReadAnalizer, StartEndAndBadReads)
{
    KroZFileReadAnalizer analizer(kBlock);
    EXPECT_EQ(1, analizer.Log(0, 10));
    EXPECT_EQ(1, analizer.End(1));
    ASSERT_EQ(KROZ_OK, analizer.Start(0));
    EXPECT_EQ(0, analizer.GetBlockNum());
    EXPECT_EQ(1, analizer.Start(100));
    // A negative offset would index a negative block.
    EXPECT_EQ(KROZ_ERR_INVALID_ARG, analizer.Log(-1, 10));
    EXPECT_EQ(KROZ_ERR_INVALID_ARG, analizer.Log(-70000, 100));
    EXPECT_EQ(KROZ_ERR_INVALID_ARG, analizer.Log(0x7fffffffffffffffLL, 2));
    EXPECT_EQ(0, analizer.GetBlockNum());
    // Reads beyond the table grow it.
    ASSERT_EQ(KROZ_OK, analizer.Log(3 * kBlock + 10, 5));
    EXPECT_EQ(4, analizer.GetBlockNum());
    EXPECT_EQ(10, analizer.GetBlock(3)->nFirst);
    EXPECT_EQ(14, analizer.GetBlock(3)->nLast);
    Recommendation r;
    EXPECT_EQ(KROZ_ERR_INVALID_ARG,
              analizer.CalcReadOptimize(-5, 10, &r.startRec, &r.bytesRec, nullptr, nullptr, 4096, 65536));
    EXPECT_EQ(-7, r.startRec);
    // Negative positions asked directly stay inside the table.
    EXPECT_EQ(-70000, analizer.CalcReadOptimizeStartPos(-70000, 0.4));
    EXPECT_LE(-70000, analizer.CalcReadOptimizeEndPos(-70000, 0.4));
}

TEST(KroZFileReadAnalizer, AppendMergesRuns)
{
    KroZFileReadAnalizer small(kBlock);
    KroZFileReadAnalizer large(524288);
    ASSERT_EQ(KROZ_OK, small.Start(kFile));
    ASSERT_EQ(KROZ_OK, large.Start(kFile));
    ASSERT_EQ(KROZ_OK, large.Log(0, 100));
    EXPECT_EQ(KROZ_ERR_FAILED, small.Append(&large));
    EXPECT_EQ(KROZ_ERR_FAILED, small.Append(nullptr));
    EXPECT_EQ(KroZFileReadAnalizer::kNextEmpty, small.GetBlock(0)->next[0].nBlock);

    // A database analyser starts with no table and learns from every run merged into it.
    KroZFileReadAnalizer shared(kBlock);
    for (int run = 0; run < 2; ++run) {
        KroZFileReadAnalizer own(kBlock);
        ASSERT_EQ(KROZ_OK, own.Start(kFile));
        ASSERT_EQ(KROZ_OK, own.Log(1000 + run * 1000, 3000));
        ASSERT_EQ(KROZ_OK, own.Log(kBlock * 5, 100));
        ASSERT_EQ(KROZ_OK, own.End(1));
        ASSERT_EQ(KROZ_OK, shared.Append(&own));
    }
    ASSERT_EQ(20, shared.GetBlockNum());
    auto const* block = shared.GetBlock(0);
    EXPECT_EQ(1000, block->nFirst);
    EXPECT_EQ(4999, block->nLast);
    EXPECT_EQ(3000, block->nMax);
    EXPECT_EQ(5, block->next[0].nBlock);
    EXPECT_EQ(2, block->next[0].nCount);
    EXPECT_EQ(KroZFileReadAnalizer::kNextEnd, shared.GetBlock(5)->next[0].nBlock);
    EXPECT_EQ(2, shared.GetBlock(5)->next[0].nCount);
    // The widest extent narrows the window to what one run needed around the request.
    Recommendation r = Ask(shared, 1500, 1000, 1, 65536);
    EXPECT_LE(r.startRec, 1500);
    EXPECT_GE(r.startRec + r.bytesRec, 2500);
    EXPECT_EQ(5 * kBlock, r.startPre);
}

TEST(KroZFileReadAnalizer, DumpOfEmptyAndUnreadTables)
{
    KroZFileReadAnalizer analizer(kBlock);
    EXPECT_EQ("", Dump(analizer, 1));
    EXPECT_EQ(KROZ_ERR_FAILED, analizer.DumpText(nullptr));
    ASSERT_EQ(KROZ_OK, analizer.Start(3 * kBlock));
    EXPECT_EQ("BlockSize=65536\n"
              "Idx: StartPos- EndPos|  Start-  End| Bytes    Max NXT Reading Block(s).\n"
              "   :    absolute     |   relative  |\n"
              "  0:         -       |       -     |              NXT=   [   ]    [   ]    [   ]    [   ] \n"
              "...\n",
              Dump(analizer, 1));
    ASSERT_EQ(KROZ_OK, analizer.Log(2 * kBlock, 16));
    ASSERT_EQ(KROZ_OK, analizer.Log(0, 16));
    std::string dump = Dump(analizer, KROZ_OK);
    EXPECT_NE(std::string::npos, dump.find("...\n  2:0x0020000-002000f|0x00000-0000f|    16      0 NXT=  0[  1] "));
}

TEST(KroZFileReadAnalizer, DatabaseSharesOneAnalizerPerName)
{
    HookStorage first;
    HookStorage second;
    HookStorage other;
    ASSERT_EQ(KROZ_OK, KroZFileReadAnalizer::AttachAnalizer4RAWFile(&first, "ReadImg-TestReader-TestCamera", 524288));
    ASSERT_EQ(KROZ_OK, KroZFileReadAnalizer::AttachAnalizer4RAWFile(&second, "ReadImg-TestReader-TestCamera", kBlock));
    ASSERT_EQ(KROZ_OK, KroZFileReadAnalizer::AttachAnalizer4RAWFile(&other, nullptr, kBlock));
    EXPECT_EQ(1, first.m_nAnalize);
    ASSERT_NE(nullptr, first.m_Analizer.Get());
    EXPECT_EQ(first.m_Analizer.Get(), second.m_Analizer.Get());
    EXPECT_EQ(524288, second.m_Analizer.Get()->GetBlockSize());
    EXPECT_NE(first.m_Analizer.Get(), other.m_Analizer.Get());
    EXPECT_EQ(KROZ_ERR_FAILED, KroZFileReadAnalizer::AttachAnalizer4RAWFile(nullptr, "x", kBlock));

    // A storage kind without the hooks still leaves the database with the element.
    KroZStorage plain;
    EXPECT_EQ(KROZ_OK, KroZFileReadAnalizer::AttachAnalizer4RAWFile(&plain, "Default", kBlock));
    HookStorage again;
    ASSERT_EQ(KROZ_OK, KroZFileReadAnalizer::AttachAnalizer4RAWFile(&again, "Default", kBlock));
    EXPECT_EQ(other.m_Analizer.Get(), again.m_Analizer.Get());

    KroZFileReadAnalizer own(524288);
    ASSERT_EQ(KROZ_OK, own.Start(100));
    ASSERT_EQ(KROZ_OK, own.Log(0, 100));
    {
        auto modify = first.m_Analizer.LockForModify(0);
        ASSERT_EQ(KROZ_OK, modify->Append(&own));
    }
    KroZStringEx2 text;
    EXPECT_EQ(-1, KroZFileReadAnalizer::WriteAnalizer4RAWFile(nullptr));
    EXPECT_GE(KroZFileReadAnalizer::WriteAnalizer4RAWFile(&text), 1);
    std::string written(static_cast<char const*>(text));
    EXPECT_NE(std::string::npos, written.find("CameraName=ReadImg-TestReader-TestCamera\nBlockSize=524288\n"));
    EXPECT_EQ(std::string::npos, written.find("CameraName=Default"));
}

TEST(KroZFileReadAnalizer, DatabaseUnderConcurrentAttaches)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 40;
    std::vector<HookStorage> storages(kThreads * kRounds);
    auto at = [&storages](int t, int i) -> HookStorage& { return storages[static_cast<size_t>(t * kRounds + i)]; };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &at] {
            for (int i = 0; i < kRounds; ++i) {
                std::string name = "Concurrent-" + std::to_string(i % 5);
                KroZFileReadAnalizer::AttachAnalizer4RAWFile(&at(t, i), name.c_str(), kBlock);
                KroZFileReadAnalizer own(kBlock);
                own.Start(kBlock * 4);
                own.Log(static_cast<long long>(t) * 100, 10);
                own.End(1);
                auto modify = at(t, i).m_Analizer.LockForModify(0);
                modify->Append(&own);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kRounds; ++i) {
            ASSERT_NE(nullptr, at(t, i).m_Analizer.Get());
            EXPECT_EQ(at(0, i % 5).m_Analizer.Get(), at(t, i).m_Analizer.Get());
        }
    }
    auto const* block = at(0, 0).m_Analizer.Get()->GetBlock(0);
    EXPECT_EQ(0, block->nFirst);
    EXPECT_EQ(kThreads * kRounds / 5, block->next[0].nCount);
}

// Thresholds the walk's product can never fall below would never end it.
TEST(KroZFileReadAnalizer, ThresholdsThatNeverEndTheWalkAreRefused)
{
    KroZFileReadAnalizer analizer(kBlock);
    ASSERT_EQ(KROZ_OK, analizer.Start(kFile));
    ASSERT_EQ(KROZ_OK, analizer.Log(0, kBlock));
    ASSERT_EQ(KROZ_OK, analizer.Log(kBlock, kBlock));
    double const refused[] = {0.0, -0.0, -1.0, -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::denorm_min()};
    for (double threshold : refused) {
        SCOPED_TRACE(threshold);
        EXPECT_EQ(kBlock + 5, analizer.CalcReadOptimizeEndPos(kBlock + 5, threshold));
        EXPECT_EQ(kBlock + 5, analizer.CalcReadOptimizeStartPos(kBlock + 5, threshold));
    }
    // From a block never read, the smallest usable threshold ends the walk far beyond the table.
    EXPECT_GT(analizer.CalcReadOptimizeEndPos(5 * kBlock + 5, std::numeric_limits<double>::min()), 100 * kFile);
}
