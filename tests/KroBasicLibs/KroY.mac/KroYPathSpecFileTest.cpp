#include "KroYPathSpecFile.h"

#include <gtest/gtest.h>
#include <string>

#include "CFStringOperations.h"
#include "KroYPathSpecR.h"
#include "PathSpecTestSupport.h"

namespace {

class FileName : public PathSpecEngineStarted {};

CFStringRef MakeCF(const char* text)
{
    return CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8);
}

TEST_F(FileName, SplitAsTextDiffersFromSplitAsStringOfTheSystem)
{
    struct Case {
        const char* name;
        const char* textBase;
        const char* textKind;
        const char* refBase;
        const char* refKind;
    };
    const Case cases[] = {
        {"IMG_0001.JPG", "IMG_0001", ".JPG", "IMG_0001", ".JPG"},
        {"a.tif.bak", "a.tif", ".bak", "a.tif", ".bak"},
        {"noext", "noext", "", "noext", ""},
        {".profile", "", ".profile", ".profile", ""},
        {"name.", "name", ".", "name.", ""},
        {"\xC3\xA9t\xC3\xA9.nef", "\xC3\xA9t\xC3\xA9", ".nef", "\xC3\xA9t\xC3\xA9", ".nef"},
    };
    for (const Case& c : cases) {
        KroYPathSpecFile asText(c.name);
        EXPECT_EQ(c.textBase, Text(asText.GetBaseName())) << c.name;
        EXPECT_EQ(c.textKind, Text(asText.GetKind().GetKindString())) << c.name;
        EXPECT_EQ(c.name, Text(asText.GetFileName())) << c.name;

        CFStringRef ref = MakeCF(c.name);
        KroYPathSpecFile asRef(ref);
        const CFIndex units = CFStringGetLength(ref);
        CFRelease(ref);
        EXPECT_EQ(c.refBase, Text(asRef.GetBaseName())) << c.name;
        EXPECT_EQ(c.refKind, Text(asRef.GetKind().GetKindString())) << c.name;
        EXPECT_EQ(c.name, Text(asRef.GetFileName())) << c.name;
        EXPECT_EQ(units, CFStringGetLength(asRef.GetFileNameRef())) << c.name;
    }
    EXPECT_EQ(101, KroYPathSpecFile("IMG_0001.JPG").GetKind().GetFileKindID());
}

TEST_F(FileName, BaseNameAndKindChangeSeparately)
{
    KroYPathSpecFile file("photo.jpg");
    file.SetAppFileKindID(static_cast<KroZPathSpecTypeDefine::_APPFILEKIND_ID>(241));
    file.SetBaseName("other\\name");
    EXPECT_EQ("other\\name.jpg", Text(file.GetFileName()));
    EXPECT_EQ(241, file.GetAppFileKindID());
    file.SetFileName("plain");
    EXPECT_EQ("plain", Text(file.GetFileName()));
    EXPECT_EQ(-1, file.GetAppFileKindID());
    EXPECT_TRUE(file.GetKind().GetKindString().IsEmpty());
    file.SetFileName("x.TIF");
    file.MakeLowerKind();
    EXPECT_EQ("x.tif", Text(file.GetFileName()));
    file.Reset();
    EXPECT_FALSE(file.IsValid());
    EXPECT_TRUE(file.GetFileName().IsEmpty());
}

TEST_F(FileName, NamesCompareWithoutCase)
{
    EXPECT_TRUE(KroYPathSpecFile("a.JPG") == KroYPathSpecFile("a.jpg"));
    EXPECT_TRUE(KroYPathSpecFile("ABC.jpg") == KroYPathSpecFile("abc.jpg"));
    EXPECT_TRUE(KroYPathSpecFile("a.tif") != KroYPathSpecFile("a.tiff"));
    EXPECT_TRUE(KroYPathSpecFile("a.tif") != KroYPathSpecFile("b.tif"));
}

TEST_F(FileName, DisplayStringShrinksToTheExtension)
{
    const KroYPathSpecFile file("image.tif");
    for (int width : {1, 2, 3, 4})
        EXPECT_EQ(".tif", Text(file.GetDisplayString(width))) << width;
    for (int width : {-1, 0, 5, 9, 100})
        EXPECT_EQ("image.tif", Text(file.GetDisplayString(width))) << width;
}

TEST_F(FileName, FolderNamesAndRelativeDirectories)
{
    EXPECT_EQ("photos/", Text(KroYPathSpecFile("photos.jpg").Xfer2PathSpecDirR().GetString()));

    KroYPathSpecFolder folder;
    folder.Set("2024.06 trip");
    EXPECT_EQ("2024.06 trip", Text(folder.GetFolderName()));
    EXPECT_TRUE(folder.GetKind().GetKindString().IsEmpty());

    KroYPathSpecDirR dir;
    dir.Set("a\\b");
    EXPECT_EQ("a/b/", Text(dir.GetString()));
    KroYPathSpecDirR one;
    one.Read("x");
    KroYPathSpecDirR two;
    two.Set(KroZString("y"));
    EXPECT_EQ("x/y/", Text((one + two).GetString()));
    one += two;
    KroZString written;
    one.Write(&written);
    EXPECT_EQ("x/y/", Text(written));

    const KroYPathSpecR relative = one + KroYPathSpecFile("n.jpg");
    relative.Write(&written);
    EXPECT_EQ("x/y/n.jpg", Text(written));
}

} // namespace
