#include "KroZProfileCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "KroZStorageMemory.h"
#include "KroZStorageTools.h"
#include "KroZStringEx2.h"

namespace {

class KroZProfileCounterReportTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(KroZProfileCounter::m_List.GetNum(), 0); }
    void TearDown() override { KroZProfileCounter::SetProfile(0); }

    static std::string Text(const KroZStringEx2& s) { return static_cast<const char*>(s); }
    static std::string Heading(const char* name, unsigned total)
    {
        char line[256];
        std::snprintf(line, sizeof line, "%s\r\n\tカウンタ\t回数    \t％     \r\n\t合計    \t%8u\t100.000\r\n", name,
                      total);
        return line;
    }
};

TEST_F(KroZProfileCounterReportTest, NothingIsCountedWhileProfilingIsOff)
{
    KroZProfileCounter counter("off");
    counter.AddCount();
    counter.AddPass(3);
    EXPECT_EQ(KroZProfileCounter::m_List.GetNum(), 0);
    KroZStringEx2 out("stale");
    EXPECT_EQ(KroZProfileCounter::AllReport(&out), 0);
    EXPECT_EQ(Text(out), "");
    EXPECT_EQ(KroZProfileCounter::IsExistAllReport(), 0);
    KroZStorageMemoryWrite storage;
    EXPECT_EQ(KroZProfileCounter::WriteReport(&storage), 0);
    EXPECT_EQ(storage.GetLength(), 0);
    counter.Report(&out);
    EXPECT_EQ(Text(out), Heading("off", 0));
}

TEST_F(KroZProfileCounterReportTest, PassRowsPercentagesAndTheRest)
{
    KroZProfileCounter::SetProfile(1);
    KroZProfileCounter counter("loop");
    for (int i = 0; i < 4; ++i)
        counter.AddCount();
    for (int i = 0; i < 3; ++i)
        counter.AddPass(2);
    KroZStringEx2 out;
    counter.Report(&out);
    EXPECT_EQ(Text(out), Heading("loop", 4) + "\tPass#002\t       3\t 75.000\r\n\tそれ以外\t       1\t 25.000\r\n");

    KroZProfileCounter ranges(nullptr);
    for (int i = 0; i < 8; ++i)
        ranges.AddCount();
    for (int pass : {0, 63, 64, -1, 63, 1000})
        ranges.AddPass(pass);
    ranges.AddPass(0);
    ranges.AddPass(0);
    ranges.Report(&out);
    EXPECT_EQ(Text(out), Heading("(NULL)", 8) +
                             "\tPass#000\t       3\t 37.500\r\n"
                             "\tPass#063\t       2\t 25.000\r\n"
                             "\t範囲外\t       3\t 37.500\r\n");
}

TEST_F(KroZProfileCounterReportTest, AllReportsInRegistrationOrderAndTheStorage)
{
    KroZProfileCounter::SetProfile(1);
    KroZProfileCounter second("second"), first("first"), idle("idle");
    first.AddCount();
    second.AddCount();
    second.AddPass(1);
    EXPECT_EQ(KroZProfileCounter::IsExistAllReport(), 1);
    EXPECT_EQ(KroZProfileCounter::AllReport(nullptr), -1);
    KroZStringEx2 all;
    ASSERT_EQ(KroZProfileCounter::AllReport(&all), 2);
    KroZStringEx2 one, two;
    first.Report(&one);
    second.Report(&two);
    EXPECT_EQ(Text(all), Text(one) + Text(two));

    EXPECT_EQ(KroZProfileCounter::WriteReport(nullptr), -1);
    KroZStorageTools::SetEOL("\r\n");
    KroZStorageMemoryWrite storage;
    EXPECT_EQ(KroZProfileCounter::WriteReport(&storage), 2);
    KroZStorageTools::SetEOL("\n");
    const std::string written(reinterpret_cast<const char*>(storage.GetPointer()), size_t(storage.GetLength()));
    EXPECT_EQ(written, "KroZProfileCounter::WriteReport() : プロファイルカウンタ結果\r\n" + Text(all));
}

TEST_F(KroZProfileCounterReportTest, CountingAndReportingOnSeveralThreads)
{
    KroZProfileCounter::SetProfile(1);
    KroZProfileCounter counter("threads");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&counter, t] {
            for (int i = 0; i < 500; ++i) {
                counter.AddCount();
                counter.AddPass(t);
            }
        });
    }
    threads.emplace_back([] {
        for (int i = 0; i < 50; ++i) {
            KroZStringEx2 out;
            KroZProfileCounter::AllReport(&out);
        }
    });
    for (std::thread& t : threads)
        t.join();
    KroZStringEx2 out;
    counter.Report(&out);
    EXPECT_EQ(Text(out), Heading("threads", 2000) +
                             "\tPass#000\t     500\t 25.000\r\n\tPass#001\t     500\t 25.000\r\n"
                             "\tPass#002\t     500\t 25.000\r\n\tPass#003\t     500\t 25.000\r\n");
}

} // namespace
