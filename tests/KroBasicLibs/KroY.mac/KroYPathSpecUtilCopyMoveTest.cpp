#include "KroYPathSpecUtil.h"

#include "FileUtilFixture.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using Util = KroYPathSpecUtil;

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

// Replacing into a folder: a hard link of the source, or the source itself spelt through
// another folder or a linked folder, is the source by identity and is refused, whatever the
// texts say.
TEST_F(UtilFilesCopyMove, IntoAFolderTheSourceByIdentityIsNeverReplaced)
{
    Put("dir/src.jpg", "precious");
    m_Tree.MakeFolder("other");
    m_Tree.MakeFolder("to");
    ASSERT_EQ(link(m_Tree.Path("dir/src.jpg").c_str(), m_Tree.Path("to/src.jpg").c_str()), 0);
    KroYPathSpecA spelt;
    ASSERT_EQ(spelt.Set(m_Tree.Path("other/../dir/src.jpg").c_str()), 0);
    m_Tree.MakeLink("via", m_Tree.Path("dir"));
    for (unsigned char copy : {1, 0}) {
        KroZListTemplate<KroYPathSpecA> hardLinked;
        hardLinked.InsBottom(File("dir/src.jpg"));
        EXPECT_EQ(Util::CopyMoveFiles(hardLinked, Dir("to"), nullptr, KroZString(""), copy), -1) << int(copy);
        KroZListTemplate<KroYPathSpecA> anotherSpelling;
        anotherSpelling.InsBottom(spelt);
        EXPECT_EQ(Util::CopyMoveFiles(anotherSpelling, Dir("dir"), nullptr, KroZString(""), copy), -1) << int(copy);
        EXPECT_EQ(Util::CopyMoveFiles(hardLinked, Dir("via"), nullptr, KroZString(""), copy), -1) << int(copy);
    }
    struct stat source {};
    struct stat linked {};
    ASSERT_EQ(stat(m_Tree.Path("dir/src.jpg").c_str(), &source), 0);
    ASSERT_EQ(stat(m_Tree.Path("to/src.jpg").c_str(), &linked), 0);
    EXPECT_EQ(source.st_ino, linked.st_ino);
    EXPECT_EQ(source.st_nlink, 2u);
    EXPECT_EQ(m_Tree.ReadFile("dir/src.jpg"), "precious");
    EXPECT_EQ(Listing(m_Tree.Root()), (Strings{"dir", "dir/src.jpg", "other", "to", "to/src.jpg", "via"}));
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

} // namespace
