#include "KroYPathSpecA.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "CFStringOperations.h"
#include "KroMFinderFunctions.h"
#include "KroZStorageFile.h"
#include "PathSpecTestSupport.h"
#include "ProcessInformation.h"

namespace {

class FilePath : public PathSpecFileSystem {};

KroYPathSpecA PathOf(const std::string& text)
{
    KroYPathSpecA path;
    path.Set(text.c_str());
    return path;
}

std::string Written(KroYPathSpecA const& path, unsigned char serialized)
{
    KroZString text;
    EXPECT_EQ(0, path.Write(&text, serialized));
    return Text(text);
}

TEST_F(FilePath, ThreeStatesAndRepair)
{
    const std::string file = m_Tree.Path("later/a.jpg");
    KroYPathSpecA path = PathOf(file);
    // Text only: the folder is missing.
    EXPECT_TRUE(path.IsValid());
    EXPECT_FALSE(path.IsExist());
    EXPECT_TRUE(path.GetOSXFSObject()->IsEmpty());
    EXPECT_EQ(file, Text(path.GetFullpathString()));
    EXPECT_EQ("a.jpg", Text(path.GetFileName()));

    // The folder comes: the next query gains the file spec, the leaf still missing.
    m_Tree.MakeFolder("later");
    EXPECT_FALSE(path.GetOSXFSObject()->IsEmpty());
    EXPECT_FALSE(path.IsExist());
    EXPECT_EQ(file, path.GetOSXFSObject()->GetFullPathUTF8String());
    EXPECT_EQ(4, path.GetAttribute() & 4);

    // The file comes: the path names an existing item.
    m_Tree.WriteFile("later/a.jpg", "data");
    EXPECT_TRUE(path.IsExist());
    EXPECT_EQ(0, path.GetAttribute());
    EXPECT_FALSE(path.IsDirectory());
    EXPECT_NE(-1, path.GetUpdateDateTime().GetSeconds());

    // The folder goes again: the query repairs nothing it cannot, the item is missing.
    std::filesystem::remove_all(m_Tree.Path("later"));
    EXPECT_FALSE(path.IsExist());
    EXPECT_EQ(-1, path.GetUpdateDateTime().GetSeconds());
    EXPECT_EQ(file, Text(path.GetFullpathString()));
}

TEST_F(FilePath, SettingFromText)
{
    KroYPathSpecA empty;
    EXPECT_EQ(0, empty.Set(""));
    EXPECT_EQ(0, empty.Set(static_cast<char const*>(nullptr)));
    EXPECT_FALSE(empty.IsValid());
    EXPECT_TRUE(empty == KroYPathSpecA());
    EXPECT_FALSE(empty == PathOf("/none/x/a.jpg"));

    const KroYPathSpecA missing = PathOf("/none/x/a.jpg");
    EXPECT_FALSE(missing.IsExist());
    EXPECT_TRUE(missing.GetOSXFSObject()->IsEmpty());
    EXPECT_EQ("/none/x/a.jpg", Text(missing.GetFullpathString()));
    EXPECT_EQ("/none/x/", Text(missing.getDirectoryStr()));
    EXPECT_EQ(101, missing.GetKind().GetFileKindID());

    // No separator, and no specification can be made of a name of 256 bytes.
    KroYPathSpecA refused = missing;
    EXPECT_EQ(-1, refused.Set(std::string(256, 'n').c_str()));
    EXPECT_FALSE(refused.IsValid());

    m_Tree.MakeFolder("u/f");
    const KroYPathSpecA folder = PathOf(m_Tree.Path("u/f"));
    EXPECT_EQ(Dir("u"), Text(folder.getDirectoryStr()));
    EXPECT_EQ("f", Text(folder.GetFileName()));
    EXPECT_TRUE(folder.IsDirectory());
    EXPECT_EQ(8, folder.GetAttribute());
    KroYPathSpecDirA itself;
    EXPECT_TRUE(folder.Xfer2PathSpecDirA(itself));
    EXPECT_EQ(Dir("u/f"), Text(itself.GetString()));
    EXPECT_EQ(Dir("u"), Text(static_cast<KroYPathSpecDirA>(folder).GetString()));
    EXPECT_FALSE(missing.Xfer2PathSpecDirA(itself));
    EXPECT_TRUE(KroYPathSpecA(itself) == folder);
}

TEST_F(FilePath, RecordsRoundTripAndErrorRecords)
{
    const KroYPathSpecA missing = PathOf("/none/x/a.jpg");
    EXPECT_EQ("/none/x/a.jpg", Written(missing, 0));
    EXPECT_EQ("000F\"/none/x/a.jpg\"", Written(missing, 1));
    KroYPathSpecA back;
    EXPECT_EQ(0, back.Read(Written(missing, 1).c_str(), 1));
    EXPECT_TRUE(back == missing);
    EXPECT_EQ(0, back.Read("/none/y/b.tif", 0));
    EXPECT_EQ("/none/y/b.tif", Written(back, 0));

    m_Tree.WriteFile("e.tif", "x");
    const KroYPathSpecA existing = PathOf(m_Tree.Path("e.tif"));
    EXPECT_EQ(0, back.Read(Written(existing, 1).c_str(), 1));
    EXPECT_TRUE(back.IsExist());
    EXPECT_TRUE(back == existing);

    // Several records: the last one counts.
    const std::string two = Written(missing, 1) + Written(existing, 1);
    EXPECT_EQ(0, back.Read(two.c_str(), 1));
    EXPECT_TRUE(back == existing);

    const std::pair<std::string, int16_t> failures[] = {
        {"100F\"/none/x/a.jpg\"", -3},
        {"200F\"/none/x/a.jpg\"", -1},
        {"0010\"/none/x/a.jpg\"", -4},
        {Written(missing, 1) + "1000", -3},
        {Written(missing, 1) + "0", -4},
        // No separator, and too long a name for any specification.
        {"0100" + std::string(256, 'n'), -1},
    };
    for (const auto& [text, status] : failures) {
        KroYPathSpecA read = existing;
        EXPECT_EQ(status, read.Read(text.c_str(), 1)) << text;
        EXPECT_FALSE(read.IsValid()) << text;
        EXPECT_TRUE(read.GetOSXFSObject()->IsEmpty()) << text;
    }
}

TEST_F(FilePath, DisplayStrings)
{
    const KroYPathSpecA path = PathOf("/none/abcdefghij/klmnopqrstuv/image.tif");  // file display 9
    EXPECT_EQ("image.tif", Text(path.GetDisplayString(10)));
    EXPECT_EQ("...bcdefghij/klmnopqrstuv/\\image.tif", Text(path.GetDisplayString(30 + 9 + 1 - 4)));
    KroYPathSpecDirA dir;
    dir.Set("/none/abcdefghij/klmnopqrstuv/");
    EXPECT_EQ(Text(dir.GetDisplayString(20)) + "\\image.tif", Text(path.GetDisplayString(30)));
    EXPECT_EQ("/none/abcdefghij/klmnopqrstuv/image.tif", Text(path.GetDisplayString(-1)));
    EXPECT_EQ(".tif", Text(path.GetDisplayString(4)));
    EXPECT_EQ("Unrecognized code page.", Text(path.GetDisplayStringMBCS(-1)));
}

TEST_F(FilePath, EqualityIsLooserThanTheCacheKey)
{
    EXPECT_TRUE(KroYPathSpecA().GetCacheManKey() == KroZCacheManKey());
    // Paths as text compare without regard to case; their keys keep every byte.
    const KroYPathSpecA lower = PathOf("/none/x/a.jpg");
    const KroYPathSpecA upper = PathOf("/NONE/X/A.JPG");
    EXPECT_TRUE(lower == upper);
    EXPECT_NE(lower.GetCacheManKey(), upper.GetCacheManKey());
    EXPECT_EQ(lower.GetCacheManKey(), PathOf("/none/x/a.jpg").GetCacheManKey());

    // Names taken from the file system compare exactly: this volume tells the cases apart.
    m_Tree.WriteFile("a.jpg", "1");
    m_Tree.WriteFile("A.jpg", "2");
    EXPECT_FALSE(PathOf(m_Tree.Path("a.jpg")) == PathOf(m_Tree.Path("A.jpg")));
    EXPECT_TRUE(PathOf(m_Tree.Path("a.jpg")) == PathOf(m_Tree.Path("a.jpg")));

    // A file replaced under the same name is another file: its key changes.
    const KroYPathSpecA path = PathOf(m_Tree.Path("a.jpg"));
    const KroZCacheManKey before = path.GetCacheManKey();
    EXPECT_EQ(before, path.GetCacheManKey());
    std::filesystem::remove(m_Tree.Path("a.jpg"));
    m_Tree.WriteFile("a.jpg", "replaced");
    EXPECT_NE(before, path.GetCacheManKey());
}

TEST_F(FilePath, RenameNeverReplaces)
{
    m_Tree.WriteFile("old.jpg", "old");
    m_Tree.WriteFile("taken.jpg", "taken");
    KroYPathSpecA path = PathOf(m_Tree.Path("old.jpg"));
    EXPECT_EQ(-2, PathOf(m_Tree.Path("none.jpg")).Rename(PathOf(m_Tree.Path("x.jpg"))));
    EXPECT_EQ(-3, path.Rename(PathOf(m_Tree.Path("taken.jpg"))));
    EXPECT_EQ("old", m_Tree.ReadFile("old.jpg"));
    EXPECT_EQ("taken", m_Tree.ReadFile("taken.jpg"));
    EXPECT_EQ(0, path.Rename(PathOf(m_Tree.Path("new.jpg"))));
    EXPECT_EQ("old", m_Tree.ReadFile("new.jpg"));
    EXPECT_EQ("old.jpg", Text(path.GetFileName()));
    EXPECT_FALSE(path.IsExist());
}

TEST_F(FilePath, PartsAndJoins)
{
    m_Tree.MakeFolder("d/sub");
    KroYPathSpecDirA dir;
    dir.Set(m_Tree.Path("d").c_str());
    KroYPathSpecR relative;
    relative.Set("sub/n.NEF");
    KroYPathSpecA joined(dir, relative);
    EXPECT_EQ(m_Tree.Path("d/sub/n.NEF"), Text(joined.GetFullpathString()));
    EXPECT_EQ(m_Tree.Path("d/sub/n.NEF"), joined.GetOSXFSObject()->GetFullPathUTF8String());
    EXPECT_EQ(212, joined.GetKind().GetFileKindID());

    joined.SetKindString(".jpg");
    joined.SetBaseName("m");
    EXPECT_EQ(m_Tree.Path("d/sub/m.jpg"), joined.GetOSXFSObject()->GetFullPathUTF8String());
    joined.SetFileName("other.tif");
    EXPECT_EQ(m_Tree.Path("d/sub/other.tif"), joined.GetOSXFSObject()->GetFullPathUTF8String());
    joined.SetAppFileKindID(static_cast<KroZPathSpecTypeDefine::_APPFILEKIND_ID>(200));
    joined.MakeUpperKind();
    EXPECT_EQ(".TIF", Text(joined.GetKindString()));
    EXPECT_EQ(200, joined.GetAppFileKindID());
    EXPECT_EQ(m_Tree.Path("d/sub/other"), Text(joined.GetBaseName(1)));
    EXPECT_EQ("other", Text(joined.GetBaseName(0)));

    // A name the file system cannot hold names nothing, least of all the folder or a subfolder.
    KroYPathSpecA named = joined;
    named.SetBaseName("x/y");
    EXPECT_TRUE(named.GetOSXFSObject()->IsEmpty());
    named.SetBaseName(std::string(252, 'n').c_str());
    EXPECT_TRUE(named.GetOSXFSObject()->IsEmpty());
    named.SetBaseName(std::string(251, 'n').c_str());
    EXPECT_EQ(m_Tree.Path("d/sub/" + std::string(251, 'n') + ".TIF"), named.GetOSXFSObject()->GetFullPathUTF8String());

    // A directory that is not there takes the file spec of the earlier one with it.
    KroYPathSpecDirA gone;
    gone.Set("/none/where/");
    EXPECT_EQ(-1, joined.SetDir(KroYPathSpecDirA()));
    EXPECT_EQ(0, joined.SetDir(gone));
    EXPECT_TRUE(joined.GetOSXFSObject()->IsEmpty());
    EXPECT_EQ("/none/where/other.TIF", Text(joined.GetFullpathString()));

    const KroYPathSpecA byFile(dir, KroYPathSpecFile("z.dng"));
    EXPECT_EQ(m_Tree.Path("d/z.dng"), byFile.GetOSXFSObject()->GetFullPathUTF8String());
    EXPECT_EQ("z.dng", Text(static_cast<KroYPathSpecFile>(byFile).GetFileName()));
    EXPECT_LT(PathOf("/none/a.jpg").CompareBaseName(PathOf("/none/B.jpg")), 0);
    EXPECT_EQ(0, PathOf("/none/ab.jpg").CompareBaseName(PathOf("/NONE/AB.tif")));
}

TEST_F(FilePath, OtherWaysOfSettingAndNaming)
{
    m_Tree.WriteFile("s.jpg", "x");
    FSRef ref;
    ASSERT_EQ(noErr, FSPathMakeRef(m_Tree.Path("s.jpg").c_str(), &ref, nullptr));
    KroYPathSpecA path;
    EXPECT_EQ(0, path.Set(ref));
    EXPECT_TRUE(path.IsExist());
    EXPECT_EQ("s.jpg", Text(path.GetDispName()));

    KroZString unset(KroZStringTypeDefine::CODEPAGE_UNSET);
    unset = m_Tree.Path("x.jpg").c_str();
    EXPECT_EQ(-1, path.SetString(unset));
    EXPECT_EQ("s.jpg", Text(path.GetFileName()));
    EXPECT_EQ(1, path.Set(tOSXFileSpec()));
    EXPECT_EQ("s.jpg", Text(path.GetFileName()));

    KroYPathSpecA missing;
    EXPECT_EQ(0, missing.SetString(KroZString(m_Tree.Path("m.jpg").c_str())));
    EXPECT_FALSE(missing.IsExist());
    EXPECT_EQ("m.jpg", Text(missing.GetDispName()));
    EXPECT_EQ(-1, missing.GetDriveNumber());

    const ProcessSerialNumber self{0, kCurrentProcess};
    KroYPathSpecA application;
    EXPECT_EQ(0, application.Set(self));
    EXPECT_TRUE(application.IsExist());
    EXPECT_FALSE(application.IsDirectory());
}

TEST_F(FilePath, StoragesForThePath)
{
    const KroYPathSpecA path = PathOf(m_Tree.Path("store.bin"));
    KroZObjContainer<KroZStorageFile> holder;
    EXPECT_EQ(0, path.CreateStorageFile(&holder));
    KroZStorageFile* storage = path.CreateStorageFile();
    ASSERT_NE(nullptr, storage);
    EXPECT_EQ(0, storage->Create(KroZFile::EOpenPerm_ReadWrite));
    int32_t written = 0;
    EXPECT_EQ(0, storage->KroZFile::Write("abc", 3, &written));
    storage->Close();
    delete storage;
    EXPECT_EQ("abc", m_Tree.ReadFile("store.bin"));
    EXPECT_EQ(-1, path.CreateStorageFile(nullptr));

    KroYPathSpecA::ms_bUseKroYStorageFile2 = true;
    std::unique_ptr<KroZStorageFile> locked(path.CreateStorageFile());
    KroYPathSpecA::ms_bUseKroYStorageFile2 = false;
    ASSERT_NE(nullptr, locked);
    EXPECT_EQ(21, locked->GetType());
}

} // namespace
