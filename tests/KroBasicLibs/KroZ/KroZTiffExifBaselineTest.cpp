#include "CodecsTestData.h"
#include "KroZStorageMemory.h"
#include "KroZTiffExif.h"
#include "TestData.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TD = KroZTiffExifTypeDefine;

KroZTiffExifTag Tag(uint16_t number, int32_t type, std::vector<unsigned int> const& values)
{
    KroZTiffExifTag tag;
    int32_t const count = static_cast<int32_t>(values.size());
    switch (type) {
    case TD::FIELD_BYTE: {
        std::vector<unsigned char> bytes(values.begin(), values.end());
        tag.SetBYTE(number, bytes.data(), count);
        break;
    }
    case TD::FIELD_SHORT: {
        std::vector<unsigned short> shorts(values.begin(), values.end());
        tag.SetSHORT(number, shorts.data(), count);
        break;
    }
    case TD::FIELD_RATIONAL: {
        KroZBuffer<KroZTiffExifRational> rationals;
        KroZTiffExifRational* p = rationals.NewFunc(count, 1);
        for (int32_t i = 0; i < count; ++i) {
            p[i].m_nNumerator = values[static_cast<size_t>(i)];
            p[i].m_nDenominator = 1;
        }
        tag.SetRATIONAL(number, rationals);
        break;
    }
    default:
        tag.SetLONG(number, values.data(), count);
        tag.m_nType = type;  // LONG and IFD share their layout
        break;
    }
    return tag;
}

KroZTiffExifIFD IFDOf(std::vector<KroZTiffExifTag> const& tags)
{
    KroZTiffExifIFD ifd;
    for (KroZTiffExifTag const& tag : tags) {
        ifd.InsertOrReplaceTag(tag);
    }
    return ifd;
}

// A document whose main IFD 0 and Sub IFD 0 both hold the tags.
KroZTiffExif DocWith(std::vector<KroZTiffExifTag> const& tags)
{
    KroZTiffExif doc;
    doc.InsertIFD(IFDOf(tags), -1);
    doc.InsertSubIFD(IFDOf(tags), -1);
    return doc;
}

std::vector<unsigned int> Values(KroZBuffer<unsigned int> const& buffer)
{
    return std::vector<unsigned int>(buffer.GetBuffer(), buffer.GetBuffer() + buffer.GetCount());
}

}  // namespace

// Every single-value getter gives its sentinel for a missing directory, a missing tag and a tag
// of a refused type (IFD), and the value otherwise.
TEST(KroZTiffExifBaseline, SentinelsPerGetter)
{
    using Getter = std::function<double(KroZTiffExif const&, int)>;
    // A directory getter on main IFD n; a missing directory reads as the getter's absent value.
    auto OnIFD = [](auto get) -> Getter {
        return [get](KroZTiffExif const& doc, int n) -> double {
            KroZTiffExifIFD const* pIFD = doc.GetConstIFDPtr(nullptr, n);
            return pIFD != nullptr ? get(*pIFD) : get(KroZTiffExifIFD());
        };
    };
    struct Row {
        char const* name;
        uint16_t tag;
        Getter get;
        double absent;
    };
    double const size = INT_MIN;
    std::vector<Row> const rows = {
        {"NewSubFileType", 254, [](auto& d, int n) { return d.GetNewSubFileType(n); }, -1},
        {"ImageWidth", 256, [](auto& d, int n) { return d.GetImageWidth(n); }, size},
        {"ImageLength", 257, [](auto& d, int n) { return d.GetImageLength(n); }, size},
        {"BitsPerSample", 258, [](auto& d, int n) { return d.GetBitsPerSample(n); }, size},
        {"Compression", 259, [](auto& d, int n) { return d.GetCompression(n); }, -1},
        {"Photometric", 262, [](auto& d, int n) { return d.GetPhotometricInterpretation(n); }, -1},
        {"Orientation", 274, [](auto& d, int n) { return d.GetOrientation(n); }, -1},
        {"SamplesPerPixel", 277, [](auto& d, int n) { return d.GetSamplesPerPixel(n); }, size},
        {"RowsPerStrip", 278, [](auto& d, int n) { return d.GetRowsPerStrip(n); }, size},
        {"XResolution", 282, [](auto& d, int n) { return d.GetXResolution(n); }, -1e10},
        {"YResolution", 283, [](auto& d, int n) { return d.GetYResolution(n); }, -1e10},
        {"ResolutionUnit", 296, [](auto& d, int n) { return d.GetResolutionUnit(n); }, -1},
        {"Predictor", 317, [](auto& d, int n) { return d.GetPredictor(n); }, -1},
        {"JpegIF", 513, [](auto& d, int n) { return d.GetJpegInterchangeFormat(n); }, size},
        {"JpegIFLength", 514, [](auto& d, int n) { return d.GetJpegInterchangeFormatLength(n); }, size},
        {"ExifIFDOffset", 34665, [](auto& d, int n) { return d.GetExifIFDOffset(n); }, size},
        {"SubNewSubFileType", 254, [](auto& d, int n) { return d.GetSubNewSubFileType(n); }, -1},
        {"SubImageWidth", 256, [](auto& d, int n) { return d.GetSubImageWidth(n); }, size},
        {"SubImageWidthFlag", 256, [](auto& d, int n) { return d.GetImageWidth(n, 1); }, size},
        {"SubImageLength", 257, [](auto& d, int n) { return d.GetSubImageLength(n); }, size},
        {"SubBitsPerSample", 258, [](auto& d, int n) { return d.GetSubBitsPerSample(n); }, size},
        {"SubCompression", 259, [](auto& d, int n) { return d.GetSubCompression(n); }, -1},
        {"SubPhotometric", 262, [](auto& d, int n) { return d.GetSubPhotometricInterpretation(n); }, -1},
        {"SubOrientation", 274, [](auto& d, int n) { return d.GetSubOrientation(n); }, -1},
        {"SubSamplesPerPixel", 277, [](auto& d, int n) { return d.GetSubSamplesPerPixel(n); }, size},
        {"SubRowsPerStrip", 278, [](auto& d, int n) { return d.GetSubRowsPerStrip(n); }, size},
        {"SubJpegIF", 513, [](auto& d, int n) { return d.GetSubJpegInterchangeFormat(n); }, size},
        {"SubJpegIFLength", 514, [](auto& d, int n) { return d.GetSubJpegInterchangeFormatLength(n); }, size},
        {"IFDTileWidth", 322, OnIFD([](KroZTiffExifIFD const& ifd) { return ifd.GetTileWidth(); }), size},
        {"IFDTileLength", 323, OnIFD([](KroZTiffExifIFD const& ifd) { return ifd.GetTileLength(); }), size},
        {"IFDResolution", 282, OnIFD([](KroZTiffExifIFD const& ifd) { return ifd.GetXResolution(); }), -1e10},
    };
    for (Row const& row : rows) {
        KroZTiffExif const none;
        EXPECT_EQ(row.get(none, 0), row.absent) << row.name << ": no directory";
        KroZTiffExif const missing = DocWith({Tag(1, TD::FIELD_SHORT, {5})});
        EXPECT_EQ(row.get(missing, 0), row.absent) << row.name << ": no tag";
        EXPECT_EQ(row.get(missing, 1), row.absent) << row.name << ": index out of range";
        KroZTiffExif const refused = DocWith({Tag(row.tag, TD::FIELD_IFD, {5})});
        EXPECT_EQ(row.get(refused, 0), row.absent) << row.name << ": IFD type";
        KroZTiffExif const present = DocWith({Tag(row.tag, TD::FIELD_SHORT, {5})});
        double const expected = row.tag == 254 ? 1 : 5;
        EXPECT_EQ(row.get(present, 0), expected) << row.name;
    }
}

TEST(KroZTiffExifBaseline, ValueConversions)
{
    for (int32_t type : {TD::FIELD_SHORT, TD::FIELD_LONG, TD::FIELD_RATIONAL}) {
        KroZTiffExif const doc = DocWith({Tag(256, type, {3516})});
        EXPECT_EQ(doc.GetImageWidth(0), 3516) << type;
        EXPECT_EQ(doc.GetSubImageWidth(0), 3516) << type;
    }
    EXPECT_EQ(DocWith({Tag(254, TD::FIELD_LONG, {3})}).GetNewSubFileType(0), 1);
    EXPECT_EQ(DocWith({Tag(254, TD::FIELD_LONG, {2})}).GetNewSubFileType(0), 0);
    EXPECT_EQ(DocWith({Tag(254, TD::FIELD_LONG, {2})}).GetSubNewSubFileType(0), 0);

    KroZTiffExif const counts = DocWith({Tag(279, TD::FIELD_SHORT, {65535, 7}), Tag(325, TD::FIELD_BYTE, {9})});
    KroZBuffer<unsigned int> out;
    EXPECT_EQ(counts.GetStripByteCounts(&out, 0), 0);
    EXPECT_EQ(Values(out), (std::vector<unsigned int>{65535, 7}));
    EXPECT_EQ(counts.GetSubStripByteCounts(&out, 0), 0);
    EXPECT_EQ(Values(out), (std::vector<unsigned int>{65535, 7}));
    EXPECT_EQ(counts.GetSubStripOffsets(&out, 0), -1);
    EXPECT_EQ(counts.GetConstIFDPtr(nullptr, 0)->GetTileByteCounts(&out), 0);
    EXPECT_EQ(Values(out), (std::vector<unsigned int>{9}));

    KroZTiffExif const rbw = DocWith({Tag(532, TD::FIELD_RATIONAL, {0, 255, 128, 255, 128, 255})});
    KroZBuffer<unsigned int> untouched;
    EXPECT_EQ(rbw.GetReferenceBlackWhite(&untouched, 0), -1);
    EXPECT_EQ(untouched.GetCount(), 0);
    KroZTiffExif const rbwLong = DocWith({Tag(532, TD::FIELD_LONG, {0, 255})});
    EXPECT_EQ(rbwLong.GetReferenceBlackWhite(&out, 0), 0);
    EXPECT_EQ(rbwLong.GetReferenceBlackWhite(&out, 1), -1);

    KroZTiffExif const samples = DocWith({Tag(280, TD::FIELD_SHORT, {0, 1}), Tag(281, TD::FIELD_LONG, {4095})});
    KroZBuffer<unsigned short> shorts;
    EXPECT_EQ(samples.GetMinSampleValue(&shorts, 0), 0);
    EXPECT_EQ(shorts.GetCount(), 2);
    EXPECT_EQ(samples.GetMaxSampleValue(&shorts, 0), -1) << "SHORT only";
    EXPECT_EQ(samples.GetMinSampleValue(&shorts, 1), -1);

    // Rationals with a zero denominator read as missing.
    KroZTiffExifTag zero;
    zero.SetRATIONAL(282, 72, 0);
    EXPECT_EQ(DocWith({zero}).GetXResolution(0), -1e10);
}

TEST(KroZTiffExifBaseline, JpegFrameSizeFallback)
{
    KroZTiffExif jpeg;
    jpeg.m_bTIFF = 0;
    jpeg.m_nJpegSOIPos = 0;
    jpeg.m_nJpegWidth = 640;
    jpeg.m_nJpegHeight = 480;
    for (int n : {0, 3}) {
        EXPECT_EQ(jpeg.GetImageWidth(n), 640);
        EXPECT_EQ(jpeg.GetImageLength(n, 1), 480);
    }
    jpeg.InsertIFD(IFDOf({Tag(256, TD::FIELD_SHORT, {160})}), -1);
    EXPECT_EQ(jpeg.GetImageWidth(0), 160) << "a present tag wins";

    KroZTiffExif tiff;
    tiff.m_nJpegWidth = 640;
    EXPECT_EQ(tiff.GetImageWidth(0), INT_MIN);
    KroZTiffExif notFromJpeg = jpeg;
    notFromJpeg.m_nJpegSOIPos = -1;
    EXPECT_EQ(notFromJpeg.GetImageLength(1), INT_MIN);
}

TEST(KroZTiffExifBaseline, Texts)
{
    KroZTiffExifTag make;
    make.SetASCII(271, "SONY");
    KroZTiffExif const doc = DocWith({make, Tag(272, TD::FIELD_BYTE, {65, 0})});
    KroZString text;
    EXPECT_EQ(doc.GetMake(&text, 0), 0);
    EXPECT_STREQ(text, "SONY");
    text = "kept";
    EXPECT_EQ(doc.GetModel(&text, 0), -1);
    EXPECT_STREQ(text, "kept");
    EXPECT_EQ(doc.GetMake(&text, 1), -1);
    EXPECT_TRUE(doc.GetSoftware(0).IsEmpty());
    EXPECT_TRUE(doc.GetDateTime(4).IsEmpty());
}

TEST(KroZTiffExifBaseline, ColourFilterArrays)
{
    auto exifDoc = [](uint8_t big, std::vector<unsigned char> const& bytes) {
        KroZTiffExif doc;
        doc.SetIndeanBig(big);
        KroZTiffExifTag tag;
        tag.SetUNDEFINED(41730, bytes.data(), static_cast<int32_t>(bytes.size()));
        doc.InsertExifIFD(IFDOf({tag}), -1);
        return doc;
    };
    std::vector<unsigned char> const rggb = {0, 2, 0, 2, 0, 1, 1, 2};
    int columns = 0;
    int rows = 0;
    KroZBuffer<unsigned char> pattern;
    KroZTiffExif const little = exifDoc(0, rggb);
    EXPECT_EQ(little.GetExifCFAPattern(&columns, &rows, &pattern), 0) << "sizes read as 512 x 512";
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(std::vector<unsigned char>(pattern.GetBuffer(), pattern.GetBuffer() + 4),
              (std::vector<unsigned char>{0, 1, 1, 2}));
    EXPECT_EQ(little.GetExifCFATopLeftColor(), 0);
    KroZTiffExif const big = exifDoc(1, rggb);
    EXPECT_EQ(big.GetExifCFAPattern(nullptr, &rows, nullptr), 0);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(big.GetExifCFATopLeftColor(), 0);
    EXPECT_EQ(exifDoc(1, {0, 2, 0, 2, 2, 1, 1, 0, 9, 9}).GetExifCFATopLeftColor(), 3) << "extra bytes ignored";
    EXPECT_EQ(exifDoc(1, {0, 2, 0, 2, 0, 1}).GetExifCFAPattern(nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(exifDoc(0, {0, 2, 0, 2, 0, 1, 1, 2, 0}).GetExifCFAPattern(nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(exifDoc(1, {0, 2, 0, 2, 3, 4, 5, 1}).GetExifCFATopLeftColor(), -1);
    EXPECT_EQ(KroZTiffExif().GetExifCFATopLeftColor(), -1);

    struct Row {
        char const* what;
        std::vector<unsigned int> dims;
        std::vector<unsigned int> cells;
        int fromDirectory;
        int fromDocument;
    };
    Row const table[] = {
        {"RGGB", {2, 2}, {0, 1, 1, 2}, 0, 0},
        {"GBRG", {2, 2}, {1, 2, 0, 1}, 2, 2},
        {"CMYG", {2, 2}, {3, 4, 5, 1}, 4, -1},
        {"GMYC", {2, 2}, {1, 4, 5, 3}, 11, -1},
        {"unknown", {2, 2}, {0, 0, 1, 2}, -1, -1},
        {"2 x 3", {2, 3}, {0, 1, 1, 2, 0, 1}, -1, -1},
    };
    for (Row const& row : table) {
        KroZTiffExif const doc =
            DocWith({Tag(33421, TD::FIELD_SHORT, row.dims), Tag(33422, TD::FIELD_BYTE, row.cells)});
        EXPECT_EQ(doc.GetConstSubIFDPtr(nullptr, 0)->GetCFATopLeftColor(), row.fromDirectory) << row.what;
        EXPECT_EQ(doc.GetSubCFATopLeftColor(0), row.fromDocument) << row.what;
    }
    KroZTiffExif const twoByThree =
        DocWith({Tag(33421, TD::FIELD_SHORT, {2, 3}), Tag(33422, TD::FIELD_BYTE, {0, 1, 1, 2, 0, 1})});
    EXPECT_EQ(twoByThree.GetSubCFARepeatPatternDim(&columns, &rows, 0), 0);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 3);
    EXPECT_EQ(DocWith({Tag(33421, TD::FIELD_LONG, {2, 2})}).GetSubCFARepeatPatternDim(&columns, &rows, 0), -1);
    EXPECT_EQ(DocWith({Tag(33421, TD::FIELD_SHORT, {2, 2, 2})}).GetSubCFARepeatPatternDim(&columns, &rows, 0), -1);
    EXPECT_EQ(DocWith({Tag(33422, TD::FIELD_SHORT, {0, 1, 1, 2})}).GetSubCFAPattern(&pattern, 0), -1);
}

// ---------------------------------------------------------------------------------------------

namespace {

// The numeric values tiffdump reports for each tag of the directory at the offset.
std::map<int, std::vector<long>> TiffDumpDirectory(std::string const& path, uint32_t offset)
{
    std::map<int, std::vector<long>> tags;
    std::string const command = "tiffdump -o " + std::to_string(offset) + " '" + path + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return tags;
    }
    char line[8192];
    while (std::fgets(line, sizeof(line), pipe) != nullptr) {
        // "Name (number) TYPE (type) count<v1 v2 ...>"
        std::string const text(line);
        size_t const open = text.find(" (");
        size_t const lt = text.find('<');
        size_t const gt = text.rfind('>');
        if (open == std::string::npos || lt == std::string::npos || gt == std::string::npos || gt < lt) {
            continue;
        }
        int const number = std::atoi(text.c_str() + open + 2);
        std::istringstream values(text.substr(lt + 1, gt - lt - 1));
        std::vector<long> parsed;
        std::string token;
        while (values >> token) {
            parsed.push_back(std::strtol(token.c_str(), nullptr, 0));
        }
        tags[number] = parsed;
    }
    pclose(pipe);
    return tags;
}

// A document assembled from the file's IFD0 and the Sub IFDs it points to.
bool Assemble(std::vector<uint8_t> const& file, KroZTiffExif* pDoc, std::vector<uint32_t>* pSubOffsets)
{
    if (file.size() < 8) {
        return false;
    }
    uint8_t const big = file[0] == 'M' ? 1 : 0;
    pDoc->SetIndeanBig(big);
    KroZStorageMemBrowse storage(file.data(), static_cast<uint32_t>(file.size()));
    auto readAt = [&](uint32_t offset, KroZTiffExifIFD* pIFD) {
        storage.SetMarker(static_cast<int32_t>(offset), KroZStorage::EStorageFrom_Begin);
        return pIFD->Read(&storage, big, 0, 1, 0, 1, INT_MAX) == 0;
    };
    KroZTiffExifIFD ifd0;
    if (!readAt(KroZTiffExifBasicFunctions::Cnv_LongToINT32U(file.data() + 4, big), &ifd0) ||
        pDoc->InsertIFD(ifd0, -1) != 0) {
        return false;
    }
    KroZTiffExifTag subs;
    KroZBuffer<unsigned int> offsets;
    if (ifd0.SearchTag(&subs, 330, nullptr) == 0 && subs.GetLONG(&offsets) == 0) {
        for (int i = 0; i < offsets.GetCount(); ++i) {
            KroZTiffExifIFD sub;
            if (!readAt(offsets.GetBuffer()[i], &sub) || pDoc->InsertSubIFD(sub, -1) != 0) {
                return false;
            }
            pSubOffsets->push_back(offsets.GetBuffer()[i]);
        }
    }
    return true;
}

int First(std::map<int, std::vector<long>> const& tags, int number)
{
    auto const it = tags.find(number);
    return it == tags.end() || it->second.empty() ? INT_MIN : static_cast<int>(it->second.front());
}

std::vector<unsigned int> All(std::map<int, std::vector<long>> const& tags, int number)
{
    auto const it = tags.find(number);
    if (it == tags.end()) {
        return {};
    }
    return std::vector<unsigned int>(it->second.begin(), it->second.end());
}

}  // namespace

TEST(KroZTiffExifBaseline, RealFilesAgreeWithTiffdump)
{
    if (!TestDataPresent({"DNG.dng", "test.tiff"})) {
        GTEST_SKIP();
    }
    std::string const dngPath = TestDataPath("DNG.dng");
    KroZTiffExif dng;
    std::vector<uint32_t> subOffsets;
    ASSERT_TRUE(Assemble(CodecsReadFile(dngPath), &dng, &subOffsets));
    ASSERT_EQ(dng.GetSubIFDCount(), 3);
    ASSERT_EQ(subOffsets.size(), 3u);
    for (int n = 0; n < 3; ++n) {
        auto const tags = TiffDumpDirectory(dngPath, subOffsets[static_cast<size_t>(n)]);
        ASSERT_FALSE(tags.empty()) << "tiffdump gave nothing";
        EXPECT_EQ(dng.GetSubImageWidth(n), First(tags, 256)) << n;
        EXPECT_EQ(dng.GetSubImageLength(n), First(tags, 257)) << n;
        EXPECT_EQ(dng.GetSubBitsPerSample(n), First(tags, 258)) << n;
        EXPECT_EQ(dng.GetSubCompression(n), First(tags, 259)) << n;
        EXPECT_EQ(dng.GetSubPhotometricInterpretation(n), First(tags, 262)) << n;
        EXPECT_EQ(dng.GetSubNewSubFileType(n), First(tags, 254) & 1) << n;
        EXPECT_EQ(dng.GetSubSamplesPerPixel(n), First(tags, 277)) << n;
        EXPECT_EQ(dng.GetSubRowsPerStrip(n), First(tags, 278)) << n;
        KroZBuffer<unsigned int> values;
        if (tags.count(273) != 0) {
            EXPECT_EQ(dng.GetSubStripOffsets(&values, n), 0);
            EXPECT_EQ(Values(values), All(tags, 273)) << n;
            EXPECT_EQ(dng.GetSubStripByteCounts(&values, n), 0);
            EXPECT_EQ(Values(values), All(tags, 279)) << n;
        }
        KroZTiffExifIFD const* pSub = dng.GetConstSubIFDPtr(nullptr, n);
        EXPECT_EQ(pSub->GetTileWidth(), First(tags, 322)) << n;
        EXPECT_EQ(pSub->GetTileLength(), First(tags, 323)) << n;
        if (tags.count(324) != 0) {
            EXPECT_EQ(pSub->GetTileOffsets(&values), 0);
            EXPECT_EQ(Values(values), All(tags, 324));
            EXPECT_EQ(pSub->GetTileByteCounts(&values), 0);
            EXPECT_EQ(Values(values), All(tags, 325));
        }
    }
    // As exiftool -n reports: a 3516 x 2328 raw in 256 x 240 tiles with the pattern 0 1 1 2.
    EXPECT_EQ(dng.GetSubImageWidth(0), 3516);
    EXPECT_EQ(dng.GetImageWidth(0, 1), 3516);
    EXPECT_EQ(dng.GetSubImageLength(0), 2328);
    EXPECT_EQ(dng.GetConstSubIFDPtr(nullptr, 0)->GetTileWidth(), 256);
    EXPECT_EQ(dng.GetConstSubIFDPtr(nullptr, 0)->GetTileLength(), 240);
    int columns = 0;
    int rows = 0;
    EXPECT_EQ(dng.GetSubCFARepeatPatternDim(&columns, &rows, 0), 0);
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(dng.GetSubCFATopLeftColor(0), 0);
    EXPECT_EQ(dng.GetConstSubIFDPtr(nullptr, 0)->GetCFATopLeftColor(), 0);
    EXPECT_EQ(dng.GetSubCFATopLeftColor(1), -1);
    KroZString make;
    EXPECT_EQ(dng.GetMake(&make, 0), 0);
    EXPECT_STREQ(make, "Canon");

    std::string const tiffPath = TestDataPath("test.tiff");
    KroZTiffExif tiff;
    ASSERT_TRUE(Assemble(CodecsReadFile(tiffPath), &tiff, &subOffsets));
    auto const tags = TiffDumpDirectory(tiffPath, 8);
    ASSERT_FALSE(tags.empty());
    EXPECT_EQ(tiff.GetImageWidth(0), First(tags, 256));
    EXPECT_EQ(tiff.GetImageLength(0), First(tags, 257));
    EXPECT_EQ(tiff.GetBitsPerSample(0), First(tags, 258));
    EXPECT_EQ(tiff.GetCompression(0), First(tags, 259));
    EXPECT_EQ(tiff.GetPredictor(0), First(tags, 317));
    EXPECT_EQ(tiff.GetRowsPerStrip(0), First(tags, 278));
    EXPECT_EQ(tiff.GetResolutionUnit(0), First(tags, 296));
    EXPECT_EQ(tiff.GetXResolution(0), First(tags, 282));
    KroZBuffer<unsigned int> values;
    EXPECT_EQ(tiff.GetStripOffsets(&values, 0), 0);
    EXPECT_EQ(Values(values), All(tags, 273));
    EXPECT_EQ(tiff.GetStripByteCounts(&values, 0), 0);
    EXPECT_EQ(Values(values), All(tags, 279));
    EXPECT_STREQ(tiff.GetDateTime(0), "2009:04:26 12:38:18");
    KroZBuffer<unsigned char> xmp;
    EXPECT_EQ(tiff.GetXMPMetadata(&xmp), 0) << "tag 700 is BYTE in this file";
    EXPECT_EQ(xmp.GetCount(), 2505) << "the count tiffdump gives";
}
