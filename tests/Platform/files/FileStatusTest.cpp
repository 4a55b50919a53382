#include "FileStatus.h"

#include "PlatformFileTempTree.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(FileStatus, ModificationSecondsFollowLinksAndMissIsFalse)
{
    PlatformFileTempTree tree;
    tree.WriteFile("f", "x");
    const struct timespec when[2] = {{5, 0}, {123456789, 999}};
    ASSERT_EQ(utimensat(AT_FDCWD, tree.Path("f").c_str(), when, 0), 0);
    tree.MakeLink("link", tree.Path("f"));
    for (const char* name : {"f", "link"}) {
        int64_t seconds = 0;
        EXPECT_TRUE(FSModificationSeconds(tree.Path(name).c_str(), seconds)) << name;
        EXPECT_EQ(seconds, 123456789) << name;
    }
    int64_t seconds = 7;
    EXPECT_FALSE(FSModificationSeconds(tree.Path("missing").c_str(), seconds));
    EXPECT_FALSE(FSModificationSeconds(nullptr, seconds));
    EXPECT_EQ(seconds, 7);
}

TEST(FileStatus, WritableFollowsTheModeForOrdinaryUsers)
{
    PlatformFileTempTree tree;
    tree.WriteFile("f", "x");
    EXPECT_TRUE(FSCanWrite(tree.Path("f").c_str()));
    EXPECT_FALSE(FSCanWrite(tree.Path("missing").c_str()));
    EXPECT_FALSE(FSCanWrite(""));
    ASSERT_EQ(chmod(tree.Path("f").c_str(), 0444), 0);
    // Root may write whatever the mode says.
    EXPECT_EQ(FSCanWrite(tree.Path("f").c_str()), geteuid() == 0);
}

} // namespace
