#include "KroYPathSpecUtil.h"

#include "FileUtilFixture.h"
#include "KroZUnicode.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using Util = KroYPathSpecUtil;

using UtilFilesRenaming = FileUtilFixture;

TEST_F(UtilFilesRenaming, CompanionsFollowWithTheirExtensionsCased)
{
    struct Case {
        int extensionCase;
        Strings after;
    };
    const Case cases[] = {
        {0, {"DSC_0001.TOB", "DSC_0001.jpg", "DSC_0001.xmp", "IMG_0001", "img_0001.xmp"}},
        {1, {"DSC_0001.JPG", "DSC_0001.TOB", "DSC_0001.XMP", "IMG_0001", "img_0001.xmp"}},
        {2, {"DSC_0001.jpg", "DSC_0001.tob", "DSC_0001.xmp", "IMG_0001", "img_0001.xmp"}},
    };
    for (const Case& c : cases) {
        FileUtilFixture::TearDown();
        std::filesystem::remove_all(m_Tree.Root());
        std::filesystem::create_directory(m_Tree.Root());
        FileUtilFixture::SetUp();
        for (const char* name : {"IMG_0001.TOB", "IMG_0001.jpg", "IMG_0001.xmp", "img_0001.xmp"})
            Put(name, name);
        m_Tree.MakeFolder("IMG_0001");
        EXPECT_EQ(Util::Rename(File("IMG_0001.TOB"), "DSC_0001", c.extensionCase), 0);
        EXPECT_EQ(Listing(m_Tree.Root()), c.after) << c.extensionCase;
    }
}

TEST_F(UtilFilesRenaming, ATakenTargetRenamesNothing)
{
    for (const char* name : {"IMG_0001.TOB", "IMG_0001.jpg", "DSC_0001.jpg"})
        Put(name, name);
    EXPECT_EQ(Util::Rename(File("IMG_0001.TOB"), "DSC_0001", 0), 1003);
    EXPECT_EQ(Util::Rename(File("IMG_0001.TOB"), "IMG_0001", 0), 1003);
    EXPECT_EQ(Listing(m_Tree.Root()), (Strings{"DSC_0001.jpg", "IMG_0001.TOB", "IMG_0001.jpg"}));
}

TEST_F(UtilFilesRenaming, ACaseVariantTargetIsNeverOverwritten)
{
    Put("IMG.jpg", "mine");
    Put("DSC.JPG", "someone else's");
    EXPECT_EQ(Util::Rename(File("IMG.jpg"), "DSC", Util::EXT_CASE_UPPER), 1003);
    EXPECT_EQ(m_Tree.ReadFile("DSC.JPG"), "someone else's");
    EXPECT_EQ(m_Tree.ReadFile("IMG.jpg"), "mine");

    // Two companions that the case change would bring onto one name.
    Put("a.jpg", "lower");
    Put("a.JPG", "upper");
    EXPECT_EQ(Util::Rename(File("a.jpg"), "b", Util::EXT_CASE_UPPER), 1003);
    EXPECT_EQ(m_Tree.ReadFile("a.jpg"), "lower");
    EXPECT_EQ(m_Tree.ReadFile("a.JPG"), "upper");
    EXPECT_FALSE(m_Tree.Exists("b.JPG"));
}

TEST_F(UtilFilesRenaming, RenameFileChangesOnlyTheLeafAndNeverReplaces)
{
    Put("d/a.jpg", "a");
    Put("d/c.jpg", "c");
    m_Tree.MakeFolder("elsewhere");
    EXPECT_EQ(Util::RenameFile(File("d/a.jpg"), File("elsewhere/b.jpg"), Util::RENAME_FILE_FILEFLAG_NONE), 0);
    EXPECT_FALSE(m_Tree.Exists("elsewhere/b.jpg"));
    EXPECT_EQ(m_Tree.ReadFile("d/b.jpg"), "a");
    EXPECT_EQ(Util::RenameFile(File("d/b.jpg"), File("d/c.jpg"), Util::RENAME_FILE_FILEFLAG_NONE), -3);
    EXPECT_EQ(m_Tree.ReadFile("d/c.jpg"), "c");
    EXPECT_EQ(Util::RenameFile(File("d/missing.jpg"), File("d/x.jpg"), Util::RENAME_FILE_FILEFLAG_NONE), -2);
}

TEST_F(UtilFilesRenaming, SearchNewNameCountsFromTwoWithinTheLimit)
{
    const std::string base = m_Tree.Path("a");
    auto name = [&](int limit) {
        return std::string(static_cast<const char*>(Util::SearchNewName(KroZString(base.c_str()), KroZString(".jpg"), limit)));
    };
    EXPECT_EQ(name(2), base + ".jpg");
    Put("a.jpg", "");
    EXPECT_EQ(name(0), "");
    Put("a (2).jpg", "");
    Put("a (3).jpg", "");
    EXPECT_EQ(name(2), "");
    EXPECT_EQ(name(3), base + " (4).jpg");
    EXPECT_EQ(name(-1), base + " (4).jpg");

    const KroYPathSpecA fresh = Util::SearchNewPath(File("a.jpg"));
    EXPECT_EQ(std::string(static_cast<const char*>(fresh.GetFullpathString())), base + " (4).jpg");
    const KroYPathSpecA unchanged = Util::SearchNewPath(File("b.jpg"));
    EXPECT_EQ(std::string(static_cast<const char*>(unchanged.GetFullpathString())), m_Tree.Path("b.jpg"));
}

TEST_F(UtilFilesRenaming, SearchNewNameOnStringsOfTheSystemKeepsTheBaseAsItIs)
{
    const int codePage = KroZString::ms_DefaultCodePage.load();
    auto name = [&](const std::string& base, int limit) -> std::string {
        CFStringRef baseRef = KroZUnicode::CreateStringRefWithMBCS(base.c_str(), codePage);
        CFStringRef extensionRef = KroZUnicode::CreateStringRefWithMBCS(".jpg", codePage);
        CFStringRef found = Util::SearchNewName(baseRef, extensionRef, limit);
        const std::string text = static_cast<const char*>(KroZUnicode::StringRef2MBCS(found, codePage));
        CFRelease(found);
        CFRelease(extensionRef);
        CFRelease(baseRef);
        return text;
    };
    const std::string base = m_Tree.Path("a");
    Put("a.jpg", "");
    Put("a (2).jpg", "");
    EXPECT_EQ(name(base, -1), base + " (3).jpg");
    EXPECT_EQ(name(base, 1), "");
    EXPECT_EQ(name(base, 0), "");
    // A back-slash is a character of a name here, not a separator.
    EXPECT_EQ(name(m_Tree.Path("b\\c"), 0), m_Tree.Path("b\\c.jpg"));
    EXPECT_EQ(Util::SearchNewName(static_cast<CFStringRef>(nullptr), nullptr, -1), nullptr);
}

TEST_F(UtilFilesRenaming, MakeTHMNamesTheThumbnailCompanion)
{
    struct Case {
        const char* file;
        const char* thm;
    };
    const Case cases[] = {{"CLIP0001.AVI", "CLIP0001.thm"}, {"IMG.JPG", "IMG.thm"}, {"plain", "plain"}};
    for (const Case& c : cases) {
        const KroYPathSpecA thm = Util::MakeTHM(File(c.file));
        EXPECT_EQ(std::string(static_cast<const char*>(thm.GetFullpathString())), m_Tree.Path(c.thm)) << c.file;
    }
}

} // namespace
