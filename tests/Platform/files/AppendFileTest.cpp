#include "AppendFile.h"

#include "PlatformFileTempTree.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(AppendFile, AppendsAcrossOpensAndRemoves)
{
    PlatformFileTempTree tree;
    const std::string path = tree.Path("log.txt");
    {
        AppendFile file;
        file.Put("ignored while closed");
        ASSERT_TRUE(file.Open(path.c_str()));
        file.Put("one ");
        file.PutFormatted("%d-%s\n", 2, "two");
        ASSERT_TRUE(file.Open(path.c_str()));  // reopening keeps what was written
        file.Put("three");
    }
    EXPECT_EQ(tree.ReadFile("log.txt"), "one 2-two\nthree");
    AppendFile file;
    EXPECT_FALSE(file.Open(tree.Path("no/such/folder").c_str()));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(AppendFile::Remove(path.c_str()));
    EXPECT_FALSE(tree.Exists("log.txt"));
    EXPECT_FALSE(AppendFile::Remove(path.c_str()));
}

} // namespace
