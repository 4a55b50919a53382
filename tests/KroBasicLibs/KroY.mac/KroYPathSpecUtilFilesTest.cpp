#include "KroYPathSpecUtil.h"

#include "FileManager.h"
#include "FileUtilFixture.h"
#include "KroZDebug.h"
#include "KroZUnicode.h"
#include "StringsTextFixtures.h"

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
