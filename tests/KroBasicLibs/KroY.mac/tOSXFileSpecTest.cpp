#include "tOSXFileSpec.h"

#include "PlatformFileTempTree.h"
#include "StringsTextFixtures.h"

#include <ctime>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Pins the engine default code page to UTF-8, as engine start does.
class EngineCodePage : public ::testing::Test {
protected:
    strings_test::PinnedDefaultCodePage m_CodePage{KroZStringTypeDefine::CODEPAGE_UTF8};
    PlatformFileTempTree tree;
};

using OSXFileSpec = EngineCodePage;

} // namespace

TEST_F(OSXFileSpec, PathFormsOverATree)
{
    tree.MakeFolder("a/b");
    tree.WriteFile("a/b/file.txt", "x");
    tree.MakeFolder("b");
    struct Case {
        std::string path;    // relative to the tree
        bool ok;
        bool exists;
        bool folderForm;
        std::string full;    // expected full path relative to the tree
    };
    const Case cases[] = {
        {"a/b/file.txt", true, true, false, "a/b/file.txt"},
        {"a/b/missing.txt", true, false, false, "a/b/missing.txt"},   // missing leaf: named form
        {"a/missing/x.txt", false, false, false, ""},                // missing middle
        {"a/../b", true, true, true, "b"},
        {"a//b", false, false, false, ""},
        {"a/b/", true, true, true, "a/b"},                           // folder form
        {"a/./b/file.txt", true, true, false, "a/b/file.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        tOSXFileSpec spec;
        EXPECT_EQ(spec.InitializeWithUTF8String(tree.Path(c.path).c_str()), c.ok);
        EXPECT_EQ(spec.IsEmpty(), !c.ok);
        EXPECT_EQ(spec.IsExistFileOrDirectory(), c.exists);
        EXPECT_EQ(spec.IsDirectory(false), c.folderForm);
        EXPECT_EQ(spec.GetFullPathUTF8String(), c.ok ? tree.Path(c.full) : "");
    }
    tOSXFileSpec leading;
    EXPECT_FALSE(leading.InitializeWithUTF8String(".."));
    EXPECT_TRUE(leading.IsEmpty());
    tOSXFileSpec kept(tree.Path("b").c_str());
    EXPECT_TRUE(kept.InitializeWithUTF8String("/"));
    EXPECT_TRUE(kept.InitializeWithUTF8String("./."));
    EXPECT_FALSE(kept.InitializeWithUTF8String(""));
    EXPECT_EQ(kept.GetFullPathUTF8String(), tree.Path("b"));
}

TEST_F(OSXFileSpec, MissingLeafCanBeCreatedAndNamed)
{
    tOSXFileSpec spec(tree.Path("new:name.jpg").c_str());
    EXPECT_FALSE(spec.IsExistFileOrDirectory());
    EXPECT_TRUE(spec.IsExistParent());
    EXPECT_EQ(spec.CreateFile(), 0);
    EXPECT_TRUE(tree.Exists("new:name.jpg"));
    EXPECT_EQ(std::string(spec.GetFileName()), "new:name.jpg");
    EXPECT_EQ(std::string(spec.GetFileNameWithoutExtension()), "new:name");
    EXPECT_EQ(std::string(spec.GetFileExtension()), "jpg");
}

TEST_F(OSXFileSpec, CoreFoundationPathsIncludingTheRoot)
{
    tree.MakeFolder("dir");
    CFStringRef root = CFStringCreateWithCString(nullptr, "/", kCFStringEncodingUTF8);
    tOSXFileSpec rootSpec(root);
    CFRelease(root);
    EXPECT_TRUE(rootSpec.IsDirectory(false));
    EXPECT_EQ(rootSpec.GetFullPathUTF8String(), "/");
    CFStringRef path = CFStringCreateWithCString(nullptr, tree.Path("dir/").c_str(), kCFStringEncodingUTF8);
    tOSXFileSpec folder(path);
    CFRelease(path);
    EXPECT_TRUE(folder.IsDirectory(false));
    EXPECT_EQ(folder.GetFullPathUTF8String(), tree.Path("dir"));
    tOSXFileSpec unchanged(tree.Path("dir").c_str());
    CFStringRef missing = CFStringCreateWithCString(nullptr, tree.Path("nope/x").c_str(), kCFStringEncodingUTF8);
    EXPECT_FALSE(unchanged.InitializeWithCFStringRef(missing));
    CFRelease(missing);
    EXPECT_EQ(unchanged.GetFullPathUTF8String(), tree.Path("dir"));
}

TEST_F(OSXFileSpec, NormalisesReferencesAndNameLimits)
{
    tree.MakeFolder("dir");
    tree.WriteFile("dir/f");
    FSRef fileRef;
    ASSERT_EQ(FSPathMakeRef(tree.Path("dir/f").c_str(), &fileRef, nullptr), kFMNoErr);
    tOSXFileSpec file(fileRef);
    EXPECT_FALSE(file.IsDirectory(false));
    EXPECT_EQ(file.GetFileNameUTF8String(), "f");
    FSRef dirRef;
    ASSERT_EQ(FSPathMakeRef(tree.Path("dir").c_str(), &dirRef, nullptr), kFMNoErr);
    tOSXFileSpec folder(dirRef);
    EXPECT_TRUE(folder.IsDirectory(false));
    EXPECT_EQ(folder.GetFileNameUTF8String(), "dir");

    tOSXFileSpec named(dirRef, std::string(255, 'n').c_str());
    EXPECT_EQ(named.GetFileNameUTF8String(), std::string(255, 'n'));
    named.SetFileNameUTF8String(std::string(256, 'm').c_str());
    EXPECT_EQ(named.GetFileNameUTF8String(), std::string(255, 'n'));
    const std::string wide = std::string(200, 'w') + "日本語の名前です";  // 208 units, more than 255 bytes
    named.SetFileNameUTF8String(wide.c_str());
    EXPECT_EQ(named.GetFileNameUTF8String(), wide);
}

TEST_F(OSXFileSpec, ExtensionSplits)
{
    struct Case {
        const char* name;
        const char* ext;
        const char* base;
        const char* extUTF8;
        const char* baseUTF8;
    };
    const Case cases[] = {
        {"photo.jpg", "jpg", "photo", "jpg", "photo"},
        {".profile", "", "", "", ".profile"},
        {"README", "", "", "", "README"},
        {"trail.", "", "", "", "trail"},
        {"a.b.c", "c", "a.b", "c", "a.b"},
    };
    FSRef root;
    ASSERT_EQ(FSPathMakeRef(tree.Root().c_str(), &root, nullptr), kFMNoErr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tOSXFileSpec spec(root, c.name);
        EXPECT_EQ(std::string(spec.GetFileExtension()), c.ext);
        EXPECT_EQ(std::string(spec.GetFileNameWithoutExtension()), c.base);
        EXPECT_EQ(spec.GetFileExtensionUTF8String(), c.extUTF8);
        EXPECT_EQ(spec.GetFileNameWithoutExtensionUTF8String(), c.baseUTF8);
    }
}

TEST_F(OSXFileSpec, GuardsOfCreatingOpeningAndDeleting)
{
    tree.MakeFolder("dir");
    tree.WriteFile("file", "keep");
    const tOSXFileSpec folder(tree.Path("dir").c_str());
    const tOSXFileSpec file(tree.Path("file").c_str());
    const tOSXFileSpec missing(tree.Path("missing").c_str());
    const tOSXFileSpec empty;
    enum Op { Create, Open, Delete, DeleteDir, MakeDir };
    struct Case {
        const char* what;
        const tOSXFileSpec* spec;
        Op op;
        int16_t expected;
    };
    const Case cases[] = {
        {"create existing file", &file, Create, 0},
        {"create existing folder", &folder, Create, 0},
        {"create in nothing", &empty, Create, -43},
        {"open folder", &folder, Open, -43},
        {"open missing", &missing, Open, -43},
        {"open empty", &empty, Open, -43},
        {"delete missing", &missing, Delete, -43},
        {"delete folder form", &folder, Delete, 1},
        {"delete dir missing", &missing, DeleteDir, -43},
        {"delete dir on file", &file, DeleteDir, 1},
        {"make dir in nothing", &empty, MakeDir, 1},
        {"make dir under a file name", &file, MakeDir, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tOSXFileSpec spec = *c.spec;
        int16_t fork = -1;
        int16_t status = 0;
        switch (c.op) {
        case Create: status = spec.CreateFile(); break;
        case Open: status = spec.OpenFork(fsRdPerm, fork); break;
        case Delete: status = spec.DeleteFile(); break;
        case DeleteDir: status = spec.DeleteDirectory(true); break;
        case MakeDir: status = spec.CreateDirectoryWithUTF8String("sub"); break;
        }
        EXPECT_EQ(status, c.expected);
    }
    EXPECT_EQ(tree.ReadFile("file"), "keep");
    EXPECT_TRUE(tree.Exists("dir"));

    tOSXFileSpec opener = file;
    int16_t fork = -1;
    ASSERT_EQ(opener.OpenFork(fsRdPerm, fork), 0);
    char bytes[4];
    size_t actual = 0;
    EXPECT_EQ(FSReadFork(fork, 0, 4, bytes, &actual), kFMNoErr);
    EXPECT_EQ(std::string(bytes, 4), "keep");
    EXPECT_EQ(FSCloseFork(fork), kFMNoErr);
}

TEST_F(OSXFileSpec, CreatesAndEntersFolders)
{
    tOSXFileSpec root(tree.Root().c_str());
    tOSXFileSpec made;
    EXPECT_EQ(root.CreateDirectoryWithUTF8String("写真", &made), 0);
    EXPECT_TRUE(tree.Exists("写真"));
    EXPECT_EQ(made.GetFullPathUTF8String(), tree.Path("写真"));
    EXPECT_EQ(root.CreateDirectoryWithUTF8String("写真", &made), kFMDuplicateNameErr);
    EXPECT_EQ(made.GetFullPathUTF8String(), tree.Path("写真"));  // names the existing folder
    EXPECT_FALSE(root.EnterDirectoryUTF8String("nope"));
    EXPECT_TRUE(root.EnterDirectoryUTF8String("写真"));
    EXPECT_EQ(root.GetFullPathUTF8String(), tree.Path("写真"));
}

TEST_F(OSXFileSpec, RecursiveDeleteNeverFollowsLinks)
{
    tree.MakeFolder("outside");
    tree.WriteFile("outside/precious", "data");
    tree.MakeFolder("victim/deep/er");
    for (int i = 0; i < 130; ++i)
        tree.WriteFile("victim/f" + std::to_string(i));
    tree.WriteFile("victim/deep/er/x");
    tree.MakeLink("victim/link-to-folder", tree.Path("outside"));
    tree.MakeLink("victim/deep/link-to-file", tree.Path("outside/precious"));

    tOSXFileSpec victim(tree.Path("victim").c_str());
    EXPECT_EQ(victim.DeleteDirectory(false), 0);
    EXPECT_TRUE(tree.Exists("victim"));
    EXPECT_FALSE(tree.Exists("victim/f0"));
    EXPECT_FALSE(tree.Exists("victim/deep"));
    EXPECT_EQ(tree.ReadFile("outside/precious"), "data");

    tree.WriteFile("victim/again");
    EXPECT_EQ(victim.DeleteDirectory(true), 0);
    EXPECT_TRUE(victim.IsEmpty());
    EXPECT_FALSE(tree.Exists("victim"));
    EXPECT_EQ(tree.ReadFile("outside/precious"), "data");
}

TEST_F(OSXFileSpec, RenameNeverReplacesAndFollowsTheObject)
{
    tree.WriteFile("a", "A");
    tree.WriteFile("b", "B");
    tOSXFileSpec spec(tree.Path("a").c_str());
    EXPECT_EQ(spec.RenameFileUTF8String("b"), kFMDuplicateNameErr);
    EXPECT_EQ(tree.ReadFile("b"), "B");
    EXPECT_EQ(spec.RenameFileUTF8String("c"), 0);
    EXPECT_EQ(spec.GetFileNameUTF8String(), "c");
    EXPECT_EQ(tree.ReadFile("c"), "A");
    tOSXFileSpec missing(tree.Path("gone").c_str());
    EXPECT_EQ(missing.RenameFileUTF8String("d"), -43);
}

TEST_F(OSXFileSpec, DatesSizeAndWritability)
{
    const time_t before = time(nullptr);
    tree.WriteFile("f", std::string(4321, 'z'));
    tOSXFileSpec spec(tree.Path("f").c_str());
    uint64_t length = 0;
    EXPECT_EQ(spec.GetLogicalFileLength(length), 0);
    EXPECT_EQ(length, 4321u);
    unsigned long created = 0;
    unsigned long modified = 0;
    ASSERT_EQ(spec.GetCreateAndModifySeconds(&created, &modified), 0);
    EXPECT_GE(long(modified), long(before) + 2082844800 - 2);
    EXPECT_LE(created, modified + 1);
    DateTimeRec modifiedRec;
    ASSERT_EQ(spec.GetCreateAndModifyDateTime(nullptr, &modifiedRec), 0);
    struct tm now;
    gmtime_r(&before, &now);
    EXPECT_EQ(modifiedRec.year, now.tm_year + 1900);
    EXPECT_GE(modifiedRec.dayOfWeek, 1);
    EXPECT_LE(modifiedRec.dayOfWeek, 7);
    tOSXFileSpec missing(tree.Path("none").c_str());
    EXPECT_EQ(missing.GetCreateAndModifySeconds(&created, &modified), 32767);
    EXPECT_EQ(missing.GetLogicalFileLength(length), -43);

    EXPECT_TRUE(spec.IsWritable());
    EXPECT_FALSE(missing.IsWritable());
    if (geteuid() != 0) {
        // The owner bit alone would say yes; the question is whether we can write.
        ASSERT_EQ(chmod(tree.Path("f").c_str(), 0444), 0);
        EXPECT_FALSE(spec.IsWritable());
    }
    EXPECT_EQ(tOSXFileSpec::RemoveACL(spec), -1);
}

TEST_F(OSXFileSpec, EqualityComparesObjects)
{
    tree.MakeFolder("dir");
    tree.WriteFile("dir/abc");
    tree.WriteFile("dir/abcd");
    const tOSXFileSpec abc(tree.Path("dir/abc").c_str());
    const tOSXFileSpec abcd(tree.Path("dir/abcd").c_str());
    EXPECT_NE(abc, abcd);
    EXPECT_EQ(abc, tOSXFileSpec(tree.Path("dir/../dir/abc").c_str()));
    FSRef dirRef;
    ASSERT_EQ(FSPathMakeRef(tree.Path("dir").c_str(), &dirRef, nullptr), kFMNoErr);
    tOSXFileSpec folder(dirRef);
    tOSXFileSpec named(tree.Path("dir").c_str());
    EXPECT_EQ(folder, named);
    EXPECT_NE(abc, tOSXFileSpec());
    const tOSXFileSpec copy = abc;
    EXPECT_EQ(copy, abc);
    AliasHandle alias = abc.GetAliasHandle();
    ASSERT_NE(alias, nullptr);
    DisposeHandle(alias);
    tOSXFileSpec resolved = folder;
    EXPECT_EQ(resolved.ResolveAlias(), -1);  // an unchanged reference
}

TEST_F(OSXFileSpec, FormQueriesAndPathBuffers)
{
    tree.MakeFolder("dir");
    tOSXFileSpec folder(tree.Path("dir").c_str());
    tOSXFileSpec named(tree.Path("dir/x").c_str());
    tOSXFileSpec empty;
    EXPECT_EQ(folder.CombineFSRefAsDir(), 1);
    EXPECT_EQ(named.CombineFSRefAsDir(), -2);  // no volume names here
    EXPECT_EQ(empty.CombineFSRefAsDir(), 1);
    EXPECT_FALSE(named.IsDirectory(true));
    EXPECT_FALSE(empty.IsDirectory(false));
    EXPECT_EQ(empty.ResolveAlias(), -1);
    FSSpec classic;
    EXPECT_FALSE(folder.GetFSSpec(classic));
    EXPECT_TRUE(tOSXFileSpec(classic).IsEmpty());

    KroZBuffer<unsigned char> path;
    EXPECT_EQ(named.GetFullPath(path), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(path.GetBuffer())), tree.Path("dir/x"));
    EXPECT_EQ(std::string(named.GetFullPath()), tree.Path("dir/x"));
    EXPECT_EQ(empty.GetFullPath(path), -1);
    EXPECT_EQ(empty.CopyFullPathCFStringRef(), nullptr);
    CFStringRef name = named.CopyFilenameCFStringRef();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(CFStringGetLength(name), 1);
    CFRelease(name);

    named.Clear();
    EXPECT_TRUE(named.IsEmpty());
    EXPECT_FALSE(named.IsExistParent());
}

TEST_F(OSXFileSpec, ComponentsThroughLinksAreFollowedButTheLeafIsNot)
{
    tree.MakeFolder("real");
    tree.WriteFile("real/f", "x");
    tree.MakeLink("link", tree.Path("real"));
    tOSXFileSpec through(tree.Path("link/f").c_str());
    EXPECT_TRUE(through.IsExistFileOrDirectory());
    EXPECT_EQ(through.GetFullPathUTF8String(), tree.Path("real/f"));
    tOSXFileSpec leaf(tree.Path("link").c_str());
    EXPECT_FALSE(leaf.IsDirectory(false));  // the link itself, named in its folder
    EXPECT_EQ(leaf.DeleteFile(), 0);
    EXPECT_TRUE(tree.Exists("real/f"));
}
