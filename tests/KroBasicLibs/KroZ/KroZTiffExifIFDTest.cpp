#include "KroZTiffExifIFD.h"

#include "CodecsTestData.h"
#include "TestData.h"
#include "KroZMem.h"
#include "KroZStorageMemory.h"
#include "KroZString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TD = KroZTiffExifTypeDefine;
using Bytes = std::vector<uint8_t>;

constexpr uint8_t kBig = 1;
constexpr uint8_t kLittle = 0;

KroZTiffExifTag ShortTag(uint16_t number, unsigned short value)
{
    KroZTiffExifTag tag;
    tag.SetSHORT(number, value);
    return tag;
}

KroZTiffExifTag AsciiTag(uint16_t number, char const* text)
{
    KroZTiffExifTag tag;
    tag.SetASCII(number, text);
    return tag;
}

std::vector<uint16_t> Numbers(KroZTiffExifIFD const& ifd)
{
    std::vector<uint16_t> numbers;
    for (int i = 0; i < ifd.m_nTagCount; ++i) {
        KroZTiffExifTag tag;
        ifd.GetTag(&tag, i);
        numbers.push_back(tag.m_nTag);
    }
    return numbers;
}

// Builds directory bytes the way a file holds them.
class FileBytes {
public:
    explicit FileBytes(uint8_t bBigEndian) : m_bBig(bBigEndian) {}
    FileBytes& U16(uint16_t v)
    {
        uint8_t b[2];
        KroZTiffExifBasicFunctions::Cnv_INT16UToShort(b, v, m_bBig);
        m_Bytes.insert(m_Bytes.end(), b, b + 2);
        return *this;
    }
    FileBytes& U32(uint32_t v)
    {
        uint8_t b[4];
        KroZTiffExifBasicFunctions::Cnv_INT32UToLong(b, v, m_bBig);
        m_Bytes.insert(m_Bytes.end(), b, b + 4);
        return *this;
    }
    FileBytes& Entry(uint16_t tag, uint16_t type, uint32_t count, uint32_t value)
    {
        return U16(tag).U16(type).U32(count).U32(value);
    }
    FileBytes& Raw(Bytes const& bytes)
    {
        m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Bytes const& Get() const { return m_Bytes; }

private:
    uint8_t m_bBig;
    Bytes m_Bytes;
};

int16_t ReadAt(KroZTiffExifIFD* pIfd, Bytes const& bytes, int32_t position, uint8_t bBig, uint8_t bLenient,
               int headerOffset = 0, int entryLimit = INT_MAX)
{
    KroZStorageMemBrowse storage(bytes.data(), static_cast<uint32_t>(bytes.size()));
    storage.SetMarker(position, KroZStorage::EStorageFrom_Begin);
    return pIfd->Read(&storage, bBig, headerOffset, bLenient, 0, 1, entryLimit);
}

Bytes WrittenAt(KroZTiffExifIFD* pIfd, int32_t position, uint8_t bBig, uint8_t bLast, uint32_t bytesAfter,
                int16_t* pStatus)
{
    KroZStorageMemoryWrite storage;
    Bytes filler(static_cast<size_t>(position), 0xAA);
    int32_t n = position;
    if (n > 0) {
        storage.Write(filler.data(), n);
    }
    *pStatus = pIfd->Write(&storage, bBig, 0, bLast, bytesAfter);
    return Bytes(storage.GetPointer(), storage.GetPointer() + storage.GetLength());
}

TEST(KroZTiffExifIFD, InsertOrderAndPositions)
{
    KroZTiffExifIFD ifd;
    KroZTiffExifTag first = ShortTag(271, 1);
    KroZTiffExifTag second = ShortTag(271, 2);
    ASSERT_EQ(0, ifd.InsertTag(first, -2, 0));
    ASSERT_EQ(0, ifd.InsertTag(ShortTag(256, 0), -2, 1));
    ASSERT_EQ(0, ifd.InsertTag(second, -2, 2));
    ASSERT_EQ(0, ifd.InsertTag(ShortTag(305, 0), -2, 3));
    EXPECT_EQ((std::vector<uint16_t>{256, 271, 271, 305}), Numbers(ifd));
    KroZTiffExifTag found;
    int index = -1;
    ASSERT_EQ(0, ifd.SearchTag(&found, 271, &index));
    EXPECT_EQ(1, index);
    EXPECT_EQ(0, found.m_nEntryIndex);  // the first 271 inserted stays first

    EXPECT_EQ(0, ifd.InsertTag(ShortTag(1, 0), 4, -1));  // position == count appends
    EXPECT_EQ(-1, ifd.InsertTag(ShortTag(1, 0), 6, -1));
    EXPECT_EQ(-1, ifd.InsertTag(ShortTag(1, 0), -3, -1));
    EXPECT_EQ(0, ifd.InsertTag(ShortTag(2, 0), 0, -1));
    EXPECT_EQ((std::vector<uint16_t>{2, 256, 271, 271, 305, 1}), Numbers(ifd));
    EXPECT_EQ(6, ifd.m_nTagCount);

    EXPECT_EQ(1, ifd.SearchAndDeleteTag(9999));
    EXPECT_EQ(1, ifd.ReplaceOrientation(TD::ORIENTATION_TOPRIGHT_TO_BOTTOMRIGHT));
    EXPECT_EQ(6, ifd.m_nTagCount);
    EXPECT_EQ(0, ifd.InsertIfNoneTag(ShortTag(256, 9)));
    int value = 0;
    ASSERT_EQ(0, ifd.SearchSingleValue(&value, 256));
    EXPECT_EQ(0, value);
    EXPECT_EQ(0, ifd.InsertOrReplaceTag(ShortTag(256, 9)));
    ASSERT_EQ(0, ifd.SearchSingleValue(&value, 256));
    EXPECT_EQ(9, value);
    EXPECT_EQ(-1, ifd.SearchSingleValue(&value, 9999));

    ASSERT_EQ(0, ifd.InsertOrReplaceTag(ShortTag(274, 1)));
    ifd.SearchTag(&found, 274, &index);
    KroZTiffExifTag placed = found;
    placed.m_nValueOffset = 77;
    placed.m_nEntryIndex = 4;
    ifd.SetTag(placed, index);
    ASSERT_EQ(0, ifd.ReplaceOrientation(TD::ORIENTATION_TOPRIGHT_TO_BOTTOMRIGHT));
    ifd.SearchTag(&found, 274, nullptr);
    EXPECT_EQ(77u, found.m_nValueOffset);
    EXPECT_EQ(4, found.m_nEntryIndex);
    ASSERT_EQ(0, ifd.SearchSingleValue(&value, 274));
    EXPECT_EQ(6, value);

    ASSERT_EQ(0, ifd.InsertOrReplaceSoftware("Lumivane"));
    KroZString text;
    ifd.SearchTag(&found, 305, nullptr);
    found.GetASCII(&text);
    EXPECT_STREQ("Lumivane", text);

    EXPECT_EQ(-1, ifd.DeleteTag(100));
    EXPECT_EQ(0, ifd.DeleteTagAll());
    EXPECT_EQ(0, ifd.m_nTagCount);
}

TEST(KroZTiffExifIFD, CopiesAreDeepAndSelfAssignmentKeepsTheDirectory)
{
    KroZTiffExifIFD ifd;
    ifd.InsertTag(ShortTag(256, 5), -2, -1);
    ifd.m_nMaxBindBytes = 1000;
    unsigned short const noBind = 37500;
    ifd.m_NoBindTagList.InsBottom(noBind);
    KroZTiffExifIFD copy(ifd);
    copy.InsertOrReplaceTag(ShortTag(256, 6));
    int value = 0;
    ifd.SearchSingleValue(&value, 256);
    EXPECT_EQ(5, value);
    EXPECT_EQ(1000, copy.m_nMaxBindBytes);
    EXPECT_EQ(1, copy.m_NoBindTagList.GetNum());
    KroZTiffExifIFD& alias = ifd;
    ifd = alias;
    EXPECT_EQ(1, ifd.m_nTagCount);
    EXPECT_EQ(1, ifd.m_NoBindTagList.GetNum());
}

TEST(KroZTiffExifIFD, ThreeTagLayoutIsExact)
{
    KroZTiffExifIFD ifd;
    ifd.InsertTag(ShortTag(256, 640), -2, -1);
    ifd.InsertTag(ShortTag(257, 480), -2, -1);
    ifd.InsertTag(AsciiTag(270, "abcdefg"), -2, -1);
    EXPECT_EQ(50, ifd.CalcWriteBytes());

    ASSERT_EQ(0, ifd.UpdateOffset(8));
    KroZTiffExifTag tag;
    ifd.SearchTag(&tag, 270, nullptr);
    EXPECT_EQ(50u, tag.m_nValueOffset);
    ifd.SearchTag(&tag, 257, nullptr);
    EXPECT_EQ(8u + 2 + 12 + 8, tag.m_nValueOffset);

    for (uint8_t order : {kBig, kLittle}) {
        int16_t status = -99;
        Bytes const file = WrittenAt(&ifd, 8, order, 0, 100, &status);
        ASSERT_EQ(0, status);
        ASSERT_EQ(58u, file.size());
        EXPECT_EQ(3, KroZTiffExifBasicFunctions::Cnv_ShortToINT16U(&file[8], order));
        EXPECT_EQ(158u, KroZTiffExifBasicFunctions::Cnv_LongToINT32U(&file[46], order));
        EXPECT_EQ(0, std::memcmp(&file[50], "abcdefg", 8));
        // The text's entry points at it.
        EXPECT_EQ(50u, KroZTiffExifBasicFunctions::Cnv_LongToINT32U(&file[10 + 24 + 8], order));
        ifd.SearchTag(&tag, 270, nullptr);
        EXPECT_EQ(50u, tag.m_nValueOffset);

        KroZTiffExifIFD back;
        ASSERT_EQ(0, ReadAt(&back, file, 8, order, 1));
        EXPECT_EQ(Numbers(ifd), Numbers(back));
        back.SearchTag(&tag, 270, nullptr);
        KroZString text;
        ASSERT_EQ(0, tag.GetASCII(&text));
        EXPECT_STREQ("abcdefg", text);
        EXPECT_EQ(8u, back.m_nIFDOffset);
        EXPECT_EQ(3u, back.m_nReadEntryCount);
    }

    // The last directory points nowhere; a buffer write places bytes for position P with -P.
    int16_t status = -99;
    Bytes const last = WrittenAt(&ifd, 8, kBig, 1, 100, &status);
    EXPECT_EQ(0u, KroZTiffExifBasicFunctions::Cnv_LongToINT32U(&last[46], kBig));
    KroZBuffer<unsigned char> buffer;
    ASSERT_EQ(0, ifd.Write(&buffer, kBig, -8, 1, 0));
    ASSERT_EQ(50, buffer.GetCount());
    EXPECT_EQ(0, std::memcmp(buffer.GetBuffer(), last.data() + 8, 50));
}

TEST(KroZTiffExifIFD, OddValuesArePaddedToEvenPositions)
{
    KroZTiffExifIFD ifd;
    ifd.InsertTag(AsciiTag(270, "abcd"), -2, -1);  // 5 bytes
    ifd.InsertTag(AsciiTag(271, "efghijk"), -2, -1);
    ASSERT_EQ(0, ifd.UpdateOffset(8));
    KroZTiffExifTag first;
    KroZTiffExifTag second;
    ifd.SearchTag(&first, 270, nullptr);
    ifd.SearchTag(&second, 271, nullptr);
    EXPECT_EQ(first.m_nValueOffset + 6, second.m_nValueOffset);
    EXPECT_EQ(0u, second.m_nValueOffset % 2);
    EXPECT_EQ(6 + 24 + 6 + 8, ifd.CalcWriteBytes());
}

TEST(KroZTiffExifIFD, SizeLimitAndNoBindList)
{
    // Two out-of-line values: 4000 UNDEFINED bytes and two RATIONALs.
    FileBytes f(kLittle);
    f.U16(3)
        .Entry(282, TD::FIELD_RATIONAL, 2, 46)
        .Entry(37500, TD::FIELD_UNDEFINED, 4000, 62)
        .Entry(40000, TD::FIELD_UNDEFINED, 8, 4062)
        .U32(0);
    Bytes file = f.Get();
    file.resize(4070, 0x11);
    KroZTiffExifIFD ifd;
    ifd.m_nMaxBindBytes = 1000;
    unsigned short const noBind = 40000;
    ifd.m_NoBindTagList.InsBottom(noBind);
    ASSERT_EQ(0, ReadAt(&ifd, file, 0, kLittle, 1));
    KroZTiffExifTag tag;
    ifd.SearchTag(&tag, 282, nullptr);
    EXPECT_TRUE(tag.IsBound());
    ifd.SearchTag(&tag, 37500, nullptr);
    EXPECT_FALSE(tag.IsBound());
    EXPECT_EQ(62u, tag.m_nValueOffset);
    EXPECT_EQ(0, ifd.IsNeedBindMemory(tag));
    ifd.SearchTag(&tag, 40000, nullptr);
    EXPECT_FALSE(tag.IsBound());
    EXPECT_EQ(0, ifd.IsNeedBindMemory(tag));
}

TEST(KroZTiffExifIFD, StrictAndLenientEntries)
{
    struct Row {
        char const* what;
        uint16_t type;
        uint32_t count;
        int16_t lenient;
        int lenientTags;
        int16_t strict;
    } const rows[] = {
        {"type 14 stops either mode", 14, 1, -1, 1, -1},
        {"type 0 with a count is dropped or refused", 0, 1, 0, 2, -1},
        {"count 0 is kept whatever its type", 0, 0, 0, 3, 0},
        {"a byte size beyond 32 bits is a bad entry", TD::FIELD_DOUBLE, 0xFFFFFFFFu, 0, 2, -1},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        FileBytes f(kBig);
        f.U16(3).Entry(256, TD::FIELD_SHORT, 1, 0x00100000).Entry(300, row.type, row.count, 0).Entry(
            305, TD::FIELD_SHORT, 1, 0x00200000);
        f.U32(0);
        KroZTiffExifIFD lenient;
        EXPECT_EQ(row.lenient, ReadAt(&lenient, f.Get(), 0, kBig, 1));
        EXPECT_EQ(row.lenientTags, lenient.m_nTagCount);
        KroZTiffExifIFD strict;
        EXPECT_EQ(row.strict, ReadAt(&strict, f.Get(), 0, kBig, 0));
    }

    // Entries in the order 305, 256 come back sorted with their file positions.
    FileBytes f(kBig);
    f.U16(2).Entry(305, TD::FIELD_SHORT, 1, 0).Entry(256, TD::FIELD_SHORT, 1, 0).U32(0);
    KroZTiffExifIFD ifd;
    ASSERT_EQ(0, ReadAt(&ifd, f.Get(), 0, kBig, 1));
    KroZTiffExifTag tag;
    ifd.GetTag(&tag, 0);
    EXPECT_EQ(256, tag.m_nTag);
    EXPECT_EQ(1, tag.m_nEntryIndex);
    ifd.GetTag(&tag, 1);
    EXPECT_EQ(0, tag.m_nEntryIndex);

    // Too many entries: refused, the previous tags stay, the count is remembered.
    EXPECT_EQ(-1, ReadAt(&ifd, f.Get(), 0, kBig, 1, 0, 1));
    EXPECT_EQ(2, ifd.m_nTagCount);
    EXPECT_EQ(2u, ifd.m_nReadEntryCount);
}

TEST(KroZTiffExifIFD, CountZeroTagsAndUnboundValuesAreNotWritten)
{
    KroZTiffExifIFD empty;
    int16_t status = 0;
    EXPECT_TRUE(WrittenAt(&empty, 0, kBig, 1, 0, &status).empty());
    EXPECT_EQ(-1, status);

    KroZTiffExifIFD ifd;
    ifd.InsertTag(ShortTag(256, 1), -2, -1);
    KroZTiffExifTag countZero;
    countZero.m_nTag = 257;
    countZero.m_nType = TD::FIELD_SHORT;
    ifd.InsertTag(countZero, -2, -1);
    Bytes const written = WrittenAt(&ifd, 0, kBig, 1, 0, &status);
    EXPECT_EQ(-1, status);
    EXPECT_EQ(2u, written.size());  // only the entry count

    KroZTiffExifIFD unbound;
    KroZTiffExifTag missing;
    missing.m_nTag = 270;
    missing.m_nType = TD::FIELD_ASCII;
    missing.m_nCount = 40;
    unbound.InsertTag(missing, -2, -1);
    WrittenAt(&unbound, 0, kBig, 1, 0, &status);
    EXPECT_EQ(-1, status);
}

TEST(KroZTiffExifIFD, ValidDataLength)
{
    int length = 0;
    KroZTiffExifIFD empty;
    EXPECT_EQ(-2, empty.GetValidDataLangth(&length));
    empty.UpdateOffset(8);
    ASSERT_EQ(0, empty.GetValidDataLangth(&length));
    EXPECT_EQ(14, length);

    KroZTiffExifIFD inlineOnly;
    inlineOnly.InsertTag(ShortTag(256, 1), -2, -1);
    inlineOnly.InsertTag(ShortTag(257, 1), -2, -1);
    inlineOnly.UpdateOffset(8);
    ASSERT_EQ(0, inlineOnly.GetValidDataLangth(&length));
    EXPECT_EQ(38, length);

    KroZTiffExifIFD strips;
    unsigned int const offsets[] = {100, 5000};
    unsigned int const counts[] = {4900, 4900};
    KroZTiffExifTag tag;
    tag.SetLONG(273, offsets, 2);
    strips.InsertTag(tag, -2, -1);
    tag.SetLONG(279, counts, 2);
    strips.InsertTag(tag, -2, -1);
    strips.UpdateOffset(8);
    ASSERT_EQ(0, strips.GetValidDataLangth(&length));
    EXPECT_EQ(9900, length);

    unsigned int const three[] = {4900, 4900, 1};
    tag.SetLONG(279, three, 3);
    strips.InsertOrReplaceTag(tag);
    EXPECT_EQ(-1, strips.GetValidDataLangth(&length));

    KroZTiffExifIFD tiles;
    unsigned int const tileOffsets[] = {0x7FFFFFF0};
    tag.SetLONG(324, tileOffsets, 1);
    tiles.InsertTag(tag, -2, -1);
    tag.SetLONG(325, 0x100u);
    tiles.InsertTag(tag, -2, -1);
    tiles.UpdateOffset(8);
    EXPECT_EQ(-1, tiles.GetValidDataLangth(&length));  // beyond INT_MAX
}

// The largest block any engine allocation asked for while it was installed.
class LargestAllocation : public KroZMemAllocator {
public:
    LargestAllocation() : m_pPrev(KroZMem::SetAllocator(this)) {}
    ~LargestAllocation() override { KroZMem::SetAllocator(m_pPrev); }
    void* Alloc(size_t bytes, size_t alignment) noexcept override
    {
        size_t seen = m_Largest.load();
        while (bytes > seen && !m_Largest.compare_exchange_weak(seen, bytes)) {
        }
        return KroZMemAllocator::Alloc(bytes, alignment);
    }
    size_t Largest() const { return m_Largest.load(); }

private:
    KroZMemAllocator* m_pPrev;
    std::atomic<size_t> m_Largest{0};
};

TEST(KroZTiffExifIFD, CorruptDirectoriesFailWithoutLargeAllocations)
{
    struct Row {
        char const* what;
        Bytes file;
        int headerOffset;
    };
    std::vector<Row> rows;
    rows.push_back({"truncated entry block", FileBytes(kBig).U16(5).Entry(256, 3, 1, 0).Get(), 0});
    rows.push_back({"value past the end", FileBytes(kBig).U16(1).Entry(700, 1, 100, 0xFFFFFF00u).U32(0).Get(), 0});
    rows.push_back(
        {"count 0xFFFFFFFF", FileBytes(kLittle).U16(1).Entry(700, 7, 0xFFFFFFFFu, 8).U32(0).Get(), 0});
    rows.push_back({"offset near 2^32", FileBytes(kBig).U16(1).Entry(700, 4, 0x10000000u, 0xFFFFFFF0u).U32(0).Get(), 0});
    rows.push_back({"negative value position", FileBytes(kBig).U16(1).Entry(700, 1, 64, 10).U32(0).Get(), -100});
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        for (uint8_t lenient : {uint8_t{0}, uint8_t{1}}) {
            LargestAllocation watch;
            KroZTiffExifIFD ifd;
            int16_t const status = ReadAt(&ifd, row.file, 0, row.file[0] == 0 ? kBig : kLittle, lenient,
                                          row.headerOffset);
            bool const droppedQuietly = lenient != 0 && std::string(row.what) == "count 0xFFFFFFFF";
            if (droppedQuietly) {
                EXPECT_EQ(0, status);
                EXPECT_EQ(0, ifd.m_nTagCount);
            } else {
                EXPECT_NE(0, status);
            }
            EXPECT_LE(watch.Largest(), std::max<size_t>(row.file.size(), 4096));
        }
    }
}

// --- Real files, checked against exiftool and tiffdump -------------------------------------------

struct ToolEntry {
    int index;
    uint16_t tag;
    int32_t type;
    uint32_t count;
    uint32_t position;
    Bytes bytes;  // as shown: a long value may be cut
};
using ToolDirectories = std::map<std::string, std::vector<ToolEntry>>;

int32_t TypeOfFormat(std::string const& format)
{
    static std::map<std::string, int32_t> const types = {
        {"int8u", 1},  {"string", 2}, {"int16u", 3}, {"int32u", 4},  {"rational64u", 5}, {"int8s", 6}, {"undef", 7},
        {"int16s", 8}, {"int32s", 9}, {"rational64s", 10}, {"float", 11}, {"double", 12}, {"ifd", 13}};
    auto const it = types.find(format);
    return it == types.end() ? -1 : it->second;
}

bool IsComparedDirectory(std::string const& name)
{
    return std::regex_match(name, std::regex("IFD[0-9]+|SubIFD[0-9]*|ExifIFD|GPS|InteropIFD"));
}

// The entries exiftool -v3 shows for the main, Sub, Exif, GPS and interoperability directories.
ToolDirectories ExiftoolDirectories(std::string const& path)
{
    int exitStatus = 0;
    std::string const out = CodecsRunCommand("exiftool -v3 '" + path + "' 2>/dev/null", &exitStatus);
    std::regex const directory(R"(^([ |]*)\+ \[(\S+) directory with)");
    std::regex const entry(R"(^([ |]*?)(\d+)\)\s)");
    std::regex const tagLine(R"(- Tag 0x([0-9a-f]+) \((\d+) bytes?, (\w+)\[(\d+)\]\))");
    std::regex const hexLine(R"(^[ |]*\s([0-9a-f]{4,}): ((?:[0-9a-f]{2} ?)+))");
    ToolDirectories directories;
    std::map<size_t, std::string> openAt;  // depth of a directory line -> name
    std::string current;
    ToolEntry* pEntry = nullptr;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, directory)) {
            size_t const depth = std::count(m[1].first, m[1].second, '|');
            openAt[depth] = m[2];
            pEntry = nullptr;
            continue;
        }
        if (std::regex_search(line, m, entry)) {
            size_t const depth = std::count(m[1].first, m[1].second, '|');
            auto const it = depth > 0 ? openAt.find(depth - 1) : openAt.end();
            current = it != openAt.end() ? it->second : std::string();
            pEntry = nullptr;
            if (IsComparedDirectory(current)) {
                directories[current].push_back(ToolEntry{std::stoi(m[2]), 0, -1, 0, 0, {}});
                pEntry = &directories[current].back();
            }
            continue;
        }
        if (pEntry == nullptr) {
            continue;
        }
        if (std::regex_search(line, m, tagLine)) {
            pEntry->tag = static_cast<uint16_t>(std::stoul(m[1], nullptr, 16));
            pEntry->type = TypeOfFormat(m[3]);
            pEntry->count = static_cast<uint32_t>(std::stoul(m[4]));
        } else if (std::regex_search(line, m, hexLine) && pEntry->type != -1) {
            if (pEntry->bytes.empty()) {
                pEntry->position = static_cast<uint32_t>(std::stoul(m[1], nullptr, 16));
            }
            std::istringstream hex(m[2]);
            for (std::string b; hex >> b;) {
                pEntry->bytes.push_back(static_cast<uint8_t>(std::stoul(b, nullptr, 16)));
            }
        }
    }
    return directories;
}

struct Walked {
    uint8_t bBig = 0;
    std::map<std::string, KroZTiffExifIFD> directories;
};

// Walks the main chain and the Sub, Exif, GPS and interoperability pointers of a TIFF block.
bool WalkTiff(Bytes const& file, Walked* pOut)
{
    if (file.size() < 8 || (file[0] != 'I' && file[0] != 'M')) {
        return false;
    }
    uint8_t const big = file[0] == 'M' ? 1 : 0;
    pOut->bBig = big;
    KroZStorageMemBrowse storage(file.data(), static_cast<uint32_t>(file.size()));
    std::set<uint32_t> seen;
    auto readAt = [&](uint32_t offset, std::string const& name, uint32_t* pNext) {
        if (offset == 0 || offset >= file.size() || !seen.insert(offset).second) {
            return false;
        }
        storage.SetMarker(static_cast<int32_t>(offset), KroZStorage::EStorageFrom_Begin);
        KroZTiffExifIFD& ifd = pOut->directories[name];
        EXPECT_EQ(0, ifd.Read(&storage, big, 0, 1, 0, 1, INT_MAX)) << name;
        unsigned char next[4] = {};
        int32_t n = 4;
        storage.Read(next, n);
        if (pNext != nullptr) {
            *pNext = n == 4 ? KroZTiffExifBasicFunctions::Cnv_LongToINT32U(next, big) : 0;
        }
        return true;
    };
    auto pointer = [&](std::string const& from, uint16_t tag, uint32_t index) -> uint32_t {
        KroZTiffExifTag t;
        if (pOut->directories[from].SearchTag(&t, tag, nullptr) != 0 || index >= t.m_nCount) {
            return 0;
        }
        KroZBuffer<unsigned int> values;
        return t.GetLONG(&values) == 0 ? values.GetBuffer()[index] : 0;
    };
    uint32_t next = KroZTiffExifBasicFunctions::Cnv_LongToINT32U(&file[4], big);
    for (int i = 0; next != 0; ++i) {
        if (!readAt(next, "IFD" + std::to_string(i), &next)) {
            break;
        }
    }
    KroZTiffExifTag subs;
    if (pOut->directories["IFD0"].SearchTag(&subs, 330, nullptr) == 0) {
        for (uint32_t i = 0; i < subs.m_nCount; ++i) {
            readAt(pointer("IFD0", 330, i), i == 0 ? "SubIFD" : "SubIFD" + std::to_string(i), nullptr);
        }
    }
    readAt(pointer("IFD0", 34665, 0), "ExifIFD", nullptr);
    readAt(pointer("IFD0", 34853, 0), "GPS", nullptr);
    if (pOut->directories.count("ExifIFD") != 0) {
        readAt(pointer("ExifIFD", 40965, 0), "InteropIFD", nullptr);
    }
    return true;
}

void ExpectSameAsExiftool(Walked const& walked, ToolDirectories const& tool)
{
    ASSERT_FALSE(tool.empty());
    for (auto const& [name, entries] : tool) {
        SCOPED_TRACE(name);
        auto const it = walked.directories.find(name);
        ASSERT_NE(it, walked.directories.end());
        KroZTiffExifIFD const& ifd = it->second;
        EXPECT_EQ(entries.size(), ifd.m_nReadEntryCount);
        for (ToolEntry const& expected : entries) {
            if (expected.type == -1) {
                continue;
            }
            SCOPED_TRACE(expected.index);
            KroZTiffExifTag found;
            bool matched = false;
            for (int i = 0; i < ifd.m_nTagCount && !matched; ++i) {
                ifd.GetTag(&found, i);
                matched = found.m_nEntryIndex == expected.index;
            }
            ASSERT_TRUE(matched);
            EXPECT_EQ(expected.tag, found.m_nTag);
            EXPECT_EQ(expected.type, found.m_nType);
            EXPECT_EQ(expected.count, found.m_nCount);
            EXPECT_EQ(expected.position, found.m_nValueOffset);
            int length = 0;
            ASSERT_EQ(0, found.MakeWriteImageMemory(nullptr, &length, walked.bBig));
            Bytes written(static_cast<size_t>(length));
            ASSERT_EQ(0, found.MakeWriteImageMemory(written.data(), &length, walked.bBig));
            ASSERT_LE(expected.bytes.size(), written.size());
            EXPECT_TRUE(std::equal(expected.bytes.begin(), expected.bytes.end(), written.begin()));
        }
    }
}

// The TIFF files of the sample set and the TIFF blocks of its camera JPEGs, as (name, bytes).
std::vector<std::pair<std::string, Bytes>> SampleTiffBlocks()
{
    std::vector<std::pair<std::string, Bytes>> blocks;
    for (char const* name : {"test.tiff", "video-001-16bit.tiff", "video-001-strip-64.tiff", "video-001-tile-64x64.tiff",
                             "blue-purple-pink.lzwcompressed.tiff", "DNG.dng"}) {
        if (TestDataPresent({name})) {
            blocks.emplace_back(name, CodecsReadFile(TestDataPath(name)));
        }
    }
    for (char const* name : {"Canon.jpg", "FujiFilm.jpg", "NikonD70.jpg", "Reagan.jpg", "exiv2-bug876.jpg", "IMG_0001.JPG"}) {
        if (!TestDataPresent({name})) {
            continue;
        }
        std::string const path = TestDataPath(name);
        std::string const block = CodecsTempPath("exif-block") + ".exif";
        int exitStatus = 0;
        CodecsRunCommand("exiftool -b -EXIF '" + path + "' > '" + block + "'", &exitStatus);
        blocks.emplace_back(name, CodecsReadFile(block));
        std::remove(block.c_str());
    }
    return blocks;
}

TEST(KroZTiffExifIFD, RealFilesAgreeWithExiftool)
{
    if (!CodecsToolAvailable("exiftool")) {
        GTEST_SKIP() << "exiftool is not installed";
    }
    std::set<uint8_t> orders;
    for (auto const& [name, bytes] : SampleTiffBlocks()) {
        SCOPED_TRACE(name);
        Walked walked;
        ASSERT_TRUE(WalkTiff(bytes, &walked));
        orders.insert(walked.bBig);
        std::string const copy = CodecsTempPath("tiff-sample") + ".exif";
        CodecsWriteFile(copy, bytes);
        ExpectSameAsExiftool(walked, ExiftoolDirectories(copy));
        std::remove(copy.c_str());
    }
    EXPECT_EQ(2u, orders.size());  // both byte orders were seen
}

struct DumpedEntry {
    uint16_t tag;
    int32_t type;
    uint32_t count;
    bool operator==(DumpedEntry const&) const = default;
};

std::vector<DumpedEntry> TiffdumpEntries(std::string const& path)
{
    int exitStatus = 0;
    std::string const out = CodecsRunCommand("tiffdump '" + path + "' 2>&1", &exitStatus);
    std::regex const named(R"(^\S.*? \((\d+)\) \S+ \((\d+)\) (\d+)[<])");
    std::regex const numbered(R"(^(\d+) \(0x[0-9a-f]+\) \S+ \((\d+)\) (\d+)[<])");
    std::vector<DumpedEntry> entries;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, numbered) || std::regex_search(line, m, named)) {
            entries.push_back({static_cast<uint16_t>(std::stoul(m[1])), std::stoi(m[2]),
                               static_cast<uint32_t>(std::stoul(m[3]))});
        }
    }
    return entries;
}

TEST(KroZTiffExifIFD, WrittenDirectoriesReadBackInTiffdumpAndThroughRead)
{
    if (!CodecsToolAvailable("tiffdump")) {
        GTEST_SKIP() << "tiffdump is not installed";
    }
    int compared = 0;
    for (auto const& [name, bytes] : SampleTiffBlocks()) {
        Walked walked;
        ASSERT_TRUE(WalkTiff(bytes, &walked));
        for (auto& [dirName, original] : walked.directories) {
            SCOPED_TRACE(name + " " + dirName);
            // Writers clean count-zero tags out first (some cameras write empty texts).
            for (int i = original.m_nTagCount - 1; i >= 0; --i) {
                KroZTiffExifTag tag;
                original.GetTag(&tag, i);
                if (tag.m_nCount == 0) {
                    original.DeleteTag(i);
                }
            }
            for (uint8_t order : {kBig, kLittle}) {
                KroZTiffExifIFD ifd = original;
                KroZStorageMemoryWrite storage;
                uint8_t header[8] = {static_cast<uint8_t>(order ? 'M' : 'I'), static_cast<uint8_t>(order ? 'M' : 'I')};
                KroZTiffExifBasicFunctions::Cnv_INT16UToShort(header + 2, 42, order);
                KroZTiffExifBasicFunctions::Cnv_INT32UToLong(header + 4, 8, order);
                int32_t n = 8;
                storage.Write(header, n);
                ASSERT_EQ(0, ifd.Write(&storage, order, 0, 1, 0));
                Bytes const file(storage.GetPointer(), storage.GetPointer() + storage.GetLength());

                std::vector<DumpedEntry> expected;
                for (int i = 0; i < original.m_nTagCount; ++i) {
                    KroZTiffExifTag tag;
                    original.GetTag(&tag, i);
                    expected.push_back({tag.m_nTag, tag.m_nType, tag.m_nCount});
                }
                std::string const path = CodecsTempPath("written-ifd") + ".tif";
                CodecsWriteFile(path, file);
                EXPECT_EQ(expected, TiffdumpEntries(path));
                std::remove(path.c_str());

                KroZTiffExifIFD back;
                ASSERT_EQ(0, ReadAt(&back, file, 8, order, 0));
                ASSERT_EQ(original.m_nTagCount, back.m_nTagCount);
                for (int i = 0; i < original.m_nTagCount; ++i) {
                    KroZTiffExifTag a;
                    KroZTiffExifTag b;
                    original.GetTag(&a, i);
                    back.GetTag(&b, i);
                    ASSERT_EQ(a.m_nTag, b.m_nTag);
                    ASSERT_EQ(a.m_nCount, b.m_nCount);
                    ASSERT_EQ(a.m_Value.GetCount(), b.m_Value.GetCount());
                    EXPECT_EQ(0, std::memcmp(a.m_Value.GetBuffer(), b.m_Value.GetBuffer(),
                                             static_cast<size_t>(a.m_Value.GetCount())));
                }
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 10);
}

} // namespace
