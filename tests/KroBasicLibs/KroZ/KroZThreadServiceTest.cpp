#include "KroZThreadService.h"

#include <gtest/gtest.h>

#include <atomic>

#include "KroYThreadService.h"
#include "KroZDebug.h"

namespace {

using Job = KroZObjContainer<KroZThreadServiceJob>;
constexpr auto kClass0 = KroZThreadService::JOB_CLASS_0;
constexpr auto kIdle = KroZThreadService::JOB_CLASS_IDLE;

int16_t Nothing(void*, int)
{
    return 0;
}

int16_t AddValue(void* pointer, int value)
{
    static_cast<std::atomic<int>*>(pointer)->fetch_add(value);
    return static_cast<int16_t>(value);
}

Job MakeJob(int16_t (*pFunc)(void*, int), void* pointer, int value)
{
    Job job;
    auto* pJob = new KroZThreadServiceJob;
    pJob->SetFunction(pFunc, pointer, value);
    job.Set(pJob);
    return job;
}

class ProcessPoolTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        KroZThreadService::m_sptheKroZThreadService.ReleaseAndSet(nullptr, 0);
        KroYThreadService::m_sptheKroYThreadService.ReleaseAndSet(nullptr, 0);
    }
};

TEST_F(ProcessPoolTest, InsJobReachesTheProcessPoolOnlyWhenThereIsOne)
{
    std::atomic<int> sum{0};
    Job out;
    EXPECT_EQ(KroZThreadService::InsJob(MakeJob(Nothing, nullptr, 0), kClass0, 0, -1), -1);
    EXPECT_EQ(KroZThreadService::InsJob(&out, Nothing, nullptr, 1, kIdle, 0, 1000000), -1);

    auto* pPool = new KroYThreadService;
    KroYThreadService::m_sptheKroYThreadService.Set(pPool);
    KroZThreadService::m_sptheKroZThreadService.ReleaseAndSet(KroYThreadService::m_sptheKroYThreadService);
    ASSERT_EQ(pPool->Start(2), KROZ_OK);

    Job job = MakeJob(AddValue, &sum, 9);
    ASSERT_EQ(KroZThreadService::InsJob(job, kClass0, 0, -1), KROZ_OK);
    EXPECT_EQ(job.Get()->WaitSubThreadExit(-1), KROZ_OK);
    EXPECT_EQ(job.Get()->GetResult(), 9);

    // The function form reports a parameter pointer as a deprecated use and queues all the same.
    const uint64_t asserts = KroZDebug::GetAssertFailureCount();
    ASSERT_EQ(KroZThreadService::InsJob(&out, AddValue, &sum, 2, kClass0, 0, -1), KROZ_OK);
    EXPECT_EQ(KroZDebug::GetAssertFailureCount(), asserts + 1);
    EXPECT_EQ(out.Get()->WaitSubThreadExit(-1), KROZ_OK);
    EXPECT_EQ(sum.load(), 11);
    Job idle;
    ASSERT_EQ(KroZThreadService::InsJob(&idle, Nothing, nullptr, 0, kIdle, 0, 1000000), KROZ_OK);
    EXPECT_EQ(KroZDebug::GetAssertFailureCount(), asserts + 1);
    EXPECT_EQ(pPool->DeleteJob(idle), KROZ_OK);
}


} // namespace
