#include "NamedProcessLock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(NamedProcessLock, SecondTakeFailsAndTheFileIsPrivate)
{
    const uint32_t key = 0x4C000000u ^ uint32_t(getpid());
    const int first = TakeNamedProcessLock(key);
    ASSERT_GE(first, 0);
    EXPECT_EQ(TakeNamedProcessLock(key), -1);
    EXPECT_GE(TakeNamedProcessLock(key + 1), 0);
    struct stat info;
    ASSERT_EQ(fstat(first, &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_uid, geteuid());
}
