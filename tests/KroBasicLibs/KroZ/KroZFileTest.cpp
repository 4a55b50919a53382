#include "KroZFile.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "KroZStatus.h"
#include "PermissionsBind.h"
#include "PlatformFileTempTree.h"

namespace {

class KroZFileTest : public ::testing::Test {
protected:
    KroZFileSpecify Spec(std::string const& name) const { return KroZFileSpecify(tree.Path(name).c_str()); }

    PlatformFileTempTree tree;
};

TEST_F(KroZFileTest, OpenStatesAndTheirRefusals)
{
    tree.WriteFile("a", "abc");
    KroZFileSpecify spec = Spec("a");
    KroZFile file(&spec);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(0, file.Open(KroZFile::EOpenPerm_None));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(KROZ_ERR_FILE_NOT_OPEN, file.Close());
    EXPECT_EQ(0, file.Open(KroZFile::EOpenPerm_Read));
    EXPECT_EQ(KroZFile::EOpenPerm_Read, file.GetOpenPermission());
    EXPECT_EQ(KROZ_ERR_FILE_ALREADY_OPEN, file.Open(KroZFile::EOpenPerm_Read));
    EXPECT_EQ(KROZ_ERR_FILE_ALREADY_OPEN, file.Delete());
    EXPECT_EQ(0, file.Close());
    EXPECT_EQ(KroZFile::EOpenPerm_None, file.GetOpenPermission());
    EXPECT_EQ(0, file.Delete());
    EXPECT_FALSE(tree.Exists("a"));
    EXPECT_EQ(KROZ_ERR_FILE_NOT_FOUND, file.Delete());
    EXPECT_EQ(KROZ_ERR_FILE_NOT_FOUND, file.Open(KroZFile::EOpenPerm_Read));
}

TEST_F(KroZFileTest, EveryFileOperationNeedsAnOpenFile)
{
    KroZFileSpecify spec = Spec("closed");
    KroZFile file(&spec);
    char byte = 0;
    int32_t count = 7;
    uint32_t value = 0;
    EXPECT_EQ(KROZ_ERR_FILE_NOT_OPEN, file.Read(&byte, 1, &count));
    EXPECT_EQ(KROZ_ERR_FILE_NOT_OPEN, file.Write(&byte, 1, &count));
    EXPECT_EQ(7, count);
    EXPECT_EQ(KROZ_ERR_FILE_NOT_OPEN, file.SetPosition(0, KroZFile::ESeekFrom_Begin));
    EXPECT_EQ(KROZ_ERR_FILE_NOT_OPEN, file.GetPosition(&value));
    EXPECT_EQ(0xFFFFFFFFu, value);
    EXPECT_EQ(KROZ_ERR_FILE_NOT_OPEN, file.SetLength(0));
    EXPECT_EQ(KROZ_ERR_FILE_NOT_OPEN, file.Flush());
    EXPECT_EQ(KROZ_ERR_FILE_NOT_OPEN, file.Refresh());
}

TEST_F(KroZFileTest, ReadAtTheEndReportsThePartialCount)
{
    tree.WriteFile("a", std::string(100, 'x') + std::string(40, 'y'));
    KroZFileSpecify spec = Spec("a");
    KroZFile file(&spec);
    ASSERT_EQ(0, file.Open(KroZFile::EOpenPerm_Read));
    ASSERT_EQ(0, file.SetPosition(100, KroZFile::ESeekFrom_Begin));
    char buffer[100];
    int32_t count = -1;
    EXPECT_EQ(KROZ_ERR_FILE_END, file.Read(buffer, 100, &count));
    EXPECT_EQ(40, count);
    EXPECT_EQ(std::string(40, 'y'), std::string(buffer, 40));
    uint32_t position = 0;
    EXPECT_EQ(0, file.GetPosition(&position));
    EXPECT_EQ(140u, position);
    // Written to a file open for reading: a failure with the count untouched.
    count = -1;
    EXPECT_EQ(KROZ_ERR_INVALID_ARG, file.Write("z", 1, &count));
    EXPECT_EQ(-1, count);
}

TEST_F(KroZFileTest, SeekOriginsOfTheFile)
{
    tree.WriteFile("a", "0123456789");
    KroZFileSpecify spec = Spec("a");
    KroZFile file(&spec);
    ASSERT_EQ(0, file.Open(KroZFile::EOpenPerm_ReadWrite));
    struct Case {
        int32_t offset;
        int32_t from;
        int16_t status;
        uint32_t position;  // from a position of 4
    } const cases[] = {
        {6, KroZFile::ESeekFrom_Begin, 0, 6},   {-2, KroZFile::ESeekFrom_End, 0, 8},
        {3, KroZFile::ESeekFrom_Current, 0, 7}, {9, 7, 0, 4},
        {1, KroZFile::ESeekFrom_End, KROZ_ERR_FILE_END, 4},
        {-5, KroZFile::ESeekFrom_Current, KROZ_ERR_INVALID_ARG, 4},
    };
    for (Case const& c : cases) {
        ASSERT_EQ(0, file.SetPosition(4, KroZFile::ESeekFrom_Begin));
        EXPECT_EQ(c.status, file.SetPosition(c.offset, KroZFile::ESeekFrom(c.from))) << c.offset << " " << c.from;
        uint32_t position = 0;
        EXPECT_EQ(0, file.GetPosition(&position));
        EXPECT_EQ(c.position, position) << c.offset << " " << c.from;
    }
}

TEST_F(KroZFileTest, PermissionThreeStartsTheFileAfresh)
{
    tree.WriteFile("a", "old contents");
    KroZFileSpecify spec = Spec("a");
    KroZFile file(&spec);
    ASSERT_EQ(0, file.Open(KroZFile::EOpenPerm_WriteNew));
    EXPECT_EQ("", tree.ReadFile("a"));
    int32_t written = 0;
    EXPECT_EQ(0, file.Write("new", 3, &written));
    EXPECT_EQ(3, written);
    // Refresh keeps what was written and the position.
    EXPECT_EQ(0, file.Refresh());
    EXPECT_EQ(KroZFile::EOpenPerm_WriteNew, file.GetOpenPermission());
    uint32_t position = 0;
    EXPECT_EQ(0, file.GetPosition(&position));
    EXPECT_EQ(3u, position);
    EXPECT_EQ(0, file.Write("!", 1, &written));
    EXPECT_EQ(0, file.Close());
    EXPECT_EQ("new!", tree.ReadFile("a"));
    // Permission 3 also makes a file that is not there.
    KroZFileSpecify missing = Spec("b");
    KroZFile fresh(&missing);
    EXPECT_EQ(0, fresh.Open(KroZFile::EOpenPerm_WriteNew));
    EXPECT_TRUE(tree.Exists("b"));
}

TEST_F(KroZFileTest, AFailedWriteOpenReportsItsError)
{
    // No access-control list to strip and no second attempt: the first failure is the answer.
    tree.MakeFolder("dir");
    KroZFileSpecify folderSpec = Spec("dir");
    KroZFile folder(&folderSpec);
    EXPECT_EQ(KROZ_ERR_FILE_NOT_FOUND, folder.Open(KroZFile::EOpenPerm_ReadWrite));
    EXPECT_FALSE(folder.IsOpen());
    KroZFileSpecify missingSpec = Spec("missing");
    KroZFile missing(&missingSpec);
    EXPECT_EQ(KROZ_ERR_FILE_NOT_FOUND, missing.Open(KroZFile::EOpenPerm_ReadWrite));
    tree.WriteFile("ro", "keep");
    chmod(tree.Path("ro").c_str(), 0444);
    KroZFileSpecify readOnlySpec = Spec("ro");
    KroZFile readOnly(&readOnlySpec);
    {
        PermissionsBind bind;
        ASSERT_TRUE(bind.Holds());
        EXPECT_EQ(KROZ_ERR_INVALID_ARG, readOnly.Open(KroZFile::EOpenPerm_ReadWrite));
    }
    EXPECT_FALSE(readOnly.IsOpen());
    EXPECT_EQ("keep", tree.ReadFile("ro"));
}

TEST_F(KroZFileTest, CreateRefusesAnExistingNameAndCreateOpenOpensIt)
{
    tree.WriteFile("a", "keep");
    tree.MakeFolder("dir");
    KroZFileSpecify spec = Spec("a");
    KroZFile file(&spec);
    EXPECT_EQ(KROZ_ERR_FILE_DUPLICATE, file.Create(KroZFile::EOpenPerm_ReadWrite));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(0, file.CreateOpen(KroZFile::EOpenPerm_ReadWrite));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ("keep", tree.ReadFile("a"));
    KroZFileSpecify folderSpec = Spec("dir");
    KroZFile folder(&folderSpec);
    EXPECT_EQ(KROZ_ERR_FILE_DUPLICATE, folder.Create(KroZFile::EOpenPerm_ReadWrite));
    EXPECT_TRUE(folder.IsExist());
    KroZFileSpecify newSpec = Spec("c");
    KroZFile created(&newSpec);
    EXPECT_EQ(0, created.Create(KroZFile::EOpenPerm_ReadWrite));
    EXPECT_TRUE(created.IsOpen());
    EXPECT_TRUE(tree.Exists("c"));
}

TEST_F(KroZFileTest, LengthsOpenAndClosed)
{
    tree.WriteFile("a", "0123456789");
    KroZFileSpecify spec = Spec("a");
    KroZFile file(&spec);
    uint32_t length = 0;
    EXPECT_EQ(0, file.GetLength(&length));
    EXPECT_EQ(10u, length);
    ASSERT_EQ(0, file.Open(KroZFile::EOpenPerm_ReadWrite));
    EXPECT_EQ(0, file.SetLength(4));
    EXPECT_EQ(0, file.GetLength(&length));
    EXPECT_EQ(4u, length);
    EXPECT_EQ("0123", tree.ReadFile("a"));

    KroZFileSpecify missingSpec = Spec("missing");
    KroZFile missing(&missingSpec);
    length = 0;
    EXPECT_EQ(KROZ_ERR_FILE_NOT_FOUND, missing.GetLength(&length));
    EXPECT_EQ(0xFFFFFFFFu, length);
}

TEST_F(KroZFileTest, RenameTakesTheOtherNameIntoItsOwnFolder)
{
    tree.MakeFolder("here");
    tree.MakeFolder("there");
    tree.WriteFile("here/a.taf", "data");
    KroZFileSpecify spec = Spec("here/a.taf");
    KroZFileSpecify nameSpec = Spec("there/b.klf");
    KroZFile file(&spec);
    KroZFile nameSource(&nameSpec);
    ASSERT_EQ(0, file.Open(KroZFile::EOpenPerm_Read));
    EXPECT_EQ(0, file.Rename(&nameSource));
    EXPECT_EQ("data", tree.ReadFile("here/b.klf"));
    EXPECT_FALSE(tree.Exists("here/a.taf"));
    EXPECT_FALSE(tree.Exists("there/b.klf"));
    // An existing name is never replaced.
    tree.WriteFile("here/c", "c");
    KroZFileSpecify renamedSpec = Spec("here/b.klf");
    KroZFileSpecify cSpec = Spec("here/c");
    KroZFile renamed(&renamedSpec);
    KroZFile c(&cSpec);
    EXPECT_EQ(KROZ_ERR_FILE_DUPLICATE, renamed.Rename(&c));
    EXPECT_EQ("c", tree.ReadFile("here/c"));
}

TEST(KroZFileExtTest, EngineImageExtensions)
{
    struct Case {
        char const* text;
        int expected;
    } const cases[] = {
        {"taf", 1}, {".KLF", 1}, {"Tgf", 1}, {".tci", 1}, {"tafx", 0}, {"..taf", 0},
        {"", 0},    {".", 0},    {"jpg", 0}, {nullptr, 0},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.expected, KroZFile::IsKROImageExt(c.text)) << (c.text ? c.text : "(null)");
    int count = 0;
    char const* const* table = KroZFile::GetKROImageExt(count);
    ASSERT_EQ(11, count);
    EXPECT_STREQ("taf", table[0]);
    EXPECT_STREQ("tgf", table[10]);
}

TEST(KroZFileStatusTest, FileManagerResultsMapToEngineStatuses)
{
    struct Case {
        OSErr err;
        int16_t status;
    } const cases[] = {
        {0, 0},        {-34, -10511}, {-35, -10506}, {-37, -10505}, {-38, -10509}, {-39, -10510},
        {-42, -10508}, {-43, -10504}, {-44, -10513}, {-45, -10512}, {-48, -10501}, {-49, -10507},
        {-36, -10001}, {-54, -10001}, {1, -10001},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.status, KroZFile::ConvertFileError(c.err)) << c.err;
}

TEST_F(KroZFileTest, File64WorksInSixtyFourBitsOnly)
{
    KroZFileSpecify spec = Spec("big");
    KroZFile64 file(&spec);
    ASSERT_EQ(0, file.CreateOpen(KroZFile::EOpenPerm_ReadWrite));
    int32_t count = 0;
    uint32_t value = 0;
    EXPECT_EQ(-1, file.Write("x", 1, &count));
    EXPECT_EQ(-1, file.Read(&value, 1, &count));
    EXPECT_EQ(-1, file.SetPosition(0, KroZFile::ESeekFrom_Begin));
    EXPECT_EQ(-1, file.GetPosition(&value));
    EXPECT_EQ(-1, file.SetLength(1));
    EXPECT_EQ(-1, file.GetLength(&value));

    // A sparse length past 4 GiB survives in full; the 32-bit view of it is refused.
    const uint64_t big = (uint64_t(1) << 32) + 16;
    ASSERT_EQ(0, file.SetLength64(big));
    uint64_t length = 0;
    EXPECT_EQ(0, file.GetLength64(&length));
    EXPECT_EQ(big, length);
    ASSERT_EQ(0, file.SetPosition64(-6, KroZFile::ESeekFrom_End));
    int64_t written = 0;
    EXPECT_EQ(0, file.Write64("tail", 4, &written));
    EXPECT_EQ(4, written);
    uint64_t position = 0;
    EXPECT_EQ(0, file.GetPosition64(&position));
    EXPECT_EQ(big - 2, position);
    ASSERT_EQ(0, file.SetPosition64(-6, KroZFile::ESeekFrom_End));
    char buffer[8] = {};
    int64_t read = 0;
    EXPECT_EQ(KROZ_ERR_FILE_END, file.Read64(buffer, 8, &read));
    EXPECT_EQ(6, read);
    EXPECT_EQ(std::string("tail\0\0", 6), std::string(buffer, 6));
    KroZFile plain(&spec);
    uint32_t cut = 0;
    EXPECT_EQ(KROZ_ERR_OUT_OF_RANGE, plain.GetLength(&cut));
    EXPECT_EQ(0xFFFFFFFFu, cut);
}

} // namespace
