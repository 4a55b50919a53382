#include "KroZIptcRecord.h"
#include "KroZMem.h"
#include "KroZTiffExif.h"
#include "KroZTiffExifWithMakerNote.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

KroZBuffer<unsigned char> BufferOf(Bytes const& bytes)
{
    KroZBuffer<unsigned char> buffer;
    if (!bytes.empty()) {
        std::copy(bytes.begin(), bytes.end(), buffer.NewFunc(static_cast<int32_t>(bytes.size()), 1));
    }
    return buffer;
}

Bytes BytesOf(KroZBuffer<unsigned char> const& buffer)
{
    return Bytes(buffer.GetBuffer(), buffer.GetBuffer() + buffer.GetCount());
}

Bytes TagBytes(KroZTiffExifTag const& tag)
{
    return Bytes(tag.m_Value.GetBuffer(), tag.m_Value.GetBuffer() + tag.m_Value.GetCount());
}

std::set<int> TagNumbers(KroZTiffExifIFD const* pIFD)
{
    std::set<int> numbers;
    KroZTiffExifTag tag;
    for (int i = 0; pIFD != nullptr && pIFD->GetTag(&tag, i) == 0; ++i) {
        numbers.insert(tag.m_nTag);
    }
    return numbers;
}

KroZTiffExifIFD IFDWithTags(std::initializer_list<uint16_t> numbers)
{
    KroZTiffExifIFD ifd;
    for (uint16_t number : numbers) {
        KroZTiffExifTag tag;
        tag.SetSHORT(number, static_cast<unsigned short>(1));
        ifd.InsertOrReplaceTag(tag);
    }
    return ifd;
}

// While alive, raw allocations of fewer than `limit` bytes fail.
class FailSmallAllocations : public KroZMemAllocator {
public:
    explicit FailSmallAllocations(size_t limit) : m_Limit(limit), m_pPrev(KroZMem::SetAllocator(this)) {}
    ~FailSmallAllocations() override { KroZMem::SetAllocator(m_pPrev); }
    void* Alloc(size_t bytes, size_t alignment) noexcept override
    {
        return bytes < m_Limit ? nullptr : KroZMemAllocator::Alloc(bytes, alignment);
    }

private:
    size_t m_Limit;
    KroZMemAllocator* m_pPrev;
};

class TestMakerNote : public KroZTiffExifWithMakerNote {
public:
    int16_t JudgeMakerNoteHeader(unsigned char const*, int) const override { return 0; }
    int GetMakerNoteHeaderBytes() const override { return 0; }
    int16_t MakeMakerNoteHeader(unsigned char*) const override { return 0; }
};

}  // namespace

TEST(KroZTiffExifBlocks, IFD1JpegThumbnail)
{
    KroZTiffExif doc;
    KroZBuffer<unsigned char> const jpeg = BufferOf(Bytes(100, 0xAB));
    EXPECT_EQ(doc.SetIFD1JpegImage(&jpeg, 72, 72), -1) << "no IFD0";

    doc.InsertIFD(IFDWithTags({271}), -1);
    EXPECT_EQ(doc.SetIFD1JpegImage(&jpeg, 300, 150), 0);
    ASSERT_EQ(doc.GetIFDCount(), 2);
    EXPECT_EQ(TagNumbers(doc.GetConstIFDPtr(nullptr, 1)), (std::set<int>{259, 282, 283, 296, 513, 514}));
    EXPECT_TRUE(doc.IsWriteIFD1JpegImage());
    EXPECT_FALSE(doc.IsWriteIFD1UncompressedImage());
    EXPECT_EQ(doc.GetIFD1ImageSize(), 100);
    EXPECT_EQ(doc.GetJpegInterchangeFormatLength(1), 100);
    EXPECT_EQ(doc.GetJpegInterchangeFormat(1), 0);
    EXPECT_EQ(doc.GetXResolution(1), 300.0);
    EXPECT_EQ(doc.GetYResolution(1), 150.0);
    EXPECT_EQ(doc.GetCompression(1), 6);

    KroZBuffer<unsigned char> out;
    EXPECT_EQ(doc.GetIFD1JpegImage(&out), 0);
    EXPECT_EQ(BytesOf(out), Bytes(100, 0xAB));
    KroZBuffer<unsigned char> untouched = BufferOf({1});
    EXPECT_EQ(doc.GetIFD1UncompressedImage(&untouched, nullptr, nullptr), -1);
    EXPECT_EQ(BytesOf(untouched), Bytes{1});

    // Strip tags of an existing IFD1 go, others stay.
    KroZTiffExif strips;
    strips.InsertIFD(KroZTiffExifIFD(), -1);
    strips.InsertIFD(IFDWithTags({256, 257, 273, 279, 530, 270}), -1);
    EXPECT_EQ(strips.SetIFD1JpegImage(&jpeg, 72, 72), 0);
    EXPECT_EQ(TagNumbers(strips.GetConstIFDPtr(nullptr, 1)), (std::set<int>{259, 270, 282, 283, 296, 513, 514}));

    // Empty: the bytes go, IFD1 and its tags stay.
    KroZBuffer<unsigned char> const empty;
    EXPECT_EQ(doc.SetIFD1JpegImage(&empty, 72, 72), 0);
    EXPECT_EQ(doc.GetIFD1ImageSize(), 0);
    EXPECT_EQ(doc.GetTagCount(1), 6);
    EXPECT_FALSE(doc.IsWriteIFD1Image());
    EXPECT_EQ(doc.GetIFD1JpegImage(&out), -1);
}

TEST(KroZTiffExifBlocks, IFD1UncompressedThumbnail)
{
    KroZTiffExif doc;
    doc.InsertIFD(KroZTiffExifIFD(), -1);
    KroZBuffer<unsigned char> const rgb = BufferOf(Bytes(2 * 3 * 3, 7));
    KroZBuffer<unsigned char> const shortRGB = BufferOf(Bytes(5, 7));
    EXPECT_EQ(doc.SetIFD1UncompressedImage(&shortRGB, 2, 3, 72, 72), -1);
    EXPECT_EQ(doc.SetIFD1UncompressedImage(&rgb, 2, 3, 72, 72), 0);
    EXPECT_TRUE(doc.IsWriteIFD1UncompressedImage());
    KroZBuffer<unsigned char> out;
    int width = 0;
    int height = 0;
    EXPECT_EQ(doc.GetIFD1UncompressedImage(&out, &width, &height), 0);
    EXPECT_EQ(out.GetCount(), 18);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(doc.GetIFD1JpegImage(&out), -1);
    EXPECT_EQ(doc.GetImageWidth(1), 2);
    EXPECT_EQ(doc.GetCompression(1), 1);
}

TEST(KroZTiffExifBlocks, UserCommentBytes)
{
    Bytes const ascii = {'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'a', 'b', 'c'};
    Bytes const undefined = {0, 0, 0, 0, 0, 0, 0, 0, 'c', 'a', 'f', 0xE9};
    Bytes const jis = {'J', 'I', 'S', 0, 0, 0, 0, 0, 'x'};
    struct Row {
        KroZTiffExif::_CCODE code;
        char const* text;
        Bytes expected;
    };
    Row const rows[] = {
        {KroZTiffExif::CCODE_AUTO, "abc", ascii},
        {KroZTiffExif::CCODE_AUTO, "caf\xE9", undefined},
        {KroZTiffExif::CCODE_JIS, "x", jis},
        {KroZTiffExif::CCODE_AUTO, "", {'A', 'S', 'C', 'I', 'I', 0, 0, 0}},
    };
    for (Row const& row : rows) {
        KroZTiffExif doc;
        doc.InsertExifIFD(KroZTiffExifIFD(), -1);
        EXPECT_EQ(doc.InsertOrReplaceStringExifUserComment(row.code, row.text), 0) << row.text;
        KroZTiffExifTag tag;
        ASSERT_EQ(doc.SearchExifTag(&tag, 0, 37510), 0);
        EXPECT_EQ(tag.m_nType, KroZTiffExifTypeDefine::FIELD_UNDEFINED);
        EXPECT_EQ(TagBytes(tag), row.expected) << row.text;
    }

    KroZTiffExif doc;
    EXPECT_EQ(doc.InsertOrReplaceStringExifUserComment(KroZTiffExif::CCODE_ASCII, "abc"), -1) << "no Exif IFD";
    doc.InsertExifIFD(KroZTiffExifIFD(), -1);
    EXPECT_EQ(doc.InsertOrReplaceStringExifUserComment(static_cast<KroZTiffExif::_CCODE>(4), "abc"), -1);

    KroZString text;
    text = "abc";
    EXPECT_EQ(doc.InsertOrReplaceStringExifUserComment(text), 0);
    KroZTiffExifTag tag;
    ASSERT_EQ(doc.SearchExifTag(&tag, 0, 37510), 0);
    Bytes const unicode = {'U', 'N', 'I', 'C', 'O', 'D', 'E', 0, 0xFF, 0xFE, 0x61, 0, 0x62, 0, 0x63, 0, 0, 0};
    EXPECT_EQ(TagBytes(tag), unicode);

    // The byte-order switch turns every unit after the code, the mark included.
    doc.SetIndeanBig(0);
    ASSERT_EQ(doc.SearchExifTag(&tag, 0, 37510), 0);
    Bytes const swapped = {'U', 'N', 'I', 'C', 'O', 'D', 'E', 0, 0xFE, 0xFF, 0, 0x61, 0, 0x62, 0, 0x63, 0, 0};
    EXPECT_EQ(TagBytes(tag), swapped);
}

TEST(KroZTiffExifBlocks, MultiPictureIndex)
{
    KroZTiffExif doc;
    doc.InsertIFD(IFDWithTags({271}), -1);
    doc.InsertGPSIFD(IFDWithTags({1}), -1);
    EXPECT_EQ(doc.SetBaselineMPFTag4JPEGApp2(static_cast<KroZTiffExif::_WRITE_BASELINEMPF_TYPE>(3), 1, 2, 3), -1);
    EXPECT_EQ(doc.GetIFDCount(), 1) << "refused before anything is deleted";
    EXPECT_EQ(doc.GetGPSIFDCount(), 1);

    EXPECT_EQ(doc.SetBaselineMPFTag4JPEGApp2(KroZTiffExif::WRITE_BASELINEMPF_PRIMARY, 5000, 0, 0), 0);
    EXPECT_EQ(doc.GetIFDCount(), 1);
    EXPECT_EQ(doc.GetGPSIFDCount(), 0);
    EXPECT_EQ(TagNumbers(doc.GetConstIFDPtr(nullptr, 0)), (std::set<int>{45056, 45057, 45058}));
    KroZTiffExifTag tag;
    ASSERT_EQ(doc.SearchTag(&tag, 0, 45056), 0);
    EXPECT_EQ(TagBytes(tag), (Bytes{'0', '1', '0', '0'}));
    int images = 0;
    EXPECT_EQ(doc.SearchSingleValue(&images, 0, 45057), 0);
    EXPECT_EQ(images, 1);
    ASSERT_EQ(doc.SearchTag(&tag, 0, 45058), 0);
    EXPECT_EQ(TagBytes(tag), (Bytes{0x20, 0x03, 0, 0, 0, 0, 0x13, 0x88, 0, 0, 0, 0, 0, 0, 0, 0}));

    KroZTiffExif little;
    little.SetIndeanBig(0);
    EXPECT_EQ(little.SetBaselineMPFTag4JPEGApp2(KroZTiffExif::WRITE_BASELINEMPF_LARGETHUMBNAIL2, 0x1000, 0x200,
                                                0x3000),
              0);
    little.SearchSingleValue(&images, 0, 45057);
    EXPECT_EQ(images, 2);
    ASSERT_EQ(little.SearchTag(&tag, 0, 45058), 0);
    Bytes const entries = {0x00, 0x00, 0x03, 0xA0, 0x00, 0x10, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0,
                           0x02, 0x00, 0x01, 0x40, 0x00, 0x02, 0, 0, 0x00, 0x30, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(TagBytes(tag), entries);
}

TEST(KroZTiffExifBlocks, ReductionsKeepFixedTagSets)
{
    std::initializer_list<uint16_t> const many0th = {256, 257, 258, 259, 262, 270, 271, 272, 273, 274, 277, 278,
                                                     279, 282, 283, 296, 305, 306, 531, 33432, 34665, 34853};
    std::initializer_list<uint16_t> const manyExif = {33434, 36864, 37121, 37500, 40960, 40961,
                                                      40962, 40963, 40965, 41985};
    auto build = [&](KroZTiffExif& doc) {
        for (int i = 0; i < 3; ++i) {
            doc.InsertIFD(IFDWithTags(many0th), -1);
        }
        doc.InsertExifIFD(IFDWithTags(manyExif), -1);
        doc.InsertExifIFD(IFDWithTags({1}), -1);
        doc.InsertIOIFD(IFDWithTags({1, 2}), -1);
        doc.InsertSubIFD(IFDWithTags({1}), -1);
        doc.InsertGPSIFD(IFDWithTags({1}), -1);
    };
    KroZTiffExif jpeg;
    build(jpeg);
    KroZTiffExifTag empty;
    empty.m_nTag = 2;
    empty.m_nType = KroZTiffExifTypeDefine::FIELD_SHORT;
    jpeg.SetIOTag(empty, 0, 1);
    EXPECT_EQ(jpeg.EraseGrovenikInfo4Jpeg(), 0);
    EXPECT_EQ(jpeg.GetIFDCount(), 2);
    EXPECT_EQ(jpeg.GetExifIFDCount(), 1);
    EXPECT_EQ(jpeg.GetSubIFDCount(), 0);
    EXPECT_EQ(jpeg.GetGPSIFDCount(), 0);
    EXPECT_EQ(jpeg.GetIOIFDCount(), 1) << "interoperability directories stay";
    EXPECT_EQ(jpeg.GetIOTagCount(0), 1) << "its count-zero tag goes";
    EXPECT_EQ(TagNumbers(jpeg.GetConstIFDPtr(nullptr, 0)), (std::set<int>{274, 282, 283, 296, 305, 531, 34665}));
    EXPECT_EQ(jpeg.GetTagCount(1), 22) << "IFD1 is not reduced";
    EXPECT_EQ(TagNumbers(jpeg.GetConstExifIFDPtr(nullptr, 0)),
              (std::set<int>{36864, 37121, 40960, 40961, 40962, 40963, 41985}));

    KroZTiffExif tiff;
    build(tiff);
    EXPECT_EQ(tiff.EraseGrovenikInfo4Tiff(), 0);
    EXPECT_EQ(TagNumbers(tiff.GetConstIFDPtr(nullptr, 0)),
              (std::set<int>{256, 257, 258, 259, 262, 273, 274, 277, 278, 279, 282, 283, 296, 305, 34665}));
    EXPECT_EQ(TagNumbers(tiff.GetConstExifIFDPtr(nullptr, 0)), (std::set<int>{36864, 40960, 40961, 41985}));

    KroZTiffExif bare;
    EXPECT_EQ(bare.EraseGrovenikInfo4Jpeg(), 0) << "nothing to reduce";

    TestMakerNote maker;
    maker.InsertIFD(IFDWithTags({271}), -1);
    maker.m_MakerNoteIFD = IFDWithTags({1, 2});
    EXPECT_EQ(maker.EraseGrovenikInfo4Tiff(), 0);
    EXPECT_EQ(maker.GetMakerNoteTagCount(), 0);
    EXPECT_EQ(maker.GetTagCount(0), 0);
}

TEST(KroZTiffExifBlocks, XMPPacketOrTag700)
{
    KroZTiffExif doc;
    KroZBuffer<unsigned char> out = BufferOf({9});
    EXPECT_EQ(doc.GetXMPMetadata(&out), -1);
    doc.InsertIFD(KroZTiffExifIFD(), -1);
    KroZTiffExifTag tag;
    unsigned char const xml[4] = {'<', 'x', '/', '>'};
    tag.SetBYTE(700, xml, 4);
    doc.InsertOrReplaceTag(tag, 0);
    EXPECT_FALSE(doc.IsXMPMetadataExist());
    EXPECT_EQ(doc.GetXMPMetadata(&out), 0);
    EXPECT_EQ(BytesOf(out), (Bytes{'<', 'x', '/', '>'}));

    tag.SetASCII(700, "<x/>");
    doc.InsertOrReplaceTag(tag, 0);
    EXPECT_EQ(doc.GetXMPMetadata(&out), -1);

    EXPECT_EQ(doc.SetXMPMetadata(BufferOf({'p'})), 0);
    EXPECT_TRUE(doc.IsXMPMetadataExist());
    EXPECT_EQ(doc.GetXMPMetadata(&out), 0);
    EXPECT_EQ(BytesOf(out), Bytes{'p'});
    EXPECT_EQ(doc.SetXMPMetadata(KroZBuffer<unsigned char>()), 0);
    EXPECT_FALSE(doc.IsXMPMetadataExist());
}

TEST(KroZTiffExifBlocks, ProfilesPlanesAndTexts)
{
    KroZTiffExif doc;
    EXPECT_EQ(doc.GetICCProfile(), nullptr);
    unsigned char const icc[2] = {4, 5};
    EXPECT_EQ(doc.SetICCProfile(icc, 2), 0);
    ASSERT_NE(doc.GetICCProfile(), nullptr);
    EXPECT_EQ(BytesOf(*doc.GetICCProfile()), (Bytes{4, 5}));
    EXPECT_EQ(doc.SetICCProfile(icc, 0), 0);
    EXPECT_EQ(doc.GetICCProfile(), nullptr);
    KroZBuffer<unsigned char> const profile = BufferOf({6});
    EXPECT_EQ(doc.SetICCProfile(&profile), 0);
    EXPECT_EQ(doc.GetICCProfile()->GetCount(), 1);
    EXPECT_EQ(doc.SetICCProfile(nullptr), 0);
    EXPECT_EQ(doc.GetICCProfile(), nullptr);

    KroZBuffer<unsigned char> out;
    EXPECT_FALSE(doc.HasYRaw());
    EXPECT_EQ(doc.GetYRaw(&out), -1);
    doc.m_CbCrRaw = BufferOf({1, 2});
    EXPECT_TRUE(doc.HasCbCrRaw());
    EXPECT_EQ(doc.GetCbCrRaw(nullptr), -1);
    EXPECT_EQ(doc.GetCbCrRaw(&out), 0);
    EXPECT_EQ(BytesOf(out), (Bytes{1, 2}));
    EXPECT_EQ(doc.GetCbCrRaw(&doc.m_CbCrRaw), 0);

    EXPECT_EQ(doc.InsertOrReplaceMake("Maker", 0), -1);
    doc.InsertIFD(KroZTiffExifIFD(), -1);
    EXPECT_EQ(doc.InsertOrReplaceMake("Maker", 0), 0);
    EXPECT_EQ(doc.InsertOrReplaceModel("Model X", 0), 0);
    EXPECT_EQ(doc.InsertOrReplaceSoftware("Lumivane", 0), 0);
    KroZTiffExifTag tag;
    doc.SearchTag(&tag, 0, 272);
    EXPECT_EQ(tag.m_nType, KroZTiffExifTypeDefine::FIELD_ASCII);
    EXPECT_EQ(tag.m_nCount, 8u) << "the terminating zero counts";
    EXPECT_STREQ(doc.GetSoftware(0), "Lumivane");

    KroZTiffExifIFD screennailIFD = IFDWithTags({256, 257});
    EXPECT_EQ(doc.SetScreennailForDNG(1, BufferOf({1, 2, 3}), screennailIFD), 0);
    EXPECT_EQ(doc.GetScreennailForDNG(), 1);
    EXPECT_EQ(doc.m_ScreennailForDNG.GetCount(), 3);
    EXPECT_EQ(doc.m_ScreennailIFD.m_TagList.GetNum(), 2);

    KroZIptcRecord record;
    record.Add(new KroZIptcElem(2, 25, "key", 3));
    EXPECT_EQ(doc.SetIPTCRecord(&record), 0);
    std::unique_ptr<KroZIptcRecord> copy(doc.GetIPTCRecord());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetIPTCCount(), 1);
    EXPECT_EQ(doc.SetIPTCRecord(nullptr), 0);
    EXPECT_EQ(doc.GetIPTCRecord(), nullptr);
}

// Setters that used to answer success after a failed copy or insertion.
TEST(KroZTiffExifBlocks, SettersReportFailedCopies)
{
    KroZTiffExif doc;
    doc.InsertIFD(KroZTiffExifIFD(), -1);
    KroZBuffer<unsigned char> const jpeg = BufferOf(Bytes(64, 1));
    KroZBuffer<unsigned char> const bytes = BufferOf(Bytes(64, 2));
    KroZTiffExifIFD const screennailIFD = IFDWithTags({256});
    {
        // Tag values (at most 8 bytes here) cannot be allocated, the 64-byte blocks can.
        FailSmallAllocations noSmall(16);
        EXPECT_EQ(doc.SetIFD1JpegImage(&jpeg, 72, 72), -1);
        EXPECT_EQ(doc.GetIFD1ImageSize(), 0);
        EXPECT_FALSE(doc.IsWriteIFD1Image());
        EXPECT_EQ(doc.SetScreennailForDNG(1, bytes, screennailIFD), -1);
        EXPECT_EQ(doc.GetScreennailForDNG(), 0);
        EXPECT_EQ(doc.m_ScreennailForDNG.GetCount(), 0);
    }
    {
        FailSmallAllocations nothing(SIZE_MAX);
        EXPECT_EQ(doc.SetICCProfile(&bytes), -1);
        EXPECT_EQ(doc.GetICCProfile(), nullptr);
        unsigned char const raw[3] = {1, 2, 3};
        EXPECT_EQ(doc.SetICCProfile(raw, 3), -1);
        EXPECT_EQ(doc.GetICCProfile(), nullptr);
        EXPECT_EQ(doc.SetXMPMetadata(bytes), -1);
        EXPECT_FALSE(doc.IsXMPMetadataExist());
        EXPECT_EQ(doc.InsertOrReplaceStringExifUserComment(KroZTiffExif::CCODE_ASCII, "abc"), -1);
    }
    EXPECT_EQ(doc.SetIFD1JpegImage(&jpeg, 72, 72), 0);
    EXPECT_EQ(doc.SetICCProfile(&bytes), 0);
}
