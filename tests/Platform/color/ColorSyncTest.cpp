// ColorSync's profile references and folder iteration over Little CMS and the freedesktop.org
// profile folders: what is refused, and what a callback's answer does to the iteration.
#include "CodecsTestData.h"
#include "IccProfileSamples.h"
#include "PlatformFileTempTree.h"

#include <gtest/gtest.h>
#include <lcms2.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "ColorSync.h"

namespace {

TEST(ColorSyncProfiles, OpenRefusesWhatIsNoBufferProfile)
{
    std::vector<uint8_t> bytes = IccLcmsSRGB(2.1);
    CMProfileLocation location{};
    location.locType = cmBufferBasedProfile;
    location.u.bufferLoc = {bytes.data(), static_cast<uint32_t>(bytes.size())};
    CMProfileRef ref = nullptr;
    ASSERT_EQ(CMOpenProfile(&ref, &location), noErr);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(cmsGetColorSpace(static_cast<cmsHPROFILE>(CMGetLcmsProfile(ref))), cmsSigRgbData);
    EXPECT_EQ(CMCloseProfile(ref), noErr);

    std::vector<uint8_t> garbage(200, 0x5A);
    CMProfileLocation bad = location;
    bad.u.bufferLoc = {garbage.data(), static_cast<uint32_t>(garbage.size())};
    CMProfileLocation path{};
    path.locType = cmPathBasedProfile;
    CMProfileLocation empty = location;
    empty.u.bufferLoc.buffer = nullptr;
    CMProfileRef untouched = nullptr;
    EXPECT_EQ(CMOpenProfile(&untouched, &bad), cmProfileError);
    EXPECT_EQ(CMOpenProfile(&untouched, &path), cmParameterError);
    EXPECT_EQ(CMOpenProfile(&untouched, &empty), cmParameterError);
    EXPECT_EQ(CMOpenProfile(nullptr, &location), cmParameterError);
    EXPECT_EQ(untouched, nullptr);
    EXPECT_EQ(CMCloseProfile(nullptr), cmParameterError);
    EXPECT_EQ(CMGetLcmsProfile(nullptr), nullptr);
}

class ColorSyncFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<uint8_t> const profile = IccLcmsSRGB(2.1);
        std::string const text(profile.begin(), profile.end());
        m_Tree.MakeFolder("home/.color/icc");
        m_Tree.MakeFolder("one/icc");
        m_Tree.MakeFolder("two/color/icc");
        m_Tree.MakeFolder("elsewhere");
        m_Tree.WriteFile("home/.color/icc/a.icc", text);
        m_Tree.WriteFile("one/icc/b.icc", text);
        m_Tree.WriteFile("two/color/icc/c.icc", text);
        m_Tree.WriteFile("elsewhere/d.icc", text);
        m_Tree.MakeLink("one/icc/linked", m_Tree.Path("elsewhere"));
        ASSERT_EQ(mkfifo(m_Tree.Path("one/icc/pipe.icc").c_str(), 0600), 0);
    }

    struct Visits {
        std::vector<std::string> paths;
        std::size_t stopAt = SIZE_MAX;
    };
    static OSErr Record(CMProfileIterateData* data, void* refCon)
    {
        auto* visits = static_cast<Visits*>(refCon);
        std::string const path = data->location.u.pathLoc.path;
        visits->paths.push_back(path);
        return visits->paths.size() == visits->stopAt ? 5 : noErr;
    }
    std::vector<std::string> Ours(std::vector<std::string> const& paths) const
    {
        return IccPathsUnder(m_Tree.Root(), paths);
    }

    PlatformFileTempTree m_Tree;
    IccProfileFolderEnvironment m_Environment{m_Tree.Path("home"), m_Tree.Path("nothing"),
                                              m_Tree.Path("one") + ":" + m_Tree.Path("two") + ":" + m_Tree.Path("one")};
};

TEST_F(ColorSyncFolders, EachFolderOnceNoLinkedFoldersNoPipesAndStopByAnswer)
{
    Visits visits;
    uint32_t count = 0;
    uint32_t seed = 9;
    ASSERT_EQ(CMIterateColorSyncFolder(Record, &seed, &count, &visits), noErr);
    EXPECT_EQ(seed, 0u);
    EXPECT_EQ(count, visits.paths.size());
    EXPECT_EQ(Ours(visits.paths),
              (std::vector<std::string>{"home/.color/icc/a.icc", "one/icc/b.icc", "two/color/icc/c.icc"}));

    Visits stopping;
    stopping.stopAt = 2;
    EXPECT_EQ(CMIterateColorSyncFolder(Record, nullptr, &count, &stopping), 5);
    EXPECT_EQ(stopping.paths.size(), 2u);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(CMIterateColorSyncFolder(nullptr, nullptr, nullptr, nullptr), paramErr);
}

} // namespace
