#include "KroZStorageWriteBack.h"

#include <gtest/gtest.h>

#include <string>

#include "KroZStorageMemory.h"
#include "PlatformFileTempTree.h"

namespace {

class KroZStorageWriteBackTest : public ::testing::Test {
protected:
    // A file of `contents` opened for reading and writing, owned by the caller.
    KroZStorageFile* OpenFile(std::string const& contents)
    {
        m_Tree.WriteFile("out", contents);
        auto* pFile = new KroZStorageFile(KroZFileSpecify4html(m_Tree.Path("out").c_str()));
        EXPECT_EQ(pFile->Open(KroZFile::EOpenPerm_ReadWrite), 0);
        return pFile;
    }
    std::string OnDisk() const { return m_Tree.ReadFile("out"); }

    static int16_t Put(KroZStorage& s, std::string const& text)
    {
        int32_t n = static_cast<int32_t>(text.size());
        int16_t status = s.Write(text.data(), n);
        EXPECT_EQ(n, static_cast<int32_t>(text.size()));
        return status;
    }

    PlatformFileTempTree m_Tree;
};

TEST_F(KroZStorageWriteBackTest, APatchBeforeTheEndKeepsTheBytesAfterIt)
{
    KroZStorageWriteBack wb(OpenFile(""), true, 1000);
    std::string hundred(100, 'a');
    ASSERT_EQ(Put(wb, hundred), 0);
    ASSERT_EQ(wb.SetMarker(10, KroZStorage::EStorageFrom_Begin), 0);
    ASSERT_EQ(Put(wb, "PPPP"), 0);
    EXPECT_EQ(wb.GetMarker(), 14);
    EXPECT_EQ(OnDisk(), "");  // still buffered
    ASSERT_EQ(wb.Flush(), 0);
    hundred.replace(10, 4, "PPPP");
    EXPECT_EQ(OnDisk(), hundred);
    EXPECT_EQ(wb.GetMarker(), 14);

    // Writing on continues at the patch position.
    ASSERT_EQ(Put(wb, "Q"), 0);
    ASSERT_EQ(wb.SetMarker(0, KroZStorage::EStorageFrom_End), 0);
    hundred[14] = 'Q';
    EXPECT_EQ(OnDisk(), hundred);
    EXPECT_EQ(wb.GetMarker(), 100);
}

TEST_F(KroZStorageWriteBackTest, MovingBackToTheEndBeforeFlushingAlsoWorks)
{
    KroZStorageWriteBack wb(OpenFile(""), true, 1000);
    std::string hundred(100, 'b');
    Put(wb, hundred);
    wb.SetMarker(10, KroZStorage::EStorageFrom_Begin);
    Put(wb, "PPPP");
    ASSERT_EQ(wb.SetMarker(100, KroZStorage::EStorageFrom_Begin), 0);
    ASSERT_EQ(wb.Close(), 0);
    hundred.replace(10, 4, "PPPP");
    EXPECT_EQ(OnDisk(), hundred);
}

TEST_F(KroZStorageWriteBackTest, WritesAsLargeAsTheBufferPassStraightThrough)
{
    KroZStorageFile* pFile = OpenFile("");
    KroZStorageWriteBack wb(pFile, true, 16);
    Put(wb, "12");
    ASSERT_EQ(Put(wb, std::string(16, 'x')), 0);
    EXPECT_EQ(OnDisk(), "12" + std::string(16, 'x'));
    EXPECT_EQ(wb.GetMarker(), pFile->GetMarker());
    EXPECT_EQ(wb.GetMarker(), 18);

    // Smaller writes fill the buffer and go out whenever it is full.
    std::string many;
    for (int i = 0; i < 40; ++i) {
        many += static_cast<char>('A' + i % 26);
    }
    for (char c : many) {
        Put(wb, std::string(1, c));
    }
    EXPECT_EQ(OnDisk(), "12" + std::string(16, 'x') + many.substr(0, 32));
    ASSERT_EQ(wb.Flush(), 0);
    EXPECT_EQ(OnDisk(), "12" + std::string(16, 'x') + many);
}

TEST_F(KroZStorageWriteBackTest, ReadsAndMovesOutsideTheBufferFlushFirst)
{
    KroZStorageWriteBack wb(OpenFile(std::string(100, '.')), true, 64);
    Put(wb, "head");
    // Beyond the buffered data: the file's own bytes there must survive.
    ASSERT_EQ(wb.SetMarker(50, KroZStorage::EStorageFrom_Begin), 0);
    Put(wb, "mid");
    ASSERT_EQ(wb.SetMarker(-2, KroZStorage::EStorageFrom_End), 0);  // end + offset
    EXPECT_EQ(wb.GetMarker(), 98);
    std::string expected(100, '.');
    expected.replace(0, 4, "head");
    expected.replace(50, 3, "mid");
    EXPECT_EQ(OnDisk(), expected);

    Put(wb, "zz");
    wb.SetMarker(0, KroZStorage::EStorageFrom_Begin);
    char out[5] = {};
    int32_t n = 4;
    ASSERT_EQ(wb.Read(out, n), 0);
    EXPECT_EQ(std::string(out, 4), "head");
    EXPECT_EQ(wb.GetMarker(), 4);
    expected.replace(98, 2, "zz");
    EXPECT_EQ(OnDisk(), expected);
    EXPECT_EQ(wb.GetLength(), 100);
    EXPECT_EQ(wb.GetType(), 9);
}

// From the end the offset is added to the file's end; outside the buffered data the file decides.
TEST_F(KroZStorageWriteBackTest, SeekAndClampCases)
{
    struct Case {
        int32_t from;
        int32_t offset;
        int32_t marker;  // from a marker of 50 over a 100-byte file
        int16_t status;
    };
    const Case cases[] = {
        {1, 5, 5, 0},        {1, -5, 50, -10001},  {1, 200, 50, -10605}, {2, 5, 50, -10605},
        {2, -5, 95, 0},      {2, 0, 100, 0},       {3, 7, 57, 0},        {3, -70, 50, -10001},
        {3, 60, 50, -10605}, {0, 10, 50, 0},       {9, 10, 50, 0},
    };
    for (Case const& c : cases) {
        KroZStorageWriteBack wb(OpenFile(std::string(100, '.')), true, 64);
        ASSERT_EQ(wb.SetMarker(50, KroZStorage::EStorageFrom_Begin), 0);
        EXPECT_EQ(wb.SetMarker(c.offset, static_cast<KroZStorage::EStorageFrom>(c.from)), c.status)
            << "from " << c.from << " offset " << c.offset;
        EXPECT_EQ(wb.GetMarker(), c.marker) << "from " << c.from << " offset " << c.offset;
    }
}

TEST_F(KroZStorageWriteBackTest, WithoutAWrappedStorageEverythingIsRefused)
{
    KroZStorageWriteBack wb(nullptr, false, 64);
    char byte = 0;
    int32_t n = 1;
    EXPECT_EQ(wb.Write(&byte, n), -1);
    EXPECT_EQ(wb.Read(&byte, n), -1);
    EXPECT_EQ(wb.SetMarker(0, KroZStorage::EStorageFrom_Begin), -1);
    EXPECT_EQ(wb.GetMarker(), -1);
    EXPECT_EQ(wb.GetLength(), -1);
    EXPECT_EQ(wb.SetLength(0), -1);
    EXPECT_EQ(wb.Flush(), -1);
    EXPECT_EQ(wb.Open(KroZFile::EOpenPerm_Read), -1);
    EXPECT_EQ(wb.CreateOpen(KroZFile::EOpenPerm_Read), -1);
    EXPECT_EQ(wb.Close(), 0);
    EXPECT_EQ(wb.GetItsFileLocation(nullptr), -1);
    EXPECT_EQ(wb.GetCacheManKey(nullptr), -1);
}

TEST_F(KroZStorageWriteBackTest, AttachedStoragesAreDrivenAndHandedBack)
{
    KroZStorageFile* pFile = OpenFile("");
    pFile->Close();
    {
        KroZStorageWriteBack wb(nullptr, false, 8);
        wb.AttachStorage(pFile, false, 32);
        ASSERT_EQ(wb.Open(KroZFile::EOpenPerm_ReadWrite), 0);
        Put(wb, "kept");
        wb.DetachStorage();
        EXPECT_EQ(OnDisk(), "kept");
    }
    EXPECT_TRUE(pFile->IsOpen());
    delete pFile;
}

}  // namespace
