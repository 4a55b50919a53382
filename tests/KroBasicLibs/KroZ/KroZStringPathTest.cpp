#include "KroZString.h"

#include <gtest/gtest.h>

#include <string>

#include "StringsTextFixtures.h"

namespace {

using CP = KroZStringTypeDefine;
using strings_test::PinnedEncodings;

constexpr CP::_CODEPAGE kSJIS = CP::CODEPAGE_SHIFT_JIS;
constexpr CP::_CODEPAGE kUTF8 = CP::CODEPAGE_UTF8;

class KroZStringPathTest : public ::testing::Test {
protected:
    PinnedEncodings m_encodings{CP::CODEPAGE_UTF8, kCFStringEncodingUTF8};
};

// 0x95 0x5C (a kanji whose second byte is a backslash) and 0x83 0x5C (katakana SO) are the
// Shift-JIS characters that break byte-wise path code. U+3042 in UTF-8 (E3 81 82) ends in a
// byte that the Shift-JIS rule takes for a lead byte.
TEST_F(KroZStringPathTest, RemoveAndAppendLastSeparator)
{
    struct {
        CP::_CODEPAGE codePage;
        const char* path;
        const char* removed;
        const char* appended;
    } const cases[] = {
        {kUTF8, "/", "/", "/"},
        {kUTF8, "a/", "a", "a/"},
        {kUTF8, "a\\", "a", "a\\"},
        {kUTF8, "dir", "dir", "dir\\"},
        {kUTF8, "d", "d", "d"},
        {kUTF8, "", "", ""},
        {kUTF8, "\\\\server\\", "\\\\server", "\\\\server\\"},
        {kSJIS, "dir\\\x95\x5C", "dir\\\x95\x5C", "dir\\\x95\x5C\\"},
        {kSJIS, "\x83\x5C\\", "\x83\x5C", "\x83\x5C\\"},
        {kSJIS, "\x83\x5C/", "\x83\x5C", "\x83\x5C/"},
        {CP::CODEPAGE_UNISHIFTJIS, "\x96\xA5\xEE\xB5\\", "\x96\xA5\xEE\xB5", "\x96\xA5\xEE\xB5\\"},
        {kUTF8, "\xE3\x81\x82\\", "\xE3\x81\x82", "\xE3\x81\x82\\"},
        {kUTF8, "x\xE3\x81\x82\\", "x\xE3\x81\x82", "x\xE3\x81\x82\\"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.path);
        KroZString removed = KroZString::RemoveLastBackSlash(c.path, c.codePage);
        EXPECT_STREQ(removed, c.removed);
        EXPECT_EQ(removed.GetCodePage(), c.codePage);
        KroZString appended = KroZString::AppendLastBackSlash(c.path, c.codePage);
        EXPECT_STREQ(appended, c.appended);
        EXPECT_EQ(appended.GetCodePage(), CP::CODEPAGE_UTF8);
    }
}

TEST_F(KroZStringPathTest, SystemCodePageFollowsThePinnedEncoding)
{
    PinnedEncodings sjis(CP::CODEPAGE_UTF8, kTextEncodingDOSJapanese);
    EXPECT_STREQ(KroZString::RemoveLastBackSlash("a\\\x95\x5C", CP::CODEPAGE_SYSTEM), "a\\\x95\x5C");
    EXPECT_STREQ(KroZString::BaseName("a\\\x95\x5C" "b", CP::CODEPAGE_UNSET), "\x95\x5C" "b");
}

TEST_F(KroZStringPathTest, BaseNameAndFileName)
{
    struct {
        CP::_CODEPAGE codePage;
        const char* path;
        const char* base;
        const char* nameWithExt;
        const char* nameWithoutExt;
    } const cases[] = {
        {kUTF8, "a/b/c.jpg", "c.jpg", "c.jpg", "c"},
        {kUTF8, "name", "name", "name", "name"},
        {kUTF8, "a/b/", "", "b", "b"},
        {kUTF8, "a/.prof", ".prof", ".prof", ""},
        {kUTF8, "a/x.", "x.", "x.", "x."},
        {kUTF8, "a\\b.tar.gz", "b.tar.gz", "b.tar.gz", "b.tar"},
        {kSJIS, "dir\\\x95\x5C.jpg", "\x95\x5C.jpg", "\x95\x5C.jpg", "\x95\x5C"},
        {kSJIS, "\x95\x5C\x83\x5C", "\x95\x5C\x83\x5C", "\x95\x5C\x83\x5C", "\x95\x5C\x83\x5C"},
        {kUTF8, "\xE3\x81\x82/x", "x", "x", "x"},
        {kUTF8, "\xE3\x81\x82\\\xE3\x81\x82", "\xE3\x81\x82", "\xE3\x81\x82", "\xE3\x81\x82"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_STREQ(KroZString::BaseName(c.path, c.codePage), c.base);
        KroZString full = KroZString::GetFileName(c.path, 0, c.codePage);
        EXPECT_STREQ(full, c.nameWithExt);
        EXPECT_EQ(full.GetCodePage(), c.codePage);
        EXPECT_STREQ(KroZString::GetFileName(c.path, 1, c.codePage), c.nameWithoutExt);
    }
    EXPECT_EQ(KroZString::BaseName(nullptr, kUTF8), nullptr);
    const char* path = "a/b/";
    EXPECT_EQ(KroZString::BaseName(path, kUTF8), path + 4);
}

TEST_F(KroZStringPathTest, ExtensionName)
{
    EXPECT_STREQ(KroZString::GetExtName("a/b.JPG", 1, kUTF8), ".JPG");
    EXPECT_STREQ(KroZString::GetExtName("a/b.JPG", 0, kUTF8), "JPG");
    EXPECT_STREQ(KroZString::GetExtName("a/b", 1, kUTF8), "");
    EXPECT_STREQ(KroZString::GetExtName("a/b.", 1, kUTF8), "");
    EXPECT_STREQ(KroZString::GetExtName("a.d/b", 1, kUTF8), "");
    EXPECT_EQ(KroZString::GetExtName("a/b.tif", 0, CP::CODEPAGE_SYSTEM).GetCodePage(), CP::CODEPAGE_SYSTEM);
}

TEST_F(KroZStringPathTest, ExtensionIsConvertedFromTheSystemEncoding)
{
    PinnedEncodings sjis(CP::CODEPAGE_UTF8, kTextEncodingDOSJapanese);
    EXPECT_STREQ(KroZString::GetExtName("dir\\file.\x95\x5C", 1, kUTF8), ".表");
    EXPECT_STREQ(KroZString::GetExtName("dir\\file.\x95\x5C", 0, kSJIS), "\x95\x5C");
}

} // namespace
