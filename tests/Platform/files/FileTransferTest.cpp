#include "FileTransfer.h"

#include "PlatformFileTempTree.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <climits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

size_t EntriesIn(const std::string& folder)
{
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++count;
    }
    return count;
}

TEST(FileTransfer, SameObjectComparesIdentityNotText)
{
    PlatformFileTempTree tree;
    tree.MakeFolder("a");
    tree.WriteFile("b", "data");
    tree.MakeLink("link", tree.Path("b"));
    EXPECT_TRUE(FSIsSameObject(tree.Path("b").c_str(), tree.Path("a/../b").c_str()));
    EXPECT_TRUE(FSIsSameObject(tree.Path("b").c_str(), tree.Path("link").c_str()));
    EXPECT_FALSE(FSIsSameObject(tree.Path("b").c_str(), tree.Path("a").c_str()));
    EXPECT_FALSE(FSIsSameObject(tree.Path("missing").c_str(), tree.Path("missing").c_str()));
}

TEST(FileTransfer, CopyTakesEmptyAndFullFilesAndLeavesNoTemporary)
{
    PlatformFileTempTree tree;
    tree.WriteFile("empty", "");
    tree.WriteFile("full", std::string(200000, 'x') + "end");
    tree.MakeFolder("to");
    EXPECT_EQ(FSCopyFile(tree.Path("empty").c_str(), tree.Path("to/empty").c_str(), false), kFMNoErr);
    EXPECT_EQ(FSCopyFile(tree.Path("full").c_str(), tree.Path("to/full").c_str(), false), kFMNoErr);
    EXPECT_EQ(tree.ReadFile("to/empty"), "");
    EXPECT_EQ(tree.ReadFile("to/full"), tree.ReadFile("full"));
    EXPECT_EQ(EntriesIn(tree.Path("to")), 2u);
}

TEST(FileTransfer, CopyAndMoveRefuseAnExistingDestinationOrALinkToTheSource)
{
    PlatformFileTempTree tree;
    tree.WriteFile("source", "keep me");
    tree.WriteFile("other", "other");
    tree.MakeLink("alias", tree.Path("source"));
    for (const char* destination : {"other", "alias", "source"}) {
        EXPECT_EQ(FSCopyFile(tree.Path("source").c_str(), tree.Path(destination).c_str(), false),
                  kFMDuplicateNameErr) << destination;
        EXPECT_EQ(FSMoveObject(tree.Path("source").c_str(), tree.Path(destination).c_str(), false),
                  kFMDuplicateNameErr) << destination;
    }
    EXPECT_EQ(tree.ReadFile("source"), "keep me");
    EXPECT_EQ(tree.ReadFile("other"), "other");
    EXPECT_EQ(EntriesIn(tree.Root()), 3u);
}

TEST(FileTransfer, ReplacingSwapsTheOldFileButNeverTheSourceItself)
{
    PlatformFileTempTree tree;
    tree.WriteFile("source", "new");
    tree.WriteFile("old", "old");
    tree.WriteFile("old2", "old");
    tree.MakeLink("alias", tree.Path("source"));
    EXPECT_EQ(FSCopyFile(tree.Path("source").c_str(), tree.Path("old").c_str(), true), kFMNoErr);
    EXPECT_EQ(tree.ReadFile("old"), "new");
    EXPECT_EQ(FSMoveObject(tree.Path("old").c_str(), tree.Path("old2").c_str(), true), kFMNoErr);
    EXPECT_EQ(tree.ReadFile("old2"), "new");
    EXPECT_FALSE(tree.Exists("old"));
    EXPECT_EQ(FSCopyFile(tree.Path("source").c_str(), tree.Path("alias").c_str(), true), kFMDuplicateNameErr);
    EXPECT_EQ(FSMoveObject(tree.Path("alias").c_str(), tree.Path("source").c_str(), true), kFMDuplicateNameErr);
    EXPECT_EQ(tree.ReadFile("source"), "new");
}

TEST(FileTransfer, CopyRefusesFoldersAndMissingSources)
{
    PlatformFileTempTree tree;
    tree.MakeFolder("folder");
    EXPECT_EQ(FSCopyFile(tree.Path("folder").c_str(), tree.Path("copy").c_str(), false), kFMNotAFileErr);
    EXPECT_EQ(FSCopyFile(tree.Path("missing").c_str(), tree.Path("copy").c_str(), false), kFMFileNotFoundErr);
    EXPECT_EQ(FSCopyFile(nullptr, tree.Path("copy").c_str(), false), kFMParamErr);
    EXPECT_FALSE(tree.Exists("copy"));
}

TEST(FileTransfer, MoveRenamesWithinAFileSystem)
{
    PlatformFileTempTree tree;
    tree.WriteFile("a", "moved");
    tree.MakeFolder("sub");
    EXPECT_EQ(FSMoveObject(tree.Path("a").c_str(), tree.Path("sub/b").c_str(), false), kFMNoErr);
    EXPECT_FALSE(tree.Exists("a"));
    EXPECT_EQ(tree.ReadFile("sub/b"), "moved");
}

TEST(FileTransfer, MoveAcrossFileSystemsCopiesThenUnlinks)
{
    struct stat tmp;
    struct stat shm;
    PlatformFileTempTree tree;
    if (stat("/dev/shm", &shm) != 0 || stat(tree.Root().c_str(), &tmp) != 0 || tmp.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system";
    std::string other = "/dev/shm/lumivane-move-XXXXXX";
    ASSERT_NE(mkdtemp(other.data()), nullptr);
    tree.WriteFile("a", "across");
    EXPECT_EQ(FSMoveObject(tree.Path("a").c_str(), (other + "/a").c_str(), false), kFMNoErr);
    EXPECT_FALSE(tree.Exists("a"));
    std::ifstream in(other + "/a");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "across");
    std::filesystem::remove_all(other);
}

TEST(FileTransfer, WriteReplacesAtomicallyAndKeepsTheMode)
{
    PlatformFileTempTree tree;
    tree.WriteFile("f", "old contents that are longer");
    ASSERT_EQ(chmod(tree.Path("f").c_str(), 0600), 0);
    EXPECT_EQ(FSWriteFileAtomically(tree.Path("f").c_str(), "new", 3), kFMNoErr);
    EXPECT_EQ(tree.ReadFile("f"), "new");
    struct stat info;
    ASSERT_EQ(stat(tree.Path("f").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(FSWriteFileAtomically(tree.Path("g").c_str(), "", 0), kFMNoErr);
    EXPECT_EQ(tree.ReadFile("g"), "");
    tree.MakeFolder("d");
    EXPECT_EQ(FSWriteFileAtomically(tree.Path("d").c_str(), "x", 1), kFMNotAFileErr);
    EXPECT_EQ(EntriesIn(tree.Root()), 3u);
}

// A temporary a killed write left behind: our name, this user, older than the process.
class StaleTemporaries : public ::testing::Test {
protected:
    std::string Ours(const std::string& name) const { return std::string(kFSTemporaryPrefix) + name + ".a1B2c3"; }
    void MakeOld(const std::string& relative) const
    {
        const struct timespec old[2] = {{1000, 0}, {1000, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, m_Tree.Path(relative).c_str(), old, AT_SYMLINK_NOFOLLOW), 0);
    }
    PlatformFileTempTree m_Tree;
};

TEST_F(StaleTemporaries, WritingAFolderRemovesOnlyOurOwnLeftovers)
{
    const std::string stale = Ours("photo.jpg");
    const std::string fresh = Ours("other.jpg");
    const std::string link = Ours("linked.jpg");
    const std::string foreign = ".photo.jpg.a1B2c3";
    m_Tree.WriteFile(stale, "half written");
    MakeOld(stale);
    m_Tree.WriteFile(fresh, "being written now");
    m_Tree.WriteFile(foreign, "someone else's");
    MakeOld(foreign);
    m_Tree.MakeFolder("elsewhere");
    m_Tree.WriteFile("elsewhere/target", "not ours to delete");
    MakeOld("elsewhere/target");
    m_Tree.MakeLink(link, m_Tree.Path("elsewhere/target"));
    MakeOld(link);
    const std::string folderLike = Ours("folder");
    m_Tree.MakeFolder(folderLike);
    MakeOld(folderLike);

    ASSERT_EQ(FSWriteFileAtomically(m_Tree.Path("photo.jpg").c_str(), "new", 3), kFMNoErr);
    EXPECT_FALSE(m_Tree.Exists(stale));
    EXPECT_TRUE(m_Tree.Exists(fresh));
    EXPECT_TRUE(m_Tree.Exists(foreign));
    EXPECT_TRUE(std::filesystem::is_symlink(m_Tree.Path(link)));
    EXPECT_EQ(m_Tree.ReadFile("elsewhere/target"), "not ours to delete");
    EXPECT_TRUE(m_Tree.Exists(folderLike));
    EXPECT_EQ(m_Tree.ReadFile("photo.jpg"), "new");
}

TEST_F(StaleTemporaries, AnotherUsersLeftoverIsKept)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "handing a file to another user needs root";
    const std::string theirs = Ours("theirs.jpg");
    m_Tree.WriteFile(theirs, "x");
    MakeOld(theirs);
    ASSERT_EQ(lchown(m_Tree.Path(theirs).c_str(), 65534, 65534), 0);
    ASSERT_EQ(FSCopyFile(m_Tree.Path(theirs).c_str(), m_Tree.Path("copy").c_str(), false), kFMNoErr);
    EXPECT_TRUE(m_Tree.Exists(theirs));
}

TEST_F(StaleTemporaries, ALeftoverAWriterStillHoldsIsKept)
{
    const std::string held = Ours("held.jpg");
    m_Tree.WriteFile(held, "x");
    MakeOld(held);
    const int fd = open(m_Tree.Path(held).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    EXPECT_EQ(FSWriteFileAtomically(m_Tree.Path("f").c_str(), "x", 1), kFMNoErr);
    EXPECT_TRUE(m_Tree.Exists(held));
    close(fd);
}

TEST(FileTransfer, ALongNameStillFindsRoomForItsTemporary)
{
    PlatformFileTempTree tree;
    const std::string longName(NAME_MAX, 'n');
    EXPECT_EQ(FSWriteFileAtomically(tree.Path(longName).c_str(), "x", 1), kFMNoErr);
    EXPECT_EQ(tree.ReadFile(longName), "x");
    EXPECT_EQ(EntriesIn(tree.Root()), 1u);
}

TEST(FileTransfer, CopiesKeepTheSourceTimes)
{
    PlatformFileTempTree tree;
    tree.WriteFile("a", "x");
    const struct timespec old[2] = {{1000, 0}, {2000, 500}};
    ASSERT_EQ(utimensat(AT_FDCWD, tree.Path("a").c_str(), old, 0), 0);
    ASSERT_EQ(FSCopyFile(tree.Path("a").c_str(), tree.Path("b").c_str(), false), kFMNoErr);
    struct stat info;
    ASSERT_EQ(stat(tree.Path("b").c_str(), &info), 0);
    EXPECT_EQ(info.st_mtim.tv_sec, 2000);
    EXPECT_EQ(info.st_mtim.tv_nsec, 500);
}

TEST(FileTransfer, WritingThroughALinkReplacesItsTarget)
{
    PlatformFileTempTree tree;
    tree.MakeFolder("real");
    tree.WriteFile("real/settings.ini", "old");
    tree.MakeLink("settings.ini", tree.Path("real/settings.ini"));
    EXPECT_EQ(FSWriteFileAtomically(tree.Path("settings.ini").c_str(), "new", 3), kFMNoErr);
    EXPECT_TRUE(std::filesystem::is_symlink(tree.Path("settings.ini")));
    EXPECT_EQ(tree.ReadFile("real/settings.ini"), "new");
}

TEST(FileTransfer, TouchSetsTheModificationTimeToNow)
{
    PlatformFileTempTree tree;
    tree.WriteFile("f", "x");
    const struct timespec old[2] = {{1000, 0}, {1000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, tree.Path("f").c_str(), old, 0), 0);
    EXPECT_EQ(FSTouchModificationTime(tree.Path("f").c_str()), kFMNoErr);
    struct stat info;
    ASSERT_EQ(stat(tree.Path("f").c_str(), &info), 0);
    EXPECT_GT(info.st_mtim.tv_sec, 1000);
    EXPECT_EQ(info.st_atim.tv_sec, 1000);
    EXPECT_EQ(FSTouchModificationTime(tree.Path("missing").c_str()), kFMFileNotFoundErr);
}

TEST(FileTransfer, WorkingFolderAndPrivateTemporaryFolder)
{
    std::string cwd;
    ASSERT_EQ(FSGetWorkingFolder(cwd), kFMNoErr);
    EXPECT_EQ(cwd, std::filesystem::current_path().string());

    std::string first;
    std::string second;
    ASSERT_EQ(FSMakePrivateTemporaryFolder("lumivane-test", first), kFMNoErr);
    ASSERT_EQ(FSMakePrivateTemporaryFolder("lumivane-test", second), kFMNoErr);
    EXPECT_NE(first, second);
    struct stat info;
    ASSERT_EQ(stat(first.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(FSMakePrivateTemporaryFolder("a/b", first), kFMParamErr);
    rmdir(first.c_str());
    rmdir(second.c_str());
}

} // namespace
