#include "FileManager.h"

#include "PlatformFileTempTree.h"

#include <cstdio>
#include <ctime>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

HFSUniStr255 Name(const std::string& utf8)
{
    HFSUniStr255 name;
    EXPECT_TRUE(UTF8ToHFSUniStr255(utf8, name)) << utf8;
    return name;
}

FSRef RefOf(const std::string& path)
{
    FSRef ref;
    EXPECT_EQ(FSPathMakeRef(path.c_str(), &ref, nullptr), kFMNoErr) << path;
    return ref;
}

OSErr Lookup(const FSRef& folder, const std::string& name, FSRef* found)
{
    const HFSUniStr255 unicode = Name(name);
    return FSMakeFSRefUnicode(&folder, unicode.length, unicode.unicode, kTextEncodingUnknown, found);
}

} // namespace

TEST(FileManagerNames, RoundTripsIncludingCharactersOutsideTheBasicPlane)
{
    const std::string samples[] = {"photo.jpg", "日本語の名前", "emoji \xF0\x9F\x93\xB7 camera", "a:b", ""};
    for (const std::string& text : samples) {
        HFSUniStr255 name;
        ASSERT_TRUE(UTF8ToHFSUniStr255(text, name)) << text;
        std::string back;
        ASSERT_TRUE(HFSUniStr255ToUTF8(name.unicode, name.length, back));
        EXPECT_EQ(back, text);
    }
    HFSUniStr255 camera;
    ASSERT_TRUE(UTF8ToHFSUniStr255("\xF0\x9F\x93\xB7", camera));
    EXPECT_EQ(camera.length, 2);  // a surrogate pair counts two units
}

TEST(FileManagerNames, RefusesMalformedTextAndOverlongNames)
{
    HFSUniStr255 name = Name("kept");
    EXPECT_FALSE(UTF8ToHFSUniStr255("\xC0\xAF", name));       // overlong '/'
    EXPECT_FALSE(UTF8ToHFSUniStr255("\xED\xA0\x80", name));   // encoded surrogate
    EXPECT_FALSE(UTF8ToHFSUniStr255("abc\xE3\x81", name));    // truncated sequence
    EXPECT_TRUE(UTF8ToHFSUniStr255(std::string(255, 'x'), name));
    EXPECT_FALSE(UTF8ToHFSUniStr255(std::string(256, 'x'), name));
    EXPECT_EQ(name.length, 255);
    const UniChar lonely[] = {0xD800, 'a'};
    std::string utf8;
    EXPECT_FALSE(HFSUniStr255ToUTF8(lonely, 2, utf8));
}

TEST(FileManager, LooksUpCreatesAndRefusesBadNames)
{
    PlatformFileTempTree tree;
    tree.MakeFolder("dir");
    const FSRef root = RefOf(tree.Root());
    FSRef found;
    EXPECT_EQ(Lookup(root, "dir", &found), kFMNoErr);
    EXPECT_EQ(found.path, tree.Path("dir"));
    EXPECT_EQ(Lookup(root, "", &found), kFMNoErr);
    EXPECT_EQ(found.path, tree.Root());
    EXPECT_EQ(Lookup(root, "missing", &found), kFMFileNotFoundErr);
    EXPECT_EQ(Lookup(root, "..", &found), kFMFileNotFoundErr);
    EXPECT_EQ(Lookup(root, "a/b", &found), kFMBadNameErr);

    const HFSUniStr255 file = Name("new.txt");
    FSRef made;
    EXPECT_EQ(FSCreateFileUnicode(&root, file.length, file.unicode, &made), kFMNoErr);
    EXPECT_EQ(FSCreateFileUnicode(&root, file.length, file.unicode, nullptr), kFMDuplicateNameErr);
    const HFSUniStr255 dots = Name("..");
    EXPECT_EQ(FSCreateDirectoryUnicode(&root, dots.length, dots.unicode, nullptr), kFMBadNameErr);
    bool isDirectory = true;
    EXPECT_EQ(FSPathMakeRef(tree.Path("new.txt").c_str(), &found, &isDirectory), kFMNoErr);
    EXPECT_FALSE(isDirectory);
    EXPECT_EQ(FSCompareFSRefs(&made, &found), kFMNoErr);
    EXPECT_EQ(FSCompareFSRefs(&made, &root), kFMRefsDifferentErr);
}

TEST(FileManager, StaleReferenceIsNotFollowedToAReplacement)
{
    PlatformFileTempTree tree;
    tree.WriteFile("f", "old");
    const FSRef old = RefOf(tree.Path("f"));
    // Moved away rather than deleted, so that the new file cannot reuse the inode.
    ASSERT_EQ(std::rename(tree.Path("f").c_str(), tree.Path("moved").c_str()), 0);
    tree.WriteFile("f", "new");
    FSCatalogInfo info;
    EXPECT_EQ(FSGetCatalogInfo(&old, kFSCatInfoNodeFlags, &info, nullptr, nullptr), kFMFileNotFoundErr);
    FSIORefNum fork = -1;
    EXPECT_EQ(FSOpenFork(&old, 0, nullptr, fsRdPerm, &fork), kFMFileNotFoundErr);
    EXPECT_EQ(FSDeleteObject(&old), kFMFileNotFoundErr);
    EXPECT_EQ(tree.ReadFile("f"), "new");
}

TEST(FileManager, RenameNeverReplaces)
{
    PlatformFileTempTree tree;
    tree.WriteFile("a", "A");
    tree.WriteFile("b", "B");
    const FSRef a = RefOf(tree.Path("a"));
    const HFSUniStr255 b = Name("b");
    EXPECT_EQ(FSRenameUnicode(&a, b.length, b.unicode, kTextEncodingUnknown, nullptr), kFMDuplicateNameErr);
    EXPECT_EQ(tree.ReadFile("b"), "B");
    const HFSUniStr255 c = Name("c");
    FSRef renamed;
    EXPECT_EQ(FSRenameUnicode(&a, c.length, c.unicode, kTextEncodingUnknown, &renamed), kFMNoErr);
    EXPECT_EQ(renamed.path, tree.Path("c"));
    EXPECT_EQ(renamed.inode, a.inode);
    EXPECT_EQ(tree.ReadFile("c"), "A");
}

TEST(FileManager, CatalogInfoGivesKindSizeDatesAndName)
{
    PlatformFileTempTree tree;
    const int64_t before = int64_t(time(nullptr)) + kSecondsFrom1904To1970;
    tree.WriteFile("data.bin", std::string(1234, 'x'));
    const FSRef ref = RefOf(tree.Path("data.bin"));
    FSCatalogInfo info;
    HFSUniStr255 name;
    FSRef parent;
    ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNodeFlags | kFSCatInfoDataSizes | kFSCatInfoCreateDate | kFSCatInfoContentMod,
                               &info, &name, &parent), kFMNoErr);
    EXPECT_EQ(info.nodeFlags & kFSNodeIsDirectoryMask, 0);
    EXPECT_EQ(info.dataLogicalSize, 1234u);
    EXPECT_GE(info.contentModDate.seconds, before - 2);
    EXPECT_LE(info.contentModDate.seconds, before + 60);
    EXPECT_GE(info.createDate.seconds, before - 2);
    EXPECT_LE(info.createDate.seconds, info.contentModDate.seconds + 1);
    std::string text;
    ASSERT_TRUE(HFSUniStr255ToUTF8(name.unicode, name.length, text));
    EXPECT_EQ(text, "data.bin");
    EXPECT_EQ(parent.path, tree.Root());
}

TEST(FileManager, ForkReadsWritesAndReportsShortReads)
{
    PlatformFileTempTree tree;
    tree.WriteFile("f", "0123456789");
    const FSRef ref = RefOf(tree.Path("f"));
    FSIORefNum fork = -1;
    ASSERT_EQ(FSOpenFork(&ref, 0, nullptr, fsRdWrPerm, &fork), kFMNoErr);
    char buffer[8] = {};
    size_t actual = 0;
    EXPECT_EQ(FSReadFork(fork, 2, 4, buffer, &actual), kFMNoErr);
    EXPECT_EQ(std::string(buffer, actual), "2345");
    EXPECT_EQ(FSReadFork(fork, 8, 4, buffer, &actual), kFMEndOfFileErr);
    EXPECT_EQ(actual, 2u);
    EXPECT_EQ(FSWriteFork(fork, 10, 2, "AB", &actual), kFMNoErr);
    uint64_t size = 0;
    EXPECT_EQ(FSGetForkSize(fork, &size), kFMNoErr);
    EXPECT_EQ(size, 12u);
    EXPECT_EQ(FSCloseFork(fork), kFMNoErr);
    EXPECT_EQ(tree.ReadFile("f"), "0123456789AB");
    const FSRef folder = RefOf(tree.Root());
    EXPECT_EQ(FSOpenFork(&folder, 0, nullptr, fsRdPerm, &fork), kFMNotAFileErr);
}

TEST(FileManager, IteratesInBatchesWithoutDotEntries)
{
    PlatformFileTempTree tree;
    for (int i = 0; i < 7; ++i)
        tree.WriteFile("f" + std::to_string(i));
    const FSRef root = RefOf(tree.Root());
    FSIterator iterator = nullptr;
    ASSERT_EQ(FSOpenIterator(&root, &iterator), kFMNoErr);
    std::set<std::string> seen;
    OSErr err = kFMNoErr;
    while (err == kFMNoErr) {
        FSRef refs[3];
        ItemCount count = 0;
        err = FSGetCatalogInfoBulk(iterator, 3, &count, refs);
        for (ItemCount i = 0; i < count; ++i)
            seen.insert(refs[i].path);
    }
    EXPECT_EQ(err, kFMNoMoreItemsErr);
    EXPECT_EQ(FSCloseIterator(iterator), kFMNoErr);
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_TRUE(seen.count(tree.Path("f6")));
}

TEST(FileManager, AliasesAreSymbolicLinks)
{
    PlatformFileTempTree tree;
    tree.MakeFolder("target");
    tree.MakeLink("link", tree.Path("target"));
    tree.MakeLink("broken", tree.Path("nowhere"));
    FSRef link = RefOf(tree.Path("link"));
    bool alias = false;
    bool folder = false;
    EXPECT_EQ(FSIsAliasFile(&link, &alias, &folder), kFMNoErr);
    EXPECT_TRUE(alias);
    EXPECT_TRUE(folder);
    bool wasAliased = false;
    EXPECT_EQ(FSResolveAliasFile(&link, &folder, &wasAliased), kFMNoErr);
    EXPECT_TRUE(wasAliased);
    EXPECT_EQ(link.path, tree.Path("target"));
    FSRef broken = RefOf(tree.Path("broken"));
    EXPECT_EQ(FSResolveAliasFile(&broken, &folder, &wasAliased), kFMFileNotFoundErr);
    EXPECT_EQ(broken.path, tree.Path("broken"));
}


TEST(FileManager, SetsTheModificationDateOnly)
{
    PlatformFileTempTree tree;
    tree.WriteFile("a.txt", "x");
    FSRef ref;
    ASSERT_EQ(FSPathMakeRef(tree.Path("a.txt").c_str(), &ref, nullptr), kFMNoErr);
    FSCatalogInfo info;
    info.contentModDate.seconds = 3061152000 + 327315787;  // 2011-05-17 09:03:07 UTC
    info.contentModDate.nanoseconds = 5;
    ASSERT_EQ(FSSetCatalogInfo(&ref, kFSCatInfoContentMod, &info), kFMNoErr);
    FSCatalogInfo back;
    ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoContentMod, &back, nullptr, nullptr), kFMNoErr);
    EXPECT_EQ(back.contentModDate.seconds, info.contentModDate.seconds);
    EXPECT_EQ(back.contentModDate.nanoseconds, 5u);
    EXPECT_EQ(FSSetCatalogInfo(&ref, kFSCatInfoCreateDate, &info), kFMParamErr);
    EXPECT_EQ(FSSetCatalogInfo(&ref, kFSCatInfoContentMod | kFSCatInfoCreateDate, &info), kFMParamErr);
    tree.WriteFile("gone.txt", "x");
    FSRef gone;
    ASSERT_EQ(FSPathMakeRef(tree.Path("gone.txt").c_str(), &gone, nullptr), kFMNoErr);
    ASSERT_EQ(unlink(tree.Path("gone.txt").c_str()), 0);
    EXPECT_EQ(FSSetCatalogInfo(&gone, kFSCatInfoContentMod, &info), kFMFileNotFoundErr);
}
