#include "KroYTestForThreadPerformance.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "Multiprocessing.h"
#include "Tasks.h"

namespace {

int CountLines(const std::string& text, const std::string& pattern)
{
    const std::regex re(pattern);
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

TEST(KroYTestForThreadPerformanceTest, TheMeasurementStepsUpToEightBusyThreads)
{
    PlatformSetProcessorCountOverride(12);
    KroYThreadBase::ForgetProcessorCount();
    testing::internal::CaptureStdout();
    EXPECT_EQ(KroYThreadBase::DebugPerformanceAnalize(2, 20), KROZ_OK);
    const std::string out = testing::internal::GetCapturedStdout();
    PlatformSetProcessorCountOverride(0);
    KroYThreadBase::ForgetProcessorCount();

    EXPECT_EQ(out.rfind("Processor count = 12\n", 0), 0u);
    EXPECT_EQ(CountLines(out, "Dummy Thread = \\d\n"), 8);
    EXPECT_EQ(CountLines(out, "\tSubThread do not call semaphore wait.\n"), 8);
    EXPECT_EQ(CountLines(out, "\tSubThread call semaphore wait.\n"), 8);
    EXPECT_EQ(CountLines(out, "\tMAIN: CheckSpeed\\(\\)       \t-?\\d+\t-?\\d+\t-?\\d+\t\\(usec\\)\n"), 8 * 2 * 2);
    EXPECT_EQ(CountLines(out, "\tMAIN: CheckSpeed\\(\\) Total\t-?\\d+\t-?\\d+\t-?\\d+\t\\(usec\\)\n"), 8 * 2);
}

TEST(KroYTestForThreadPerformanceTest, AFailedStartOfTheTestThreadPrintsNothing)
{
    PlatformFailNextTaskCreations(1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(KroYThreadBase::DebugPerformanceAnalize(1, 1), KROZ_ERR_THREAD_CREATE);
    const std::string out = testing::internal::GetCapturedStdout();
    PlatformFailNextTaskCreations(0);
    EXPECT_TRUE(out.empty());
}

TEST(KroYTestForThreadPerformanceTest, CheckSpeedMeasuresTwoConsecutiveReadings)
{
    KroYTestForThreadPerformance test;
    const long elapsed = test.CheckSpeed(300);
    EXPECT_GE(elapsed, 0);
    EXPECT_LT(elapsed, 1000000);
}

} // namespace
