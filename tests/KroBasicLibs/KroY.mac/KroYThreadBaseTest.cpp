#include "KroYThreadBase.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "Multiprocessing.h"
#include "ThreadTestSupport.h"

namespace {

class IdleThread : public KroYThreadBase {
public:
    ~IdleThread() override { WaitSubThreadExit(-1); }
    void Run() override { m_Task.store(GetCurrentThreadID()); }

    std::atomic<MPTaskID> m_Task{nullptr};
};

using Level = KroZThreadBase::_THREAD_PRIORITY;

TEST(KroYThreadBaseTest, PriorityLevelsMapToTaskWeights)
{
    struct Case {
        int level;
        int16_t status;
        unsigned int weight;  // 12345: untouched
    };
    const Case cases[] = {
        {0, 1, 12345},   {10, 0, 100},    {11, 0, 50},     {12, 0, 1000}, {13, 0, 7000},
        {14, 0, 7000},   {15, 0, 10000},  {16, 0, 10000},  {5, -1, 12345}, {9, -1, 12345},
        {17, -1, 12345}, {-2, -1, 12345},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        unsigned int weight = 12345;
        EXPECT_EQ(KroYThreadBase::ThreadPriorityToTaskWeight(static_cast<Level>(c.level), weight), c.status);
        EXPECT_EQ(weight, c.weight);
        EXPECT_EQ(KroYThreadBase::SetThreadPriorityStatic(static_cast<Level>(c.level)), c.status);

        IdleThread thread;
        EXPECT_EQ(thread.SetThreadPriority(static_cast<Level>(c.level)), c.status);
        EXPECT_EQ(thread.GetCurrentPriority(), c.level);  // recorded whatever it is
    }
}

TEST(KroYThreadBaseTest, ANewTaskStartsAtTheStartLevelUntilTheNextPriorityChange)
{
    IdleThread thread;
    EXPECT_EQ(thread.GetCurrentPriority(), KroZThreadBase::THREAD_PRIORITY_NORMAL);
    ASSERT_EQ(thread.CreateThread(0), KROZ_OK);
    ASSERT_EQ(thread.WaitSubThreadExit(-1), KROZ_OK);
    EXPECT_EQ(thread.GetCurrentPriority(), KroYThreadBase::kStartPriorityNone);
    EXPECT_EQ(thread.SetThreadPriority(KroZThreadBase::THREAD_PRIORITY_NORMAL), KROZ_OK);
    EXPECT_EQ(thread.GetCurrentPriority(), KroZThreadBase::THREAD_PRIORITY_NORMAL);
}

TEST(KroYThreadBaseTest, TheTaskIdIsTheIdentityTheTaskSeesOfItself)
{
    IdleThread thread;
    EXPECT_EQ(thread.GetTaskID(), nullptr);
    ASSERT_EQ(thread.CreateThread(0), KROZ_OK);
    ASSERT_EQ(thread.WaitSubThreadExit(-1), KROZ_OK);
    EXPECT_NE(thread.GetTaskID(), nullptr);
    EXPECT_EQ(thread.GetTaskID(), thread.m_Task.load());
    EXPECT_NE(thread.GetTaskID(), KroZThreadBase::GetCurrentThreadID());
}

TEST(KroYThreadBaseTest, TheProcessorCountIsCachedUntilForgotten)
{
    PlatformSetProcessorCountOverride(4);
    KroYThreadBase::ForgetProcessorCount();
    EXPECT_EQ(KroYThreadBase::GetProcessorCount(), 4);
    EXPECT_EQ(KroZThreadBase::ms_nProcessorCount.load(), 4);
    PlatformSetProcessorCountOverride(6);
    EXPECT_EQ(KroYThreadBase::GetProcessorCount(), 4);
    KroYThreadBase::ForgetProcessorCount();
    EXPECT_EQ(KroYThreadBase::GetProcessorCount(), 6);
    PlatformSetProcessorCountOverride(0);
    KroYThreadBase::ForgetProcessorCount();
    EXPECT_GE(KroYThreadBase::GetProcessorCount(), 1);
}

TEST(KroYThreadBaseTest, FunctionsThisPlatformLacksAnswerAsUnsupported)
{
    EXPECT_EQ(KroYThreadBase::SetPriorityClassStatic(KroYThreadBase::_PRIORITY_CLASS{}), -1);
    EXPECT_EQ(KroYThreadBase::GetCurrentProcessorNo(), -1);
    EXPECT_EQ(KroYThreadBase::SetThreadIdealProcessorStatic(0), -1);
    EXPECT_EQ(KroYThreadBase::GetThreadIdealProcessorStatic(), -1);
    EXPECT_EQ(KroYThreadBase::SetMinimumTimeSlice(), 0);
    EXPECT_EQ(KroYThreadBase::ResetMinimumTimeSlice(), 0);
}

// Holds its run until released and then reports the nice value its thread runs at.
class NiceProbe : public KroYThreadBase {
public:
    ~NiceProbe() override { WaitSubThreadExit(-1); }
    void Run() override
    {
        m_bRunning.store(true);
        Eventually([this] { return m_bRelease.load(); });
        m_nNice.store(getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid))));
    }

    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bRelease{false};
    std::atomic<int> m_nNice{-100};
};

TEST(KroYThreadBaseTest, WeightsReachTheSystemOnlyWhilePriorityControlIsOn)
{
    for (bool bControl : {false, true}) {
        SCOPED_TRACE(bControl);
        KroYThreadBase::m_bValidPriorityControl.store(bControl);
        NiceProbe probe;
        ASSERT_EQ(probe.CreateThread(0), KROZ_OK);
        Eventually([&probe] { return probe.m_bRunning.load(); });
        const int nBefore = getpriority(PRIO_PROCESS, 0);
        EXPECT_EQ(probe.SetThreadPriority(KroZThreadBase::THREAD_PRIORITY_LOWEST), KROZ_OK);  // weight 50
        probe.m_bRelease.store(true);
        ASSERT_EQ(probe.WaitSubThreadExit(-1), KROZ_OK);
        EXPECT_EQ(probe.m_nNice.load(), bControl ? 15 : nBefore);
    }
    KroYThreadBase::m_bValidPriorityControl.store(false);
}

TEST(KroYThreadBaseTest, TheNameIsCopied)
{
    IdleThread thread;
    KroZString name("worker");
    thread.SetThreadName(name);
    name = "changed";
    EXPECT_EQ(thread.GetThreadName(), "worker");
}

} // namespace
