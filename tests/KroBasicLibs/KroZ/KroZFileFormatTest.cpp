#include "KroZFileFormat.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "KroZFile.h"
#include "KroZFileSpecify.h"
#include "KroZStatus.h"
#include "KroZStorageMemory.h"
#include "PlatformFileTempTree.h"

namespace {

std::string Word(uint32_t value, bool bigEndian = false)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[size_t(bigEndian ? 3 - i : i)] = char(value >> (8 * i));
    return bytes;
}

std::string FileHeader(uint32_t byteOrder, uint32_t version, uint32_t headerSize, bool bigEndian = false)
{
    return std::string("KRO Multi purpose file format.\x1A\0", 32) + std::string(32, '\0') + Word(byteOrder) +
           Word(version, bigEndian) + Word(headerSize, bigEndian);
}

std::string SessionHeader(uint32_t length, uint32_t type, uint32_t subType, bool bigEndian = false)
{
    return Word(length, bigEndian) + Word(1, bigEndian) + Word(type, bigEndian) + Word(subType, bigEndian) +
           Word(20, bigEndian);
}

class KroZFileFormatTest : public ::testing::Test {
protected:
    KroZFileSpecify Spec(std::string const& name) const { return KroZFileSpecify(tree.Path(name).c_str()); }

    PlatformFileTempTree tree;
};

TEST_F(KroZFileFormatTest, AnEmptyContainerIsItsHeader)
{
    KroZFileSpecify spec = Spec("c");
    KroZFileFormat format;
    ASSERT_EQ(0, format.Create(&spec));
    EXPECT_EQ(KROZ_ERR_FORMAT_CREATE, format.Create(&spec));
    EXPECT_EQ(KROZ_ERR_FORMAT_OPEN, format.OpenForRead(&spec));
    EXPECT_FALSE(format.IsNeedLBConv());
    ASSERT_EQ(0, format.Close());
    EXPECT_EQ(KROZ_ERR_FORMAT_CLOSE, format.Close());
    EXPECT_EQ(FileHeader(0, 1, 76), tree.ReadFile("c"));
    _KROZFILEFORMAT_HEADER header;
    KroZFileFormat::InitFileHeader(&header);
    EXPECT_EQ(0, std::memcmp(FileHeader(0, 1, 76).data(), &header, 76));
}

TEST_F(KroZFileFormatTest, TwoSessionsLayOutByteForByte)
{
    KroZFileSpecify spec = Spec("c");
    const std::string data(100, 'd');
    {
        KroZFileFormat format;
        ASSERT_EQ(0, format.Create(&spec));
        ASSERT_EQ(0, format.BeginSession(0x54455354, 7));
        EXPECT_EQ(KROZ_ERR_FORMAT_BEGIN_SESSION, format.BeginSession(1, 1));
        ASSERT_EQ(0, format.Write(data.data(), 60));
        ASSERT_EQ(0, format.Write(data.data() + 60, 40));
        ASSERT_EQ(0, format.EndSession());
        EXPECT_EQ(KROZ_ERR_FORMAT_END_SESSION, format.EndSession());
        EXPECT_EQ(KROZ_ERR_FORMAT_WRITE, format.Write("x", 1));
        ASSERT_EQ(0, format.BeginSession(2, 3));
        ASSERT_EQ(0, format.EndSession());
        uint32_t size = 0;
        EXPECT_EQ(0, format.GetFileSize(&size));
        EXPECT_EQ(216u, size);
        ASSERT_EQ(0, format.Close());
    }
    const std::string expected =
        FileHeader(0, 1, 76) + SessionHeader(120, 0x54455354, 7) + data + SessionHeader(20, 2, 3);
    ASSERT_EQ(216u, expected.size());
    EXPECT_EQ(expected, tree.ReadFile("c"));

    KroZFileFormat format;
    ASSERT_EQ(0, format.OpenForRead(&spec));
    uint32_t type = 0, subType = 0, length = 0;
    ASSERT_EQ(0, format.ReadSessionHeader(&type, &subType, &length));
    EXPECT_EQ(0x54455354u, type);
    EXPECT_EQ(7u, subType);
    EXPECT_EQ(100u, length);
    std::string read(100, '\0');
    ASSERT_EQ(0, format.Read(read.data(), 100));
    EXPECT_EQ(data, read);
    ASSERT_EQ(0, format.ReadSessionHeader(&type, &subType, &length));
    EXPECT_EQ(2u, type);
    EXPECT_EQ(0u, length);
    EXPECT_EQ(KROZ_ERR_FILE_END, format.ReadSessionHeader(nullptr, nullptr, nullptr));
}

TEST_F(KroZFileFormatTest, UndoGivesTheSessionHeaderBackOnce)
{
    tree.WriteFile("c", FileHeader(0, 1, 76) + SessionHeader(24, 5, 6) + "abcd" + SessionHeader(20, 8, 9));
    KroZFileSpecify spec = Spec("c");
    KroZFileFormat format;
    ASSERT_EQ(0, format.OpenForRead(&spec));
    EXPECT_EQ(KROZ_ERR_FORMAT_UNDO, format.UndoReadSessionHeader());
    uint32_t type = 0, subType = 0, length = 0;
    ASSERT_EQ(0, format.ReadSessionHeader(&type, &subType, &length));
    EXPECT_EQ(0, format.UndoReadSessionHeader());
    EXPECT_EQ(KROZ_ERR_FORMAT_UNDO, format.UndoReadSessionHeader());
    uint32_t again[3] = {};
    ASSERT_EQ(0, format.ReadSessionHeader(&again[0], &again[1], &again[2]));
    EXPECT_EQ(5u, again[0]);
    EXPECT_EQ(6u, again[1]);
    EXPECT_EQ(4u, again[2]);
    char bytes[4];
    ASSERT_EQ(0, format.Read(bytes, 4));
    EXPECT_EQ("abcd", std::string(bytes, 4));
    ASSERT_EQ(0, format.ReadSessionHeader(&type, nullptr, nullptr));
    EXPECT_EQ(8u, type);
}

TEST_F(KroZFileFormatTest, ABigEndianFileIsConvertedButItsDataIsNot)
{
    const std::string bytes = FileHeader(0xFFFFFFFF, 1, 76, true) + SessionHeader(28, 0x01020304, 5, true) +
                              Word(0x11223344, true) + Word(0x55667788, true) + SessionHeader(20, 9, 10, true);
    tree.WriteFile("be", bytes);
    KroZFileSpecify spec = Spec("be");
    KroZFileFormat format;
    ASSERT_EQ(0, format.OpenForRead(&spec));
    EXPECT_TRUE(format.IsNeedLBConv());
    uint32_t type = 0, subType = 0, length = 0;
    ASSERT_EQ(0, format.ReadSessionHeader(&type, &subType, &length));
    EXPECT_EQ(0x01020304u, type);
    EXPECT_EQ(5u, subType);
    EXPECT_EQ(8u, length);
    uint8_t data[8];
    ASSERT_EQ(0, format.Read(data, 8));
    EXPECT_EQ(0x11, data[0]);
    EXPECT_EQ(0x88, data[7]);
    ASSERT_EQ(0, format.ReadSessionHeader(&type, &subType, &length));
    EXPECT_EQ(9u, type);
    EXPECT_EQ(10u, subType);
    EXPECT_EQ(0u, length);

    // The same bytes inside a larger stream, through the storage back end.
    const std::string stream = "prefix" + bytes;
    KroZStorageMemBrowse memory(stream.data(), uint32_t(stream.size()));
    memory.SetMarker(6, KroZStorage::EStorageFrom_Begin);
    KroZFileFormat_Storage embedded(memory);
    EXPECT_TRUE(embedded.IsNeedLBConv());
    ASSERT_EQ(0, embedded.ReadSessionHeader(&type, nullptr, &length));
    EXPECT_EQ(0x01020304u, type);
    EXPECT_EQ(8u, length);
}

TEST_F(KroZFileFormatTest, HeadersAreCheckedByVersionOnly)
{
    struct Case {
        std::string header;
        int16_t status;
    } const cases[] = {
        {FileHeader(0, 2, 76), KROZ_ERR_FORMAT_VERSION},
        {FileHeader(0xFFFFFFFF, 1, 76), KROZ_ERR_FORMAT_VERSION},  // version 0x01000000 once swapped
        {"XYZ!" + FileHeader(0, 1, 76).substr(4), KROZ_OK},
        {FileHeader(0, 1, 76).substr(0, 50), KROZ_ERR_FILE_END},
    };
    for (Case const& c : cases) {
        tree.WriteFile("h", c.header);
        KroZFileSpecify spec = Spec("h");
        KroZFileFormat format;
        EXPECT_EQ(c.status, format.OpenForRead(&spec));
        EXPECT_EQ(c.status == KROZ_OK ? int16_t(KROZ_OK) : int16_t(KROZ_ERR_FORMAT_CLOSE), format.Close());
        // A refused header closes the file again, so another open may follow.
        if (c.status != KROZ_OK) {
            EXPECT_EQ(c.status, format.OpenForRead(&spec));
        }
    }
}

TEST_F(KroZFileFormatTest, TheHeaderSizeWordPlacesTheFirstSession)
{
    tree.WriteFile("c", FileHeader(0, 1, 100) + std::string(24, 'x') + SessionHeader(20, 42, 0));
    KroZFileSpecify spec = Spec("c");
    KroZFileFormat format;
    ASSERT_EQ(0, format.OpenForRead(&spec));
    uint32_t type = 0;
    ASSERT_EQ(0, format.ReadSessionHeader(&type, nullptr, nullptr));
    EXPECT_EQ(42u, type);
}

TEST_F(KroZFileFormatTest, DamagedSessionLengthsEndTheWalk)
{
    struct Case {
        std::string file;
    } const cases[] = {
        {FileHeader(0, 1, 76) + SessionHeader(0, 1, 0) + "data"},   // never ended
        {FileHeader(0, 1, 76) + SessionHeader(19, 1, 0) + "data"},  // shorter than its header
        {FileHeader(0, 1, 0) + SessionHeader(20, 1, 0)},             // first session inside the header
        {FileHeader(0, 1, 76) + SessionHeader(0xFFFFFFF0, 1, 0)},    // leads past 2 GiB
    };
    for (Case const& c : cases) {
        tree.WriteFile("c", c.file);
        KroZFileSpecify spec = Spec("c");
        KroZFileFormat format;
        ASSERT_EQ(0, format.OpenForRead(&spec));
        int16_t status = 0;
        for (int step = 0; step < 4 && status == 0; ++step)
            status = format.ReadSessionHeader(nullptr, nullptr, nullptr);
        EXPECT_NE(0, status) << "the walk ends";
        EXPECT_NE(0, format.ReadSessionHeader(nullptr, nullptr, nullptr)) << "and stays ended";
    }
}

TEST_F(KroZFileFormatTest, ASessionShorterThanItsHeaderIsRefusedAtOnce)
{
    for (uint32_t length : {1u, 2u, 10u, 19u}) {
        tree.WriteFile("c", FileHeader(0, 1, 76) + SessionHeader(length, 1, 0) + std::string(40, 'd'));
        KroZFileSpecify spec = Spec("c");
        KroZFileFormat format;
        ASSERT_EQ(0, format.OpenForRead(&spec));
        uint32_t type = 99;
        EXPECT_EQ(KROZ_ERR_FORMAT_SESSION_HEADER, format.ReadSessionHeader(&type, nullptr, nullptr)) << length;
        EXPECT_EQ(99u, type) << length;
        EXPECT_EQ(KROZ_ERR_FORMAT_SESSION_HEADER, format.ReadSessionHeader(nullptr, nullptr, nullptr)) << length;
    }
}

TEST_F(KroZFileFormatTest, ASessionLeftOpenKeepsLengthZeroAndIsRefused)
{
    KroZFileSpecify spec = Spec("c");
    {
        KroZFileFormat format;
        ASSERT_EQ(0, format.Create(&spec));
        ASSERT_EQ(0, format.BeginSession(1, 2));
        ASSERT_EQ(0, format.Write("abc", 3));
    }
    EXPECT_EQ(FileHeader(0, 1, 76) + SessionHeader(0, 1, 2) + "abc", tree.ReadFile("c"));
    KroZFileFormat format;
    ASSERT_EQ(0, format.OpenForRead(&spec));
    EXPECT_EQ(KROZ_ERR_FORMAT_SESSION_HEADER, format.ReadSessionHeader(nullptr, nullptr, nullptr));
    EXPECT_EQ(KROZ_ERR_FORMAT_SESSION_HEADER, format.ReadSessionHeader(nullptr, nullptr, nullptr));
}

TEST_F(KroZFileFormatTest, OpenAndSessionRulesAndTheirStatuses)
{
    KroZFileFormat closed;
    char byte = 0;
    uint32_t size = 0;
    EXPECT_EQ(KROZ_ERR_FORMAT_BEGIN_SESSION, closed.BeginSession(1, 1));
    EXPECT_EQ(KROZ_ERR_FORMAT_WRITE, closed.Write(&byte, 1));
    EXPECT_EQ(KROZ_ERR_FORMAT_END_SESSION, closed.EndSession());
    EXPECT_EQ(KROZ_ERR_FORMAT_READ, closed.Read(&byte, 1));
    EXPECT_EQ(KROZ_ERR_FORMAT_SESSION_HEADER, closed.ReadSessionHeader(nullptr, nullptr, nullptr));
    EXPECT_EQ(KROZ_ERR_FORMAT_READ, closed.GetFileSize(&size));
    EXPECT_EQ(KROZ_ERR_FORMAT_GET_POINTER, closed.GetFilePointer(&size));
    EXPECT_EQ(KROZ_ERR_FORMAT_SET_POINTER, closed.SetFilePointer(0));
    EXPECT_EQ(KROZ_ERR_FORMAT_CLOSE, closed.CloseFile());

    tree.WriteFile("old", "old contents that go");
    KroZFileSpecify spec = Spec("old");
    KroZFileFormat existing;
    EXPECT_EQ(KROZ_ERR_FILE_DUPLICATE, existing.Create(&spec));
    // The file object stays attached after a failed create.
    EXPECT_EQ(KROZ_ERR_FORMAT_CREATE, existing.Create(&spec));
    KroZFileFormat replacing;
    ASSERT_EQ(0, replacing.OpenForWrite(&spec));
    EXPECT_EQ(KROZ_ERR_FORMAT_WRITE, replacing.Write("x", 1));
    ASSERT_EQ(0, replacing.Close());
    EXPECT_EQ(FileHeader(0, 1, 76), tree.ReadFile("old"));
}

TEST_F(KroZFileFormatTest, DeletesAndRenamesThroughTheFile)
{
    tree.WriteFile("a", "a");
    KroZFileSpecify a = Spec("a");
    KroZFileSpecify b = Spec("b");
    KroZFileFormat format;
    EXPECT_EQ(0, format.Rename(&a, &b));
    EXPECT_EQ("a", tree.ReadFile("b"));
    EXPECT_EQ(0, format.Delete(&b));
    EXPECT_FALSE(tree.Exists("b"));
    EXPECT_EQ(KROZ_ERR_FILE_NOT_FOUND, format.Delete(&b));
}

TEST_F(KroZFileFormatTest, CopiesASessionWithAndWithoutData)
{
    KroZFileSpecify sourceSpec = Spec("s");
    KroZFileSpecify copySpec = Spec("d");
    const std::string payload(3000, 'p');
    {
        KroZFileFormat source;
        ASSERT_EQ(0, source.Create(&sourceSpec));
        ASSERT_EQ(0, source.BeginSession(11, 12));
        ASSERT_EQ(0, source.Write(payload.data(), uint32_t(payload.size())));
        ASSERT_EQ(0, source.EndSession());
        ASSERT_EQ(0, source.BeginSession(13, 14));
        ASSERT_EQ(0, source.EndSession());
        ASSERT_EQ(0, source.Close());
    }
    KroZFileFormat source;
    KroZFileFormat copy;
    ASSERT_EQ(0, source.OpenForRead(&sourceSpec));
    ASSERT_EQ(0, copy.Create(&copySpec));
    EXPECT_EQ(KROZ_ERR_FORMAT_SESSION_HEADER, copy.CopyTheSession(source));
    uint32_t length = 0;
    ASSERT_EQ(0, source.ReadSessionHeader(nullptr, nullptr, &length));
    char first[10];
    ASSERT_EQ(0, source.Read(first, 10));
    ASSERT_EQ(0, copy.CopyTheSession(source));
    uint32_t position = 0;
    ASSERT_EQ(0, source.GetFilePointer(&position));
    EXPECT_EQ(106u, position) << "the source is put back where it was";
    ASSERT_EQ(0, source.ReadSessionHeader(nullptr, nullptr, nullptr));
    ASSERT_EQ(0, copy.CopyTheSession(source));
    ASSERT_EQ(0, copy.Close());
    EXPECT_EQ(FileHeader(0, 1, 76) + SessionHeader(3020, 11, 12) + payload + SessionHeader(20, 13, 14),
              tree.ReadFile("d"));
}

class SparseFormat : public KroZFileFormat {
public:
    KroZFile* File() { return m_pFile.get(); }
};

TEST_F(KroZFileFormatTest, RefusesToGrowPastTwoGiB)
{
    KroZFileSpecify spec = Spec("big");
    SparseFormat format;
    ASSERT_EQ(0, format.Create(&spec));
    ASSERT_EQ(0, format.BeginSession(1, 1));
    ASSERT_EQ(0, format.File()->SetLength(0x7FFFFFF0));
    ASSERT_EQ(0, format.File()->SetPosition(0, KroZFile::ESeekFrom_End));
    const std::string bytes(32, 'z');
    EXPECT_EQ(KROZ_ERR_OUT_OF_RANGE, format.Write(bytes.data(), 16));
    EXPECT_EQ(0, format.Write(bytes.data(), 15));
    EXPECT_EQ(KROZ_ERR_OUT_OF_RANGE, format.Write(bytes.data(), 1));
    EXPECT_EQ(KROZ_ERR_OUT_OF_RANGE, format.SetFilePointer(0x80000000u));
    EXPECT_EQ(0, format.EndSession());
    ASSERT_EQ(0, format.Close());
    KroZFileFormat reader;
    ASSERT_EQ(0, reader.OpenForRead(&spec));
    uint32_t length = 0;
    ASSERT_EQ(0, reader.ReadSessionHeader(nullptr, nullptr, &length));
    EXPECT_EQ(0x7FFFFFFFu - 76 - 20, length);
    EXPECT_EQ(KROZ_ERR_FILE_END, reader.ReadSessionHeader(nullptr, nullptr, nullptr));
}

TEST(KroZFileFormatStorageTest, ReadsAtTheMarkerAndLeavesTheFurthestPoint)
{
    const std::string container = FileHeader(0, 1, 76) + SessionHeader(24, 1, 0) + "aaaa" +
                                  SessionHeader(26, 2, 0) + "bbbbbb";
    const std::string stream = std::string(10, '-') + container + "trailing";
    KroZStorageMemBrowse memory(stream.data(), uint32_t(stream.size()));
    memory.SetMarker(10, KroZStorage::EStorageFrom_Begin);
    KroZFileFormat_Storage format(memory);
    uint32_t position = 0;
    ASSERT_EQ(0, format.GetFilePointer(&position));
    EXPECT_EQ(76u, position);
    uint32_t type = 0, length = 0;
    ASSERT_EQ(0, format.ReadSessionHeader(&type, nullptr, &length));
    ASSERT_EQ(0, format.ReadSessionHeader(&type, nullptr, &length));
    EXPECT_EQ(2u, type);
    char data[6];
    ASSERT_EQ(0, format.Read(data, 6));
    const int32_t furthest = memory.GetMarker();
    EXPECT_EQ(10 + int32_t(container.size()), furthest);
    ASSERT_EQ(0, format.SetFilePointer(96));
    ASSERT_EQ(0, format.Read(data, 4));
    EXPECT_EQ("aaaa", std::string(data, 4));
    ASSERT_EQ(0, format.Close());
    EXPECT_EQ(furthest, memory.GetMarker());
    // Past the last session the walk fails instead of reading the trailing bytes as a header.
    uint32_t size = 0;
    EXPECT_EQ(KROZ_ERR_FORMAT_READ, format.GetFileSize(&size));
    EXPECT_EQ(KROZ_ERR_OUT_OF_RANGE, format.Delete(nullptr));
    EXPECT_EQ(KROZ_ERR_OUT_OF_RANGE, format.Rename(nullptr, nullptr));
    EXPECT_EQ(KROZ_ERR_OUT_OF_RANGE, format.SetFileSpecify("x"));
}

TEST(KroZFileFormatStorageTest, AShortStreamAndARefusedHeaderLeaveItClosed)
{
    const std::string walk = FileHeader(0, 1, 76) + SessionHeader(20, 1, 0) + "tail";
    KroZStorageMemBrowse memory(walk.data(), uint32_t(walk.size()));
    KroZFileFormat_Storage format(memory);
    ASSERT_EQ(0, format.ReadSessionHeader(nullptr, nullptr, nullptr));
    EXPECT_NE(0, format.ReadSessionHeader(nullptr, nullptr, nullptr)) << "4 bytes are no session header";

    const std::string version2 = FileHeader(0, 2, 76);
    KroZStorageMemBrowse refused(version2.data(), uint32_t(version2.size()));
    KroZFileFormat_Storage closed(refused);
    EXPECT_EQ(KROZ_ERR_FORMAT_SESSION_HEADER, closed.ReadSessionHeader(nullptr, nullptr, nullptr));
    char byte;
    EXPECT_EQ(KROZ_ERR_FORMAT_READ, closed.Read(&byte, 1));
}

} // namespace
