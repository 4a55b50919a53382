#include "KroZMemVirtualFileIO.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include "KroZFile.h"
#include "PlatformFileTempTree.h"

namespace {

KroZFileSpecify PathIn(const PlatformFileTempTree& tree, const std::string& name)
{
    return KroZFileSpecify(tree.Path(name).c_str());
}

} // namespace

TEST(KroZMemVirtualFileIO, CreateRefusesWhatExists)
{
    PlatformFileTempTree tree;
    tree.WriteFile("taken.vm0", "keep");
    KroZMemVirtualFileIO file;
    const KroZFileSpecify taken = PathIn(tree, "taken.vm0");
    EXPECT_EQ(file.Create(&taken, 0), KROZ_ERR_VMFILE_EXISTS);
    EXPECT_EQ(tree.ReadFile("taken.vm0"), "keep");
    EXPECT_FALSE(file.IsOpen());

    const KroZFileSpecify fresh = PathIn(tree, "fresh.vm0");
    EXPECT_EQ(file.Create(&fresh, 0x100000000ull), KROZ_ERR_VMFILE_TOO_LONG);
    ASSERT_EQ(file.Create(&fresh, 1000), 0);
    EXPECT_EQ(file.GetFileSize(), 1000u);
    EXPECT_EQ(file.Create(&fresh, 0), KROZ_ERR_VMFILE_ALREADY_OPEN);
    struct stat info;
    ASSERT_EQ(stat(tree.Path("fresh.vm0").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 1000);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(file.Close(), KROZ_ERR_VMFILE_CLOSE_NOT_OPEN);
}

TEST(KroZMemVirtualFileIO, CreateThatCannotSizeLeavesNothing)
{
    PlatformFileTempTree tree;
    KroZMemVirtualFileIO file;
    const KroZFileSpecify missing = PathIn(tree, "nofolder/x.vm0");
    EXPECT_EQ(file.Create(&missing, 0), KROZ_ERR_FILE_NOT_FOUND);
    EXPECT_FALSE(file.IsOpen());

    // A file-size limit lets the file be made but not sized.
    struct rlimit previous;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = previous;
    small.rlim_cur = 1 << 20;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const KroZFileSpecify path = PathIn(tree, "big.vm0");
    const KROZSTATUS status = file.Create(&path, 2 << 20);
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, oldHandler);
    EXPECT_LT(status, 0);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(tree.Exists("big.vm0"));
}

TEST(KroZMemVirtualFileIO, ReadsWritesAndSizes)
{
    PlatformFileTempTree tree;
    KroZMemVirtualFileIO file;
    const KroZFileSpecify path = PathIn(tree, "f.vm0");
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 8, 0), KROZ_ERR_VMFILE_NOT_OPEN);
    EXPECT_EQ(file.Write(buffer, 8, 0), KROZ_ERR_VMFILE_NOT_OPEN);
    EXPECT_EQ(file.Flush(), KROZ_ERR_VMFILE_NOT_OPEN);
    EXPECT_EQ(file.Expand(8), KROZ_ERR_VMFILE_NOT_OPEN);
    ASSERT_EQ(file.Create(&path, 0), 0);

    EXPECT_EQ(file.Write("abcd", 4, 100), 0);
    EXPECT_EQ(file.Write("efgh", 4, KroZMemVirtualFileIO::kCurrentPosition), 0);
    EXPECT_EQ(file.GetFileSize(), 108u);
    EXPECT_EQ(file.Read(buffer, 8, 100), 0);
    EXPECT_EQ(std::string(buffer, 8), "abcdefgh");
    EXPECT_EQ(file.Read(buffer, 8, 104), KROZ_ERR_FILE_END);  // short: a failure
    EXPECT_EQ(file.Read(buffer, -1, 0), KROZ_ERR_INVALID_ARG);
    EXPECT_EQ(file.Write(buffer, -8, 0), KROZ_ERR_INVALID_ARG);

    EXPECT_EQ(file.Expand(108), 0);
    EXPECT_EQ(file.Expand(50), KROZ_ERR_VMFILE_SHRINK);
    EXPECT_EQ(file.Expand(4096), 0);
    EXPECT_EQ(file.SetLength(104), 0);
    EXPECT_EQ(file.GetFileSize(), 104u);
    EXPECT_EQ(file.Flush(), 0);
    EXPECT_EQ(file.Refresh(), 0);
    EXPECT_EQ(file.GetFileSize(), 104u);
    EXPECT_EQ(file.Read(buffer, 4, 100), 0);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
}

TEST(KroZMemVirtualFileIO, OpenChecksTheLength)
{
    PlatformFileTempTree tree;
    tree.WriteFile("old.vm0", std::string(300, 'x'));
    const KroZFileSpecify path = PathIn(tree, "old.vm0");
    const KroZFileSpecify missing = PathIn(tree, "none.vm0");
    KroZMemVirtualFileIO file;
    EXPECT_EQ(file.Open(&missing, KroZMemVirtualFileIO::kAnyLength), KROZ_ERR_VMFILE_NOT_FOUND);
    EXPECT_EQ(file.Open(&path, 299), KROZ_ERR_VMFILE_LENGTH);
    EXPECT_FALSE(file.IsOpen());
    ASSERT_EQ(file.Open(&path, 300), 0);
    EXPECT_EQ(file.GetFileSize(), 300u);
    EXPECT_EQ(file.Open(&path, 300), KROZ_ERR_VMFILE_ALREADY_OPEN);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(file.Open(&path, KroZMemVirtualFileIO::kAnyLength), 0);
}

TEST(KroZMemVirtualFileIO, CopiesAndDeletes)
{
    PlatformFileTempTree tree;
    KroZMemVirtualFileIO file;
    const KroZFileSpecify path = PathIn(tree, "src.vm0");
    const KroZFileSpecify copy = PathIn(tree, "copy.vm0");
    EXPECT_EQ(file.CopyToFile(&copy), KROZ_ERR_VMFILE_NOT_OPEN);
    ASSERT_EQ(file.Create(&path, 0), 0);
    std::vector<char> bytes(40000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i % 251);
    ASSERT_EQ(file.Write(bytes.data(), static_cast<int64_t>(bytes.size()), 0), 0);
    tree.WriteFile("copy.vm0", "old contents");
    ASSERT_EQ(file.CopyToFile(&copy), 0);
    EXPECT_EQ(tree.ReadFile("copy.vm0"), std::string(bytes.begin(), bytes.end()));

    EXPECT_EQ(file.Delete(&copy), 0);
    EXPECT_FALSE(tree.Exists("copy.vm0"));
    EXPECT_EQ(file.Delete(&copy), KROZ_ERR_FILE_NOT_FOUND);
}
