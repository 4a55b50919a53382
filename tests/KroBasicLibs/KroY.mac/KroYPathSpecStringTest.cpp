#include "KroYPathSpecString.h"

#include <gtest/gtest.h>
#include <string>

#include "CFStringOperations.h"
#include "PathSpecTestSupport.h"
#include "PlatformFileTempTree.h"

using CP = KroZStringTypeDefine;

namespace {

CFStringRef MakeCF(const char* text)
{
    return CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8);
}

TEST(PathSpecCodePage, LatchesTheDefaultInForceAtFirstUse)
{
    const int saved = KroYPathSpecUnicode::ms_DefaultCodePage.exchange(CP::CODEPAGE_SYSTEM);
    KroYPathSpecString usedLater;
    KroYPathSpecString usedBefore;
    EXPECT_EQ(CP::CODEPAGE_SYSTEM, usedBefore.GetCodePage());
    KroYPathSpecUnicode::ms_DefaultCodePage = CP::CODEPAGE_UTF8;
    EXPECT_EQ(CP::CODEPAGE_UTF8, usedLater.GetCodePage());
    EXPECT_EQ(CP::CODEPAGE_SYSTEM, usedBefore.GetCodePage());
    // A copy takes the latched code page with it; assignment of the base copies only that.
    KroYPathSpecString copy(usedBefore);
    EXPECT_EQ(CP::CODEPAGE_SYSTEM, copy.GetCodePage());
    copy.KroYPathSpecBase::operator=(usedLater);
    EXPECT_EQ(CP::CODEPAGE_UTF8, copy.GetCodePage());
    KroYPathSpecUnicode::ms_DefaultCodePage = saved;
}

class PathString : public PathSpecEngineStarted {};

TEST_F(PathString, SettersNormaliseSeparators)
{
    const std::pair<const char*, const char*> withSlash[] = {{"a\\b", "a/b/"}, {"a/", "a/"}, {"a\\", "a/"}, {"", ""}};
    for (const auto& [in, expected] : withSlash) {
        KroYPathSpecString s;
        EXPECT_EQ(0, s.SetStringWithSlush(in));
        EXPECT_EQ(expected, Text(s.GetString())) << in;
        EXPECT_EQ(CP::CODEPAGE_UTF8, s.GetString().GetCodePage());
    }
    KroYPathSpecString s;
    s.SetStringNoConvertSlash("a\\b");
    EXPECT_EQ("a\\b", Text(s.GetString()));
    s.SetString(KroZString("c\\d"));
    EXPECT_EQ("c/d", Text(s.GetString()));
    s.SetString(static_cast<char const*>(nullptr));
    EXPECT_FALSE(s.IsValid());
}

TEST_F(PathString, TheTwoFormsAreMadeFromEachOtherOnDemand)
{
    KroYPathSpecString s("/a/b");
    EXPECT_EQ(nullptr, s.GetStringRef(0));
    CFStringRef made = s.GetStringRef(1);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(made, s.GetStringRef(0));
    EXPECT_EQ(4, CFStringGetLength(made));

    CFStringRef name = MakeCF("/\xC3\xA9t\xC3\xA9");
    s.SetStringRef(name);
    CFRelease(name);
    EXPECT_TRUE(s.KroYPathSpecString::IsValid());
    EXPECT_EQ("/\xC3\xA9t\xC3\xA9", Text(s.GetString()));

    CFStringRef empty = CFStringCreateWithCharacters(nullptr, nullptr, 0);
    KroYPathSpecString onlyEmpty;
    onlyEmpty.SetStringRef(empty);
    CFRelease(empty);
    EXPECT_TRUE(onlyEmpty.IsValid());
    onlyEmpty.DeleteInstance();
    EXPECT_FALSE(onlyEmpty.IsValid());
}

TEST_F(PathString, TextsCompareWithoutCaseStringsOfTheSystemExactly)
{
    KroYPathSpecString upper("/A/b");
    KroYPathSpecString lower("/a/B");
    EXPECT_TRUE(upper == lower);

    CFStringRef a = MakeCF("/A/b");
    CFStringRef b = MakeCF("/a/B");
    KroYPathSpecString refUpper;
    KroYPathSpecString refLower;
    refUpper.SetStringRef(a);
    refLower.SetStringRef(b);
    EXPECT_FALSE(refUpper == refLower);
    EXPECT_TRUE(refUpper == upper);   // text made a string, compared exactly
    EXPECT_FALSE(refUpper == lower);
    EXPECT_FALSE(KroYPathSpecString() == refUpper);
    EXPECT_TRUE(KroYPathSpecString() == KroYPathSpecString());
    KroYPathSpecString copied(refUpper);
    EXPECT_TRUE(copied == refUpper);
    CFRelease(a);
    CFRelease(b);
}

TEST_F(PathString, RecordDigitsAndFolderLookUp)
{
    EXPECT_EQ(35, ConvAscii2Hex4PathSpec("z"));
    EXPECT_EQ(35, ConvAscii2Hex4PathSpec("Z"));
    EXPECT_EQ(9, ConvAscii2Hex4PathSpec("9"));
    EXPECT_EQ(255, ConvAscii2Hex4PathSpec("-"));
    EXPECT_EQ("G", Text(ConvHex2Ascii4PathSpec(16)));
    EXPECT_EQ(" ", Text(ConvHex2Ascii4PathSpec(36)));

    PlatformFileTempTree tree;
    tree.MakeFolder("sub");
    FSRef folder;
    ASSERT_EQ(noErr, FSPathMakeRef(tree.Root().c_str(), &folder, nullptr));
    FSRef found;
    CFStringRef sub = MakeCF("sub");
    CFStringRef missing = MakeCF("none");
    CFStringRef tooLong = MakeCF(std::string(256, 'n').c_str());
    EXPECT_TRUE(AddDirR(folder, sub, found));
    EXPECT_EQ(tree.Path("sub"), found.path);
    EXPECT_FALSE(AddDirR(folder, missing, found));
    EXPECT_FALSE(AddDirR(folder, tooLong, found));
    CFRelease(sub);
    CFRelease(missing);
    CFRelease(tooLong);
}

} // namespace
