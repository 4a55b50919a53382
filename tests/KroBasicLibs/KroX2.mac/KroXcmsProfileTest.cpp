// Platform profiles: profile files loaded and written, references held while open, RGB profiles
// built in memory and read back by Little CMS, and the search of the profile folders.
#include "CodecsTestData.h"
#include "IccProfileSamples.h"
#include "PlatformFileTempTree.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ColorSync.h"
#include "KroXcmsProfile.h"
#include "KroXcmsProfileData.h"
#include "KroYcmsProfile.h"
#include "KroZProgress.h"
#include "KroZcmsElementXYZ.h"
#include "KroZcmsProfileHead.h"

namespace {

KroYPathSpecA PathOf(std::string const& text)
{
    KroYPathSpecA path;
    EXPECT_EQ(path.Set(text.c_str()), 0) << text;
    return path;
}

std::vector<uint8_t> SmallProfile(uint32_t profileClass = icSigDisplayClass)
{
    std::vector<uint8_t> bytes = IccLcmsSRGB(2.1);
    IccPutBigEndian32(bytes, 12, profileClass);
    return bytes;
}

std::string AsText(std::vector<uint8_t> const& bytes) { return std::string(bytes.begin(), bytes.end()); }

class KroXcmsProfileFiles : public ::testing::Test {
protected:
    PlatformFileTempTree m_Tree;
};

TEST_F(KroXcmsProfileFiles, LoadRefusesDeclaredSizesThatDoNotFitAndKeepsTheOldFile)
{
    std::vector<uint8_t> const good = SmallProfile();
    m_Tree.WriteFile("good.icc", AsText(good));
    KroXcmsProfileData data;
    ASSERT_TRUE(data.LoadICCFile(PathOf(m_Tree.Path("good.icc"))));
    ASSERT_NE(data.FileLocation(), nullptr);
    EXPECT_EQ(std::string(data.FileLocation()), m_Tree.Path("good.icc"));

    for (uint32_t declared : {static_cast<uint32_t>(good.size()) + 1, 0u, 0x80000000u | 200u}) {
        std::vector<uint8_t> bad = good;
        IccPutBigEndian32(bad, 0, declared);
        m_Tree.WriteFile("bad.icc", AsText(bad));
        KroXcmsProfileData fresh;
        EXPECT_FALSE(fresh.LoadICCFile(PathOf(m_Tree.Path("bad.icc")))) << declared;
        EXPECT_EQ(fresh.FileLocation(), nullptr);
        EXPECT_FALSE(data.LoadICCFile(PathOf(m_Tree.Path("bad.icc"))));
        EXPECT_EQ(std::string(data.FileLocation()), m_Tree.Path("good.icc"));
    }
    EXPECT_FALSE(data.LoadICCFile(static_cast<char const*>(nullptr)));
    EXPECT_FALSE(data.LoadICCFile(PathOf(m_Tree.Path("missing.icc"))));
}

TEST_F(KroXcmsProfileFiles, DupHoldsTheNewestBytesAndLocationFollowsThem)
{
    std::vector<uint8_t> const first = SmallProfile();
    m_Tree.WriteFile("first.icc", AsText(first));
    KroXcmsProfileData data;
    EXPECT_EQ(data.GetProfileLocation(), nullptr);
    ASSERT_TRUE(data.LoadICCFile(PathOf(m_Tree.Path("first.icc"))));
    CMProfileLocation const* location = data.GetProfileLocation();
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->locType, cmBufferBasedProfile);
    EXPECT_EQ(location->u.bufferLoc.size, first.size());

    std::vector<uint8_t> const second = IccLcmsSRGB(4.3);
    data = KroXcmsProfileData(second.data(), static_cast<int>(second.size()));
    std::unique_ptr<KroXcmsProfileData> copy(data.Dup());
    ASSERT_EQ(copy->Length(), second.size());
    EXPECT_TRUE(std::equal(second.begin(), second.end(), copy->Bytes()));
    EXPECT_EQ(data.GetProfileLocation()->u.bufferLoc.size, second.size());
    EXPECT_EQ(data.GetProfileLocation()->u.bufferLoc.buffer, data.Bytes());
}

TEST_F(KroXcmsProfileFiles, CreateICCFileReplacesWholeFilesOnly)
{
    std::vector<uint8_t> const bytes = SmallProfile();
    KroYPathSpecA const path = PathOf(m_Tree.Path("made.icc"));
    m_Tree.WriteFile("made.icc", std::string(100000, 'x'));
    ASSERT_TRUE(KroYcmsProfile::CreateICCFile(path, bytes.data(), static_cast<unsigned>(bytes.size())));
    EXPECT_EQ(m_Tree.ReadFile("made.icc"), AsText(bytes)) << "no tail of the longer old file";

    EXPECT_FALSE(KroXcmsProfile::CreateICCFile(path, nullptr, 10));
    EXPECT_FALSE(KroXcmsProfile::CreateICCFile(path, bytes.data(), 0));
    EXPECT_FALSE(KroYcmsProfile::CreateICCFile(PathOf(m_Tree.Path("no/such/folder/x.icc")), bytes.data(),
                                               static_cast<unsigned>(bytes.size())));
    EXPECT_EQ(m_Tree.ReadFile("made.icc"), AsText(bytes));

    KroZVector3 const red(0.6, 0.3, 0.02), green(0.2, 0.6, 0.07), blue(0.15, 0.07, 0.75);
    KroYPathSpecA const rgbPath = PathOf(m_Tree.Path("rgb.icc"));
    ASSERT_TRUE(KroXcmsProfile::CreateICCFile(rgbPath, KroZString("made"), red, green, blue, 1.8, 2.2, 2.4));
    std::vector<uint8_t> const made = CodecsReadFile(m_Tree.Path("rgb.icc"));
    cmsHPROFILE lcms = cmsOpenProfileFromMem(made.data(), static_cast<cmsUInt32Number>(made.size()));
    ASSERT_NE(lcms, nullptr);
    EXPECT_EQ(cmsGetDeviceClass(lcms), cmsSigDisplayClass);
    EXPECT_NEAR(static_cast<cmsCIEXYZ const*>(cmsReadTag(lcms, cmsSigGreenColorantTag))->Y, 0.6, 1e-4);
    EXPECT_NEAR(cmsEstimateGamma(static_cast<cmsToneCurve const*>(cmsReadTag(lcms, cmsSigBlueTRCTag)), 0.01), 2.4,
                0.01);
    cmsCloseProfile(lcms);
}

TEST(KroXcmsProfile, OpenHoldsOneReferenceUntilClose)
{
    std::vector<uint8_t> const bytes = SmallProfile();
    KroXcmsProfile profile(KroXcmsProfileData(bytes.data(), static_cast<int>(bytes.size())));
    EXPECT_EQ(profile.GetHandle(), nullptr);
    ASSERT_EQ(profile.Open(KroZcmsProfile::kModeRead), 0);
    void* const handle = profile.GetHandle();
    ASSERT_NE(handle, nullptr);
    EXPECT_NE(CMGetLcmsProfile(static_cast<CMProfileRef>(handle)), nullptr);
    EXPECT_FALSE(profile.IsValid());
    EXPECT_EQ(profile.Open(KroZcmsProfile::kModeRead), -1);
    EXPECT_EQ(profile.GetHandle(), handle) << "no second reference";
    EXPECT_EQ(profile.Dup(), nullptr);
    EXPECT_EQ(profile.Close(), 0);
    EXPECT_EQ(profile.GetHandle(), nullptr);
    std::unique_ptr<KroXcmsProfile> copy(profile.Dup());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Open(KroZcmsProfile::kModeRead), 0);

    // Bytes Little CMS refuses still open the profile, without a reference.
    IccProfileBuilder builder;
    builder.Tag(icSigCopyrightTag, {'t', 'e', 'x', 't', 0, 0, 0, 0, 'c', 0});
    std::vector<uint8_t> odd = builder.Build();
    IccPutBigEndian32(odd, 36, 0);
    KroXcmsProfile refused(KroXcmsProfileData(odd.data(), static_cast<int>(odd.size())));
    EXPECT_EQ(refused.Open(KroZcmsProfile::kModeRead), 0);
    EXPECT_EQ(refused.GetHandle(), nullptr);
}

TEST(KroXcmsProfile, InitializeRGBDefaultsAndGivenPoints)
{
    KroZVector3 const red(0.6, 0.3, 0.02), green(0.2, 0.6, 0.07), blue(0.15, 0.07, 0.75);
    KroXcmsProfile profile;
    ASSERT_TRUE(profile.InitializeRGB(KroZString("mine"), red, green, blue, 1.0, 1.0, 1.0, icSigInputClass));
    ASSERT_EQ(profile.Open(KroZcmsProfile::kModeRead), 0);
    KroZcmsProfileHead const* head = profile.GetHeader();
    EXPECT_EQ(head->DeviceClass(), icSigInputClass);
    EXPECT_EQ(head->Version(), 0x02100000u);
    EXPECT_EQ(head->Illuminant()->GetXDirect(), 0xF6D6u);
    EXPECT_EQ(head->Illuminant()->GetZDirect(), 0xD32Du);
    KroZcmsProfile::ElementHolder holder;
    ASSERT_EQ(profile.GetElement(icSigMediaWhitePointTag, holder), 0);
    auto const& white = dynamic_cast<KroZcmsProfile::KroZcmsElementXYZ const&>(*holder.Get());
    EXPECT_EQ(white.Xdirect(), 62289u);
    EXPECT_EQ(white.Ydirect(), 65536u);
    EXPECT_EQ(white.Zdirect(), 71372u);
    ASSERT_EQ(profile.GetElement(icSigMediaBlackPointTag, holder), 0);
    auto const& black = dynamic_cast<KroZcmsProfile::KroZcmsElementXYZ const&>(*holder.Get());
    EXPECT_EQ(black.Xdirect() | black.Ydirect() | black.Zdirect(), 0u);
    EXPECT_EQ(std::string(static_cast<char const*>(profile.GetProfileDescription())), "mine");
    cmsHPROFILE lcms = CMGetLcmsProfile(static_cast<CMProfileRef>(profile.GetHandle()));
    ASSERT_NE(lcms, nullptr);
    EXPECT_NEAR(static_cast<cmsCIEXYZ const*>(cmsReadTag(lcms, cmsSigRedColorantTag))->X, 0.6, 1e-4);
    EXPECT_EQ(profile.CountElement(), 10u);
    profile.Close();

    KroZVector3 const givenWhite(0.9642, 1.0, 0.8249);
    KroXcmsProfile withWhite;
    ASSERT_TRUE(withWhite.InitializeRGB(KroZString("w"), red, green, blue, 2.2, 2.2, 2.2, icSigDisplayClass,
                                        &givenWhite));
    ASSERT_EQ(withWhite.Open(KroZcmsProfile::kModeRead), 0);
    ASSERT_EQ(withWhite.GetElement(icSigMediaWhitePointTag, holder), 0);
    EXPECT_NEAR(dynamic_cast<KroZcmsProfile::KroZcmsElementXYZ const&>(*holder.Get()).Z(), 0.8249, 1e-4);
    EXPECT_EQ(withWhite.CountElement(), 10u);
}

// A progress object that asks to stop at once and counts the questions.
class CancelAtOnce : public KroZProgress {
public:
    bool IsCancel() override
    {
        ++m_nAsked;
        return true;
    }
    int m_nAsked = 0;
};

class KroXcmsProfileSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Tree.MakeFolder("home");
        m_Tree.MakeFolder("data/icc/nested");
        m_Tree.MakeFolder("system/color/icc");
        m_Tree.WriteFile("data/icc/display.icc", AsText(SmallProfile(icSigDisplayClass)));
        m_Tree.WriteFile("data/icc/nested/display2.icm", AsText(SmallProfile(icSigDisplayClass)));
        m_Tree.WriteFile("data/icc/scanner.icc", AsText(SmallProfile(icSigInputClass)));
        m_Tree.WriteFile("data/icc/notes.txt", std::string(200, 'n'));
        m_Tree.WriteFile("system/color/icc/printer.icc", AsText(SmallProfile(icSigOutputClass)));
    }

    static std::vector<std::string> Listed(KroZListTemplate<KroYPathSpecA> const& list)
    {
        std::vector<std::string> paths;
        for (int i = 0; i < list.GetNum(); ++i)
            paths.push_back(static_cast<char const*>(list.Get(i)->m_Value.GetFullpathString()));
        return paths;
    }
    std::vector<std::string> Ours(std::vector<std::string> const& paths) const
    {
        return IccPathsUnder(m_Tree.Root(), paths);
    }

    PlatformFileTempTree m_Tree;
    IccProfileFolderEnvironment m_Environment{m_Tree.Path("home"), m_Tree.Path("data"), m_Tree.Path("system")};
};

TEST_F(KroXcmsProfileSearch, ClassFilterAndFolders)
{
    KroZListTemplate<KroYPathSpecA> list;
    ASSERT_TRUE(KroXcmsProfileData::GetProfileList(&list, icSigDisplayClass, nullptr));
    EXPECT_EQ(Ours(Listed(list)), (std::vector<std::string>{"data/icc/display.icc", "data/icc/nested/display2.icm"}));
    for (std::string const& path : Listed(list)) {
        std::vector<uint8_t> const bytes = CodecsReadFile(path);
        EXPECT_EQ(IccBigEndian32(bytes, 12), static_cast<uint32_t>(icSigDisplayClass)) << path;
    }

    KroZListTemplate<KroYPathSpecA> all;
    ASSERT_TRUE(KroXcmsProfileData::GetProfileList(&all, 0, nullptr));
    EXPECT_EQ(Ours(Listed(all)), (std::vector<std::string>{"data/icc/display.icc", "data/icc/nested/display2.icm",
                                                          "data/icc/scanner.icc", "system/color/icc/printer.icc"}));
    EXPECT_EQ(std::string(static_cast<char const*>(
                  KroXcmsProfileData::GetProfileDescription(PathOf(m_Tree.Path("data/icc/scanner.icc"))))),
              "sRGB built-in");
    EXPECT_TRUE(KroXcmsProfileData::GetStandardProfile().IsEmpty());
    EXPECT_TRUE(KroXcmsProfileData::GetProfileDir().IsEmpty());
}

TEST_F(KroXcmsProfileSearch, CancelStopsAtTheFirstProfileAndKeepsTheList)
{
    KroZListTemplate<KroYPathSpecA> list;
    list.InsBottom(PathOf(m_Tree.Path("kept.icc")));
    CancelAtOnce cancel;
    KroXcmsProfileData::KroXcmsProfileSearch search;
    EXPECT_NE(search.SearchProfile(&list, icSigDisplayClass, &cancel), 0);
    EXPECT_EQ(cancel.m_nAsked, 1);
    EXPECT_EQ(list.GetNum(), 1);
    EXPECT_FALSE(KroXcmsProfileData::GetProfileList(&list, 0, &cancel));
    EXPECT_EQ(list.GetNum(), 1);
    EXPECT_EQ(KroXcmsProfileData::KroXcmsProfileSearch::CMProfileIterateProc(nullptr, nullptr), -1);
}

} // namespace
