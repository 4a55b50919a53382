#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "KroZIptcRecord.h"
#include "KroZStorageMemory.h"
#include "KroZTiffExif.h"
#include "KroZTiffExifWithMakerNote.h"
#include "TestData.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes LoadFile(std::string const& name)
{
    std::ifstream in(TestDataPath(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int16_t ReadBytes(KroZTiffExif* pDoc, Bytes& bytes)
{
    KroZStorageMemory storage(bytes.data(), static_cast<int32_t>(bytes.size()));
    return pDoc->Read(&storage);
}

// Little-endian TIFF images laid out by hand at chosen offsets.
struct TiffImage {
    Bytes b;
    void Put16(size_t at, uint32_t v)
    {
        Grow(at + 2);
        b[at] = static_cast<unsigned char>(v);
        b[at + 1] = static_cast<unsigned char>(v >> 8);
    }
    void Put32(size_t at, uint32_t v)
    {
        Put16(at, v & 0xFFFF);
        Put16(at + 2, v >> 16);
    }
    void Grow(size_t n)
    {
        if (b.size() < n)
            b.resize(n, 0);
    }
    struct Entry {
        uint16_t tag, type;
        uint32_t count, value;
    };
    TiffImage(uint32_t ifd0 = 8)
    {
        b = {'I', 'I', 42, 0};
        Put32(4, ifd0);
    }
    void Ifd(size_t at, std::vector<Entry> const& entries, uint32_t next)
    {
        Put16(at, static_cast<uint32_t>(entries.size()));
        size_t p = at + 2;
        for (Entry const& e : entries) {
            Put16(p, e.tag);
            Put16(p + 2, e.type);
            Put32(p + 4, e.count);
            Put32(p + 8, e.value);
            p += 12;
        }
        Put32(p, next);
    }
};

Bytes Segment(unsigned char code, Bytes const& payload)
{
    size_t length = payload.size() + 2;
    Bytes out = {0xFF, code, static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

Bytes Text(std::string const& s) { return Bytes(s.begin(), s.end()); }

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (Bytes const& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Sof(int width, int height)
{
    return Segment(0xC0, {8, static_cast<unsigned char>(height >> 8), static_cast<unsigned char>(height),
                          static_cast<unsigned char>(width >> 8), static_cast<unsigned char>(width), 1, 1, 0x11, 0});
}

Bytes App2Chunk(std::string const& id, int sequence, int count, Bytes const& data)
{
    Bytes head = Text(id);
    head.resize(12, 0);
    head.push_back(static_cast<unsigned char>(sequence));
    head.push_back(static_cast<unsigned char>(count));
    head.insert(head.end(), data.begin(), data.end());
    return Segment(0xE2, head);
}

Bytes ExifSegment(Bytes const& tiff) { return Segment(0xE1, Join({Text(std::string("Exif\0\0", 6)), tiff})); }

Bytes Jpeg(std::initializer_list<Bytes> segments)
{
    Bytes out = {0xFF, 0xD8};
    for (Bytes const& s : segments)
        out.insert(out.end(), s.begin(), s.end());
    Bytes eoi = {0xFF, 0xD9};
    out.insert(out.end(), eoi.begin(), eoi.end());
    return out;
}

// One IFD0 with one SHORT tag (ImageWidth) and the given next offset.
TiffImage OneTagTiff(uint32_t next)
{
    TiffImage t;
    t.Ifd(8, {{256, 3, 1, 7}}, next);
    return t;
}

}  // namespace

struct RealFile {
    char const* name;
    int width, height;
    uint8_t big;
    int app1Pos, app1Bytes;
    int ifds, ifd0Tags, exifTags, ioTags, gpsTags;
};

TEST(KroZTiffExifRead, CameraJpegsMatchExiftool)
{
    // Sizes, byte orders, directory sizes and segment places as exiftool -v3 lists them.
    RealFile const files[] = {
        {"Canon.jpg", 8, 8, 0, 2, 2446, 1, 9, 31, 4, -1},
        {"IMG_0001.JPG", 2448, 2448, 1, 2, 8192, 2, 11, 32, -1, 11},
        {"NikonD70.jpg", 71, 47, 1, 20, 2704, 2, 13, 40, 2, -1},
        {"FujiFilm.jpg", 8, 8, 0, 2, 1122, 2, 11, 28, 2, -1},
        {"exiv2-bug876.jpg", 1500, 1000, 0, 20, 10953, 2, 12, 31, 2, 1},
        {"Reagan.jpg", 200, 130, 1, 2, 5720, 2, 19, 38, -1, 1},
    };
    for (RealFile const& f : files) {
        SCOPED_TRACE(f.name);
        if (!TestDataPresent({f.name}))
            GTEST_SKIP();
        Bytes bytes = LoadFile(f.name);
        KroZTiffExif doc;
        ASSERT_EQ(ReadBytes(&doc, bytes), 0);
        EXPECT_EQ(doc.IsTIFF(), 0);
        EXPECT_EQ(doc.GetFileKind(), 101);
        EXPECT_EQ(doc.m_nJpegSOIPos, 0);
        EXPECT_EQ(doc.m_nJpegWidth, f.width);
        EXPECT_EQ(doc.m_nJpegHeight, f.height);
        EXPECT_EQ(doc.IsIndeanBig(), f.big);
        EXPECT_EQ(doc.m_nApp1ExifPos, f.app1Pos);
        EXPECT_EQ(doc.m_nApp1ExifBytes, f.app1Bytes);
        EXPECT_EQ(doc.GetTiffHeaderOffset(), f.app1Pos + 10);
        EXPECT_EQ(doc.GetMagicNumber(), 42);
        EXPECT_EQ(doc.GetIFDCount(), f.ifds);
        EXPECT_EQ(doc.GetTagCount(0), f.ifd0Tags);
        ASSERT_EQ(doc.GetExifIFDCount(), 1);
        EXPECT_EQ(doc.GetExifTagCount(0), f.exifTags);
        EXPECT_EQ(doc.GetIOIFDCount(), f.ioTags < 0 ? 0 : 1);
        if (f.ioTags >= 0) {
            EXPECT_EQ(doc.GetFamilyTagCount(KroZTiffExif::IFD_TYPE_IO, 0), f.ioTags);
        }
        EXPECT_EQ(doc.GetGPSIFDCount(), f.gpsTags < 0 ? 0 : 1);
        if (f.gpsTags >= 0) {
            EXPECT_EQ(doc.GetFamilyTagCount(KroZTiffExif::IFD_TYPE_GPS, 0), f.gpsTags);
        }
    }
}

TEST(KroZTiffExifRead, BlocksBesideTheDirectoriesMatchExiftool)
{
    if (!TestDataPresent({"Reagan.jpg", "test.tiff"}))
        GTEST_SKIP();
    // Reagan.jpg: one ICC chunk of 560 bytes, a 5298-byte XMP packet, an IPTC record.
    Bytes jpeg = LoadFile("Reagan.jpg");
    KroZTiffExif doc;
    ASSERT_EQ(ReadBytes(&doc, jpeg), 0);
    ASSERT_NE(doc.GetICCProfile(), nullptr);
    EXPECT_EQ(doc.GetICCProfile()->GetCount(), 560);
    KroZBuffer<unsigned char> xmp;
    ASSERT_EQ(doc.GetXMPMetadata(&xmp), 0);
    EXPECT_EQ(xmp.GetCount(), 5298);
    std::unique_ptr<KroZIptcRecord> iptc(doc.GetIPTCRecord());
    ASSERT_NE(iptc, nullptr);
    EXPECT_GT(iptc->GetIPTCCount(), 0);

    // test.tiff (tiffdump): one little-endian IFD of 23 entries at 8, a 1352-byte ICC tag; the XMP
    // tag stays an ordinary tag.
    Bytes tiff = LoadFile("test.tiff");
    KroZTiffExif plain;
    ASSERT_EQ(ReadBytes(&plain, tiff), 0);
    EXPECT_EQ(plain.IsTIFF(), 1);
    EXPECT_EQ(plain.GetFileKind(), 100);
    EXPECT_EQ(plain.IsIndeanBig(), 0);
    EXPECT_EQ(plain.GetIFDCount(), 1);
    EXPECT_EQ(plain.GetTagCount(0), 23);
    EXPECT_EQ(plain.GetImageWidth(0), 282);
    EXPECT_EQ(plain.GetImageLength(0), 212);
    ASSERT_NE(plain.GetICCProfile(), nullptr);
    EXPECT_EQ(plain.GetICCProfile()->GetCount(), 1352);
    EXPECT_FALSE(plain.IsXMPMetadataExist());
    KroZTiffExifTag xmpTag;
    EXPECT_EQ(plain.SearchTag(&xmpTag, 0, 700), 0);
}

TEST(KroZTiffExifRead, MainChainEnds)
{
    struct Case {
        char const* what;
        uint32_t next;
        int ifds;
    };
    Case const cases[] = {
        {"self-link", 8, 1},
        {"jpeg stream behind the directory", 0xFFD8FFDBu, 1},
        {"end of chain", 0, 1},
        {"two directories pointing at each other", 40, 2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        TiffImage t = OneTagTiff(c.next);
        t.Ifd(40, {{257, 3, 1, 9}}, 8);
        KroZTiffExif doc;
        EXPECT_EQ(ReadBytes(&doc, t.b), 0);
        EXPECT_EQ(doc.GetIFDCount(), c.ifds);
        EXPECT_EQ(doc.GetImageWidth(0), 7);
    }
}

TEST(KroZTiffExifRead, JpegSegmentRules)
{
    TiffImage first = OneTagTiff(0);
    TiffImage second;
    second.Ifd(8, {{256, 3, 1, 99}, {257, 3, 1, 5}}, 0);
    Bytes xmpId = Text(std::string("http://ns.adobe.com/xap/1.0/\0", 29));
    Bytes jpeg = Jpeg({ExifSegment(first.b), ExifSegment(second.b), Segment(0xE1, Join({xmpId, Text("<one/>")})),
                       Segment(0xE1, Join({xmpId, Text("<two/>")})), App2Chunk("ICC_PROFILE", 2, 2, Text("BB")),
                       App2Chunk("ICC_PROFILE", 1, 2, Text("AAA")), Sof(33, 22)});
    KroZTiffExif doc;
    ASSERT_EQ(ReadBytes(&doc, jpeg), 0);
    // The first Exif segment holds the document; the second is skipped.
    EXPECT_EQ(doc.m_nApp1ExifPos, 2);
    EXPECT_EQ(doc.GetTiffHeaderOffset(), 12);
    ASSERT_EQ(doc.GetIFDCount(), 1);
    EXPECT_EQ(doc.GetTagCount(0), 1);
    KroZBuffer<unsigned char> xmp;
    ASSERT_EQ(doc.GetXMPMetadata(&xmp), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(xmp.GetBuffer()), static_cast<size_t>(xmp.GetCount())), "<two/>");
    // ICC chunks join in the order they appear, not by their sequence numbers.
    ASSERT_NE(doc.GetICCProfile(), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(doc.GetICCProfile()->GetBuffer()), 5), "BBAAA");
    EXPECT_EQ(doc.m_nJpegWidth, 33);
    EXPECT_EQ(doc.m_nJpegHeight, 22);
}

TEST(KroZTiffExifRead, JpegWithoutExifKeepsNoDirectories)
{
    Bytes jpeg = Jpeg({Sof(640, 480)});
    KroZTiffExif doc;
    ASSERT_EQ(ReadBytes(&doc, jpeg), 0);
    EXPECT_EQ(doc.IsTIFF(), 0);
    EXPECT_EQ(doc.GetFileKind(), 101);
    EXPECT_EQ(doc.GetIFDCount(), 0);
    EXPECT_EQ(doc.m_nJpegWidth, 640);
    EXPECT_EQ(doc.m_nJpegHeight, 480);
}

TEST(KroZTiffExifRead, RawPlaneChunksOutsideThePlaneAreSkipped)
{
    Bytes a(10, 0xAA), b(5, 0xBB), c(5, 0xCC);
    Bytes jpeg = Jpeg({App2Chunk("KRORAWCAMYY", 3, 2, c), App2Chunk("KRORAWCAMYY", 1, 2, a),
                       App2Chunk("KRORAWCAMYY", 0, 2, c), App2Chunk("KRORAWCAMYY", 3, 2, c),
                       App2Chunk("KRORAWCAMYY", 2, 2, b), Sof(1, 1)});
    KroZTiffExif doc;
    ASSERT_EQ(ReadBytes(&doc, jpeg), 0);
    KroZBuffer<unsigned char> y;
    ASSERT_EQ(doc.GetYRaw(&y), 0);
    ASSERT_EQ(y.GetCount(), 2 * 65536);
    EXPECT_EQ(y.GetBuffer()[0], 0xAA);
    EXPECT_EQ(y.GetBuffer()[65465 + 52], 0xBB);
    for (int i = 0; i < y.GetCount(); ++i) {
        ASSERT_NE(y.GetBuffer()[i], 0xCC) << i;
    }
}

TEST(KroZTiffExifRead, TiffInsideAStorageReadsFromItsHeader)
{
    TiffImage t;
    t.Ifd(8, {{256, 3, 1, 7}, {34665, 4, 1, 40}}, 0);
    t.Ifd(40, {{40965, 4, 2, 80}}, 0);
    t.Ifd(80, {{1, 2, 4, 0x00383952}}, 0);  // "R98": read through the value field of a 2-value tag
    Bytes bytes(1000, 0x55);
    bytes.insert(bytes.end(), t.b.begin(), t.b.end());
    KroZTiffExif doc;
    KroZStorageMemory storage(bytes.data(), static_cast<int32_t>(bytes.size()));
    ASSERT_EQ(storage.SetMarker(1000, KroZStorage::EStorageFrom_Begin), 0);
    ASSERT_EQ(doc.Read(&storage), 0);
    EXPECT_EQ(doc.GetTiffHeaderOffset(), 1000);
    EXPECT_EQ(doc.GetImageWidth(0), 7);
    ASSERT_EQ(doc.GetIOIFDCount(), 1);
    KroZTiffExifTag tag;
    EXPECT_EQ(doc.GetFamilyTag(KroZTiffExif::IFD_TYPE_IO, &tag, 0, 0), 0);
    EXPECT_EQ(tag.m_nTag, 1);
}

TEST(KroZTiffExifRead, UncompressedThumbnailOnlyWhenCustomized)
{
    TiffImage t;
    t.Ifd(8, {{256, 3, 1, 1}}, 40);
    t.Ifd(40, {{256, 3, 1, 2}, {257, 3, 1, 2}, {258, 3, 1, 8}, {259, 3, 1, 1}, {273, 4, 2, 150},
               {277, 3, 1, 3}, {278, 3, 1, 1}},
          0);
    t.Put32(150, 200);
    t.Put32(154, 220);
    t.Grow(226);
    for (int i = 0; i < 6; ++i) {
        t.b[200 + static_cast<size_t>(i)] = static_cast<unsigned char>(i + 1);
        t.b[220 + static_cast<size_t>(i)] = static_cast<unsigned char>(i + 11);
    }
    KroZTiffExif plain;
    ASSERT_EQ(ReadBytes(&plain, t.b), 0);
    EXPECT_EQ(plain.GetIFD1ImageSize(), 0);

    KroZTiffExif custom;
    custom.SetCustomize(1);
    ASSERT_EQ(ReadBytes(&custom, t.b), 0);
    KroZBuffer<unsigned char> rgb;
    int w = 0, h = 0;
    ASSERT_EQ(custom.GetIFD1UncompressedImage(&rgb, &w, &h), 0);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    ASSERT_EQ(rgb.GetCount(), 12);
    EXPECT_EQ(rgb.GetBuffer()[5], 6);
    EXPECT_EQ(rgb.GetBuffer()[6], 11);

    // Sizes far beyond the storage, or rows beyond the strip table: no thumbnail, no error.
    TiffImage huge = t;
    huge.Ifd(40, {{256, 4, 1, 0x7FFFFFF}, {257, 4, 1, 0x7FFFFFF}, {258, 3, 1, 8}, {259, 3, 1, 1},
                  {273, 4, 1, 200}, {277, 3, 1, 3}, {278, 3, 1, 1}},
             0);
    TiffImage shortTable = t;
    shortTable.Ifd(40, {{256, 3, 1, 2}, {257, 3, 1, 3}, {258, 3, 1, 8}, {259, 3, 1, 1}, {273, 4, 2, 150},
                        {277, 3, 1, 3}, {278, 3, 1, 1}},
                   0);
    for (TiffImage* p : {&huge, &shortTable}) {
        KroZTiffExif doc;
        doc.SetCustomize(1);
        EXPECT_EQ(ReadBytes(&doc, p->b), 0);
        EXPECT_EQ(doc.GetIFD1ImageSize(), 0);
    }
}

TEST(KroZTiffExifRead, UnreadableGpsDirectoryToleratedForCanonOnly)
{
    for (char const* make : {"Canon", "Nikon"}) {
        SCOPED_TRACE(make);
        TiffImage t;
        t.Ifd(8, {{271, 2, 6, 60}, {34853, 4, 1, 5000}}, 0);
        std::string m(make);
        t.Grow(70);
        for (size_t i = 0; i < m.size(); ++i)
            t.b.at(60 + i) = static_cast<unsigned char>(m[i]);
        KroZTiffExif doc;
        int16_t status = ReadBytes(&doc, t.b);
        EXPECT_EQ(status == 0, m == "Canon");
        EXPECT_EQ(doc.GetGPSIFDCount(), 0);
        EXPECT_EQ(doc.GetIFDCount(), 1);
    }
}

TEST(KroZTiffExifRead, MalformedInputs)
{
    TiffImage good = OneTagTiff(0);
    Bytes badOrder = good.b;
    badOrder[1] = 'M';
    Bytes truncatedJpeg = Jpeg({Sof(8, 8)});
    truncatedJpeg.resize(truncatedJpeg.size() - 4);
    Bytes badMarker = {0xFF, 0xD8, 0x12, 0x34};
    Bytes ffMarker = {0xFF, 0xD8, 0xFF, 0xFF};
    Bytes shortLength = {0xFF, 0xD8, 0xFF, 0xE5, 0x00, 0x01, 0xFF, 0xD9};
    Bytes shortSof = Jpeg({Segment(0xC0, {8, 0, 1})});
    Bytes one = {0xFF};
    struct Case {
        char const* what;
        Bytes* bytes;
        bool storageStatus;
    };
    Case const cases[] = {
        {"byte order II/IM", &badOrder, false},  {"jpeg ending inside SOF", &truncatedJpeg, true},
        {"marker without FF", &badMarker, false}, {"marker code FF", &ffMarker, false},
        {"segment length 1", &shortLength, false}, {"SOF below 8 bytes", &shortSof, false},
        {"one byte", &one, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        KroZTiffExif doc;
        int16_t status = ReadBytes(&doc, *c.bytes);
        EXPECT_NE(status, 0);
        if (!c.storageStatus) {
            EXPECT_EQ(status, -1);
        }
    }
    KroZTiffExif doc;
    EXPECT_EQ(doc.Read(nullptr), -1);
}

namespace {

class CountingMakerNote : public KroZTiffExifWithMakerNote {
public:
    int16_t JudgeMakerNoteHeader(unsigned char const*, int) const override { return 0; }
    int GetMakerNoteHeaderBytes() const override { return 0; }
    int16_t MakeMakerNoteHeader(unsigned char*) const override { return 0; }
    int16_t ReadMakerNote(KroZStorage*) override
    {
        ++m_nReads;
        return 0;
    }
    int m_nReads = 0;
};

}  // namespace

TEST(KroZTiffExifRead, MakerNoteDocumentReadsItsNoteUnlessPreRead)
{
    TiffImage t = OneTagTiff(0);
    CountingMakerNote fresh;
    ASSERT_EQ(ReadBytes(&fresh, t.b), 0);
    EXPECT_EQ(fresh.m_nReads, 1);
    CountingMakerNote preRead;
    preRead.m_bMakerNotePreRead = 1;
    ASSERT_EQ(ReadBytes(&preRead, t.b), 0);
    EXPECT_EQ(preRead.m_nReads, 0);
}

namespace {

// Checks a file's validity through a storage placed at `at` inside the bytes.
int16_t ValidLength(Bytes& bytes, int* pLength, int32_t at = 0)
{
    KroZStorageMemory storage(bytes.data(), static_cast<int32_t>(bytes.size()));
    storage.SetMarker(at, KroZStorage::EStorageFrom_Begin);
    KroZTiffExif doc;
    return doc.IsValidTIFF(&storage, pLength);
}

// A strip TIFF of the writer's shape: the twelve image tags in IFD0, the strip ending at `end`.
TiffImage WriterShapedTiff(uint32_t end, uint32_t bits)
{
    TiffImage t;
    t.Ifd(8, {{256, 3, 1, 1}, {257, 3, 1, 1}, {258, 3, 1, bits}, {259, 3, 1, 1}, {262, 3, 1, 1}, {273, 4, 1, end - 1},
              {277, 3, 1, 1}, {278, 3, 1, 1}, {279, 4, 1, 1}, {282, 5, 1, 200}, {283, 5, 1, 200}, {296, 3, 1, 2}},
          0);
    t.Grow(end);
    return t;
}

}  // namespace

TEST(KroZTiffExifValidity, RealFiles)
{
    if (!TestDataPresent({"test.tiff", "video-001-tile-64x64.tiff"}))
        GTEST_SKIP();
    // tiffdump: test.tiff's last strip 195474 + 1776 ends at its size, 197250.
    Bytes tiff = LoadFile("test.tiff");
    int length = 0;
    ASSERT_EQ(ValidLength(tiff, &length), 0);
    EXPECT_EQ(length, 197250);
    Bytes truncated(tiff.begin(), tiff.end() - 1);
    EXPECT_NE(ValidLength(truncated, &length), 0);
    // Tiles instead of strips: not the writer's shape.
    Bytes tiled = LoadFile("video-001-tile-64x64.tiff");
    EXPECT_EQ(ValidLength(tiled, &length), -1);
}

TEST(KroZTiffExifValidity, ShapeDepthAndLength)
{
    int length = 0;
    TiffImage odd = WriterShapedTiff(1001, 8);
    odd.Grow(1002);
    ASSERT_EQ(ValidLength(odd.b, &length), 0);
    EXPECT_EQ(length, 1002);
    TiffImage exactOdd = WriterShapedTiff(1001, 8);
    EXPECT_NE(ValidLength(exactOdd.b, &length), 0);
    TiffImage twelveBit = WriterShapedTiff(1000, 12);
    EXPECT_EQ(ValidLength(twelveBit.b, &length), -1);
    TiffImage sixteenBit = WriterShapedTiff(1000, 16);
    EXPECT_EQ(ValidLength(sixteenBit.b, &length), 0);
    // A TIFF inside a larger storage: the length counts from its header.
    Bytes placed(500, 0);
    TiffImage inner = WriterShapedTiff(1000, 8);
    placed.insert(placed.end(), inner.b.begin(), inner.b.end());
    ASSERT_EQ(ValidLength(placed, &length, 500), 0);
    EXPECT_EQ(length, 1000);
    TiffImage withJpeg = WriterShapedTiff(1000, 8);
    withJpeg.Ifd(8, {{256, 3, 1, 1}, {513, 4, 1, 500}}, 0);
    EXPECT_EQ(ValidLength(withJpeg.b, &length), -1);
}

TEST(KroZTiffExifValidity, PreCheckTIFF)
{
    struct Case {
        Bytes bytes;
        int16_t expected;
    };
    Case const cases[] = {
        {{'I', 'I', 42, 0}, 0}, {{'M', 'M', 0, 42, 9}, 0}, {{'I', 'I', 0, 42}, -1}, {{'M', 'M', 0}, -1}, {{}, -1},
    };
    for (Case const& c : cases) {
        KroZBuffer<unsigned char> buffer;
        if (!c.bytes.empty()) {
            buffer.NewFunc(static_cast<int32_t>(c.bytes.size()), 1);
            std::copy(c.bytes.begin(), c.bytes.end(), buffer.GetBuffer());
        }
        EXPECT_EQ(KroZTiffExif::PreCheckTIFF(buffer), c.expected);
    }
}

TEST(KroZTiffExifValidity, Read4IFDCheckReadsOnlyTheChainAndExif)
{
    TiffImage t;
    t.Ifd(8, {{256, 3, 1, 7}, {34665, 4, 1, 60}, {34853, 4, 1, 80}}, 100);
    t.Ifd(60, {{36864, 7, 4, 0x31323230}}, 0);
    t.Ifd(80, {{0, 1, 4, 0x00000302}}, 0);
    t.Ifd(100, {{256, 3, 1, 3}}, 8);  // back to IFD0: a ring
    Bytes noMark = t.b;
    noMark[0] = noMark[1] = 0;
    struct Case {
        Bytes* bytes;
        uint8_t bigWithoutMark, exif;
        int16_t status;
        int ifds, exifIfds;
    };
    Case const cases[] = {
        {&t.b, 0, 1, 0, 2, 1},
        {&t.b, 0, 0, 0, 2, 0},
        {&noMark, 0, 1, 0, 2, 1},
        {&noMark, 2, 1, -1, 0, 0},
    };
    for (Case const& c : cases) {
        KroZTiffExif doc;
        KroZStorageMemory storage(c.bytes->data(), static_cast<int32_t>(c.bytes->size()));
        EXPECT_EQ(doc.Read4IFDCheck(&storage, c.bigWithoutMark, c.exif), c.status);
        EXPECT_EQ(doc.GetIFDCount(), c.ifds);
        EXPECT_EQ(doc.GetExifIFDCount(), c.exifIfds);
        EXPECT_EQ(doc.GetGPSIFDCount(), 0);
    }
}
