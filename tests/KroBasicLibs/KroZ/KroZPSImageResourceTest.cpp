#include "KroZPSImageResource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ByteReader.h"
#include "CodecsTestData.h"
#include "KroZEndian.h"
#include "KroZIptcRecord.h"
#include "KroZPSFileHead.h"
#include "KroZStatus.h"
#include "KroZStorageMemory.h"
#include "TestData.h"

namespace {

using Bytes = std::vector<uint8_t>;

KroZPSImageResourceElem Block(uint16_t id, std::string const& name, Bytes const& data)
{
    KroZPSImageResourceElem block;
    block.m_nID = id;
    block.m_Name = name.c_str();
    block.SetData(data.data(), static_cast<int32_t>(data.size()));
    return block;
}

Bytes Written(KroZPSImageResourceElem const& block)
{
    Bytes bytes(static_cast<size_t>(block.TotalLength()), 0xAA);
    EXPECT_EQ(KROZ_OK, block.WriteToMemory(bytes.data(), static_cast<int32_t>(bytes.size())));
    return bytes;
}

Bytes Written(KroZPSImageResource const& list)
{
    KroZBuffer<uint8_t> buffer;
    EXPECT_EQ(KROZ_OK, list.WriteToMemory(&buffer));
    return Bytes(buffer.GetBuffer(), buffer.GetBuffer() + buffer.GetCount());
}

// A big-endian section length, as the PSD reader takes it.
bool ReadLength(KroZStorage& storage, int32_t* pLength)
{
    uint8_t bytes[4];
    int32_t count = 4;
    if (storage.Read(bytes, count) != KROZ_OK || count != 4) {
        return false;
    }
    *pLength = static_cast<int32_t>(KroZEndianBig::GetDWORD(bytes));
    return true;
}

// The resource section of a PSD file, reached through the header and the colour-mode section.
bool ReadPsdResources(Bytes const& file, KroZPSImageResource* pResources)
{
    KroZStorageMemBrowse storage(file.data(), static_cast<uint32_t>(file.size()));
    KroZPSFileHead head;
    KroZPSColorModeData colorMode;
    int32_t length = 0;
    if (head.Read(&storage) != KROZ_OK || !ReadLength(storage, &length) || colorMode.Read(&storage, length) != KROZ_OK) {
        return false;
    }
    return ReadLength(storage, &length) && pResources->Read(&storage, length) == KROZ_OK;
}

std::vector<CodecsResourceTag> Tags(KroZPSImageResource const& list)
{
    std::vector<CodecsResourceTag> tags;
    for (int32_t i = 0; i < list.GetSize(); ++i) {
        tags.push_back({list.NthResource(i)->m_nID, static_cast<uint32_t>(list.NthResource(i)->m_nLength)});
    }
    return tags;
}

std::vector<CodecsIptcDataSet> DataSets(KroZIptcRecord const& record)
{
    std::vector<CodecsIptcDataSet> sets;
    for (int32_t i = 0; i < record.GetIPTCCount(); ++i) {
        KroZIptcElem const* p = record.NthTag(i);
        if (p->m_nRecord == 1 || p->m_nRecord == 2) {
            sets.push_back({p->m_nRecord, p->m_nDataSet, static_cast<uint32_t>(p->m_nLength)});
        }
    }
    return sets;
}

// The data of the first APP13 segment of a JPEG file.
Bytes App13(Bytes const& jpeg)
{
    size_t pos = 2;
    while (pos + 4 <= jpeg.size() && jpeg[pos] == 0xFF) {
        uint8_t const marker = jpeg[pos + 1];
        size_t const length = (static_cast<size_t>(jpeg[pos + 2]) << 8) | jpeg[pos + 3];
        if (marker == 0xDA || length < 2 || pos + 2 + length > jpeg.size()) {
            break;
        }
        if (marker == 0xED) {
            return Bytes(jpeg.begin() + static_cast<long>(pos + 4), jpeg.begin() + static_cast<long>(pos + 2 + length));
        }
        pos += 2 + length;
    }
    return {};
}

}  // namespace

TEST(KroZPSImageResource, BlockLayout)
{
    KroZPSImageResourceElem iptc = Block(1028, "", {1, 2, 3, 4, 5});
    EXPECT_EQ(18, iptc.TotalLength());
    EXPECT_EQ(12, iptc.HeaderLength());
    EXPECT_EQ((Bytes{'8', 'B', 'I', 'M', 0x04, 0x04, 0, 0, 0, 0, 0, 5, 1, 2, 3, 4, 5, 0}), Written(iptc));

    struct Case {
        std::string name;
        int32_t field;
        int32_t header;
    } const cases[] = {{"", 2, 12}, {"a", 2, 12}, {"ab", 4, 14}, {"abc", 4, 14}, {std::string(255, 'n'), 256, 266}};
    for (auto const& c : cases) {
        KroZPSImageResourceElem block = Block(7, c.name, {9});
        EXPECT_EQ(c.field, block.lengthOfString(block.m_Name)) << c.name.size();
        EXPECT_EQ(c.header, block.HeaderLength()) << c.name.size();
        Bytes bytes = Written(block);
        EXPECT_EQ(c.name.size(), bytes[6]);
        KroZPSImageResourceElem back;
        EXPECT_EQ(bytes.size(), back.ReadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
        EXPECT_EQ(c.name, std::string(static_cast<char const*>(back.m_Name)));
        EXPECT_EQ(1, back.m_nLength);
    }
}

TEST(KroZPSImageResource, LongNamesAreCutConsistently)
{
    KroZPSImageResourceElem block = Block(1000, std::string(300, 'x'), {1, 2, 3});
    EXPECT_EQ(255, block.NameLength());
    Bytes bytes = Written(block);
    EXPECT_EQ(static_cast<size_t>(block.TotalLength()), bytes.size());
    EXPECT_EQ(255, bytes[6]);
    KroZPSImageResourceElem back;
    ASSERT_EQ(bytes.size(), back.ReadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size())));
    EXPECT_EQ(std::string(255, 'x'), std::string(static_cast<char const*>(back.m_Name)));
    EXPECT_EQ(3, back.m_nLength);
    EXPECT_EQ(0, std::memcmp(back.m_pData, "\x01\x02\x03", 3));
}

TEST(KroZPSImageResource, ParsingStopsAtTheFirstBadBlock)
{
    KroZPSImageResource list;
    ASSERT_EQ(0, list.SetIptcRecord(nullptr));
    KroZPSImageResourceElem first = Block(1005, "", {1, 2, 3});
    KroZPSImageResourceElem second = Block(1036, "th", Bytes(10, 7));
    Bytes section = Written(first);
    Bytes more = Written(second);
    section.insert(section.end(), more.begin(), more.end());
    section.insert(section.end(), {'8', 'B', 'I'});
    EXPECT_EQ(0, list.ReadFromMemory(section.data(), static_cast<int32_t>(section.size())));
    ASSERT_EQ(2, list.GetSize());
    EXPECT_EQ(1036, list.NthResource(1)->m_nID);
    EXPECT_EQ(nullptr, list.NthResource(2));
    EXPECT_EQ(nullptr, list.NthResource(-1));

    Bytes psd = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(-1, list.ReadFromMemory(psd.data(), static_cast<int32_t>(psd.size())));
    EXPECT_EQ(0, list.GetSize());
    EXPECT_EQ(0, list.ReadFromMemory(psd.data(), 0));

    // A data length beyond the bytes present: the block is not taken and stays as it was.
    Bytes truncated = Written(Block(1028, "", Bytes(50, 1)));
    truncated[11] = 100;
    KroZPSImageResourceElem block = Block(5, "keep", {42});
    EXPECT_EQ(0u, block.ReadFromMemory(truncated.data(), static_cast<uint32_t>(truncated.size())));
    EXPECT_EQ(5, block.m_nID);
    EXPECT_EQ(42, block.m_pData[0]);
    // Huge declared lengths neither overflow nor allocate.
    truncated[8] = truncated[9] = truncated[10] = truncated[11] = 0xFF;
    EXPECT_EQ(0u, block.ReadFromMemory(truncated.data(), static_cast<uint32_t>(truncated.size())));
    truncated[6] = 0xFF;
    EXPECT_EQ(0u, block.ReadFromMemory(truncated.data(), static_cast<uint32_t>(truncated.size())));
}

TEST(KroZPSImageResource, ListSearchCopyAndWriting)
{
    KroZPSImageResource list;
    KroZBuffer<uint8_t> buffer;
    EXPECT_EQ(-1, list.WriteToMemoryJpeg(&buffer));
    EXPECT_EQ(nullptr, buffer.GetBuffer());
    EXPECT_EQ(-1, list.WriteToMemory(&buffer));
    uint8_t none = 0;
    EXPECT_EQ(0, list.WriteToMemory(&none, 0));

    for (uint16_t id : {1005, 1028, 1005}) {
        list.Add(Block(id, "n", {static_cast<uint8_t>(id)}).Dup());
    }
    EXPECT_EQ(0, list.SearchPos(1005, -1));
    EXPECT_EQ(2, list.SearchPos(1005, 0));
    EXPECT_EQ(-1, list.SearchPos(1005, 2));
    EXPECT_EQ(0, list.SearchPos(1005, -10));
    EXPECT_EQ(list.NthResource(1), list.Search(1028));
    EXPECT_EQ(nullptr, list.Search(1));

    KroZPSImageResource copy(list);
    copy.NthResource(0)->m_pData[0] = 0;
    EXPECT_EQ(static_cast<uint8_t>(1005), list.NthResource(0)->m_pData[0]);
    EXPECT_EQ(3, copy.GetSize());
    EXPECT_EQ(list.TotalLength(), copy.TotalLength());

    Bytes bytes(static_cast<size_t>(list.TotalLength()));
    EXPECT_EQ(-1, list.WriteToMemory(bytes.data(), static_cast<int32_t>(bytes.size()) - 1));
    ASSERT_EQ(0, list.WriteToMemory(bytes.data(), static_cast<int32_t>(bytes.size())));
    ASSERT_EQ(0, list.WriteToMemoryJpeg(&buffer));
    ASSERT_EQ(static_cast<int32_t>(bytes.size()) + 14, buffer.GetCount());
    EXPECT_EQ(0, std::memcmp(buffer.GetBuffer(), "Photoshop 3.0", 14));
    EXPECT_EQ(0, std::memcmp(buffer.GetBuffer() + 14, bytes.data(), bytes.size()));
    KroZPSImageResource back;
    ASSERT_EQ(0, back.ReadFromMemory(buffer.GetBuffer() + 14, buffer.GetCount() - 14));
    EXPECT_EQ(Tags(list), Tags(back));
}

TEST(KroZPSImageResource, IptcRecordInAndOut)
{
    KroZIptcRecord record;
    record.Add(new KroZIptcElem(2, 120, "caption", 7));
    record.Add(new KroZIptcElem(2, 80, "", 0));
    std::string const longText(40000, 'L');
    record.Add(new KroZIptcElem(2, 202, longText.data(), static_cast<int32_t>(longText.size())));

    // Only the first IPTC block is replaced; a later one stays.
    KroZPSImageResource twice;
    twice.Add(Block(1028, "", {1}).Dup());
    twice.Add(Block(1005, "", {2}).Dup());
    twice.Add(Block(1028, "", {3}).Dup());
    ASSERT_EQ(0, twice.SetIptcRecord(&record));
    ASSERT_EQ(3, twice.GetSize());
    EXPECT_EQ(3, twice.NthResource(1)->m_pData[0]);
    EXPECT_EQ(record.TotalLength(), twice.NthResource(2)->m_nLength);

    KroZPSImageResource list;
    list.Add(Block(1028, "", {1}).Dup());
    list.Add(Block(1005, "", {2}).Dup());
    ASSERT_EQ(0, list.SetIptcRecord(&record));
    ASSERT_EQ(0, list.SetIptcRecord(&record));
    ASSERT_EQ(2, list.GetSize());
    EXPECT_EQ(1005, list.NthResource(0)->m_nID);
    EXPECT_EQ(1, list.SearchPos(1028, -1));

    std::unique_ptr<KroZIptcRecord> back(list.GetIptcRecord());
    ASSERT_NE(nullptr, back);
    ASSERT_EQ(3, back->GetIPTCCount());
    EXPECT_EQ(std::string("caption"), std::string(reinterpret_cast<char const*>(back->NthTag(0)->m_pData)));
    EXPECT_EQ(0, back->NthTag(1)->m_nLength);
    EXPECT_EQ(40000, back->NthTag(2)->m_nLength);
    EXPECT_EQ(record.TotalLength(), back->TotalLength());

    ASSERT_EQ(0, list.SetIptcRecord(nullptr));
    EXPECT_EQ(nullptr, list.GetIptcRecord());
    EXPECT_EQ(1, list.GetSize());
}

TEST(KroZPSImageResource, ReadBoundsTheSectionByTheStorage)
{
    Bytes section = Written(Block(1028, "", {1, 2, 3}));
    KroZStorageMemBrowse storage(section.data(), static_cast<uint32_t>(section.size()));
    KroZPSImageResource list;
    EXPECT_EQ(-1, list.Read(&storage, 0));
    EXPECT_EQ(-1, list.Read(&storage, -1));
    EXPECT_EQ(-1, list.Read(&storage, 0x7FFFFFFF));
    EXPECT_EQ(-1, list.Read(&storage, static_cast<int32_t>(section.size()) + 1));
    EXPECT_EQ(0, list.Read(&storage, static_cast<int32_t>(section.size())));
    EXPECT_EQ(1, list.GetSize());
}

TEST(KroZPSImageResource, RandomCorruptionNeverCrashes)
{
    KroZPSImageResource list;
    list.Add(Block(1028, "", Bytes(40, 0x1C)).Dup());
    list.Add(Block(1005, "res", Bytes(16, 1)).Dup());
    list.Add(Block(1036, std::string(40, 'n'), Bytes(301, 2)).Dup());
    Bytes const section = Written(list);
    std::mt19937 random(5);
    for (int trial = 0; trial < 2000; ++trial) {
        Bytes broken = section;
        for (int flips = 1 + trial % 6; flips > 0; --flips) {
            broken[random() % broken.size()] = static_cast<uint8_t>(random());
        }
        broken.resize(broken.size() - random() % 40);
        KroZPSImageResource parsed;
        int32_t const status = parsed.ReadFromMemory(broken.data(), static_cast<int32_t>(broken.size()));
        ASSERT_TRUE(status == 0 || status == -1);
        EXPECT_LE(parsed.TotalLength(), static_cast<int32_t>(broken.size()) + parsed.GetSize());
        std::unique_ptr<KroZIptcRecord> record(parsed.GetIptcRecord());
        if (parsed.GetSize() > 0) {
            KroZBuffer<uint8_t> again;
            EXPECT_EQ(KROZ_OK, parsed.WriteToMemory(&again));
        }
    }
}

TEST(KroZPSImageResource, RealFilesAgreeWithExiftool)
{
    if (!CodecsToolAvailable("exiftool")) {
        GTEST_SKIP() << "exiftool is not installed";
    }
    int checked = 0;
    for (std::string const& path : CodecsPsdSamplePaths()) {
        SCOPED_TRACE(path);
        Bytes file = CodecsReadFile(path);
        KroZPSImageResource resources;
        ASSERT_TRUE(ReadPsdResources(file, &resources));
        std::vector<CodecsResourceTag> expected = CodecsExiftoolResources(path);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(expected, Tags(resources));
        // Written back, the section is the file's own bytes.
        Bytes written = Written(resources);
        auto const at = std::search(file.begin(), file.end(), written.begin(), written.end());
        EXPECT_NE(file.end(), at);

        std::unique_ptr<KroZIptcRecord> record(resources.GetIptcRecord());
        if (record != nullptr) {
            EXPECT_EQ(CodecsExiftoolIptc(path), DataSets(*record));
        }
        ++checked;
    }
    if (TestDataPresent({"Reagan.jpg"})) {
        std::string const path = TestDataPath("Reagan.jpg");
        Bytes app13 = App13(CodecsReadFile(path));
        ASSERT_GT(app13.size(), 14u);
        EXPECT_EQ(0, std::memcmp(app13.data(), "Photoshop 3.0", 14));
        KroZPSImageResource resources;
        ASSERT_EQ(0, resources.ReadFromMemory(app13.data() + 14, static_cast<int32_t>(app13.size()) - 14));
        EXPECT_EQ(CodecsExiftoolResources(path), Tags(resources));
        std::unique_ptr<KroZIptcRecord> record(resources.GetIptcRecord());
        ASSERT_NE(nullptr, record);
        std::vector<CodecsIptcDataSet> expected = CodecsExiftoolIptc(path);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(expected, DataSets(*record));
        ++checked;
    }
    if (checked == 0) {
        GTEST_SKIP() << "no sample files";
    }
}

TEST(KroZPSImageResource, ReaderTakesTheBlockAndItsPad)
{
    // An odd data length is padded; the last block's pad may lie beyond the bytes.
    Bytes bytes = Written(Block(1000, "", {1, 2, 3}));
    ASSERT_EQ(16u, bytes.size());
    Bytes const last = Written(Block(1001, "n", {9}));
    bytes.insert(bytes.end(), last.begin(), last.end() - 1);
    ByteReader in(bytes.data(), bytes.size());
    KroZPSImageResourceElem block;
    ASSERT_EQ(KROZ_OK, block.Read(in));
    EXPECT_EQ(16u, in.Position());
    ASSERT_EQ(KROZ_OK, block.Read(in));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(1001, block.m_nID);

    // A data length one beyond the bytes leaves reader and block as they were.
    Bytes cut = Written(Block(1002, "", {1, 2, 3, 4}));
    cut.resize(cut.size() - 1);
    ByteReader cutIn(cut.data(), cut.size());
    EXPECT_EQ(KROZ_ERR_FAILED, block.Read(cutIn));
    EXPECT_EQ(0u, cutIn.Position());
    EXPECT_EQ(1001, block.m_nID);
}
