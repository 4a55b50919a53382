#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "KroYThreadService.h"
#include "Multiprocessing.h"
#include "Tasks.h"

namespace {

int CountLines(const std::string& text, const std::string& pattern)
{
    const std::regex re(pattern);
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

TEST(KroYThreadServiceDiagnosticsTest, TestCodeRunsAndCancelsAsPlanned)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(KroYThreadService::TestCode(), KROZ_OK);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("ThreadService Start ...OK!!!\n", 0), 0u);
    EXPECT_NE(out.find("ThreadService End ...OK!!!\n"), std::string::npos);
    for (int i = 0; i < 128; ++i) {
        SCOPED_TRACE(i);
        const bool bReturned = out.find("Job " + std::to_string(i) + " returned " + std::to_string(i) + "\n") !=
                               std::string::npos;
        const bool bCancelled = out.find("Job " + std::to_string(i) + " canceled.\n") != std::string::npos;
        EXPECT_NE(bReturned, bCancelled);
        // Only the even jobs 66 to 126 may have been cancelled.
        if (bCancelled) {
            EXPECT_TRUE(i >= 66 && i % 2 == 0);
        }
    }
    EXPECT_EQ(CountLines(out, "TestFunc\\(\\) Start \\(TID=.*, nMagic=\\d+\\) Parallel=\\d+\n"),
              CountLines(out, "Job \\d+ returned"));
}

TEST(KroYThreadServiceDiagnosticsTest, TestCodeThreeAndFourStartQueueAndEnd)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(KroYThreadService::TestCode3(), KROZ_OK);
    EXPECT_EQ(KroYThreadService::TestCode4(), KROZ_OK);
    const std::string out = testing::internal::GetCapturedStdout();
    std::string expected = "ThreadService Start ...OK!!!\n";
    for (int i = 0; i < 8; ++i)
        expected += "Job " + std::to_string(i) + " returned 0\n";
    expected += "ThreadService End ...OK!!!\nThreadService Start ...OK!!!\nThreadService End ...OK!!!\n";
    EXPECT_EQ(out, expected);
}

TEST(KroYThreadServiceDiagnosticsTest, TestCodeTwoEndsOnlyOnceItsJobsAreStopped)
{
    // Its jobs would time yields forever; stopped beforehand they return at once.
    KroYThreadService::ms_bStopTestFunc2.store(true);
    testing::internal::CaptureStdout();
    EXPECT_EQ(KroYThreadService::TestCode2(), KROZ_OK);
    const std::string out = testing::internal::GetCapturedStdout();
    KroYThreadService::ms_bStopTestFunc2.store(false);
    EXPECT_EQ(CountLines(out, "Job \\d returned 0\n"), 4);
}

TEST(KroYThreadServiceDiagnosticsTest, ASelfTestReportsAPoolThatCannotStart)
{
    PlatformFailNextTaskCreations(1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(KroYThreadService::TestCode4(), -1);
    const std::string out = testing::internal::GetCapturedStdout();
    PlatformFailNextTaskCreations(0);
    EXPECT_EQ(out, "ThreadService Start ...NG!!!\n");
}

} // namespace
