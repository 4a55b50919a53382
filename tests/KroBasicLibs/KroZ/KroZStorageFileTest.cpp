#include "KroZStorageFile.h"

#include <gtest/gtest.h>
#include <string>

#include "KroZStatus.h"
#include "KroZStorageMemory.h"
#include "PlatformFileTempTree.h"

namespace {

class KroZStorageFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree.WriteFile("ten", "0123456789");
        spec = KroZFileSpecify4html(tree.Path("ten").c_str());
    }

    PlatformFileTempTree tree;
    KroZFileSpecify4html spec;
};

TEST_F(KroZStorageFileTest, ReadPastTheEndDeliversWhatIsThere)
{
    KroZStorageFile storage(spec);
    ASSERT_EQ(0, storage.Open(KroZFile::EOpenPerm_Read));
    EXPECT_EQ(KroZStorage::kTypeFile, storage.GetType());
    EXPECT_EQ(10, storage.GetLength());
    ASSERT_EQ(0, storage.SetMarker(6, KroZStorage::EStorageFrom_Begin));
    char buffer[10] = {};
    int32_t count = 10;
    EXPECT_EQ(KROZ_ERR_STORAGE_END, storage.Read(buffer, count));
    EXPECT_EQ(4, count);
    EXPECT_EQ("6789", std::string(buffer, 4));
    EXPECT_EQ(10, storage.GetMarker());
    EXPECT_EQ(10, storage.GetMarker64());
}

TEST_F(KroZStorageFileTest, SeekCasesAddTheOffsetToTheEnd)
{
    KroZStorageFile storage(spec);
    ASSERT_EQ(0, storage.Open(KroZFile::EOpenPerm_Read));
    struct Case {
        int32_t offset;
        int32_t from;
        int16_t status;
        int32_t marker;  // from a marker of 4
    } const cases[] = {
        {7, KroZStorage::EStorageFrom_Begin, 0, 7},
        {-2, KroZStorage::EStorageFrom_End, 0, 8},
        {0, KroZStorage::EStorageFrom_End, 0, 10},
        {3, KroZStorage::EStorageFrom_Current, 0, 7},
        {-4, KroZStorage::EStorageFrom_Current, 0, 0},
        {5, 9, 0, 5},  // any other origin counts from the start
        {11, KroZStorage::EStorageFrom_Begin, KROZ_ERR_STORAGE_END, 4},
        {1, KroZStorage::EStorageFrom_End, KROZ_ERR_STORAGE_END, 4},
        {-5, KroZStorage::EStorageFrom_Current, KROZ_ERR_INVALID_ARG, 4},
    };
    for (Case const& c : cases) {
        ASSERT_EQ(0, storage.SetMarker(4, KroZStorage::EStorageFrom_Begin));
        EXPECT_EQ(c.status, storage.SetMarker(c.offset, KroZStorage::EStorageFrom(c.from))) << c.offset << " " << c.from;
        EXPECT_EQ(c.marker, storage.GetMarker()) << c.offset << " " << c.from;
        char byte = 0;
        int32_t one = 1;
        storage.Read(&byte, one);
        if (c.marker < 10) {
            EXPECT_EQ('0' + c.marker, byte) << "the file agrees with the marker";
        }
    }
    ASSERT_EQ(0, storage.SetMarker64(-3, KroZStorage::EStorageFrom_End));
    EXPECT_EQ(7, storage.GetMarker64());
}

TEST_F(KroZStorageFileTest, NoMovesNeedNoOpenFile)
{
    // Moves to where the marker stands answer at once, without the file system.
    KroZStorageFile storage(spec);
    EXPECT_EQ(0, storage.SetMarker(0, KroZStorage::EStorageFrom_Begin));
    EXPECT_EQ(0, storage.SetMarker(0, KroZStorage::EStorageFrom_Current));
    EXPECT_EQ(KROZ_ERR_INVALID_ARG, storage.SetMarker(1, KroZStorage::EStorageFrom_Begin));
    EXPECT_EQ(-1, storage.GetMarker());
}

TEST_F(KroZStorageFileTest, ReopeningStartsAgainAtTheBeginning)
{
    KroZStorageFile storage(spec);
    ASSERT_EQ(0, storage.Open(KroZFile::EOpenPerm_Read));
    char buffer[5];
    int32_t count = 5;
    ASSERT_EQ(0, storage.Read(buffer, count));
    ASSERT_EQ(0, storage.Close());
    ASSERT_EQ(0, storage.Open(KroZFile::EOpenPerm_Read));
    EXPECT_EQ(0, storage.GetMarker());
    ASSERT_EQ(0, storage.SetMarker(5, KroZStorage::EStorageFrom_Begin));
    count = 1;
    ASSERT_EQ(0, storage.Read(buffer, count));
    EXPECT_EQ('5', buffer[0]);
}

TEST_F(KroZStorageFileTest, AttributesFollowThePermission)
{
    KroZStorageFile storage(spec);
    EXPECT_EQ(0x1A0, storage.GetAttribute());
    ASSERT_EQ(0, storage.Open(KroZFile::EOpenPerm_Read));
    EXPECT_EQ(0x1A3, storage.GetAttribute());
    ASSERT_EQ(0, storage.Close());
    ASSERT_EQ(0, storage.Open(KroZFile::EOpenPerm_WriteNew));
    EXPECT_EQ(0x1A2, storage.GetAttribute());
}

TEST_F(KroZStorageFileTest, WritesLengthsAndTypedValues)
{
    KroZFileSpecify4html newSpec(tree.Path("new").c_str());
    KroZStorageFile storage(&newSpec);
    ASSERT_EQ(0, storage.CreateOpen(KroZFile::EOpenPerm_ReadWrite));
    EXPECT_EQ(0, storage.Write_INT32S(-2));
    EXPECT_EQ(0, storage.Write_CString("ab"));
    EXPECT_EQ(10, storage.GetMarker());
    EXPECT_EQ(0, storage.Flush());
    EXPECT_EQ(std::string("\xFE\xFF\xFF\xFF\x02\0\0\0ab", 10), tree.ReadFile("new"));
    EXPECT_EQ(0, storage.SetLength(6));
    EXPECT_EQ(6, storage.GetMarker());
    EXPECT_EQ(6, storage.GetLength());
    EXPECT_EQ(KROZ_ERR_INVALID_ARG, storage.SetLength(-1));
    ASSERT_EQ(0, storage.SetMarker(0, KroZStorage::EStorageFrom_Begin));
    int32_t value = 0;
    EXPECT_EQ(0, storage.Read_INT32S(value));
    EXPECT_EQ(-2, value);
    EXPECT_EQ(KROZ_ERR_STORAGE_END, storage.Read_INT32S(value));
    EXPECT_EQ(-2, value);
}

TEST_F(KroZStorageFileTest, AFailedTransferCountsWhatMoved)
{
    KroZStorageFile storage(spec);
    ASSERT_EQ(0, storage.Open(KroZFile::EOpenPerm_Read));
    ASSERT_EQ(0, storage.SetMarker(3, KroZStorage::EStorageFrom_Begin));
    int32_t count = 2;
    EXPECT_EQ(KROZ_ERR_INVALID_ARG, storage.Write("zz", count));
    EXPECT_EQ(0, count);
    EXPECT_EQ(3, storage.GetMarker());
}

TEST_F(KroZStorageFileTest, CopiesFromFilesButNotIntoThem)
{
    KroZStorageFile source(spec);
    ASSERT_EQ(0, source.Open(KroZFile::EOpenPerm_Read));
    ASSERT_EQ(0, source.SetMarker(2, KroZStorage::EStorageFrom_Begin));
    KroZStorageMemoryWrite memory;
    EXPECT_EQ(0, memory.CopyFrom(source, 3));
    EXPECT_EQ(10, memory.GetLength());
    EXPECT_EQ(2, source.GetMarker());
    KroZFileSpecify4html otherSpec(tree.Path("other").c_str());
    KroZStorageFile destination(otherSpec);
    ASSERT_EQ(0, destination.CreateOpen(KroZFile::EOpenPerm_ReadWrite));
    EXPECT_EQ(1, destination.CopyFrom(memory, 0));
    EXPECT_EQ(0, destination.GetLength());
}

TEST_F(KroZStorageFileTest, NamesItsFileAndFlushesOnlyWhenOpen)
{
    KroZStorageFile storage(&spec);
    EXPECT_EQ(KROZ_ERR_FILE_NOT_OPEN, storage.Flush());
    KroZFileSpecify4html location;
    EXPECT_EQ(0, storage.GetItsFileLocation(&location));
    EXPECT_STREQ(tree.Path("ten").c_str(), static_cast<char const*>(location.m_FullPathName));
    EXPECT_EQ(-1, storage.GetItsFileLocation(nullptr));
    EXPECT_EQ(-10605, KroZStorageFile::ConvertErrorNumber(KROZ_ERR_FILE_END));
    EXPECT_EQ(-10606, KroZStorageFile::ConvertErrorNumber(KROZ_ERR_FILE_DISK_FULL));
    EXPECT_EQ(-10001, KroZStorageFile::ConvertErrorNumber(KROZ_ERR_FILE_NOT_FOUND));
    EXPECT_EQ(0, KroZStorageFile::ConvertErrorNumber(0));
}

} // namespace

namespace {

TEST(KroZStorageFileKeyTest, KeysNameThePath)
{
    PlatformFileTempTree tree;
    tree.WriteFile("a", "a");
    tree.WriteFile("b", "a");
    KroZFileSpecify4html specA(tree.Path("a").c_str());
    KroZFileSpecify4html specB(tree.Path("b").c_str());
    KroZStorageFile a1(specA);
    KroZStorageFile a2(&specA);
    KroZStorageFile b(specB);
    KroZCacheManKey keyA1, keyA2, keyB;
    ASSERT_EQ(0, a1.GetCacheManKey(&keyA1));
    ASSERT_EQ(0, a2.GetCacheManKey(&keyA2));
    ASSERT_EQ(0, b.GetCacheManKey(&keyB));
    EXPECT_EQ(keyA1, keyA2);
    EXPECT_NE(keyA1, keyB);
    EXPECT_EQ(-1, a1.GetCacheManKey(nullptr));
    KroZCacheManKey other;
    other.Append(7);
    EXPECT_EQ(0, a1.SetCacheManKey(other));
    ASSERT_EQ(0, a1.GetCacheManKey(&keyA1));
    EXPECT_EQ(keyA2, keyA1);

    // The same path holding another file is another key.
    tree.WriteFile("a", "longer contents");
    KroZStorageFile replaced(specA);
    KroZCacheManKey keyReplaced;
    ASSERT_EQ(0, replaced.GetCacheManKey(&keyReplaced));
    EXPECT_NE(keyA2, keyReplaced);

    KroZStorageFile unnamed(KroZFileSpecify4html{});
    KroZCacheManKey none;
    EXPECT_EQ(-1, unnamed.GetCacheManKey(&none));
    EXPECT_EQ(1, unnamed.SetCacheManKey(other));
    EXPECT_EQ(0, unnamed.GetCacheManKey(&none));
    EXPECT_EQ(other, none);
}

TEST(KroZStorageFileKeyTest, AMissingFileIsKeyedByItsPathBytesSignExtended)
{
    PlatformFileTempTree tree;
    const std::string name = "\xC3\xA9t\xC3\xA9";
    KroZFileSpecify spec(tree.Path(name).c_str());
    KroZFile file(&spec);
    KroZCacheManKey key;
    key.Append(5);
    KroZCacheManKey expected = key;
    EXPECT_EQ(0, file.CreateCacheManKey(&key));
    for (char const byte : tree.Path(name))
        expected.Append16(static_cast<unsigned short>(int16_t(static_cast<signed char>(byte))));
    EXPECT_EQ(expected, key);
    KroZCacheManKey zeroExtended;
    zeroExtended.Append(5);
    for (unsigned char const byte : tree.Path(name))
        zeroExtended.Append16(byte);
    EXPECT_NE(zeroExtended, key);
}

} // namespace
