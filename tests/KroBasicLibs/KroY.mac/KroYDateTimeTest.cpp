#include "KroYDateTime.h"

#include "StHandleLocker.h"

#include <ctime>
#include <gtest/gtest.h>

TEST(KroYDateTime, UnsetIsInvalidAndCurrentTimeIsLocal)
{
    const KroYDateTime unset;
    EXPECT_EQ(unset.GetYear(), -1);
    EXPECT_EQ(unset.GetSecond(), -1);
    const time_t before = time(nullptr);
    const KroYDateTime now = KroYDateTime::GetSystemCurrentTime();
    struct tm local;
    localtime_r(&before, &local);
    ASSERT_TRUE(now.IsValid());
    EXPECT_GE(now.GetYear(), local.tm_year + 1900);
    EXPECT_GE(now.GetMonth(), 1);
    EXPECT_LE(now.GetMonth(), 12);
    EXPECT_GE(now.GetDay(), 1);
    EXPECT_LE(now.GetHour(), 23);
    KroYDateTime copy;
    copy = now;
    EXPECT_EQ(copy.GetMinute(), now.GetMinute());
    EXPECT_EQ(KroYDateTime(now).GetDay(), now.GetDay());
}

TEST(StHandleLocker, LocksForTheScopeAndRestoresTheState)
{
    Handle h = NewHandle(4);
    {
        StHandleLocker lock(h);
        EXPECT_NE(HGetState(h) & kHandleLockedMask, 0);
    }
    EXPECT_EQ(HGetState(h) & kHandleLockedMask, 0);
    HLock(h);
    {
        StHandleLocker lock(h);
    }
    EXPECT_NE(HGetState(h) & kHandleLockedMask, 0);  // was locked before, stays locked
    DisposeHandle(h);
}
