#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <cmath>
#include <fstream>
#include <memory>
#include <iterator>
#include <string>
#include <vector>

#include "KroZStorageMemory.h"
#include "KroZTiffExif.h"
#include "TestData.h"

namespace {

constexpr double kAbsent = KroZTiffExif::kAbsentReal;

// A document with one empty Exif IFD to put tags into.
struct ExifDoc : KroZTiffExif {
    ExifDoc() { InsertExifIFD(KroZTiffExifIFD(), 0); }
    void Rational(uint16_t number, uint32_t num, uint32_t den)
    {
        KroZTiffExifTag tag;
        tag.SetRATIONAL(number, num, den);
        InsertOrReplaceExifTag(tag, 0);
    }
    void SRational(uint16_t number, int32_t num, int32_t den)
    {
        KroZTiffExifTag tag;
        tag.SetSRATIONAL(number, num, den);
        InsertOrReplaceExifTag(tag, 0);
    }
    void Short(uint16_t number, unsigned short value)
    {
        KroZTiffExifTag tag;
        tag.SetSHORT(number, value);
        InsertOrReplaceExifTag(tag, 0);
    }
    void Long(uint16_t number, unsigned int value)
    {
        KroZTiffExifTag tag;
        tag.SetLONG(number, value);
        InsertOrReplaceExifTag(tag, 0);
    }
    bool Has(uint16_t number) const { return SearchExifTag(nullptr, 0, number) == 0; }
};

}  // namespace

TEST(KroZTiffExifValues, APEXFNumberSnaps)
{
    struct Case {
        double av, f;
    };
    Case const cases[] = {
        {5, 5.6}, {5.5, 6.7}, {5.4, std::pow(2.0, 2.7)}, {8.9995, 22.0}, {0, 1.0}, {1.0 / 3, 1.1},
        {4 + 2.0 / 3, 5.0}, {9, 22.0}, {9.0005, 22.0}, {9.5, std::pow(2.0, 4.75)}, {-1, std::pow(2.0, -0.5)},
        {kAbsent, kAbsent},
    };
    for (Case const& c : cases) {
        EXPECT_DOUBLE_EQ(KroZTiffExif::Cnv_APEX2FNumber(c.av), c.f) << c.av;
    }
    EXPECT_DOUBLE_EQ(KroZTiffExif::Cnv_APEX2ExposureTime(7), 1.0 / 128);
    EXPECT_EQ(KroZTiffExif::Cnv_APEX2ExposureTime(kAbsent), kAbsent);
    EXPECT_NEAR(KroZTiffExif::Cnv_ISO2Sv(100), 5.0, 1e-12);
    EXPECT_NEAR(KroZTiffExif::Cnv_Sv2ISO(5), 100.0, 1e-12);
    EXPECT_NEAR(KroZTiffExif::Cnv_Gain2Ev(KroZTiffExif::Cnv_Ev2Gain(1.5)), 1.5, 1e-12);
}

TEST(KroZTiffExifValues, ExposureTimeAndFNumberFallBackToAPEX)
{
    ExifDoc fast;
    fast.Rational(33434, 1, 8000);
    EXPECT_DOUBLE_EQ(fast.GetExif_ExposureTime(), 1.25e-4);
    ExifDoc tiny;
    tiny.Rational(33434, 1, 1000000);
    EXPECT_DOUBLE_EQ(tiny.GetExif_ExposureTime(), kAbsent);
    tiny.SRational(37377, 7, 1);
    EXPECT_DOUBLE_EQ(tiny.GetExif_ExposureTime(), 1.0 / 128);

    ExifDoc zero;
    zero.Rational(33437, 0, 1);
    zero.Rational(37378, 3, 1);
    EXPECT_DOUBLE_EQ(zero.GetExif_FNumber(), 2.8);
    ExifDoc wide;
    wide.Rational(33437, 150, 1);
    EXPECT_DOUBLE_EQ(wide.GetExif_FNumber(), kAbsent);

    KroZTiffExifRational r;
    EXPECT_EQ(fast.GetExifExposureTime(&r), 0);
    EXPECT_EQ(r, KroZTiffExifRational(1, 8000));
    ExifDoc focal;
    focal.Rational(41486, 10, 0);
    EXPECT_DOUBLE_EQ(focal.GetExifFocalPlaneXResolution(), 0.0);
    EXPECT_DOUBLE_EQ(focal.GetExifFocalPlaneYResolution(), kAbsent);
}

TEST(KroZTiffExifValues, ISORules)
{
    struct Case {
        char const* what;
        int ratings;  // -1: no tag
        int type;     // -1: no tag
        unsigned sos, rei, speed;
        int expected;
    };
    Case const cases[] = {
        {"plain ratings", 400, 2, 0, 800, 0, 400},
        {"65535 and recommended index", 65535, 2, 0, 102400, 0, 102400},
        {"65535 without EXIF 2.3 tags", 65535, 0, 0, 0, 0, 65535},
        {"standard output for type 7", -1, 7, 3200, 6400, 12800, 3200},
        {"ISO speed for type 3", -1, 3, 100, 200, 0, 0},
        {"type 0 prefers ISO speed", -1, 0, 100, 200, 300, 300},
        {"type 9 falls to recommended", -1, 9, 100, 200, 0, 200},
        {"nothing", -1, -1, 0, 0, 0, INT_MIN},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        ExifDoc doc;
        if (c.ratings >= 0)
            doc.Short(34855, static_cast<unsigned short>(c.ratings));
        if (c.type >= 0)
            doc.Short(34864, static_cast<unsigned short>(c.type));
        if (c.sos != 0)
            doc.Long(34865, c.sos);
        if (c.rei != 0)
            doc.Long(34866, c.rei);
        if (c.speed != 0)
            doc.Long(34867, c.speed);
        EXPECT_EQ(doc.GetExifISOSpeedRatings(), c.expected);
    }
}

TEST(KroZTiffExifValues, SetExif23ISOSpeed)
{
    ExifDoc all;
    ASSERT_EQ(all.SetExif23ISOSpeed(204800, 7), 0);
    int ratings = 0;
    ASSERT_EQ(all.SearchExifSingleValue(&ratings, 0, 34855), 0);
    EXPECT_EQ(ratings, 65535);
    EXPECT_EQ(all.GetStandardOutputSensitivity(), 204800u);
    EXPECT_EQ(all.GetRecommendedExposureIndex(), 204800u);
    EXPECT_EQ(all.GetISOSpeed(), 204800u);
    EXPECT_FALSE(all.Has(34864));

    ExifDoc none;
    EXPECT_EQ(none.SetExif23ISOSpeed(204800, 0), 0);
    EXPECT_EQ(none.GetExifTagCount(0), 0);

    ExifDoc rei;
    ASSERT_EQ(rei.SetExif23ISOSpeed(800, 2), 0);
    EXPECT_TRUE(rei.Has(34866));
    EXPECT_FALSE(rei.Has(34865));
    EXPECT_FALSE(rei.Has(34867));
}

TEST(KroZTiffExifValues, AvTvSvBvEvFromExposureTimeOnly)
{
    ExifDoc doc;
    doc.Rational(33434, 1, 125);
    double av = 0, tv = 0, sv = 0, bv = 0, ev = 0;
    double result = doc.GetExif_AvTvSvBvEv(&av, &tv, &sv, &bv, &ev);
    double expectedTv = std::log2(125.0);
    EXPECT_EQ(av, kAbsent);
    EXPECT_NEAR(tv, expectedTv, 1e-12);
    EXPECT_EQ(sv, kAbsent);
    EXPECT_NEAR(ev, (expectedTv - 2) + expectedTv, 1e-12);
    EXPECT_NEAR(bv, ev - 5, 1e-12);
    EXPECT_EQ(result, ev);
    EXPECT_EQ(doc.GetExif_AvTvSvBvEv(nullptr, nullptr, nullptr, nullptr, nullptr), ev);
}

TEST(KroZTiffExifValues, JudgeColorSpace)
{
    auto make = [](uint8_t bTIFF, char const* index, int colorSpace, bool adobePrimaries) {
        auto doc = std::make_unique<ExifDoc>();
        doc->SetTIFF(bTIFF);
        doc->InsertIFD(KroZTiffExifIFD(), 0);
        if (index != nullptr) {
            KroZTiffExifIFD io;
            KroZTiffExifTag tag;
            tag.SetASCII(1, index);
            io.InsertOrReplaceTag(tag);
            doc->InsertIOIFD(io, 0);
        }
        if (colorSpace >= 0)
            doc->Short(40961, static_cast<unsigned short>(colorSpace));
        if (adobePrimaries) {
            KroZBuffer<KroZTiffExifRational> white;
            white.NewFunc(2, 1);
            white.GetBuffer()[0] = {3127, 10000};
            white.GetBuffer()[1] = {3290, 10000};
            KroZBuffer<KroZTiffExifRational> primaries;
            primaries.NewFunc(6, 1);
            unsigned const values[] = {64, 33, 21, 71, 15, 6};
            for (int i = 0; i < 6; ++i)
                primaries.GetBuffer()[i] = {values[i], 100};
            KroZTiffExifTag tag;
            tag.SetRATIONAL(318, white);
            doc->InsertOrReplaceTag(tag, 0);
            tag.SetRATIONAL(319, primaries);
            doc->InsertOrReplaceTag(tag, 0);
        }
        return doc;
    };
    struct Case {
        char const* what;
        uint8_t bTIFF;
        char const* index;
        int colorSpace;
        bool adobe;
        int expected;
    };
    Case const cases[] = {
        {"R03 in a JPEG beats sRGB", 0, "R03", 1, false, 2},
        {"R03 in a TIFF is not read", 1, "R03", 1, false, 1},
        {"R98", 0, "R98", 65535, false, 1},
        {"uncalibrated without primaries", 0, nullptr, 65535, false, -1},
        {"Adobe primaries and D65", 1, nullptr, 65535, true, 2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(make(c.bTIFF, c.index, c.colorSpace, c.adobe)->JudgeColorSpace(), c.expected);
    }
}

TEST(KroZTiffExifValues, CameraFilesMatchExiftool)
{
    struct Case {
        char const* name;
        double exposure, fnumber, focal;
        int iso, metering;
        char const* date;
        char const* interop;
        int colorSpace;
    };
    // exiftool -n values of the Exif and interoperability directories.
    Case const cases[] = {
        {"Canon.jpg", 4, 14, 34, 100, 1, "2003:12:04 06:46:52", "THM", 1},
        {"IMG_0001.JPG", 0.001011122346, 2.2, 4.15, 32, 5, "2016:03:24 14:49:51", "", 1},
        {"NikonD70.jpg", 0.01666666667, 5, 56, INT_MIN, 5, "2005:01:14 08:57:59", "R03", 2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        if (!TestDataPresent({c.name}))
            GTEST_SKIP();
        std::ifstream in(TestDataPath(c.name), std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        KroZStorageMemory storage(bytes.data(), static_cast<int32_t>(bytes.size()));
        KroZTiffExif doc;
        ASSERT_EQ(doc.Read(&storage), 0);
        EXPECT_NEAR(doc.GetExifExposureTime(), c.exposure, 1e-9);
        EXPECT_NEAR(doc.GetExifFNumber(), c.fnumber, 1e-9);
        EXPECT_NEAR(doc.GetExifFocalLength(), c.focal, 1e-9);
        EXPECT_EQ(doc.GetExifISOSpeedRatings(), c.iso);
        EXPECT_EQ(doc.GetExifMeteringMode(), c.metering);
        EXPECT_STREQ(static_cast<char const*>(doc.GetExifDateTimeOriginal()), c.date);
        EXPECT_STREQ(static_cast<char const*>(doc.GetIOIndex()), c.interop);
        EXPECT_STREQ(static_cast<char const*>(doc.GetExifVersion()), "0221");
        EXPECT_EQ(doc.JudgeColorSpace(), c.colorSpace);
    }
}

TEST(KroZTiffExifValues, FlashFields)
{
    ExifDoc doc;
    EXPECT_EQ(doc.GetExifFlash(nullptr, nullptr, nullptr), -1);
    doc.Short(37385, 0x7F);  // fired, return detected, auto mode, no flash function, red-eye
    KroZTiffExif::_EXIF_FLASH_STORBEMODE mode{};
    KroZTiffExif::_EXIF_FLASH_STORBEEXIST none{};
    KroZTiffExif::_EXIF_FLASH_REDEYE redEye{};
    EXPECT_EQ(doc.GetExifFlash(&mode, &none, &redEye), 7);
    EXPECT_EQ(mode, KroZTiffExif::EXIF_FLASH_STORBEMODE_AUTO);
    EXPECT_EQ(none, KroZTiffExif::EXIF_FLASH_STORBEEXIST_NONE);
    EXPECT_EQ(redEye, KroZTiffExif::EXIF_FLASH_REDEYE_SUPPORTED);
}

namespace {

// A raw luminance plane of `rows` rows of `stride` bytes behind its 52-byte header, sample value
// row * 10 + column, carried in the engine's own APP2 chunk.
std::vector<unsigned char> JpegWithYPlane(uint32_t rows, uint32_t stride, uint32_t claimedRows)
{
    std::vector<unsigned char> plane(52 + rows * stride, 0);
    std::memcpy(plane.data() + 28, &claimedRows, 4);
    std::memcpy(plane.data() + 32, &stride, 4);
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t c = 0; c < stride; ++c)
            plane[52 + r * stride + c] = static_cast<unsigned char>(r * 10 + c);
    std::vector<unsigned char> chunk = {'K', 'R', 'O', 'R', 'A', 'W', 'C', 'A', 'M', 'Y', 'Y', 0, 1, 1};
    chunk.insert(chunk.end(), plane.begin(), plane.end());
    size_t length = chunk.size() + 2;
    std::vector<unsigned char> jpeg = {0xFF, 0xD8, 0xFF, 0xE2, static_cast<unsigned char>(length >> 8),
                                       static_cast<unsigned char>(length)};
    jpeg.insert(jpeg.end(), chunk.begin(), chunk.end());
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    return jpeg;
}

}  // namespace

TEST(KroZTiffExifValues, AnalizeImageYStaysInsideThePlane)
{
    std::vector<unsigned char> jpeg = JpegWithYPlane(4, 3, 4);
    KroZStorageMemory storage(jpeg.data(), static_cast<int32_t>(jpeg.size()));
    KroZTiffExif doc;
    ASSERT_EQ(doc.Read(&storage), 0);
    int mean = -1;
    // Image x runs over the plane's rows from the last one: x 0..1 are rows 3 and 2.
    ASSERT_EQ(doc.AnalizeImageY(&mean, {0, 0, 2, 2}), 0);
    EXPECT_EQ(mean, (30 + 31 + 20 + 21) / 4);
    EXPECT_EQ(doc.AnalizeImageY(&mean, {0, 0, 5, 2}), -1);
    EXPECT_EQ(doc.AnalizeImageY(&mean, {0, 0, 2, 4}), -1);
    EXPECT_EQ(doc.AnalizeImageY(&mean, {1, 1, 1, 2}), -1);
    EXPECT_EQ(doc.AnalizeImageY(nullptr, {0, 0, 1, 1}), -1);

    // A header claiming more rows than the plane holds.
    std::vector<unsigned char> lying = JpegWithYPlane(4, 3, 1000000);
    KroZStorageMemory lyingStorage(lying.data(), static_cast<int32_t>(lying.size()));
    KroZTiffExif lyingDoc;
    ASSERT_EQ(lyingDoc.Read(&lyingStorage), 0);
    EXPECT_EQ(lyingDoc.AnalizeImageY(&mean, {0, 0, 1, 1}), -1);
}

TEST(KroZTiffExifValues, MakerNoteBytesOfCanonJpeg)
{
    if (!TestDataPresent({"Canon.jpg"}))
        GTEST_SKIP();
    std::ifstream in(TestDataPath("Canon.jpg"), std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    KroZStorageMemory storage(bytes.data(), static_cast<int32_t>(bytes.size()));
    KroZTiffExif doc;
    ASSERT_EQ(doc.Read(&storage), 0);
    KroZBuffer<unsigned char> note;
    int offset = 0;
    ASSERT_EQ(doc.GetExifMakerNote(&note, &offset), 0);
    // exiftool -v3: a 1432-byte maker note at file offset 0x02aa, behind a TIFF header at 12.
    EXPECT_EQ(note.GetCount(), 1432);
    EXPECT_EQ(offset, 0x2aa - 12);
    EXPECT_EQ(std::memcmp(note.GetBuffer(), bytes.data() + 12 + offset, static_cast<size_t>(note.GetCount())), 0);
}
