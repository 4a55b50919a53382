#include "KroYProgressCancel.h"

#include "KroZProgress.h"

#include <gtest/gtest.h>

namespace {

class CountingProgress : public KroZProgress {
public:
    bool IsCancel() override
    {
        ++queries;
        return cancel;
    }
    int queries = 0;
    bool cancel = false;
};

TEST(KroYProgressCancelTest, WithoutProgressNeverCancelled)
{
    KroYProgressCancel check;
    EXPECT_FALSE(check.CheckCancel());
    EXPECT_FALSE(check.IsCancelled());
    EXPECT_EQ(check.m_bCancelled, 0);
}

TEST(KroYProgressCancelTest, IntervalAsksOncePerInterval)
{
    CountingProgress progress;
    // An hour-long interval: the second call always falls inside it, however slow the machine.
    KroYProgressCancel check(&progress, 3600u * 1000000u);
    EXPECT_FALSE(check.CheckCancel());
    EXPECT_FALSE(check.CheckCancel());
    EXPECT_EQ(progress.queries, 1);

    // Once the interval has passed it asks again.
    check.m_LastQuery.tv_sec -= 3601;
    progress.cancel = true;
    EXPECT_TRUE(check.CheckCancel());
    EXPECT_EQ(progress.queries, 2);
    EXPECT_EQ(check.m_bCancelled, 1);
    EXPECT_TRUE(check.IsCancelled());
    EXPECT_EQ(progress.queries, 2);   // a recorded cancel answers without asking
}

TEST(KroYProgressCancelTest, ClockBehindTheLastQueryCountsAsElapsed)
{
    CountingProgress progress;
    KroYProgressCancel check(&progress, 3600u * 1000000u);
    check.m_LastQuery = GetTimeOfDay();
    check.m_LastQuery.tv_sec += 100;
    check.CheckCancel();
    EXPECT_EQ(progress.queries, 1);
}

TEST(KroYProgressCancelTest, CountingAsksEveryLimitOverStepCalls)
{
    struct Case {
        int32_t limit;
        int32_t step;
        int calls;
        int queries;
    };
    const Case cases[] = {{1, 1, 10, 10}, {4, 1, 12, 3}, {10, 5, 10, 5}, {100, 1, 50, 0}};
    for (const Case& c : cases) {
        CountingProgress progress;
        KroYProgressCancel check(&progress);
        check.m_nCounter = 0;
        check.m_nLimit = c.limit;
        check.m_nStep = c.step;
        for (int i = 0; i < c.calls; ++i)
            EXPECT_FALSE(check.IsCancelled());
        EXPECT_EQ(progress.queries, c.queries) << c.limit << "/" << c.step;
    }
}

TEST(KroYProgressCancelTest, IntervalZeroAsksEveryTime)
{
    CountingProgress progress;
    KroYProgressCancel check(&progress);
    EXPECT_FALSE(check.CheckCancel());
    EXPECT_FALSE(check.CheckCancel());
    progress.cancel = true;
    EXPECT_TRUE(check.CheckCancel());
    EXPECT_EQ(progress.queries, 3);
    EXPECT_EQ(check.m_bCancelled, 1);
}

}  // namespace
