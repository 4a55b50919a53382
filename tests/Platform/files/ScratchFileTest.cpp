#include "ScratchFile.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "PlatformFileTempTree.h"

namespace {
constexpr OSErr kFileNotOpenErr = -38;
constexpr OSErr kEndOfFileErr = -39;
constexpr OSErr kFileNotFoundErr = -43;
constexpr OSErr kDuplicateNameErr = -48;
constexpr OSErr kParamErr = -50;
}

TEST(ScratchFile, CreatesPrivateFileOnlyWhereNothingExists)
{
    PlatformFileTempTree tree;
    tree.WriteFile("taken", "keep");
    ScratchFile file;
    EXPECT_EQ(file.Create(tree.Path("taken").c_str()), kDuplicateNameErr);
    EXPECT_EQ(tree.ReadFile("taken"), "keep");
    EXPECT_EQ(file.Create(tree.Path("missing/x").c_str()), kFileNotFoundErr);

    ASSERT_EQ(file.Create(tree.Path("new").c_str()), 0);
    EXPECT_EQ(file.Create(tree.Path("other").c_str()), kParamErr);
    struct stat info;
    ASSERT_EQ(stat(tree.Path("new").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(file.Close(), kFileNotOpenErr);
}

TEST(ScratchFile, TransfersWholeBuffersAtPositions)
{
    PlatformFileTempTree tree;
    ScratchFile file;
    ASSERT_EQ(file.Create(tree.Path("f").c_str()), 0);
    std::vector<unsigned char> block(65536);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<unsigned char>(i * 7);
    ASSERT_EQ(file.WriteAt(block.data(), block.size(), 3 * 65536), 0);
    uint64_t length = 0;
    ASSERT_EQ(file.GetLength(&length), 0);
    EXPECT_EQ(length, 4u * 65536);
    std::vector<unsigned char> back(65536);
    ASSERT_EQ(file.ReadAt(back.data(), back.size(), 3 * 65536), 0);
    EXPECT_EQ(back, block);

    EXPECT_EQ(file.ReadAt(back.data(), back.size(), 3 * 65536 + 1), kEndOfFileErr);  // short read fails
    ASSERT_EQ(file.SetLength(65536), 0);
    EXPECT_EQ(file.ReadAt(back.data(), back.size(), 3 * 65536), kEndOfFileErr);
    EXPECT_EQ(file.Flush(), 0);

    ScratchFile again;
    ASSERT_EQ(again.Open(tree.Path("f").c_str()), 0);
    ASSERT_EQ(again.GetLength(&length), 0);
    EXPECT_EQ(length, 65536u);
    EXPECT_EQ(ScratchFile::Remove(tree.Path("f").c_str()), 0);
    EXPECT_FALSE(ScratchFile::Exists(tree.Path("f").c_str()));
    EXPECT_EQ(ScratchFile::Remove(tree.Path("f").c_str()), kFileNotFoundErr);
}

TEST(ScratchFile, ClosedFileRefusesEverything)
{
    ScratchFile file;
    unsigned char byte = 0;
    uint64_t length = 0;
    EXPECT_EQ(file.ReadAt(&byte, 1, 0), kFileNotOpenErr);
    EXPECT_EQ(file.WriteAt(&byte, 1, 0), kFileNotOpenErr);
    EXPECT_EQ(file.SetLength(0), kFileNotOpenErr);
    EXPECT_EQ(file.GetLength(&length), kFileNotOpenErr);
    EXPECT_EQ(file.Flush(), kFileNotOpenErr);
    EXPECT_EQ(file.Open("/nonexistent/x"), kFileNotFoundErr);
}
