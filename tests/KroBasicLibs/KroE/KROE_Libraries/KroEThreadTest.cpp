#include "KroEThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "KroYThreadService.h"
#include "Tasks.h"
#include "ThreadTestSupport.h"

namespace {

using Method = KroEThread::_MULTI_THREAD_DIV_ALGOLITHM;
constexpr Method kMethods[] = {KroEThread::MTDA_ODD_EVEN, KroEThread::MTDA_LEFT_RIGHT, KroEThread::MTDA_SIMPLE,
                               KroEThread::MTDA_PML};

// A stage that counts how often each unit of the line is processed and which thread ran each part.
class CountingStage : public KroEThread {
public:
    explicit CountingStage(int nAbility = kMaxThreadNum) : m_nAbility(nAbility) {}
    ~CountingStage() override = default;

    int GetMaxThreadAbility() override { return m_nAbility; }

    int16_t FilteringThread(int nPart) override
    {
        m_PartThread[nPart].store(::KroZThreadBase::GetCurrentThreadID());
        m_nPartRuns[nPart].fetch_add(1);
        const int16_t status = ForEachUnitOfPart(nPart, [this](int unit) {
            m_Hits[unit].fetch_add(1);
            return int16_t{KROZ_OK};
        });
        return nPart == m_nFailingPart ? m_nFailStatus : status;
    }

    // One line as a stage pulls it: trigger, part 0 here, wait.
    int16_t Line(int nUnits)
    {
        for (int i = 0; i < nUnits; ++i)
            m_Hits[i].store(0);
        for (std::atomic<int>& runs : m_nPartRuns)
            runs.store(0);
        const int16_t trigger = TriggerFilteringThread(nUnits);
        if (trigger != KROZ_OK && trigger != 1)
            return trigger;
        const int16_t part0 = FilteringThread(0);
        const int16_t wait = WaitFilteringThreadDone();
        return wait == KROZ_OK || wait == 1 ? part0 : wait;
    }

    bool EveryUnitOnce(int nUnits) const
    {
        for (int i = 0; i < nUnits; ++i) {
            if (m_Hits[i].load() != 1)
                return false;
        }
        return true;
    }

    static constexpr int kMaxUnits = 4096;
    int m_nAbility;
    int m_nFailingPart = -1;
    int16_t m_nFailStatus = 0;
    std::atomic<int> m_Hits[kMaxUnits] = {};
    std::atomic<int> m_nPartRuns[kMaxThreadNum] = {};
    std::atomic<MPTaskID> m_PartThread[kMaxThreadNum] = {};
};

// Configures, opens, runs a set of lines and closes one stage; every unit must be hit once.
void RunLinesExpectingEachUnitOnce(Method method, int nWanted)
{
    auto stage = std::make_unique<CountingStage>();
    ASSERT_EQ(stage->SetThreadDivAlgolithm(method), KROZ_OK);
    int nUsed = 0;
    ASSERT_EQ(stage->SetUseThreadNum(nWanted, &nUsed), KROZ_OK);
    stage->OpenFilteringThread();
    for (int nUnits : {0, 1, 2, 7, 33, 100, 1000, 4096}) {
        SCOPED_TRACE(testing::Message() << "units " << nUnits);
        for (int line = 0; line < 3; ++line) {
            ASSERT_EQ(stage->Line(nUnits), KROZ_OK);
            ASSERT_TRUE(stage->EveryUnitOnce(nUnits));
            for (int part = 0; part < stage->GetUseThreadNum(); ++part)
                ASSERT_EQ(stage->m_nPartRuns[part].load(), 1) << "part " << part;
        }
    }
    EXPECT_EQ(stage->CloseFilteringThread(), stage->GetUseThreadNum() > 1 ? KROZ_OK : 1);
}

TEST(KroEThreadTest, EveryUnitRunsOnceForEveryMethodAndCountWithoutAPool)
{
    for (Method method : kMethods) {
        for (int n = 1; n <= KroEThread::kMaxThreadNum; ++n) {
            SCOPED_TRACE(testing::Message() << KroEThread::GetMTDAString(method) << " x" << n);
            RunLinesExpectingEachUnitOnce(method, n);
        }
    }
}

TEST(KroEThreadTest, EveryUnitRunsOnceForEveryMethodAndCountWithAPool)
{
    ProcessPool pool(16);
    for (Method method : kMethods) {
        for (int n = 1; n <= KroEThread::kMaxThreadNum; ++n) {
            SCOPED_TRACE(testing::Message() << KroEThread::GetMTDAString(method) << " x" << n);
            RunLinesExpectingEachUnitOnce(method, n);
        }
    }
}

TEST(KroEThreadTest, LeftRightPartsMeetWithoutGapOrOverlapWhenPartOneRunsFirst)
{
    // Part 1 alone first (the one-shot thread got far ahead), then part 0.
    CountingStage stage;
    stage.SetThreadDivAlgolithm(KroEThread::MTDA_LEFT_RIGHT);
    stage.SetUseThreadNum(2, nullptr);
    stage.TriggerFilteringThread(100);  // no thread was opened: the trigger fails, the division stands
    ASSERT_EQ(stage.FilteringThread(1), KROZ_OK);
    for (int unit = 0; unit < 100; ++unit)
        EXPECT_EQ(stage.m_Hits[unit].load(), unit >= 32 ? 1 : 0) << unit;
    ASSERT_EQ(stage.FilteringThread(0), KROZ_OK);
    EXPECT_TRUE(stage.EveryUnitOnce(100));
}

TEST(KroEThreadTest, TheCountFollowsTheAbilityThePoolAndTheMethod)
{
    struct Case {
        bool bPool;
        int nAbility;
        Method method;
        int nWanted;
        int nExpected;
    };
    const Case cases[] = {
        {false, 8, KroEThread::MTDA_SIMPLE, 0, 1},     {false, 8, KroEThread::MTDA_SIMPLE, -3, 1},
        {false, 8, KroEThread::MTDA_SIMPLE, 5, 2},     {false, 1, KroEThread::MTDA_SIMPLE, 5, 1},
        {true, 8, KroEThread::MTDA_SIMPLE, 5, 5},      {true, 8, KroEThread::MTDA_ODD_EVEN, 12, 8},
        {true, 4, KroEThread::MTDA_PML, 6, 4},         {true, 8, KroEThread::MTDA_LEFT_RIGHT, 6, 2},
        {false, 2, KroEThread::MTDA_LEFT_RIGHT, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bPool << " " << c.nAbility << " " << c.method << " " << c.nWanted);
        std::unique_ptr<ProcessPool> pool;
        if (c.bPool)
            pool = std::make_unique<ProcessPool>(2);
        CountingStage stage(c.nAbility);
        stage.SetThreadDivAlgolithm(c.method);
        int nUsed = -1;
        EXPECT_EQ(stage.SetUseThreadNum(c.nWanted, &nUsed), KROZ_OK);
        EXPECT_EQ(nUsed, c.nExpected);
        EXPECT_EQ(stage.GetUseThreadNum(), c.nExpected);
    }
}

TEST(KroEThreadTest, LeftRightLowersTheCountAndAnotherMethodDoesNotRaiseItAgain)
{
    ProcessPool pool(2);
    CountingStage stage;
    stage.SetUseThreadNum(4, nullptr);
    ASSERT_EQ(stage.GetUseThreadNum(), 4);
    stage.SetThreadDivAlgolithm(KroEThread::MTDA_LEFT_RIGHT);
    EXPECT_EQ(stage.GetUseThreadNum(), 2);
    stage.SetThreadDivAlgolithm(KroEThread::MTDA_SIMPLE);
    EXPECT_EQ(stage.GetUseThreadNum(), 2);
    EXPECT_EQ(stage.GetThreadDivAlgolithm(), KroEThread::MTDA_SIMPLE);
}

TEST(KroEThreadTest, BoundariesDivideTheUnitsByIntegerDivision)
{
    ProcessPool pool(2);
    struct Case {
        int nUnits;
        int nCount;
        std::vector<int> boundaries;
    };
    const Case cases[] = {{10, 3, {0, 3, 6, 10}}, {2, 3, {0, 0, 1, 2}}, {7, 1, {0, 7}}, {16, 8, {0, 2, 4, 6, 8, 10, 12, 14, 16}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nUnits << "/" << c.nCount);
        CountingStage stage;
        stage.SetUseThreadNum(c.nCount, nullptr);
        stage.OpenFilteringThread();
        ASSERT_EQ(stage.Line(c.nUnits), KROZ_OK);
        EXPECT_EQ(stage.GetUnitTotal(), c.nUnits);
        for (int i = 0; i <= c.nCount; ++i)
            EXPECT_EQ(stage.GetPartBoundary(i), c.boundaries[i]) << i;
    }
}

TEST(KroEThreadTest, MethodsHaveTheirTexts)
{
    EXPECT_STREQ(KroEThread::GetMTDAString(KroEThread::MTDA_ODD_EVEN), "ODD_EVEN");
    EXPECT_STREQ(KroEThread::GetMTDAString(KroEThread::MTDA_LEFT_RIGHT), "LEFT_RIGHT");
    EXPECT_STREQ(KroEThread::GetMTDAString(KroEThread::MTDA_SIMPLE), "MTDA_SIMPLE");
    EXPECT_STREQ(KroEThread::GetMTDAString(KroEThread::MTDA_PML), "MTDA_PML");
    EXPECT_EQ(KroEThread::GetMTDAString(static_cast<Method>(3)), nullptr);
}

TEST(KroEThreadTest, ASingleThreadedStageAnswersOneAndStartsNoThread)
{
    CountingStage stage;
    EXPECT_EQ(stage.OpenFilteringThread(), 1);
    EXPECT_EQ(stage.TriggerFilteringThread(10), 1);
    EXPECT_EQ(stage.FilteringThread(0), KROZ_OK);
    EXPECT_EQ(stage.WaitFilteringThreadDone(), 1);
    EXPECT_TRUE(stage.EveryUnitOnce(10));
    EXPECT_EQ(stage.CloseFilteringThread(), 1);
    EXPECT_EQ(stage.KillFilteringThread(), 1);
    EXPECT_EQ(stage.RequestFilteringThreadDie(), 1);
    EXPECT_EQ(stage.CreateFilteringThread(), 1);
}

TEST(KroEThreadTest, AStageWhoseThreadCannotStartRunsSingleThreaded)
{
    CountingStage stage;
    stage.SetUseThreadNum(2, nullptr);
    PlatformFailNextTaskCreations(1);
    EXPECT_EQ(stage.OpenFilteringThread(), 1);
    PlatformFailNextTaskCreations(0);
    EXPECT_EQ(stage.GetUseThreadNum(), 1);
    ASSERT_EQ(stage.Line(50), KROZ_OK);
    EXPECT_TRUE(stage.EveryUnitOnce(50));
    EXPECT_EQ(stage.m_PartThread[0].load(), ::KroZThreadBase::GetCurrentThreadID());
}

TEST(KroEThreadTest, AFailingPartsStatusBecomesTheLinesStatusAndTheOtherPartsStillRun)
{
    ProcessPool pool(16);
    for (int nFailing : {1, 2, 5}) {
        SCOPED_TRACE(nFailing);
        CountingStage stage;
        stage.SetUseThreadNum(6, nullptr);
        stage.OpenFilteringThread();
        stage.m_nFailingPart = nFailing;
        stage.m_nFailStatus = -7;
        EXPECT_EQ(stage.Line(600), -7);
        EXPECT_TRUE(stage.EveryUnitOnce(600));
        stage.m_nFailingPart = -1;
        EXPECT_EQ(stage.Line(600), KROZ_OK);
    }
}

TEST(KroEThreadTest, PartsStillQueuedAtTheWaitRunOnTheWaitingThread)
{
    ProcessPool pool(2);  // class 0 runs one job at a time
    // flags[0]: release the blocker; flags[1]: the blocker holds the pool's class-0 slot.
    KroZObjContainer<KroZThreadServiceJob> blocker;
    std::atomic<bool> flags[2] = {false, false};
    ASSERT_EQ(pool.Get()->InsertJobVoid(
                  &blocker,
                  [](void* p, int) {
                      auto* f = static_cast<std::atomic<bool>*>(p);
                      f[1].store(true);
                      Eventually([f] { return f[0].load(); });
                      return int16_t{0};
                  },
                  flags, 0, KroZThreadService::JOB_CLASS_0, 0, -1),
              KROZ_OK);
    ASSERT_TRUE(Eventually([&] { return flags[1].load(); }));

    CountingStage stage;
    stage.SetUseThreadNum(5, nullptr);
    stage.OpenFilteringThread();
    ASSERT_EQ(stage.Line(500), KROZ_OK);
    EXPECT_TRUE(stage.EveryUnitOnce(500));
    for (int part = 2; part < 5; ++part)
        EXPECT_EQ(stage.m_PartThread[part].load(), ::KroZThreadBase::GetCurrentThreadID()) << part;
    EXPECT_EQ(pool.Get()->GetPendingJobCount(), 0);
    flags[0].store(true);
    EXPECT_EQ(blocker.Get()->WaitSubThreadExit(-1), KROZ_OK);
}

TEST(KroEThreadTest, PartsThePoolRefusesRunOnTheWaitingThread)
{
    ProcessPool pool(4);
    CountingStage stage;
    stage.SetUseThreadNum(4, nullptr);
    stage.OpenFilteringThread();
    ASSERT_EQ(pool.Get()->End(), KROZ_OK);  // the pool still exists but takes no more jobs
    ASSERT_EQ(stage.Line(400), KROZ_OK);
    EXPECT_TRUE(stage.EveryUnitOnce(400));
    EXPECT_EQ(stage.m_nPartRuns[2].load(), 1);
    EXPECT_EQ(stage.m_nPartRuns[3].load(), 1);
}

TEST(KroEThreadTest, CloseKeepsTheThreadUnlessTheStageAsksToKillIt)
{
    CountingStage stage;
    stage.SetUseThreadNum(2, nullptr);
    ASSERT_EQ(stage.OpenFilteringThread(), KROZ_OK);
    EXPECT_EQ(stage.CloseFilteringThread(), KROZ_OK);
    ASSERT_EQ(stage.Line(64), KROZ_OK);  // the thread lives on across the close
    EXPECT_NE(stage.m_PartThread[1].load(), nullptr);
    EXPECT_EQ(stage.SetThreadKillOnClose(1), KROZ_OK);
    EXPECT_EQ(stage.CloseFilteringThread(), KROZ_OK);
    EXPECT_EQ(stage.CloseFilteringThread(), -1);  // nothing left to kill
    ASSERT_EQ(stage.OpenFilteringThread(), KROZ_OK);  // a new open starts it again
    ASSERT_EQ(stage.Line(64), KROZ_OK);
    EXPECT_TRUE(stage.EveryUnitOnce(64));
}

int g_nPart1Priority = 0;
int Part1Priority()
{
    return g_nPart1Priority;
}

TEST(KroEThreadTest, TimingStatisticsAreKeptOnlyWhileSwitchedOn)
{
    CountingStage stage;
    stage.SetUseThreadNum(2, nullptr);
    stage.OpenFilteringThread();
    ASSERT_EQ(stage.Line(100), KROZ_OK);
    EXPECT_EQ(stage.GetHistory().nWaitCount, 0);

    KroEThread::m_bHist.store(1);
    g_nPart1Priority = 15;
    KroEThread::SetThreadPriorityProvider(Part1Priority);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(stage.Line(100), KROZ_OK);
    KroEThread::SetThreadPriorityProvider(nullptr);
    KroEThread::m_bHist.store(0);
    const KroEThread::History history = stage.GetHistory();
    EXPECT_EQ(history.nWaitCount, 3);
    EXPECT_GE(history.nTriggerToWait, 0);
    EXPECT_GE(history.nPart1Run, 0);
    EXPECT_GE(history.nWait, 0);
}

} // namespace
