// The profile reader over the profiles embedded in the sample files and profiles Little CMS makes,
// checked against what Little CMS reads from the same bytes; and over profiles whose tag tables
// lie.
#include "IccProfileSamples.h"
#include "TestData.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KroZcmsElement.h"
#include "KroZcmsElementCurve.h"
#include "KroZcmsElementText.h"
#include "KroZcmsProfile.h"
#include "KroZcmsProfileAdobeRGB.h"
#include "KroZcmsProfileData.h"
#include "KroZcmsProfileHead.h"
#include "KroZcmsProfileSRGB.h"
#include "KroZcmsValueTag.h"

namespace {

using Profile = KroZcmsProfile;

struct ProfileSample {
    std::string name;
    std::vector<uint8_t> bytes;
};

std::vector<ProfileSample> Samples()
{
    std::vector<ProfileSample> samples;
    for (IccSampleFile const& file : IccSampleFiles())
        samples.push_back({file.name, IccExtractedProfile(file.name)});
    samples.push_back({"lcms2 v2.1 sRGB", IccLcmsSRGB(2.1)});
    samples.push_back({"lcms2 v4.3 sRGB", IccLcmsSRGB(4.3)});
    return samples;
}

// A profile opened over the bytes (the caller checks Open's status).
std::unique_ptr<Profile> OpenOver(std::vector<uint8_t> const& bytes, int16_t* pStatus = nullptr)
{
    KroZcmsProfileData const data(bytes.data(), static_cast<int>(bytes.size()));
    auto profile = std::make_unique<Profile>(data);
    int16_t const status = profile->Open(Profile::kModeRead);
    if (pStatus != nullptr)
        *pStatus = status;
    return profile;
}

std::vector<uint8_t> TextTag(std::string const& text)
{
    std::vector<uint8_t> tag(8 + text.size() + 1, 0);
    IccPutBigEndian32(tag, 0, icSigTextType);
    std::memcpy(tag.data() + 8, text.c_str(), text.size());
    return tag;
}

std::vector<uint8_t> XYZTag(uint32_t x, uint32_t y, uint32_t z)
{
    std::vector<uint8_t> tag(20, 0);
    IccPutBigEndian32(tag, 0, icSigXYZType);
    IccPutBigEndian32(tag, 8, x);
    IccPutBigEndian32(tag, 12, y);
    IccPutBigEndian32(tag, 16, z);
    return tag;
}

std::vector<uint8_t> CurveTag(std::vector<uint16_t> const& entries)
{
    std::vector<uint8_t> tag(12 + 2 * entries.size(), 0);
    IccPutBigEndian32(tag, 0, icSigCurveType);
    IccPutBigEndian32(tag, 8, static_cast<uint32_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        tag[12 + 2 * i] = static_cast<uint8_t>(entries[i] >> 8);
        tag[13 + 2 * i] = static_cast<uint8_t>(entries[i]);
    }
    return tag;
}

// An 'mluc' tag of (language, UTF-16 text) records.
std::vector<uint8_t> MlucTag(std::vector<std::pair<std::string, std::u16string>> const& records)
{
    std::size_t const head = 16 + 12 * records.size();
    std::vector<uint8_t> tag(head, 0);
    IccPutBigEndian32(tag, 0, icSigMultiLocalizedUnicodeType);
    IccPutBigEndian32(tag, 8, static_cast<uint32_t>(records.size()));
    IccPutBigEndian32(tag, 12, 12);
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::size_t const record = 16 + 12 * i;
        tag[record] = static_cast<uint8_t>(records[i].first[0]);
        tag[record + 1] = static_cast<uint8_t>(records[i].first[1]);
        IccPutBigEndian32(tag, record + 4, static_cast<uint32_t>(2 * records[i].second.size()));
        IccPutBigEndian32(tag, record + 8, static_cast<uint32_t>(tag.size()));
        for (char16_t unit : records[i].second) {
            tag.push_back(static_cast<uint8_t>(unit >> 8));
            tag.push_back(static_cast<uint8_t>(unit));
        }
    }
    return tag;
}

class KroZcmsProfileReal : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestDataPresent({"Reagan.jpg", "rgb16-raw-affinityphoto-1.8.5.psd", "16bit-rle.psd",
                              "ReaganLargeJpg.jpg", "Photoshop.psd", "test.tiff", "16bit-rle.png"}))
            GTEST_SKIP() << "sample files are missing";
        m_SavedCodePage = KroZString::ms_DefaultCodePage.load();
        KroZString::ms_DefaultCodePage = KroZStringTypeDefine::CODEPAGE_UTF8;
    }
    void TearDown() override { KroZString::ms_DefaultCodePage = m_SavedCodePage; }

    KroZString::_CODEPAGE m_SavedCodePage = KroZStringTypeDefine::CODEPAGE_UNSET;
};

TEST_F(KroZcmsProfileReal, HeaderTagTableAndEveryTagAsLittleCmsReadsThem)
{
    for (ProfileSample const& sample : Samples()) {
        SCOPED_TRACE(sample.name);
        ASSERT_GT(sample.bytes.size(), 128u);
        cmsHPROFILE reference = cmsOpenProfileFromMem(sample.bytes.data(), static_cast<cmsUInt32Number>(sample.bytes.size()));
        ASSERT_NE(reference, nullptr);
        int16_t status = -1;
        auto profile = OpenOver(sample.bytes, &status);
        ASSERT_EQ(status, 0);

        KroZcmsProfileHead const* head = profile->GetHeader();
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->Size(), sample.bytes.size());
        EXPECT_EQ(head->DeviceClass(), static_cast<uint32_t>(cmsGetDeviceClass(reference)));
        EXPECT_EQ(head->ColorSpace(), static_cast<uint32_t>(cmsGetColorSpace(reference)));
        EXPECT_EQ(head->Pcs(), static_cast<uint32_t>(cmsGetPCS(reference)));
        EXPECT_EQ(head->Version(), cmsGetEncodedICCversion(reference));
        EXPECT_EQ(head->RenderingIntent(), cmsGetHeaderRenderingIntent(reference));
        EXPECT_EQ(head->Manufacturer(), cmsGetHeaderManufacturer(reference));
        EXPECT_EQ(head->Model(), cmsGetHeaderModel(reference));
        EXPECT_EQ(head->Creator(), cmsGetHeaderCreator(reference));
        EXPECT_EQ(head->Magic(), icMagicNumber);
        EXPECT_NEAR(head->Illuminant()->GetY(), 1.0, 0.0001);

        ASSERT_EQ(profile->CountElement(), static_cast<unsigned>(cmsGetTagCount(reference)));
        for (unsigned i = 0; i < profile->CountElement(); ++i) {
            cmsTagSignature const signature = cmsGetTagSignature(reference, i);
            EXPECT_EQ(profile->GetElementTagSignature(i), static_cast<uint32_t>(signature));
            unsigned size = 0;
            std::unique_ptr<uint8_t[]> mine(profile->GetNthElementData(static_cast<int>(i), size));
            cmsUInt32Number const expected = cmsReadRawTag(reference, signature, nullptr, 0);
            std::vector<uint8_t> theirs(expected);
            cmsReadRawTag(reference, signature, theirs.data(), expected);
            ASSERT_EQ(size, expected) << i;
            ASSERT_NE(mine, nullptr);
            EXPECT_EQ(std::memcmp(mine.get(), theirs.data(), size), 0) << "tag " << i;
        }
        cmsCloseProfile(reference);
    }
}

TEST_F(KroZcmsProfileReal, DescriptionEqualsLittleCmsAndExiftool)
{
    for (IccSampleFile const& file : IccSampleFiles()) {
        SCOPED_TRACE(file.name);
        std::vector<uint8_t> const bytes = IccExtractedProfile(file.name);
        auto profile = OpenOver(bytes);
        cmsHPROFILE reference = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
        char expected[256] = {};
        cmsGetProfileInfoASCII(reference, cmsInfoDescription, "en", "US", expected, sizeof expected);
        cmsCloseProfile(reference);
        KroZString const description = profile->GetProfileDescription();
        EXPECT_STREQ(static_cast<char const*>(description), expected);
        EXPECT_STREQ(static_cast<char const*>(description), file.description);
    }
}

TEST_F(KroZcmsProfileReal, OnlyTheIecProfileIsSRGBAndOnlyReagansIsAdobeRGB)
{
    for (IccSampleFile const& file : IccSampleFiles()) {
        SCOPED_TRACE(file.name);
        auto profile = OpenOver(IccExtractedProfile(file.name));
        EXPECT_EQ(profile->Is_sRGB(), std::string(file.name) == "rgb16-raw-affinityphoto-1.8.5.psd");
        EXPECT_EQ(profile->Is_AdobeRGB(), std::string(file.name) == "Reagan.jpg");
    }
    for (double version : {2.1, 4.3})
        EXPECT_FALSE(OpenOver(IccLcmsSRGB(version))->Is_sRGB()) << "a parametric curve is not the table";
}

TEST_F(KroZcmsProfileReal, BuiltInSRGBCurveEqualsTheIecCurveEntryByEntry)
{
    auto iec = OpenOver(IccExtractedProfile("rgb16-raw-affinityphoto-1.8.5.psd"));
    Profile::ElementHolder holder;
    ASSERT_EQ(iec->GetElement(icSigRedTRCTag, holder), 0);
    auto const* curve = dynamic_cast<KroZcmsProfile::KroZcmsElementCurve const*>(holder.Get());
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->m_nCount, KroZcmsProfileSRGB::kCurveEntries);
    for (uint32_t i = 0; i < KroZcmsProfileSRGB::kCurveEntries; ++i)
        ASSERT_EQ(KroZcmsProfileSRGB::CurveEntry(i), curve->Get(i)) << i;
}

TEST(KroZcmsProfileOpen, TagTablesThatLieAreRefused)
{
    auto sound = [] {
        IccProfileBuilder builder;
        builder.Tag(icSigMediaWhitePointTag, XYZTag(0xF351, 0x10000, 0x116CC));
        builder.Tag(icSigCopyrightTag, TextTag("c"));
        return builder;
    };
    struct Case {
        char const* name;
        std::function<std::vector<uint8_t>()> make;
        int16_t expected;
    };
    std::vector<Case> const cases = {
        {"sound", [&] { return sound().Build(); }, 0},
        {"139 bytes", [&] {
             auto bytes = sound().Build();
             bytes.resize(139);
             IccPutBigEndian32(bytes, 0, 139);
             return bytes;
         }, -1},
        {"tag count 0", [&] {
             auto builder = sound();
             builder.tagCountOverride = 0;
             return builder.Build();
         }, -1},
        {"table reaching the end", [&] {
             IccProfileBuilder builder;
             builder.entries = {{icSigCopyrightTag, 132, 0}, {icSigCopyrightTag, 132, 0}};
             return builder.Build();
         }, -1},
        {"offset inside the table", [&] {
             auto builder = sound();
             builder.entries[1] = {icSigCopyrightTag, 150, 4};
             return builder.Build();
         }, -1},
        {"end one byte past", [&] {
             auto builder = sound();
             builder.entries[1].size += 1;
             return builder.Build();
         }, -1},
        {"size wrapping past 2^32", [&] {
             auto builder = sound();
             builder.entries[1].size = 0xFFFFFFF0u;
             return builder.Build();
         }, -1},
        {"magic not acsp", [&] {
             auto bytes = sound().Build();
             IccPutBigEndian32(bytes, 36, 0x78787878);
             return bytes;
         }, 0},
    };
    for (Case const& c : cases) {
        int16_t status = 7;
        auto profile = OpenOver(c.make(), &status);
        EXPECT_EQ(status, c.expected) << c.name;
        EXPECT_EQ(profile->IsOpen(), c.expected == 0) << c.name;
    }
}

TEST(KroZcmsProfileOpen, ZeroSizedTagIsAccepted)
{
    IccProfileBuilder builder;
    builder.Tag(icSigLuminanceTag, {});
    builder.Tag(icSigCopyrightTag, TextTag("copyright"));
    int16_t status = -1;
    auto profile = OpenOver(builder.Build(), &status);
    ASSERT_EQ(status, 0);
    unsigned size = 99;
    EXPECT_EQ(profile->GetNthElementData(0, size), nullptr);
    EXPECT_EQ(size, 0u);
}

TEST(KroZcmsProfileOpen, ModesAndStates)
{
    IccProfileBuilder builder;
    builder.Tag(icSigCopyrightTag, TextTag("c"));
    KroZcmsProfileData const data(nullptr, 0);
    std::vector<uint8_t> const bytes = builder.Build();
    Profile profile(KroZcmsProfileData(bytes.data(), static_cast<int>(bytes.size())));
    EXPECT_EQ(profile.Close(), -1);
    EXPECT_EQ(profile.GetHeader(), nullptr);
    EXPECT_EQ(profile.Open(Profile::kModeWrite), -1);
    ASSERT_EQ(profile.Open(Profile::kModeRead), 0);
    EXPECT_EQ(profile.Open(Profile::kModeRead), -1);
    EXPECT_EQ(profile.Attach(data), -1);
    EXPECT_EQ(profile.Close(), 0);
    EXPECT_EQ(profile.CountElement(), 0u);
    EXPECT_EQ(profile.Open(Profile::kModeRead), 0) << "closing keeps the data";

    Profile empty;
    EXPECT_EQ(empty.Open(Profile::kModeRead), -1);
    std::unique_ptr<Profile> copy(profile.Dup());
    EXPECT_FALSE(copy->IsOpen());
    EXPECT_EQ(copy->Open(Profile::kModeRead), 0);
}

TEST(KroZcmsProfileData, MemoryBlocksOfEverySize)
{
    IccProfileBuilder builder;
    builder.Tag(icSigCopyrightTag, TextTag("c"));
    std::vector<uint8_t> const sound = builder.Build();
    auto declaring = [&](uint32_t declared) {
        std::vector<uint8_t> bytes = sound;
        IccPutBigEndian32(bytes, 0, declared);
        return bytes;
    };
    struct Case {
        char const* name;
        std::vector<uint8_t> bytes;
        int size;
        bool hasStorage;
        uint32_t length;
    };
    auto const n = static_cast<int>(sound.size());
    std::vector<Case> const cases = {
        {"whole", sound, n, true, static_cast<uint32_t>(n)},
        {"declared larger", declaring(static_cast<uint32_t>(n) + 1), n, true, 0},
        {"top bit set", declaring(0x80000000u | static_cast<uint32_t>(n)), n, true, 0},
        {"declared zero", declaring(0), n, true, 0},
        {"size 4", sound, 4, true, 0},
        {"size 1", sound, 1, true, 0},
        {"size 0", sound, 0, false, 0},
        {"declared smaller", declaring(140), n, true, 140},
    };
    for (Case const& c : cases) {
        KroZcmsProfileData const data(c.bytes.data(), c.size);
        EXPECT_EQ(data.HasStorage(), c.hasStorage) << c.name;
        EXPECT_EQ(data.Length(), c.length) << c.name;
    }
    EXPECT_FALSE(KroZcmsProfileData(nullptr, 200).HasStorage());
}

TEST(KroZcmsProfileElements, AbsentOrUnknownTagsLeaveTheHolderAlone)
{
    std::vector<uint8_t> para(20, 0);
    IccPutBigEndian32(para, 0, icSigParametricCurveType);
    IccProfileBuilder builder;
    builder.Tag(icSigCopyrightTag, TextTag("copyright"));
    builder.Tag(icSigRedTRCTag, para);
    builder.Tag(icSigTechnologyTag, std::vector<uint8_t>(16, 0));
    IccPutBigEndian32(builder.data, builder.entries[2].offset, icSigSignatureType);
    auto profile = OpenOver(builder.Build());

    Profile::ElementHolder holder;
    ASSERT_EQ(profile->GetElement(icSigCopyrightTag, holder), 0);
    auto* kept = holder.Get();
    EXPECT_EQ(profile->GetElement(icSigBlueTRCTag, holder), -1);
    EXPECT_EQ(profile->GetElement(icSigRedTRCTag, holder), -1);
    EXPECT_EQ(profile->GetNthElement(5, holder), -1);
    EXPECT_EQ(holder.Get(), kept);

    // A 'sig ' tag of 16 bytes makes a zeroed signature of its own; the copy is freed (ASan).
    ASSERT_EQ(profile->GetElement(icSigTechnologyTag, holder), 0);
    EXPECT_EQ(holder.Get()->GetSize(), 12u);

    KroZString text("unchanged");
    EXPECT_FALSE(profile->ReadTagString(icSigTechnologyTag, text));
    EXPECT_EQ(text, "unchanged");
    EXPECT_TRUE(profile->ReadTagString(icSigCopyrightTag, text));
    EXPECT_EQ(text, "copyright");
}

class KroZcmsProfileDescription : public ::testing::Test {
protected:
    void SetUp() override { m_Saved = KroZString::ms_DefaultCodePage.load(); }
    void TearDown() override { KroZString::ms_DefaultCodePage = m_Saved; }
    KroZString::_CODEPAGE m_Saved = KroZStringTypeDefine::CODEPAGE_UNSET;
};

TEST_F(KroZcmsProfileDescription, MlucFormsAndTextType)
{
    struct Case {
        char const* name;
        std::vector<uint8_t> tag;
        KroZString::_CODEPAGE codePage;
        std::string expected;
    };
    std::vector<Case> const cases = {
        {"English chosen", MlucTag({{"de", u"Farbe"}, {"en", u"Colour"}, {"en", u"Second"}}),
         KroZStringTypeDefine::CODEPAGE_UTF8, "Colour"},
        {"first record without English", MlucTag({{"fr", u"Couleur \u00e9"}, {"de", u"Farbe"}}),
         KroZStringTypeDefine::CODEPAGE_UTF8, "Couleur \xC3\xA9"},
        {"marked Unicode", MlucTag({{"ja", u"A\u8272"}}), KroZStringTypeDefine::CODEPAGE_UNISHIFTJIS,
         std::string("A\x98\xA2\xE7\xB2")},
        {"no record", MlucTag({}), KroZStringTypeDefine::CODEPAGE_UTF8, ""},
        {"text type", TextTag("plain"), KroZStringTypeDefine::CODEPAGE_UTF8, ""},
    };
    for (Case const& c : cases) {
        KroZString::ms_DefaultCodePage = c.codePage;
        IccProfileBuilder builder;
        builder.Tag(icSigProfileDescriptionTag, c.tag);
        auto profile = OpenOver(builder.Build());
        ASSERT_TRUE(profile->IsOpen()) << c.name;
        KroZString const description = profile->GetProfileDescription();
        EXPECT_EQ(std::string(static_cast<char const*>(description)), c.expected) << c.name;
    }
    IccProfileBuilder builder;
    builder.Tag(icSigProfileDescriptionTag, TextTag("plain"));
    KroZString text;
    EXPECT_TRUE(OpenOver(builder.Build())->ReadTagString(icSigProfileDescriptionTag, text));
    EXPECT_EQ(text, "plain");
}

TEST(KroZcmsProfileCompare, ToneCurveAndXYZTolerances)
{
    KroZcmsProfileAdobeRGB reference;
    ASSERT_TRUE(reference.Init());
    for (uint16_t gamma = 0x022C; gamma <= 0x023A; ++gamma) {
        IccProfileBuilder builder;
        builder.Tag(icSigRedTRCTag, CurveTag({gamma}));
        EXPECT_EQ(OpenOver(builder.Build())->compareToneCurve(icSigRedTRCTag, reference),
                  gamma >= 0x022E && gamma <= 0x0238)
            << std::hex << gamma;
    }
    IccProfileBuilder twoEntries;
    twoEntries.Tag(icSigRedTRCTag, CurveTag({0x0233, 0x0233}));
    EXPECT_FALSE(OpenOver(twoEntries.Build())->compareToneCurve(icSigRedTRCTag, reference));

    KroZcmsProfileSRGB srgb;
    ASSERT_TRUE(srgb.Init());
    struct Case {
        icTagSignature tag;
        double y;
        bool same;
    };
    // Reference Y: 1.0 in 'wtpt', 80.0 in 'lumi'.
    for (Case const& c : {Case{icSigMediaWhitePointTag, 0.9991, true}, Case{icSigMediaWhitePointTag, 0.9988, false},
                          Case{icSigMediaWhitePointTag, 1.0009, true}, Case{icSigMediaWhitePointTag, 1.0012, false},
                          Case{icSigLuminanceTag, 79.921, true}, Case{icSigLuminanceTag, 79.919, false},
                          Case{icSigLuminanceTag, 80.079, true}, Case{icSigLuminanceTag, 80.081, false}}) {
        bool const white = c.tag == icSigMediaWhitePointTag;
        auto const raw = static_cast<uint32_t>(c.y * 65536.0 + 0.5);
        IccProfileBuilder builder;
        builder.Tag(c.tag, white ? XYZTag(0xF351, raw, 0x116CC) : XYZTag(0x4C0956, raw, 0x571FE7));
        EXPECT_EQ(OpenOver(builder.Build())->compareXYZvalue(c.tag, srgb), c.same) << c.y;
    }

    Profile closed;
    EXPECT_FALSE(closed.Is_sRGB());
    EXPECT_FALSE(closed.Is_AdobeRGB());
}

} // namespace
