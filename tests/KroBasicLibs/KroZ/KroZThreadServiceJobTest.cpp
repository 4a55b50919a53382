#include "KroZThreadServiceJob.h"

#include <gtest/gtest.h>

#include <atomic>

#include "KroZStatus.h"

namespace {

int16_t AddValue(void* pointer, int value)
{
    static_cast<std::atomic<int>*>(pointer)->fetch_add(value);
    return static_cast<int16_t>(value);
}

TEST(KroZThreadServiceJobTest, APlainJobRunsItsFunctionAndAJobNeverQueuedHasNothingToWaitFor)
{
    std::atomic<int> sum{0};
    KroZThreadServiceJob job;
    EXPECT_EQ(job.RunInternal(), -1);  // no function yet
    job.SetFunction(AddValue, &sum, 4);
    EXPECT_EQ(job.RunInternal(), 4);
    EXPECT_EQ(sum.load(), 4);
    EXPECT_FALSE(job.IsListed());
    EXPECT_EQ(job.WaitSubThreadExit(0), -1);
    EXPECT_EQ(job.WaitSubThreadExit(-1), -1);
}

TEST(KroZThreadServiceJobTest, AQueuedJobIsListedUntilCancelled)
{
    KroZThreadServiceJob job;
    ASSERT_TRUE(job.InsertJobList());
    EXPECT_TRUE(job.IsListed());
    EXPECT_FALSE(job.InsertJobList());  // queued at most once at a time
    EXPECT_EQ(job.WaitSubThreadExit(0), KROZ_ERR_THREAD_TIMEOUT);
    job.DeleteJobList();
    EXPECT_FALSE(job.IsListed());
    EXPECT_EQ(job.WaitSubThreadExit(0), -1);
    EXPECT_TRUE(job.InsertJobList());
    job.DeleteJobList();
}

} // namespace
