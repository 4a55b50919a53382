#include "KroYDebugThread.h"

#include "KroYDebugLog.h"
#include "KroZDebug.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

std::atomic<int64_t> g_Now{0};

KroYHPCounter TestClock()
{
    const int64_t now = g_Now.load();
    return KroYHPCounter(now / 1000000, static_cast<int32_t>(now % 1000000));
}

class CountingTimer : public KroYDebugWatchDogTimer {
public:
    void DetectTimeOut(long long elapsed) override
    {
        ++m_nDetections;
        m_nLastElapsed = elapsed;
    }
    int m_nDetections = 0;
    long long m_nLastElapsed = 0;
};

class KroYDebugThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_Now = 0;
        KroYHPCounter::SetClockFunc(TestClock);
    }
    void TearDown() override
    {
        KroYDebugLog::EndDebugThread();
        KroYDebugLog::SetWatchDogCriticalTimeOut(0);
        KroYHPCounter::SetClockFunc(nullptr);
        KroYGetAsyncKeyState::SetPlatformQuery(nullptr);
        KroYDebugThread::SetStopHandler(nullptr);
    }
    static KroYDebugThread& Thread() { return *KroYDebugThread::m_sptheKroYDebugThread; }
};

TEST_F(KroYDebugThreadTest, WithoutALogThreadNothingArms)
{
    CountingTimer timer;
    EXPECT_EQ(timer.Enable(100, "name", "text", 1), -1);
    EXPECT_FALSE(timer.IsArmed());
    EXPECT_EQ(timer.CheckTimeOut(nullptr, 1, 1), -1);
    EXPECT_EQ(timer.Disable(), -1);
    EXPECT_EQ(KroYDebugLog::GetSleepGranularity(), -1);
    EXPECT_EQ(KroYDebugLog::ResetSleepGranularity(), -1);
    EXPECT_EQ(KroYDebugLog::EndDebugThread(), -1);
}

TEST_F(KroYDebugThreadTest, AWatchDogExpiresOncePerArming)
{
    ASSERT_EQ(KroYDebugThread::MakeObject(), 0);
    EXPECT_EQ(KroYDebugThread::MakeObject(), -1);
    CountingTimer timer;
    const uint64_t assertsBefore = KroZDebug::GetAssertFailureCount();
    g_Now = 5000000;
    ASSERT_EQ(timer.Enable(100, "Loader", "waiting", 7), 0);
    long long elapsed = -1;
    EXPECT_EQ(timer.CheckTimeOut(&elapsed, 0, 1), 0);  // the first check after arming starts the clock
    EXPECT_EQ(elapsed, 0);
    g_Now += 100000;
    EXPECT_EQ(timer.CheckTimeOut(&elapsed, 0, 1), 0);
    EXPECT_EQ(elapsed, 100000);
    g_Now += 1;
    EXPECT_EQ(timer.CheckTimeOut(&elapsed, 0, 1), 1);
    g_Now += 50000;
    EXPECT_EQ(timer.CheckTimeOut(&elapsed, 0, 1), 1);
    EXPECT_EQ(elapsed, 150001);
    EXPECT_EQ(timer.m_nDetections, 1);
    EXPECT_EQ(timer.m_nLastElapsed, 100001);
    EXPECT_EQ(KroZDebug::GetAssertFailureCount(), assertsBefore + 1);

    // A second Enable while armed is refused but restarts the clock.
    EXPECT_EQ(timer.Enable(100, "Loader", "waiting", 7), -1);
    EXPECT_EQ(timer.CheckTimeOut(&elapsed, 0, 1), 0);
    g_Now += 100001;
    EXPECT_EQ(timer.CheckTimeOut(&elapsed, 0, 1), 1);
    EXPECT_EQ(timer.m_nDetections, 2);
    EXPECT_EQ(KroZDebug::GetAssertFailureCount(), assertsBefore + 2);

    EXPECT_EQ(timer.Disable(), 0);
    EXPECT_EQ(timer.Disable(), -1);
    EXPECT_EQ(timer.CheckTimeOut(&elapsed, 0, 1), -1);
    ASSERT_EQ(timer.Enable(10, "Loader", "again", 8), 0);
    EXPECT_EQ(timer.CheckTimeOut(&elapsed, 0, 0), 0);
    g_Now += 10001;
    EXPECT_EQ(timer.CheckTimeOut(&elapsed, 0, 0), 1);
    EXPECT_EQ(timer.m_nDetections, 3);
    EXPECT_EQ(KroZDebug::GetAssertFailureCount(), assertsBefore + 2);  // assert switch off

    // Ending the thread disarms what is still on its list.
    EXPECT_EQ(KroYDebugLog::EndDebugThread(), -1);  // made but never started
    EXPECT_FALSE(timer.IsArmed());
}

TEST_F(KroYDebugThreadTest, OnlyACriticalTimeOutStopsThePass)
{
    ASSERT_EQ(KroYDebugThread::MakeObject(), 0);
    CountingTimer timer;
    ASSERT_EQ(timer.Enable(100, "Critical", "", 0), 0);
    EXPECT_EQ(Thread().Pass(), nullptr);  // restarts the clock
    g_Now += 2100000;
    EXPECT_EQ(Thread().Pass(), nullptr);  // no critical limit
    KroYDebugLog::SetWatchDogCriticalTimeOut(2000);
    EXPECT_EQ(KroYDebugLog::GetWatchDogCriticalTimeOut(), 2000);
    EXPECT_STREQ(Thread().Pass(), KroYDebugThread::kCauseWatchDog);
    KroYDebugLog::SetWatchDogCriticalTimeOut(3000);
    EXPECT_EQ(Thread().Pass(), nullptr);
}

std::atomic<bool> g_ChordKeys{false};
std::atomic<bool> g_Left{false};
std::atomic<bool> g_Right{false};

int16_t ChordQuery(int key)
{
    const bool down = (key == 16 || key == 17 || key == 18) ? g_ChordKeys.load()
                      : key == 1                               ? g_Left.load()
                      : key == 2                               ? g_Right.load()
                                                               : false;
    return down ? int16_t(0x8000) : int16_t(0);
}

// Passes with the three keys and both buttons, then with the right button alone: the pass on
// which the stop came (1-based among the release passes), or 0.
int ChordStopsAt(KroYDebugThread& thread, int holdPasses, int releasePasses)
{
    g_ChordKeys = true;
    g_Left = true;
    g_Right = true;
    for (int i = 0; i < holdPasses; ++i)
        EXPECT_EQ(thread.Pass(), nullptr);
    g_Left = false;
    for (int i = 1; i <= releasePasses; ++i) {
        if (thread.Pass())
            return i;
    }
    g_ChordKeys = false;
    thread.Pass();
    return 0;
}

TEST_F(KroYDebugThreadTest, TheKeyChordNeedsItsFullLength)
{
    KroYGetAsyncKeyState::SetPlatformQuery(ChordQuery);
    KroYDebugThread thread;
    EXPECT_EQ(ChordStopsAt(thread, 166, 100), 0);
    EXPECT_EQ(ChordStopsAt(thread, 167, 66), 0);
    EXPECT_EQ(ChordStopsAt(thread, 167, 100), 67);
    KroYGetAsyncKeyState::SetPlatformQuery(nullptr);
    EXPECT_EQ(ChordStopsAt(thread, 300, 100), 0);  // no mouse buttons without a window system
}

std::atomic<int> g_PressQueries{0};

int16_t PressOnceQuery(int key)
{
    // Key 65 was pressed and released before the first query: bit 0 only, once.
    return key == 65 && g_PressQueries.fetch_add(1) == 0 ? int16_t(1) : int16_t(0);
}

TEST_F(KroYDebugThreadTest, APressSeenByOnePollerReachesTheOthers)
{
    g_PressQueries = 0;
    KroYGetAsyncKeyState::SetPlatformQuery(PressOnceQuery);
    KroYGetAsyncKeyState first;
    KroYGetAsyncKeyState second;
    KroYGetAsyncKeyState third;
    EXPECT_EQ(first.GetAsyncKeyState(65), 1);
    EXPECT_EQ(second.GetAsyncKeyState(65), 1);
    EXPECT_EQ(second.GetAsyncKeyState(65), 0);
    EXPECT_EQ(first.GetAsyncKeyState(65), 0);
    EXPECT_EQ(third.GetAsyncKeyState(65), 1);
    EXPECT_EQ(third.GetAsyncKeyState(66), 0);
    EXPECT_EQ(third.GetAsyncKeyState(400), 0);
}

std::atomic<int> g_SleepStep{0};

KroYHPCounter SteppingClock()
{
    // 0 -> 1100, then 5000 -> 6300: two sleeps of 1100 and 1300 microseconds.
    static const int64_t readings[] = {0, 1100, 5000, 6300};
    const int step = g_SleepStep.fetch_add(1);
    return KroYHPCounter(0, static_cast<int32_t>(readings[step % 4]));
}

TEST_F(KroYDebugThreadTest, SleepGranularityIsTheRoundedMean)
{
    KroYDebugThread thread;
    EXPECT_EQ(thread.GetSleepGranularity(), -1);
    g_SleepStep = 0;
    KroYHPCounter::SetClockFunc(SteppingClock);
    thread.MeasureSleep();
    thread.MeasureSleep();
    EXPECT_EQ(thread.GetSleepGranularity(), 1200);
    KroYHPCounter::SetClockFunc(TestClock);
    thread.MeasureSleep();  // a frozen clock measures nothing
    EXPECT_EQ(thread.GetSleepGranularity(), 1200);
    thread.ResetSleepGranularity();
    EXPECT_EQ(thread.GetSleepGranularity(), -1);
}

std::atomic<const char*> g_StopCause{nullptr};

void RecordStop(const char* cause)
{
    g_StopCause = cause;
}

TEST_F(KroYDebugThreadTest, TheRunningThreadStopsOnACriticalTimeOut)
{
    g_StopCause = nullptr;
    KroYDebugThread::SetStopHandler(RecordStop);
    KroYDebugLog::m_theKroYDebugLog.SetLogMode(16, nullptr, "thread");
    ASSERT_EQ(KroYDebugLog::StartDebugThread(), 0);
    EXPECT_EQ(KroYDebugLog::StartDebugThread(), -1);
    CountingTimer timer;
    ASSERT_EQ(timer.Enable(50, "Stuck", "", 0), 0);
    KroYDebugLog::SetWatchDogCriticalTimeOut(1000);
    // Let the thread's first pass restart the clock, then jump far past the critical limit.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    g_Now += 5000000;
    for (int i = 0; i < 400 && !g_StopCause.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_STREQ(g_StopCause.load(), KroYDebugThread::kCauseWatchDog);
    EXPECT_EQ(timer.m_nDetections, 1);
    // The thread ended after the stop; ending it frees the object and disarms the timer.
    KroYDebugLog::EndDebugThread();
    EXPECT_FALSE(timer.IsArmed());

    KroYDebugLogElement first;
    ASSERT_TRUE(KroYDebugLog::m_theKroYDebugLog.GetRecord(0, &first));
    EXPECT_STREQ(first.m_Message, "KroYDebugThread::Run() Entered(Logger).");
    EXPECT_EQ(first.m_Indent, KroYDebugLogElement::INDENT_LOGGER);
    KroYDebugLog::m_theKroYDebugLog.SetLogMode(0, nullptr, nullptr);
}

TEST_F(KroYDebugThreadTest, ARealThreadMeasuresItsSleeps)
{
    KroYHPCounter::SetClockFunc(nullptr);
    ASSERT_EQ(KroYDebugLog::StartDebugThread(), 0);
    int granularity = -1;
    for (int i = 0; i < 300 && granularity < 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        granularity = KroYDebugLog::GetSleepGranularity();
    }
    EXPECT_GE(granularity, 1000);
    EXPECT_EQ(KroYDebugLog::ResetSleepGranularity(), 0);
    EXPECT_EQ(KroYDebugLog::EndDebugThread(), 0);
    EXPECT_EQ(KroYDebugLog::EndDebugThread(), -1);
}

TEST_F(KroYDebugThreadTest, OnlyTheFirstTrappedExceptionIsHandled)
{
    KroYDebugLog::SetTrapException(0);
    EXPECT_EQ(KroYDebugLog::ExceptFilter(nullptr), 0);
    KroYDebugLog::SetTrapException(1);
    EXPECT_EQ(KroYDebugLog::ExceptFilter(nullptr), 1);
    EXPECT_EQ(KroYDebugLog::ExceptFilter(nullptr), 0);
    KroYDebugLog::ExceptHandler();
}

} // namespace
