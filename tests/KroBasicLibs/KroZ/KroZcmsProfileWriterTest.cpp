// The profile writer: the layout of what it writes, shared tags, the built-in profiles read back
// by Little CMS and converted by transicc beside the IEC profile of the samples.
#include "CodecsTestData.h"
#include "IccProfileSamples.h"
#include "TestData.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "KroZStorageMemory.h"
#include "KroZcmsElementCurve.h"
#include "KroZcmsElementSignature.h"
#include "KroZcmsElementText.h"
#include "KroZcmsElementXYZ.h"
#include "KroZcmsProfileAdobeRGB.h"
#include "KroZcmsProfileData.h"
#include "KroZcmsProfileSRGB.h"
#include "KroZcmsProfileWriter.h"

namespace {

using Writer = KroZcmsProfileWriter;

std::vector<uint8_t> Written(Writer& writer)
{
    KroZStorageMemoryWrite storage;
    if (!writer.WriteToStrage(storage))
        return {};
    uint8_t const* p = storage.GetPointer();
    return std::vector<uint8_t>(p, p + storage.GetLength());
}

std::unique_ptr<KroZcmsProfile> Reopened(std::vector<uint8_t> const& bytes)
{
    auto profile = std::make_unique<KroZcmsProfile>(KroZcmsProfileData(bytes.data(), static_cast<int>(bytes.size())));
    EXPECT_EQ(profile->Open(KroZcmsProfile::kModeRead), 0);
    return profile;
}

struct LcmsProfile {
    explicit LcmsProfile(std::vector<uint8_t> const& bytes)
        : handle(cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size())))
    {
    }
    ~LcmsProfile()
    {
        if (handle != nullptr)
            cmsCloseProfile(handle);
    }
    std::vector<uint8_t> Raw(cmsTagSignature signature) const
    {
        std::vector<uint8_t> bytes(cmsReadRawTag(handle, signature, nullptr, 0));
        cmsReadRawTag(handle, signature, bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
        return bytes;
    }
    cmsCIEXYZ XYZ(cmsTagSignature signature) const
    {
        auto const* xyz = static_cast<cmsCIEXYZ const*>(cmsReadTag(handle, signature));
        return xyz != nullptr ? *xyz : cmsCIEXYZ{-1, -1, -1};
    }
    cmsHPROFILE handle;
};

Writer OpenWriter()
{
    Writer writer;
    EXPECT_EQ(writer.Open(Writer::kModeWrite), 0);
    EXPECT_EQ(writer.SetHeader(KroZcmsProfileHead()), 0);
    return writer;
}

TEST(KroZcmsProfileWriter, LayoutOfThreeTagsOf20And14And12Bytes)
{
    Writer writer;
    ASSERT_EQ(writer.Open(Writer::kModeWrite), 0);
    ASSERT_EQ(writer.SetHeader(KroZcmsProfileHead()), 0);
    KroZcmsProfile::KroZcmsElementXYZ xyz(nullptr, 0);
    xyz.SetXYZ(KroZVector3(0.5, 1.0, 0.25));
    auto* textBytes = new uint8_t[14]{'t', 'e', 'x', 't', 0, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 0};
    KroZcmsProfile::KroZcmsElementText text(textBytes, 14);
    KroZcmsProfile::KroZcmsElementSignature technology(nullptr, 0);
    technology.SetSignature(icSigCRTDisplay);
    ASSERT_TRUE(writer.AddElement(icSigMediaWhitePointTag, &xyz));
    ASSERT_TRUE(writer.AddElement(icSigCopyrightTag, &text));
    ASSERT_TRUE(writer.AddElement(icSigTechnologyTag, &technology));

    std::vector<uint8_t> const bytes = Written(writer);
    ASSERT_EQ(bytes.size(), 216u);
    EXPECT_EQ(IccBigEndian32(bytes, 0), 216u);
    EXPECT_EQ(IccBigEndian32(bytes, 128), 3u);
    uint32_t const expected[3][2] = {{168, 20}, {188, 14}, {204, 12}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(IccBigEndian32(bytes, 136 + 12 * i), expected[i][0]);
        EXPECT_EQ(IccBigEndian32(bytes, 140 + 12 * i), expected[i][1]);
    }
    EXPECT_EQ(bytes[202], 0);
    EXPECT_EQ(bytes[203], 0) << "padding is zero";

    LcmsProfile lcms(bytes);
    ASSERT_NE(lcms.handle, nullptr);
    EXPECT_NEAR(lcms.XYZ(cmsSigMediaWhitePointTag).Z, 0.25, 1e-4);
    std::vector<uint8_t> const raw = lcms.Raw(cmsSigCopyrightTag);
    ASSERT_EQ(raw.size(), 14u);
    EXPECT_EQ(std::memcmp(raw.data(), textBytes, 14), 0);
}

TEST(KroZcmsProfileWriter, RefusesChangesUnlessOpenForWriting)
{
    Writer writer;
    KroZcmsProfile::KroZcmsElementXYZ xyz(nullptr, 0);
    ASSERT_EQ(writer.Open(KroZcmsProfile::kModeRead), 0);
    EXPECT_EQ(writer.SetHeader(KroZcmsProfileHead()), -1);
    EXPECT_FALSE(writer.AddElement(icSigMediaWhitePointTag, &xyz));
    EXPECT_FALSE(writer.SetElement(icSigMediaWhitePointTag, &xyz));
    EXPECT_FALSE(writer.SetGammaR(2.2));
    EXPECT_FALSE(writer.SetDescription(KroZString("d")));
    EXPECT_EQ(writer.CountElement(), 0u);

    Writer headless;
    ASSERT_EQ(headless.Open(Writer::kModeWrite), 0);
    ASSERT_TRUE(headless.SetGammaR(2.2));
    KroZStorageMemoryWrite storage;
    EXPECT_FALSE(headless.WriteToStrage(storage));
    EXPECT_EQ(storage.GetLength(), 0);
}

TEST(KroZcmsProfileWriter, SharedAndRepeatedTags)
{
    Writer writer = OpenWriter();
    ASSERT_TRUE(writer.SetGammaR(1.8));
    EXPECT_FALSE(writer.AddShareElement(icSigGreenTRCTag, icSigBlueTRCTag)) << "absent target";
    ASSERT_TRUE(writer.AddShareElement(icSigGreenTRCTag, icSigRedTRCTag));
    EXPECT_FALSE(writer.AddShareElement(icSigGreenTRCTag, icSigRedTRCTag)) << "present already";
    ASSERT_TRUE(writer.SetWhitePoint(KroZVector3(0.9642, 1.0, 0.8249)));

    // New data for a shared tag are its own and reach the file; the tag keeps its place.
    ASSERT_TRUE(writer.SetGammaG(2.4));
    EXPECT_EQ(writer.searchTag(icSigGreenTRCTag), 1);
    std::vector<uint8_t> bytes = Written(writer);
    LcmsProfile lcms(bytes);
    ASSERT_NE(lcms.handle, nullptr);
    auto const* green = static_cast<cmsToneCurve const*>(cmsReadTag(lcms.handle, cmsSigGreenTRCTag));
    auto const* red = static_cast<cmsToneCurve const*>(cmsReadTag(lcms.handle, cmsSigRedTRCTag));
    ASSERT_NE(green, nullptr);
    EXPECT_NEAR(cmsEstimateGamma(green, 0.01), 2.4, 0.01);
    EXPECT_NEAR(cmsEstimateGamma(red, 0.01), 1.8, 0.01);

    // Two tags of one signature: lookups and SetElement reach the first.
    KroZcmsProfile::KroZcmsElementXYZ first(nullptr, 0);
    first.SetXYZ(KroZVector3(1, 2, 3));
    ASSERT_TRUE(writer.AddElement(icSigLuminanceTag, &first));
    ASSERT_TRUE(writer.AddElement(icSigLuminanceTag, &first));
    ASSERT_TRUE(writer.SetXYZValue(icSigLuminanceTag, KroZVector3(7, 8, 9)));
    EXPECT_EQ(writer.CountElement(), 5u);
    bytes = Written(writer);
    auto reopened = Reopened(bytes);
    KroZcmsProfile::ElementHolder holder;
    ASSERT_EQ(reopened->GetNthElement(3, holder), 0);
    EXPECT_NEAR(dynamic_cast<KroZcmsProfile::KroZcmsElementXYZ const&>(*holder.Get()).Y(), 8.0, 1e-4);
    ASSERT_EQ(reopened->GetNthElement(4, holder), 0);
    EXPECT_NEAR(dynamic_cast<KroZcmsProfile::KroZcmsElementXYZ const&>(*holder.Get()).Y(), 2.0, 1e-4);
}

TEST(KroZcmsProfileWriter, SharedChainsThatLoopGiveNoData)
{
    Writer writer = OpenWriter();
    ASSERT_TRUE(writer.SetGammaR(1.8));
    ASSERT_TRUE(writer.AddShareElement(icSigGreenTRCTag, icSigRedTRCTag));
    ASSERT_TRUE(writer.AddShareElement(icSigBlueTRCTag, icSigGreenTRCTag));
    EXPECT_EQ(writer.dataAddressFor(2), writer.dataAddressFor(0)) << "chains are followed";
    writer.TagOf(0u)->SetSharedSignature(icSigBlueTRCTag);
    EXPECT_EQ(writer.dataAddressFor(2), nullptr);
    EXPECT_EQ(writer.dataAddressFor(0), nullptr);
}

TEST(KroZcmsProfileBuiltIn, WrittenSRGBHasSeventeenTagsAndTheCurveOnce)
{
    KroZcmsProfileSRGB srgb;
    ASSERT_TRUE(srgb.Init());
    EXPECT_FALSE(srgb.Init()) << "open already";
    std::vector<uint8_t> const bytes = Written(srgb);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(IccBigEndian32(bytes, 128), 17u);
    auto const entry = [&](int i, int field) { return IccBigEndian32(bytes, 132 + 12 * i + 4 * field); };
    EXPECT_EQ(entry(14, 0), static_cast<uint32_t>(icSigRedTRCTag));
    for (int i : {15, 16}) {
        EXPECT_EQ(entry(i, 1), entry(14, 1));
        EXPECT_EQ(entry(i, 2), entry(14, 2));
    }
    EXPECT_EQ(entry(14, 2), 12u + 2 * 1024);
    EXPECT_EQ(entry(14, 1) + 2060u, bytes.size()) << "the curve is the last data, stored once";

    struct Telling {
        uint32_t index;
        uint16_t value;
    };
    for (Telling t : {Telling{0, 0}, {1, 5}, {2, 10}, {40, 198}, {41, 203}, {100, 634}, {255, 3315}, {511, 13998},
                      {512, 14057}, {767, 34219}, {1022, 65389}, {1023, 65535}})
        EXPECT_EQ(KroZcmsProfileSRGB::CurveEntry(t.index), t.value) << t.index;

    LcmsProfile lcms(bytes);
    ASSERT_NE(lcms.handle, nullptr);
    EXPECT_EQ(cmsGetDeviceClass(lcms.handle), cmsSigDisplayClass);
    EXPECT_NEAR(lcms.XYZ(cmsSigRedColorantTag).X, 0.436066, 1e-5);
    EXPECT_NEAR(lcms.XYZ(cmsSigLuminanceTag).Y, 80.0, 1e-4);
    char description[64] = {};
    cmsGetProfileInfoASCII(lcms.handle, cmsInfoDescription, "en", "US", description, sizeof description);
    EXPECT_STREQ(description, "sRGB IEC61966-2.1");
    EXPECT_TRUE(Reopened(bytes)->Is_sRGB());
    EXPECT_FALSE(Reopened(bytes)->Is_AdobeRGB());
}

TEST(KroZcmsProfileBuiltIn, AdobeRGBIsRecognisedWithOrWithoutLuminance)
{
    for (bool withLuminance : {false, true}) {
        KroZcmsProfileAdobeRGB adobe;
        ASSERT_TRUE(adobe.Init());
        if (withLuminance) {
            ASSERT_TRUE(adobe.SetXYZValue(icSigLuminanceTag, KroZVector3(76.0, 80.0, 87.0)));
        }
        std::vector<uint8_t> const bytes = Written(adobe);
        LcmsProfile lcms(bytes);
        ASSERT_NE(lcms.handle, nullptr);
        EXPECT_EQ(cmsGetTagCount(lcms.handle), withLuminance ? 11 : 10);
        auto reopened = Reopened(bytes);
        EXPECT_TRUE(reopened->Is_AdobeRGB());
        EXPECT_FALSE(reopened->Is_sRGB());
        reopened->Close();
        EXPECT_FALSE(reopened->Is_AdobeRGB()) << "a closed profile is neither";
    }
}

// L*a*b* lines transicc prints for the RGB grid through the profile.
std::vector<double> TransiccLab(std::string const& profilePath, std::string const& input)
{
    std::string const inputPath = CodecsTempPath("rgbgrid");
    CodecsWriteFile(inputPath, std::vector<uint8_t>(input.begin(), input.end()));
    int exit = 0;
    std::string const out =
        CodecsRunCommand("transicc -n -i '" + profilePath + "' -o '*Lab' < '" + inputPath + "' 2>/dev/null", &exit);
    std::remove(inputPath.c_str());
    std::istringstream lines(out);
    std::vector<double> values;
    double v = 0;
    while (lines >> v)
        values.push_back(v);
    return values;
}

TEST(KroZcmsProfileBuiltIn, TransiccGivesTheSameLabThroughOurSRGBAndTheIecProfile)
{
    if (!CodecsToolAvailable("transicc") || !TestDataPresent({"rgb16-raw-affinityphoto-1.8.5.psd"}))
        GTEST_SKIP() << "transicc or the sample is missing";
    KroZcmsProfileSRGB srgb;
    ASSERT_TRUE(srgb.Init());
    std::string const ours = CodecsTempPath("ours.icc");
    std::string const iec = CodecsTempPath("iec.icc");
    CodecsWriteFile(ours, Written(srgb));
    CodecsWriteFile(iec, IccExtractedProfile("rgb16-raw-affinityphoto-1.8.5.psd"));
    std::string grid;
    for (int r = 0; r <= 255; r += 51)
        for (int g = 0; g <= 255; g += 51)
            for (int b = 0; b <= 255; b += 51)
                grid += std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b) + "\n";
    std::vector<double> const a = TransiccLab(ours, grid);
    std::vector<double> const b = TransiccLab(iec, grid);
    std::remove(ours.c_str());
    std::remove(iec.c_str());
    ASSERT_EQ(a.size(), 3u * 216);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); i += 3) {
        double const dE = std::sqrt((a[i] - b[i]) * (a[i] - b[i]) + (a[i + 1] - b[i + 1]) * (a[i + 1] - b[i + 1]) +
                                    (a[i + 2] - b[i + 2]) * (a[i + 2] - b[i + 2]));
        EXPECT_LT(dE, 0.1) << "grid point " << i / 3;
    }
}

} // namespace
