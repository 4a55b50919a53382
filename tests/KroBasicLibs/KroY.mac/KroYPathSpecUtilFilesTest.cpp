#include "KroYPathSpecUtil.h"

#include "FileManager.h"
#include "FileUtilFixture.h"
#include "KroZDebug.h"
#include "KroZUnicode.h"
#include "StringsTextFixtures.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using Util = KroYPathSpecUtil;

Strings Listing(const std::string& folder)
{
    Strings names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(entry.path().lexically_relative(folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

using UtilFilesCopyMove = FileUtilFixture;

TEST_F(UtilFilesCopyMove, MovingIntoAMissingFolderChainCreatesIt)
{
    Put("a.jpg", "image");
    EXPECT_EQ(Util::CopyMoveFile(File("a.jpg"), File("x/y/z/b.jpg"), 0), 0);
    EXPECT_FALSE(m_Tree.Exists("a.jpg"));
    EXPECT_EQ(m_Tree.ReadFile("x/y/z/b.jpg"), "image");
    EXPECT_EQ(Util::CopyMoveFile(File("x/y/z/b.jpg"), File("p/q/c.jpg"), 1), 0);
    EXPECT_EQ(m_Tree.ReadFile("p/q/c.jpg"), "image");
    EXPECT_EQ(m_Tree.ReadFile("x/y/z/b.jpg"), "image");
}

TEST_F(UtilFilesCopyMove, EmptyFilesCopyAndMove)
{
    Put("empty", "");
    EXPECT_EQ(Util::CopyMoveFile(File("empty"), File("copy"), 1), 0);
    EXPECT_EQ(Util::CopyMoveFile(File("empty"), File("moved"), 0), 0);
    EXPECT_EQ(Listing(m_Tree.Root()), (Strings{"copy", "moved"}));
}

TEST_F(UtilFilesCopyMove, AnExistingDestinationIsRefusedAndKept)
{
    Put("a", "source");
    Put("b", "destination");
    for (unsigned char copy : {0, 1}) {
        EXPECT_EQ(Util::CopyMoveFile(File("a"), File("b"), copy), -1);
        EXPECT_EQ(m_Tree.ReadFile("a"), "source");
        EXPECT_EQ(m_Tree.ReadFile("b"), "destination");
    }
}

TEST_F(UtilFilesCopyMove, TheSourceUnderAnotherNameIsNeverItsOwnDestination)
{
    Put("dir/src.jpg", "precious");
    m_Tree.MakeLink("alias.jpg", m_Tree.Path("dir/src.jpg"));
    KroYPathSpecA spelt;
    ASSERT_EQ(spelt.Set((m_Tree.Path("dir") + "/../dir/src.jpg").c_str()), 0);
    for (unsigned char copy : {0, 1}) {
        EXPECT_EQ(Util::CopyMoveFile(File("dir/src.jpg"), File("alias.jpg"), copy), -1);
        EXPECT_EQ(Util::CopyMoveFile(File("alias.jpg"), File("dir/src.jpg"), copy), -1);
        EXPECT_EQ(Util::CopyMoveFile(File("dir/src.jpg"), spelt, copy), -1);
        EXPECT_EQ(Util::CopyMoveFile(File("dir/src.jpg"), File("dir/src.jpg"), copy), -1);
    }
    EXPECT_EQ(m_Tree.ReadFile("dir/src.jpg"), "precious");
    EXPECT_TRUE(std::filesystem::is_symlink(m_Tree.Path("alias.jpg")));
}

TEST_F(UtilFilesCopyMove, PairsGoOnAfterAFailureAndAnswerTheLastPair)
{
    Put("b", "b");
    KroZListTemplate<KroYPathSpecA> sources;
    KroZListTemplate<KroYPathSpecA> targets;
    sources.InsBottom(File("missing"));
    targets.InsBottom(File("out/missing"));
    sources.InsBottom(File("b"));
    targets.InsBottom(File("out/b"));
    EXPECT_EQ(Util::CopyMoveFiles(sources, targets, nullptr, KroZString(""), 1, 0, 0), 0);
    EXPECT_EQ(m_Tree.ReadFile("out/b"), "b");
    KroZListTemplate<KroYPathSpecA> empty;
    EXPECT_EQ(Util::CopyMoveFiles(empty, targets, nullptr, KroZString(""), 1, 0, 0), 0);
    targets.DelBottom();
    EXPECT_EQ(Util::CopyMoveFiles(sources, targets, nullptr, KroZString(""), 1, 0, 0), -1);
}

TEST_F(UtilFilesCopyMove, IntoAFolderReplacesSameNamesButSkipsMissingSources)
{
    Put("a.jpg", "new");
    Put("to/a.jpg", "old");
    KroZListTemplate<KroYPathSpecA> sources;
    sources.InsBottom(File("missing.jpg"));
    sources.InsBottom(File("a.jpg"));
    EXPECT_EQ(Util::CopyMoveFiles(sources, Dir("to"), nullptr, KroZString(""), 1), 0);
    EXPECT_EQ(m_Tree.ReadFile("to/a.jpg"), "new");
    EXPECT_EQ(Util::CopyMoveFiles(sources, Dir("to"), nullptr, KroZString(""), 0), 0);
    EXPECT_FALSE(m_Tree.Exists("a.jpg"));
    KroZListTemplate<KroYPathSpecA> itself;
    itself.InsBottom(File("to/a.jpg"));
    EXPECT_EQ(Util::CopyMoveFiles(itself, Dir("to"), nullptr, KroZString(""), 1), -1);
    EXPECT_EQ(m_Tree.ReadFile("to/a.jpg"), "new");
    EXPECT_EQ(Util::CopyMoveFiles(itself, Dir("nowhere"), nullptr, KroZString(""), 1), -1);
}

using UtilFilesDelete = FileUtilFixture;

TEST_F(UtilFilesDelete, DeleteFileAnswersZeroOnlyForADeletedFile)
{
    Put("f", "x");
    m_Tree.MakeFolder("folder");
    EXPECT_EQ(Util::DeleteFile(File("f")), 0);
    EXPECT_EQ(Util::DeleteFile(File("f")), 1);
    EXPECT_EQ(Util::DeleteFile(File("folder")), 1);
    EXPECT_TRUE(m_Tree.Exists("folder"));
}

TEST_F(UtilFilesDelete, DeleteLocalFileEmptiesAndRemovesATree)
{
    Put("t/a.jpg", "");
    m_Tree.MakeFolder("t/s/u");
    Put("t/s/b.ini", "");
    Put("t/s/u/c", "");
    const unsigned char no = 0;
    const unsigned char yes = 1;
    EXPECT_EQ(Util::DeleteLocalFile(Dir("t"), no, yes), -1);
    EXPECT_TRUE(m_Tree.Exists("t/s/u/c"));
    EXPECT_EQ(Util::DeleteLocalFile(Dir("t"), yes, yes), 0);
    EXPECT_FALSE(m_Tree.Exists("t"));
}

TEST_F(UtilFilesDelete, HiddenItemsAndLinksKeepTheirFoldersAndLinkTargetsAreNeverFollowed)
{
    Put("outside/keep.jpg", "keep");
    Put("t/a.jpg", "");
    Put("t/s/.hidden", "");
    Put("t/other/x", "");
    m_Tree.MakeLink("t/link", m_Tree.Path("outside"));
    const unsigned char yes = 1;
    const unsigned char no = 0;
    EXPECT_EQ(Util::DeleteLocalFile(Dir("t"), yes, no), -1);
    EXPECT_EQ(Util::DeleteLocalFile(Dir("t"), yes, yes), -1);
    EXPECT_EQ(Listing(m_Tree.Path("t")), (Strings{"link", "s", "s/.hidden"}));
    EXPECT_EQ(m_Tree.ReadFile("outside/keep.jpg"), "keep");
}

TEST_F(UtilFilesDelete, DeleteUnnecessaryFileKeepsOnlyTheListedItems)
{
    for (const char* name : {"c/keep.ini", "c/drop.ini", "c/keepdir/x", "c/dropdir/y/z"})
        Put(name, "");
    KroZListTemplate<Util::NecessaryFile> keep;
    keep.InsBottom(Util::NecessaryFile{KroZString("keep.ini"), 0});
    keep.InsBottom(Util::NecessaryFile{KroZString("keepdir"), 1});
    EXPECT_EQ(Util::DeleteUnnecessaryFile(Dir("c"), keep), 0);
    EXPECT_EQ(Listing(m_Tree.Path("c")), (Strings{"keep.ini", "keepdir", "keepdir/x"}));
}

TEST_F(UtilFilesDelete, PermanentDeletionTakesFilesAndFoldersAndStopsAtTheFirstFailure)
{
    Put("a", "");
    Put("d/inner/b", "");
    Put("c", "");
    KroZListTemplate<KroYPathSpecA> files;
    files.InsBottom(File("a"));
    files.InsBottom(File("d"));
    files.InsBottom(File("missing"));
    files.InsBottom(File("c"));
    EXPECT_EQ(Util::DeleteFiles(files, nullptr, KroZString(""), 0), -1);
    EXPECT_EQ(Listing(m_Tree.Root()), (Strings{"c"}));
    KroZListTemplate<KroYPathSpecA> none;
    EXPECT_EQ(Util::DeleteFilesInternal(none, 0), 0);
}

TEST_F(UtilFilesDelete, PermanentDeletionRemovesALinkNotWhatItLeadsTo)
{
    Put("target/keep.jpg", "keep");
    m_Tree.MakeLink("link", m_Tree.Path("target"));
    KroZListTemplate<KroYPathSpecA> files;
    files.InsBottom(File("link"));
    EXPECT_EQ(Util::DeleteFilesInternal(files, 0), 0);
    EXPECT_FALSE(std::filesystem::is_symlink(m_Tree.Path("link")));
    EXPECT_EQ(m_Tree.ReadFile("target/keep.jpg"), "keep");
}

TEST_F(UtilFilesDelete, TrashFlagMovesItemsToTheTrash)
{
    const char* old = getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", m_Tree.Path("data").c_str(), 1);
    Put("photo.jpg", "p");
    KroZListTemplate<KroYPathSpecA> files;
    files.InsBottom(File("photo.jpg"));
    EXPECT_EQ(Util::DeleteFiles(files, nullptr, KroZString(""), Util::DELETE_FLAG_TO_TRASH), 0);
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_FALSE(m_Tree.Exists("photo.jpg"));
    EXPECT_EQ(m_Tree.ReadFile("data/Trash/files/photo.jpg"), "p");
}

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

using UtilFilesQueries = FileUtilFixture;

TEST_F(UtilFilesQueries, CreateFileAnswersItsRealResult)
{
    EXPECT_EQ(Util::CreateFile(File("new"), Util::CREATE_FILE_FLAG_NONE), 0);
    EXPECT_TRUE(m_Tree.Exists("new"));
    EXPECT_NE(Util::CreateFile(File("no/such/folder/new"), Util::CREATE_FILE_FLAG_NONE), 0);
    short fork = -1;
    EXPECT_EQ(Util::CreateFileNoClose(File("open"), Util::CREATE_FILE_FLAG_NONE, Util::CREATE_FILE_ATTRIBUTE_NONE,
                                      Util::CREATE_FILE_FILEFLAG_NONE, fork),
              0);
    size_t written = 0;
    EXPECT_EQ(FSWriteFork(fork, 0, 2, "ok", &written), kFMNoErr);
    EXPECT_EQ(FSCloseFork(fork), kFMNoErr);
    EXPECT_EQ(m_Tree.ReadFile("open"), "ok");
    EXPECT_EQ(Util::CreateFileNoClose(File("no/such/x"), Util::CREATE_FILE_FLAG_NONE, Util::CREATE_FILE_ATTRIBUTE_NONE,
                                      Util::CREATE_FILE_FILEFLAG_NONE, fork),
              -1);
}

TEST_F(UtilFilesQueries, WriteFileReplacesTheWholeFileAtomically)
{
    Put("settings.ini", "a long old content");
    EXPECT_EQ(Util::WriteFile(File("settings.ini"), "new"), 0);
    EXPECT_EQ(m_Tree.ReadFile("settings.ini"), "new");
    EXPECT_EQ(Util::WriteFile(File("settings.ini"), ""), 0);
    EXPECT_EQ(m_Tree.ReadFile("settings.ini"), "");
    EXPECT_EQ(Util::WriteFile(File("settings.ini"), nullptr), -1);
    EXPECT_EQ(Util::WriteFile(File("missing/x.ini"), "x"), -1);
    EXPECT_EQ(Listing(m_Tree.Root()), (Strings{"settings.ini"}));
}

TEST_F(UtilFilesQueries, ExistenceSizesAndTimes)
{
    Put("f", "12345");
    m_Tree.MakeFolder("d");
    EXPECT_TRUE(Util::IsExistFile(File("f")));
    EXPECT_TRUE(Util::IsExistFile(File("d")));
    EXPECT_FALSE(Util::IsValidFile(File("g")));
    EXPECT_TRUE(Util::IsValidDirectory(Dir("d")));
    EXPECT_FALSE(Util::IsValidDirectory(Dir("g")));
    EXPECT_EQ(Util::GetFileSize(File("f")), 5);
    EXPECT_EQ(Util::GetFileSize64U(File("f")), 5u);
    EXPECT_EQ(Util::GetFileSize(File("g")), -1);
    EXPECT_EQ(Util::GetFileSize64U(File("g")), UINT64_MAX);

    const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, m_Tree.Path("f").c_str(), old, 0), 0);
    EXPECT_EQ(Util::GetUpdateTime(File("f")).GetSeconds(), 1000000000);
    EXPECT_EQ(Util::GetUpdateTime(File("g")).GetSeconds(), KroZDateTime().GetSeconds());
    EXPECT_EQ(Util::GetCreateTime(File("f")).GetSeconds(), KroZDateTime().GetSeconds());

    KroZListTemplate<KroYPathSpecA> list;
    list.InsBottom(File("f"));
    EXPECT_EQ(Util::SetFileUpdateTime(list), 0);
    EXPECT_EQ(Util::GetUpdateTime(File("f")).GetSeconds(), 1000000000);
    EXPECT_EQ(Util::SetFileUpdateTime(File("f")), 0);
    EXPECT_GT(Util::GetUpdateTime(File("f")).GetSeconds(), 1000000000);
    EXPECT_EQ(Util::SetFileUpdateTime(File("g")), -1);
}

TEST_F(UtilFilesQueries, PathTextsAssertionAndKindDescriptions)
{
    EXPECT_TRUE(Util::IsAbsolutePath("/a"));
    for (const char* text : {static_cast<const char*>(nullptr), "", "a/b", "\\a"})
        EXPECT_FALSE(Util::IsAbsolutePath(text));
    EXPECT_EQ(Util::CompFilePath("/Photos/IMG.JPG", "/photos/img.jpg"), 0);
    EXPECT_NE(Util::CompFilePath("/a/b", "/a/c"), 0);
    EXPECT_NE(Util::CompFilePath("/a", nullptr), 0);

    const uint64_t before = KroZDebug::GetAssertFailureCount();
    EXPECT_TRUE(Util::IsValidFilePath(File("x")));
    EXPECT_EQ(KroZDebug::GetAssertFailureCount(), before + 1);

    struct Case {
        int id;
        const char* text;
    };
    const Case cases[] = {{100, "Tiff Image"}, {610, "Jpeg Image"}, {242, "Vorlan Raw Image"}, {243, "Unknown"},
                          {121, "Digital Negative"}, {384, "SAMSUNG Raw Image"}, {-1, "Unknown"}};
    for (const Case& c : cases)
        EXPECT_STREQ(Util::GetFileKindDescriptionString(static_cast<Util::_APPFILEKIND_ID>(c.id)), c.text) << c.id;
}

TEST_F(UtilFilesQueries, CompFilePathKeepsShiftJisTrailBytes)
{
    const strings_test::PinnedDefaultCodePage pinned(KroZStringTypeDefine::CODEPAGE_SHIFT_JIS);
    // 0x83 0x41 and 0x83 0x61 are two different katakana: the trail byte is no letter.
    EXPECT_NE(Util::CompFilePath("\x83\x41", "\x83\x61"), 0);
    EXPECT_EQ(Util::CompFilePath("\x83\x41.JPG", "\x83\x41.jpg"), 0);
}

TEST_F(UtilFilesQueries, TemporaryAndCurrentFolders)
{
    struct Case {
        std::vector<const char*> entries;
        int16_t status;
        const char* folder;
    };
    const Case cases[] = {
        {{"PATH=/bin", "TEMP=/private/tmp", nullptr}, 0, "/private/tmp"},
        {{"Tmp=/nowhere/at/all", "TEMP=/other", nullptr}, 0, "/nowhere/at/all"},
        {{"PATH=/bin", nullptr}, -1, ""},
        {{nullptr}, -1, ""},
    };
    for (const Case& c : cases) {
        KroYPathSpecDirA folder;
        EXPECT_EQ(Util::GetTemporaryDirA(&folder, const_cast<char* const*>(c.entries.data())), c.status);
        if (c.status == 0) {
            EXPECT_EQ(std::string(static_cast<const char*>(folder.GetFullpathString())), c.folder);
        }
    }
    EXPECT_EQ(Util::GetTemporaryDirA(nullptr, nullptr), -1);

    KroYPathSpecDirA current;
    EXPECT_EQ(Util::GetCurrentDirectoryA(&current), 0);
    EXPECT_EQ(std::string(static_cast<const char*>(current.GetFullpathString())),
              std::filesystem::current_path().string());
    EXPECT_EQ(Util::GetCurrentDirectoryA(nullptr), -1);
}

TEST_F(UtilFilesQueries, TheEngineTemporaryFolderIsPrivateAndOnlyItIsRemoved)
{
    KroYPathSpecDirA first;
    KroYPathSpecDirA second;
    ASSERT_EQ(Util::GetOSTemporaryDirA(&first), 0);
    ASSERT_EQ(Util::GetOSTemporaryDirA(&second), 0);
    const std::string path = static_cast<const char*>(first.GetFullpathString());
    EXPECT_EQ(path, std::string(static_cast<const char*>(second.GetFullpathString())));
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(Util::GetOSTemporaryDirA(nullptr), -1);

    Put("outside.jpg", "outside");
    std::filesystem::create_directories(path + "/sub");
    std::ofstream(path + "/sub/f") << "x";
    std::filesystem::create_symlink(m_Tree.Root(), path + "/link");
    Util::ReleaseTemporaryFolder();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(m_Tree.ReadFile("outside.jpg"), "outside");

    KroYPathSpecDirA third;
    ASSERT_EQ(Util::GetOSTemporaryDirA(&third), 0);
    EXPECT_NE(std::string(static_cast<const char*>(third.GetFullpathString())), path);
    Util::ReleaseTemporaryFolder();
}

} // namespace
