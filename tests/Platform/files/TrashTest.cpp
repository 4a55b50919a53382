#include "Trash.h"

#include "PlatformFileTempTree.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {

// Points the home Trash into the test tree for the test's lifetime.
class ScopedDataHome {
public:
    explicit ScopedDataHome(const std::string& folder)
    {
        const char* old = getenv("XDG_DATA_HOME");
        m_bHad = old != nullptr;
        if (old)
            m_Old = old;
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~ScopedDataHome()
    {
        if (m_bHad)
            setenv("XDG_DATA_HOME", m_Old.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

private:
    bool m_bHad = false;
    std::string m_Old;
};

std::string Read(const std::string& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Trash, ItemGoesToFilesWithAnInfoRecordAndNamesNeverCollide)
{
    PlatformFileTempTree tree;
    ScopedDataHome home(tree.Path("data"));
    tree.MakeFolder("photos dir");
    tree.WriteFile("photos dir/IMG 1.jpg", "first");
    ASSERT_EQ(FSMoveToTrash(tree.Path("photos dir/IMG 1.jpg").c_str()), kFMNoErr);
    tree.WriteFile("photos dir/IMG 1.jpg", "second");
    ASSERT_EQ(FSMoveToTrash(tree.Path("photos dir/IMG 1.jpg").c_str()), kFMNoErr);

    EXPECT_FALSE(tree.Exists("photos dir/IMG 1.jpg"));
    EXPECT_EQ(tree.ReadFile("data/Trash/files/IMG 1.jpg"), "first");
    EXPECT_EQ(tree.ReadFile("data/Trash/files/IMG 1 2.jpg"), "second");
    const std::string info = Read(tree.Path("data/Trash/info/IMG 1.jpg.trashinfo"));
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u) << info;
    EXPECT_NE(info.find("Path=" + tree.Root() + "/photos%20dir/IMG%201.jpg\n"), std::string::npos) << info;
    EXPECT_NE(info.find("\nDeletionDate="), std::string::npos);
    EXPECT_TRUE(tree.Exists("data/Trash/info/IMG 1 2.jpg.trashinfo"));
}

TEST(Trash, ALinkIsTrashedAsTheLinkAndFoldersGoWhole)
{
    PlatformFileTempTree tree;
    ScopedDataHome home(tree.Path("data"));
    tree.WriteFile("target", "stays");
    tree.MakeLink("link", tree.Path("target"));
    tree.MakeFolder("folder/inner");
    ASSERT_EQ(FSMoveToTrash(tree.Path("link").c_str()), kFMNoErr);
    ASSERT_EQ(FSMoveToTrash(tree.Path("folder").c_str()), kFMNoErr);
    EXPECT_EQ(tree.ReadFile("target"), "stays");
    EXPECT_TRUE(std::filesystem::is_symlink(tree.Path("data/Trash/files/link")));
    EXPECT_TRUE(std::filesystem::is_directory(tree.Path("data/Trash/files/folder/inner")));
}

TEST(Trash, MissingItemsAndTheTrashItselfAreRefused)
{
    PlatformFileTempTree tree;
    ScopedDataHome home(tree.Path("data"));
    EXPECT_EQ(FSMoveToTrash(tree.Path("missing").c_str()), kFMFileNotFoundErr);
    EXPECT_EQ(FSMoveToTrash(nullptr), kFMParamErr);
    tree.WriteFile("f", "x");
    ASSERT_EQ(FSMoveToTrash(tree.Path("f").c_str()), kFMNoErr);
    EXPECT_EQ(FSMoveToTrash(tree.Path("data/Trash/files/f").c_str()), kFMParamErr);
    EXPECT_EQ(FSMoveToTrash(tree.Path("data/Trash").c_str()), kFMParamErr);
}

TEST(Trash, WithoutATrashOnTheItemsFileSystemTheItemStays)
{
    PlatformFileTempTree tree;
    struct stat here;
    struct stat shm;
    if (stat("/dev/shm", &shm) != 0 || stat(tree.Root().c_str(), &here) != 0 || here.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system";
    if (std::filesystem::exists("/dev/shm/.Trash") || std::filesystem::exists("/dev/shm/.Trash-" + std::to_string(getuid())))
        GTEST_SKIP() << "the second file system has a Trash";
    ScopedDataHome home(tree.Path("data"));
    std::string other = "/dev/shm/lumivane-trash-XXXXXX";
    ASSERT_NE(mkdtemp(other.data()), nullptr);
    const std::string item = other + "/photo.jpg";
    std::ofstream(item) << "precious";
    std::string trash;
    EXPECT_FALSE(FSFindTrashFor(item.c_str(), trash));
    EXPECT_EQ(FSMoveToTrash(item.c_str()), kFMDirNotFoundErr);
    EXPECT_EQ(Read(item), "precious");
    std::filesystem::remove_all(other);
}

} // namespace
