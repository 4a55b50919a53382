#include "KroYPathSpecDirA.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "CFStringOperations.h"
#include "KroMFinderFunctions.h"
#include "KroYPathSpecA.h"
#include "PathSpecTestSupport.h"
#include "PermissionsBind.h"
#include "ProcessInformation.h"

namespace {

class Directory : public PathSpecFileSystem {};

KroYPathSpecDirA DirOf(const std::string& text)
{
    KroYPathSpecDirA dir;
    dir.Set(text.c_str());
    return dir;
}

std::string Written(KroYPathSpecDirA const& dir)
{
    KroZString text;
    dir.Write(&text);
    return Text(text);
}

TEST_F(Directory, ExistingFoldersResolveMissingOnesStayText)
{
    m_Tree.MakeFolder("f");
    const KroYPathSpecDirA existing = DirOf(m_Tree.Path("f"));
    EXPECT_EQ(Dir("f"), Text(existing.GetString()));
    EXPECT_TRUE(existing.IsExistDirectory());
    EXPECT_EQ(m_Tree.Path("f"), Text(existing.GetFullpathString()));
    EXPECT_EQ(8, existing.GetAttribute());

    KroYPathSpecDirA dir = existing;
    dir.Set((m_Tree.Path("none") + "\\deeper").c_str());
    EXPECT_EQ(Dir("none/deeper"), Text(dir.GetString()));
    EXPECT_FALSE(dir.IsExistDirectory());
    FSRef ref;
    EXPECT_EQ(0, dir.GetFSRef(ref));
    EXPECT_EQ(4, dir.GetAttribute() & 12);
    EXPECT_TRUE(KroYPathSpecDirA().GetFullpathString().IsEmpty());
    EXPECT_EQ(m_Tree.Path("none/deeper"), Text(dir.GetFullpathString()));
}

TEST_F(Directory, LetterCaseNamesAnotherFolderOnThisFileSystem)
{
    // Volumes here are case-sensitive: a folder named in other letters is a different,
    // missing folder, whereas texts still compare without regard to case.
    m_Tree.MakeFolder("Photos");
    KroYPathSpecDirA otherCase = DirOf(m_Tree.Path("PHOTOS"));
    EXPECT_FALSE(otherCase.IsExistDirectory());
    EXPECT_EQ(Dir("PHOTOS"), Text(otherCase.GetString()));
    EXPECT_TRUE(DirOf("/none/A/") == DirOf("/none/a/"));
    EXPECT_FALSE(DirOf(m_Tree.Path("Photos")) == otherCase);
}

TEST_F(Directory, AFolderMadeLaterIsSeenAfterValidate)
{
    KroYPathSpecDirA dir = DirOf(m_Tree.Path("later"));
    EXPECT_FALSE(dir.IsExistDirectory());
    m_Tree.MakeFolder("later");
    // The parent's reference and the name were kept; Validate makes it the folder's own.
    EXPECT_EQ(1, dir.Validate());
    EXPECT_TRUE(dir.IsExistDirectory());
    EXPECT_EQ(8, dir.GetAttribute());
    EXPECT_EQ(Dir("later"), Text(dir.GetString()));
}

TEST_F(Directory, RecordsRoundTripAndRefuseMalformedText)
{
    EXPECT_EQ("0005\"/a/\"", Written(DirOf("/a")));
    m_Tree.MakeFolder("r");
    const KroYPathSpecDirA dir = DirOf(m_Tree.Path("r"));
    KroYPathSpecDirA back;
    EXPECT_EQ(0, back.Read(Written(dir).c_str()));
    EXPECT_TRUE(back == dir);
    EXPECT_TRUE(back.IsExistDirectory());

    const std::pair<const char*, int16_t> cases[] = {
        {"2005\"/a/\"", -1}, {"1005\"/b/\"", 0}, {"0009\"/a/\"", -1}, {"", -1}, {"00", -1},
        {"1003xyz0005\"/c/\"", 0}};
    for (const auto& [text, status] : cases) {
        KroYPathSpecDirA read = dir;
        EXPECT_EQ(status, read.Read(text)) << text;
        if (std::string(text).find("/c/") != std::string::npos)
            EXPECT_EQ("/c/", Text(read.GetString()));
        else
            EXPECT_FALSE(read.IsValid()) << text;
    }
}

TEST_F(Directory, DisplayStringCutsOnCharacterBoundaries)
{
    const KroYPathSpecDirA dir = DirOf("/none/abcdefghij/klmnopqrstuv/");  // 30 bytes
    EXPECT_EQ("...qrstuv/", Text(dir.GetDisplayString(10)));
    EXPECT_EQ("", Text(dir.GetDisplayString(2)));
    EXPECT_EQ("", Text(dir.GetDisplayString(0)));
    EXPECT_EQ("/none/abcdefghij/klmnopqrstuv/", Text(dir.GetDisplayString(-1)));
    EXPECT_EQ("/none/abcdefghij/klmnopqrstuv/", Text(dir.GetDisplayString(30)));
    // Two-byte and three-byte characters are never split: the tail starts after them.
    const KroYPathSpecDirA utf8 = DirOf("/none/\xC3\xA9\xE3\x81\x82/");
    EXPECT_EQ(".../", Text(utf8.GetDisplayString(5)));
    EXPECT_EQ("...\xE3\x81\x82/", Text(utf8.GetDisplayString(7)));

    // Shift-JIS text is cut on its own boundaries: 83 5C is one character.
    KroYPathSpecUnicode::ms_DefaultCodePage = KroZStringTypeDefine::CODEPAGE_SHIFT_JIS;
    const KroYPathSpecDirA sjis = DirOf("/none/a\x83\x5C\x83\x5C/");
    EXPECT_EQ("/none/a\x83\x5C\x83\x5C/", Text(sjis.GetString()));
    EXPECT_EQ("...\x83\x5C/", Text(sjis.GetDisplayString(6)));
    EXPECT_EQ(".../", Text(sjis.GetDisplayString(5)));
}

TEST_F(Directory, JoiningKeepsStepsInTheTextAndResolvesThem)
{
    m_Tree.MakeFolder("base/here");
    m_Tree.MakeFolder("base/x");
    const KroYPathSpecDirA here = DirOf(m_Tree.Path("base/here"));
    KroYPathSpecDirR up;
    up.Set("../x");
    const KroYPathSpecDirA sibling = here + up;
    EXPECT_EQ(Dir("base/here") + "../x/", Text(sibling.GetString()));
    EXPECT_EQ(m_Tree.Path("base/x"), sibling.GetOSXFSObject().GetFullPathUTF8String());
    EXPECT_TRUE(sibling.GetOSXFSObject().IsDirectory(true));

    up.Set("../y");
    const KroYPathSpecDirA missing = here + up;
    EXPECT_EQ(m_Tree.Path("base/y"), missing.GetOSXFSObject().GetFullPathUTF8String());
    EXPECT_FALSE(missing.IsExistDirectory());

    KroYPathSpecDirA grown = here;
    KroYPathSpecDirR down;
    down.Set("a/b");
    grown += down;
    EXPECT_EQ(Dir("base/here/a/b"), Text(grown.GetString()));
    EXPECT_FALSE(grown.IsExistDirectory());

    const KroYPathSpecA file = here + KroYPathSpecFile("n.jpg");
    EXPECT_EQ(m_Tree.Path("base/here/n.jpg"), Text(file.GetFullpathString()));
}

TEST_F(Directory, RecursiveCreation)
{
    KroYPathSpecDirA chain = DirOf(m_Tree.Path("c1/c2/c3"));
    EXPECT_EQ(1, chain.CreateDirectoryRecursive());
    EXPECT_TRUE(std::filesystem::is_directory(m_Tree.Path("c1/c2/c3")));
    EXPECT_TRUE(chain.IsExistDirectory());
    EXPECT_EQ(1, chain.CreateDirectoryRecursive());

    m_Tree.WriteFile("file", "x");
    KroYPathSpecDirA throughFile = DirOf(m_Tree.Path("file/sub"));
    EXPECT_EQ(0, throughFile.CreateDirectoryRecursive());
    KroYPathSpecDirA endsInFile = DirOf(m_Tree.Path("file"));
    EXPECT_EQ(0, endsInFile.CreateDirectoryRecursive());

    EXPECT_EQ(1, DirOf("/").CreateDirectoryRecursive());
    EXPECT_EQ(0, KroYPathSpecDirA().CreateDirectoryRecursive());
    KroYPathSpecDirA tooLong = DirOf(m_Tree.Path(std::string(256, 'n')));
    EXPECT_EQ(0, tooLong.CreateDirectoryRecursive());

    m_Tree.MakeFolder("real");
    m_Tree.MakeLink("link", m_Tree.Path("real"));
    KroYPathSpecDirA throughLink = DirOf(m_Tree.Path("link/made"));
    EXPECT_EQ(1, throughLink.CreateDirectoryRecursive());
    EXPECT_TRUE(std::filesystem::is_directory(m_Tree.Path("real/made")));
}

TEST_F(Directory, EmptinessAndRemoval)
{
    EXPECT_TRUE(DirOf(m_Tree.Path("missing")).IsEmptyDirA());
    m_Tree.MakeFolder("full");
    m_Tree.WriteFile("full/.hidden");
    KroYPathSpecDirA full = DirOf(m_Tree.Path("full"));
    EXPECT_FALSE(full.IsEmptyDirA());
    EXPECT_EQ(0, full.RemoveDirectory());
    EXPECT_TRUE(m_Tree.Exists("full/.hidden"));

    m_Tree.MakeFolder("empty");
    KroYPathSpecDirA empty = DirOf(m_Tree.Path("empty"));
    EXPECT_TRUE(empty.IsEmptyDirA());
    EXPECT_EQ(1, empty.RemoveDirectory());
    EXPECT_FALSE(m_Tree.Exists("empty"));

    unsigned char yes = 1;
    unsigned char no = 0;
    EXPECT_EQ(0, full.MakeEmpty(no, no));
    EXPECT_TRUE(m_Tree.Exists("full/.hidden"));
    EXPECT_EQ(1, full.MakeEmpty(yes, no));
    EXPECT_FALSE(m_Tree.Exists("full/.hidden"));
    EXPECT_TRUE(m_Tree.Exists("full"));
}

// A directory whose listing failed, which the emptiness test then reports as empty.
class UnlistableDirectory : public KroYPathSpecDirA {
public:
    bool IsEmptyDirA() const override { return true; }
};

TEST_F(Directory, AFolderReportedEmptyIsOnlyEverRemovedWhenEmpty)
{
    m_Tree.MakeFolder("held/inner");
    m_Tree.WriteFile("held/inner/keep", "x");
    UnlistableDirectory dir;
    dir.Set(m_Tree.Path("held").c_str());
    EXPECT_EQ(0, dir.RemoveDirectory());
    EXPECT_EQ("x", m_Tree.ReadFile("held/inner/keep"));
}

TEST_F(Directory, AFolderThatCannotBeListedIsNeverDeleted)
{
    m_Tree.MakeFolder("locked");
    m_Tree.WriteFile("locked/keep", "x");
    ASSERT_EQ(0, chmod(m_Tree.Path("locked").c_str(), 0300));
    {
        PermissionsBind bind;
        ASSERT_TRUE(bind.Holds());
        KroYPathSpecDirA locked = DirOf(m_Tree.Path("locked"));
        EXPECT_TRUE(locked.IsEmptyDirA());
        EXPECT_EQ(0, locked.RemoveDirectory());
    }
    chmod(m_Tree.Path("locked").c_str(), 0700);
    EXPECT_TRUE(m_Tree.Exists("locked/keep"));
}

TEST_F(Directory, DeltaFromABaseFolder)
{
    m_Tree.MakeFolder("a/b.d/c");
    const KroYPathSpecDirA deep = DirOf(m_Tree.Path("a/b.d/c"));
    KroYPathSpecDirR delta;
    delta.Set("unchanged");
    EXPECT_EQ(1, deep.GetDelta(deep, delta));
    EXPECT_EQ("unchanged/", Text(delta.GetString()));
    EXPECT_EQ(0, deep.GetDelta(DirOf(m_Tree.Path("a")), delta));
    EXPECT_EQ("b.d/c/", Text(delta.GetString()));
    EXPECT_EQ(-1, deep.GetDelta(DirOf(m_Tree.Path("elsewhere")), delta));
    EXPECT_EQ("b.d/c/", Text(delta.GetString()));

    // Folders that do not exist are walked by their text.
    const KroYPathSpecDirA text = DirOf("/none/p/q/r");
    EXPECT_EQ(0, text.GetDelta(DirOf("/none/p"), delta));
    EXPECT_EQ("q/r/", Text(delta.GetString()));
    EXPECT_EQ(-1, text.GetDelta(DirOf("/other"), delta));
}

TEST_F(Directory, NamesPartsAndParents)
{
    // A '\' is a character of a name here: a name the file system gives keeps it. (Texts
    // that callers give still take it for a separator.)
    m_Tree.MakeFolder("p/back\\slash");
    FSRef ref;
    ASSERT_EQ(noErr, FSPathMakeRef(m_Tree.Path("p/back\\slash").c_str(), &ref, nullptr));
    KroYPathSpecDirA dir;
    dir.Set(ref);
    EXPECT_TRUE(dir.IsExistDirectory());
    EXPECT_EQ(Dir("p/back\\slash"), Text(dir.GetString()));
    EXPECT_EQ("back\\slash", Text(static_cast<KroYPathSpecFolder>(dir).GetFolderName()));
    EXPECT_EQ("back\\slash", Text(dir.GetFolderName().GetFileName()));
    EXPECT_EQ(Dir("p"), Text(dir.GetParent().GetString()));
    EXPECT_EQ(m_Tree.Path("p/back\\slash"), Text(dir.Xfer2PathSpecA().GetFullpathString()));
    EXPECT_EQ("back\\slash", Text(dir.GetDisplayName()));
    EXPECT_EQ(m_Tree.Path("p/back\\slash"), std::string(dir.GetFileAccessObjectSlash()));

    const KroYPathSpecDirA missing = DirOf("/none/x");
    EXPECT_EQ("\\none\\x", std::string(missing.GetFileAccessObject()));
    EXPECT_EQ("\\none\\x", Text(missing.GetDisplayName()));
    EXPECT_EQ(-1, missing.GetDriveNumber());
    EXPECT_EQ(-1, missing.GetAvailableBytes());
    EXPECT_FALSE(missing.IsRootDirectory());
    EXPECT_TRUE(DirOf("/").IsRootDirectory());
    EXPECT_FALSE(DirOf(m_Tree.Root()).IsRootDirectory());
}

TEST_F(Directory, OtherWaysOfSetting)
{
    m_Tree.MakeFolder("s");
    KroYPathSpecDirA dir;
    EXPECT_EQ(1, dir.Set(static_cast<FSRef const*>(nullptr)));
    EXPECT_EQ(-1, dir.Set(static_cast<CFURLRef>(nullptr)));
    FSRef ref;
    ASSERT_EQ(noErr, FSPathMakeRef(m_Tree.Path("s").c_str(), &ref, nullptr));
    EXPECT_EQ(0, dir.Set(ref));
    EXPECT_EQ(Dir("s"), Text(dir.GetString()));

    const std::string path = m_Tree.Path("s");
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path.c_str()),
                                                           static_cast<CFIndex>(path.size()), true);
    KroYPathSpecDirA fromURL;
    EXPECT_EQ(0, fromURL.Set(url));
    CFRelease(url);
    EXPECT_TRUE(fromURL == dir);

    CFStringRef nowhere = CFStringCreateWithCString(nullptr, "/none/a/b", kCFStringEncodingUTF8);
    KroYPathSpecDirA onlyString;
    EXPECT_EQ(0, onlyString.Set(nowhere));
    CFRelease(nowhere);
    EXPECT_TRUE(onlyString.IsValid());
    EXPECT_EQ("/none/a/b", Text(onlyString.GetString()));
    EXPECT_FALSE(onlyString == dir);
    onlyString.Reset();
    EXPECT_FALSE(onlyString.IsValid());

    const ProcessSerialNumber self{0, kCurrentProcess};
    KroYPathSpecDirA application;
    EXPECT_EQ(0, application.Set(self));
    EXPECT_TRUE(application.IsExistDirectory());
    const ProcessSerialNumber other{0, 12345};
    EXPECT_EQ(-1, application.Set(other));
    EXPECT_TRUE(KroYPathSpecDirA::GetFrameWorkDirA().GetString().IsEmpty());
}

TEST_F(Directory, EqualityOfEmptyTextAndResolvedDirectories)
{
    EXPECT_TRUE(KroYPathSpecDirA() == KroYPathSpecDirA());
    EXPECT_FALSE(KroYPathSpecDirA() == DirOf("/none/x"));
    EXPECT_TRUE(DirOf("/none/x") != DirOf("/none/y"));
    m_Tree.MakeFolder("e");
    EXPECT_TRUE(DirOf(m_Tree.Path("e")) == DirOf(m_Tree.Path("e") + "/"));
    EXPECT_FALSE(DirOf(m_Tree.Path("e")) == DirOf(m_Tree.Root()));
}

TEST_F(Directory, WriteProbe)
{
    const KroYPathSpecDirA dir = DirOf(m_Tree.Root());
    EXPECT_EQ(0, dir.IsWritable());
    EXPECT_TRUE(std::filesystem::is_empty(m_Tree.Root()));
    m_Tree.WriteFile("$$$KRO_WrChk01.$$$", "left by a failed run");
    EXPECT_EQ(0, dir.IsWritable());
    EXPECT_TRUE(std::filesystem::is_empty(m_Tree.Root()));
    EXPECT_EQ(-2, DirOf("/proc").IsWritable());
}

} // namespace
