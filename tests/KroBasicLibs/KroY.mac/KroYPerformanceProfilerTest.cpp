#include "KroYPerformanceProfiler.h"

#include "FileUtilFixture.h"
#include "KroZStringEx.h"

#include <string>
#include <thread>
#include <vector>

namespace {

class PerformanceProfiler : public FileUtilFixture {
protected:
    void TearDown() override
    {
        KroYPerformanceProfiler::SetProfile(0);
        FileUtilFixture::TearDown();
    }
    static std::string All()
    {
        KroZStringEx text;
        KroYPerformanceProfiler::AllReport(&text);
        return static_cast<const char*>(text);
    }
    static std::string Line(const KroYPerformanceProfiler& profiler)
    {
        KroZString text;
        profiler.Report(&text);
        return static_cast<const char*>(text);
    }
};

TEST_F(PerformanceProfiler, SwitchedOffSessionsRecordNothing)
{
    KroYPerformanceProfiler profiler("off");
    for (int i = 0; i < 3; ++i) {
        KroYPerformanceProfilerSession session(&profiler, nullptr);
        KroYPerformanceProfiler::SetProfile(1);  // read only when a session starts
    }
    KroYPerformanceProfiler::SetProfile(0);
    KroZStringEx text;
    // The sessions opened while it was on record even though it is off at their end.
    EXPECT_EQ(KroYPerformanceProfiler::AllReport(&text), 1);
    EXPECT_NE(std::string(static_cast<const char*>(text)).find("(計測回数=2回)"), std::string::npos);
    EXPECT_EQ(KroYPerformanceProfiler::AllReport(nullptr), -1);
}

TEST_F(PerformanceProfiler, NothingSampledReportsNothing)
{
    KroYPerformanceProfiler profiler("never");
    {
        KroYPerformanceProfilerSession session(&profiler, nullptr);
    }
    KroZStringEx text("old");
    EXPECT_EQ(KroYPerformanceProfiler::AllReport(&text), 0);
    EXPECT_EQ(std::string(static_cast<const char*>(text)), "");
    EXPECT_EQ(KroYPerformanceProfiler::GetList().GetNum(), 0);
}

TEST_F(PerformanceProfiler, FirstSampleJoinsTheListOnceAndDestructionLeavesIt)
{
    {
        KroYPerformanceProfiler first("first");
        KroYPerformanceProfiler second("second");
        second.SetTime(5);
        first.SetTime(1);
        first.SetTime(2);
        EXPECT_EQ(KroYPerformanceProfiler::GetList().GetNum(), 2);
        const std::string all = All();
        EXPECT_LT(all.find("second\t"), all.find("first\t"));
    }
    EXPECT_EQ(KroYPerformanceProfiler::GetList().GetNum(), 0);
}

TEST_F(PerformanceProfiler, ReportLinesInBothFormats)
{
    KroYPerformanceProfiler plain("P");
    plain.SetTime(1000);
    plain.SetTime(3000);
    EXPECT_EQ(Line(plain),
              "P\t合計=4m(Δ+0.00m) 平均=2000.0μ(Δ+1.00μ) 最小=1000.0μ 最大=3000.0μ (計測回数=2回)\r\n");

    KroYPerformanceProfiler loops("L");
    loops.SetTime(100, 5000);
    loops.SetTime(100, 7);  // equal to both extremes: neither loop field moves
    loops.SetTime(50);      // a new minimum without a loop count keeps the loop field
    EXPECT_EQ(Line(loops),
              "L\t合計=0m(Δ+0.00m) 平均=83.3μ(Δ+1.00μ) 最小=50.0μ 最大=100.0μ (計測回数=3回) "
              "１ループ平均=0.049930μ (計測ループ回数=4x1024回) 最小時間のループ回数=5000 最大時間のループ回数=5000\r\n");

    KroYPerformanceProfiler unnamed(nullptr);
    unnamed.SetTime(-7);  // a clock step backwards is kept as it is
    EXPECT_EQ(Line(unnamed).rfind("(NULL)\t", 0), 0u);
    EXPECT_NE(Line(unnamed).find("最小=-7.0μ"), std::string::npos);
}

TEST_F(PerformanceProfiler, SessionsSampleWithTheirLoopCounts)
{
    KroYPerformanceProfiler profiler("session");
    KroYPerformanceProfiler::SetProfile(1);
    {
        KroYPerformanceProfilerSession session(&profiler, nullptr);
        session.m_nLoopCount = 2048;
    }
    {
        KroYPerformanceProfilerSession session(&profiler, nullptr);
        session.m_nLoopCount = -3;
    }
    const std::string line = Line(profiler);
    EXPECT_NE(line.find("(計測回数=2回)"), std::string::npos) << line;
    EXPECT_NE(line.find("(計測ループ回数=2x1024回)"), std::string::npos) << line;
}

TEST_F(PerformanceProfiler, WriteReportReplacesTheFileOrMakesNone)
{
    EXPECT_EQ(KroYPerformanceProfiler::WriteReport(File("none.txt")), 0);
    EXPECT_FALSE(m_Tree.Exists("none.txt"));
    EXPECT_EQ(KroYPerformanceProfiler::WriteReport(KroYPathSpecA()), -1);

    Put("report.txt", "an old report that is longer than the new one ......................................");
    KroYPerformanceProfiler a("A");
    KroYPerformanceProfiler b("B");
    a.SetTime(10);
    b.SetTime(20);
    EXPECT_EQ(KroYPerformanceProfiler::WriteReport(File("report.txt")), 2);
    const std::string text = m_Tree.ReadFile("report.txt");
    EXPECT_EQ(text.rfind("KroYPerformanceProfiler::WriteReport() : パフォーマンスプロファイル結果", 0), 0u) << text;
    EXPECT_NE(text.find("A\t合計="), std::string::npos);
    EXPECT_NE(text.find("B\t合計="), std::string::npos);
    EXPECT_EQ(text.find("old report"), std::string::npos);
    EXPECT_EQ(KroYPerformanceProfiler::WriteReport(File("missing/r.txt")), -1);
}

TEST_F(PerformanceProfiler, ConcurrentSamplesAndReportsAgree)
{
    KroYPerformanceProfiler shared("shared");
    KroYPerformanceProfiler::SetProfile(1);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&shared] {
            for (int i = 0; i < 500; ++i)
                shared.SetTime(2, 1);
        });
    }
    threads.emplace_back([] {
        for (int i = 0; i < 50; ++i)
            All();
    });
    for (std::thread& thread : threads)
        thread.join();
    const std::string line = Line(shared);
    EXPECT_NE(line.find("(計測回数=2000回)"), std::string::npos) << line;
    EXPECT_NE(line.find("合計=4m"), std::string::npos) << line;
}

} // namespace
