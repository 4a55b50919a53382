#include "KroZUnicode.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "KroZStringUni16.h"
#include "StringsTextFixtures.h"

namespace {

using CP = KroZStringTypeDefine;
using strings_test::PinnedEncodings;

std::vector<unsigned short> Units(KroZStringUni16 const& uni)
{
    return std::vector<unsigned short>(uni.GetString(), uni.GetString() + uni.GetLength());
}

class KroZUnicodeTest : public ::testing::Test {
protected:
    PinnedEncodings m_encodings{CP::CODEPAGE_UTF8, kCFStringEncodingUTF8};
};

TEST_F(KroZUnicodeTest, UniShiftJISVectors)
{
    struct {
        std::vector<unsigned short> units;
        const char* form;
    } const cases[] = {
        {{0x0041, 0x00E9}, "\x41\x90\xA0\xEE\xB9"},
        {{0x65E5}, "\x96\xA5\xEE\xB5"},
        {{0x005C, 0x002F}, "\\/"},
        {{0xFFFF, 0x0080}, "\x9F\xAF\xEF\xBF\x90\xA0\xE8\xB0"},
        {{0xD83D, 0xDE00}, "\x9D\xA8\xE3\xBD\x9D\xAE\xE0\xB0"},  // surrogates travel as units
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.form);
        std::vector<unsigned short> terminated = c.units;
        terminated.push_back(0);
        KroZString plain;
        EXPECT_EQ(KroZUnicode::Unicode2MBCS(&plain, terminated.data(), 1, CP::CODEPAGE_UNISHIFTJIS), 0);
        EXPECT_STREQ(plain, c.form);
        EXPECT_EQ(plain.GetCodePage(), CP::CODEPAGE_UNISHIFTJIS);

        KroZString marked;
        EXPECT_EQ(KroZUnicode::Unicode2MarkedUniShiftJIS(&marked, terminated.data()), 0);
        EXPECT_EQ(std::string(marked), std::string("\x01") + c.form);
        EXPECT_TRUE(KroZUnicode::IsMarkedUniShiftJIS(marked));

        KroZStringUni16 decoded;
        EXPECT_EQ(KroZUnicode::UniShiftJIS2Unicode(&decoded, plain), 0);
        EXPECT_EQ(Units(decoded), c.units);
        KroZStringUni16 decodedMarked;
        EXPECT_EQ(KroZUnicode::MarkedUniShiftJIS2Unicode(&decodedMarked, marked), 0);
        EXPECT_EQ(Units(decodedMarked), c.units);
    }
}

TEST_F(KroZUnicodeTest, InvalidGroupsLeaveTheTargetAlone)
{
    const unsigned short before[] = {'o', 'l', 'd', 0};
    for (const char* bad : {"\x90\x41\xEE\xB9", "\x90\xA0\xEE", "ab\x90\xA0\xEE\xC9", "\x80", "\xFF\xAF\xEF\xBF"}) {
        KroZStringUni16 uni;
        ASSERT_EQ(uni.Set(before), 0);
        EXPECT_EQ(KroZUnicode::UniShiftJIS2Unicode(&uni, bad), -1) << bad;
        EXPECT_EQ(Units(uni), (std::vector<unsigned short>{'o', 'l', 'd'}));
    }
    KroZStringUni16 uni;
    EXPECT_EQ(KroZUnicode::MarkedUniShiftJIS2Unicode(&uni, "\x01"), 0);
    EXPECT_EQ(uni.GetLength(), 0);
    EXPECT_EQ(KroZUnicode::MarkedUniShiftJIS2Unicode(&uni, ""), 0);
    ASSERT_EQ(uni.Set(before), 0);
    EXPECT_EQ(KroZUnicode::MarkedUniShiftJIS2Unicode(&uni, "abc"), -10001);
    EXPECT_EQ(uni.GetLength(), 3);
    EXPECT_EQ(KroZUnicode::MarkedUniShiftJIS2Unicode(nullptr, nullptr), -10001);
    EXPECT_FALSE(KroZUnicode::IsMarkedUniShiftJIS(nullptr));

    KroZString target("keep", 0x7FFFFFFF, CP::CODEPAGE_UTF8);
    EXPECT_EQ(KroZUnicode::MarkedUniShiftJIS2MBCS(&target, "no mark", CP::CODEPAGE_SYSTEM), -10001);
    EXPECT_EQ(KroZUnicode::MarkedUniShiftJIS2MBCS(&target, "\x01\x90\x41", CP::CODEPAGE_SYSTEM), -1);
    EXPECT_STREQ(target, "keep");
    EXPECT_EQ(target.GetCodePage(), CP::CODEPAGE_UTF8);
    EXPECT_EQ(KroZUnicode::MarkedUniShiftJIS2MBCS(&target, "\x01" "A\x90\xA0\xEE\xB9", CP::CODEPAGE_UTF8), 0);
    EXPECT_STREQ(target, "Aé");
}

TEST_F(KroZUnicodeTest, MBCS2UnicodeReadsTheMarkOnlyForTheSystemCodePage)
{
    KroZStringUni16 uni;
    EXPECT_EQ(KroZUnicode::MBCS2Unicode(&uni, "\x01\x90\xA0\xEE\xB9", CP::CODEPAGE_SYSTEM), 0);
    EXPECT_EQ(Units(uni), (std::vector<unsigned short>{0x00E9}));
    // Read as system-encoding (UTF-8) bytes the same text is malformed.
    EXPECT_EQ(KroZUnicode::MBCS2Unicode(&uni, "\x01\x90\xA0\xEE\xB9", CP::CODEPAGE_UNISHIFTJIS), -1);
    EXPECT_EQ(KroZUnicode::MBCS2Unicode(&uni, "\x01" "ab", CP::CODEPAGE_UNISHIFTJIS), 0);
    EXPECT_EQ(Units(uni), (std::vector<unsigned short>{1, 'a', 'b'}));
    EXPECT_EQ(KroZUnicode::MBCS2Unicode(&uni, "", CP::CODEPAGE_UTF8), 0);
    EXPECT_EQ(uni.GetLength(), 0);
    EXPECT_EQ(KroZUnicode::MBCS2Unicode(nullptr, "x", CP::CODEPAGE_UTF8), -1);
}

TEST_F(KroZUnicodeTest, MBCS2MBCSCopiesOrConvertsAndFailsCleanly)
{
    PinnedEncodings sjis(CP::CODEPAGE_UTF8, kTextEncodingDOSJapanese);
    KroZString dst("old", 0x7FFFFFFF, CP::CODEPAGE_UTF8);
    EXPECT_EQ(KroZUnicode::MBCS2MBCS(&dst, CP::CODEPAGE_SYSTEM, "\xFF\xFE", CP::CODEPAGE_SYSTEM, 1), 0);
    EXPECT_STREQ(dst, "\xFF\xFE");
    EXPECT_EQ(dst.GetCodePage(), CP::CODEPAGE_UTF8) << "a copy leaves the label";
    EXPECT_EQ(KroZUnicode::MBCS2MBCS(&dst, CP::CODEPAGE_UNSET, "raw", CP::CODEPAGE_SYSTEM, 1), 0);
    EXPECT_EQ(dst.GetCodePage(), CP::CODEPAGE_SYSTEM);
    EXPECT_EQ(KroZUnicode::MBCS2MBCS(&dst, CP::CODEPAGE_UTF8, "\xFF", CP::CODEPAGE_UNSET, 1), 0);
    EXPECT_STREQ(dst, "\xFF");

    KroZString target("old", 0x7FFFFFFF, CP::CODEPAGE_UTF8);
    EXPECT_EQ(KroZUnicode::MBCS2MBCS(&target, CP::CODEPAGE_SYSTEM, "☃", CP::CODEPAGE_UTF8, 1), -1);
    EXPECT_STREQ(target, "old");
    EXPECT_EQ(target.GetCodePage(), CP::CODEPAGE_UTF8) << "a failed conversion keeps the label too";

    EXPECT_EQ(KroZUnicode::MBCS2MBCS(&target, CP::CODEPAGE_SYSTEM, "表示", CP::CODEPAGE_UTF8, 1), 0);
    EXPECT_STREQ(target, "\x95\x5C\x8E\xA6");
    EXPECT_EQ(target.GetCodePage(), CP::CODEPAGE_SYSTEM);

    EXPECT_EQ(KroZUnicode::MBCS2MBCS(&target, CP::CODEPAGE_UNISHIFTJIS, "Aé", CP::CODEPAGE_UTF8, 1), 0);
    EXPECT_STREQ(target, "A\x90\xA0\xEE\xB9");
    EXPECT_EQ(target.GetCodePage(), CP::CODEPAGE_UNISHIFTJIS);
    KroZString back;
    EXPECT_EQ(KroZUnicode::MBCS2MBCS(&back, CP::CODEPAGE_SHIFT_JIS, "\x96\xA5\xEE\xB5", CP::CODEPAGE_UNISHIFTJIS, 1), 0);
    EXPECT_STREQ(back, "\x93\xFA");  // U+65E5 in CP932
}

TEST_F(KroZUnicodeTest, Unicode2MBCSLabelsOnlyOnSuccess)
{
    const unsigned short snowman[] = {0x2603, 0};
    KroZString dst("kept", 0x7FFFFFFF, CP::CODEPAGE_UTF8);
    EXPECT_EQ(KroZUnicode::Unicode2MBCS(&dst, snowman, 1, CP::CODEPAGE_WINDOWS_LATIN1), -1);
    EXPECT_STREQ(dst, "kept");
    EXPECT_EQ(dst.GetCodePage(), CP::CODEPAGE_UTF8);
    EXPECT_EQ(KroZUnicode::Unicode2MBCS(&dst, snowman, 1, CP::CODEPAGE_UTF8), 0);
    EXPECT_STREQ(dst, "☃");
    EXPECT_EQ(KroZUnicode::Unicode2MBCS(&dst, nullptr, 1, CP::CODEPAGE_MAC_ROMAN), 0);
    EXPECT_STREQ(dst, "");
    EXPECT_EQ(dst.GetCodePage(), CP::CODEPAGE_MAC_ROMAN);
    EXPECT_EQ(KroZUnicode::Unicode2MBCS(nullptr, snowman, 1, CP::CODEPAGE_UTF8), -1);
}

TEST_F(KroZUnicodeTest, WideAndMultiByteRespectTheirRoom)
{
    const unsigned short text[] = {0x8868, 0x793A, 0};  // 表示
    char bytes[7];
    EXPECT_EQ(KroZUnicode::WideCharToMultiByte(text, bytes, 6, 1, CP::CODEPAGE_UTF8, 0), -1);
    EXPECT_EQ(KroZUnicode::WideCharToMultiByte(text, bytes, 7, 1, CP::CODEPAGE_UTF8, 0), 0);
    EXPECT_STREQ(bytes, "表示");

    unsigned short units[3];
    int count = -1;
    EXPECT_EQ(KroZUnicode::MultiByteToWideChar("表示", units, 4, &count, CP::CODEPAGE_UTF8, 0), -1);
    EXPECT_EQ(KroZUnicode::MultiByteToWideChar("表示", units, 6, &count, CP::CODEPAGE_UTF8, 0), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(units[0], 0x8868);
    EXPECT_EQ(units[2], 0);
    EXPECT_EQ(KroZUnicode::MultiByteToWideChar("\xC3\x28", units, 6, &count, CP::CODEPAGE_UTF8, 0), -1);
}

TEST_F(KroZUnicodeTest, CodePagesAgreeWithIconvTool)
{
    if (!strings_test::IconvToolAvailable())
        GTEST_SKIP() << "iconv(1) is not installed";
    struct {
        CP::_CODEPAGE codePage;
        const char* iconvName;
        const char* utf8;
    } const cases[] = {
        {CP::CODEPAGE_SHIFT_JIS, "CP932", "ファイル名 ①②"},
        {CP::CODEPAGE_SHIFT_JIS, "CP932", "snow ☃"},
        {CP::CODEPAGE_MAC_ROMAN, "MACINTOSH", "Ωmega ≠ café"},
        {CP::CODEPAGE_MAC_ROMAN, "MACINTOSH", "表"},
        {CP::CODEPAGE_WINDOWS_LATIN1, "CP1252", "€uro œuvre"},
        {CP::CODEPAGE_WINDOWS_LATIN1, "CP1252", "Ω"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.iconvName) + ": " + c.utf8);
        const std::optional<std::string> reference = strings_test::RunIconvTool("UTF-8", c.iconvName, c.utf8);
        KroZString out("unchanged", 0x7FFFFFFF, CP::CODEPAGE_UTF8);
        const int16_t status = KroZUnicode::MBCS2MBCS(&out, c.codePage, c.utf8, CP::CODEPAGE_UTF8, 1);
        EXPECT_EQ(status == 0, reference.has_value());
        if (!reference)
            continue;
        EXPECT_EQ(std::string(out), *reference);
        KroZString back;
        EXPECT_EQ(KroZUnicode::MBCS2MBCS(&back, CP::CODEPAGE_UTF8, out, c.codePage, 1), 0);
        EXPECT_STREQ(back, c.utf8);
    }
}

TEST_F(KroZUnicodeTest, CoreFoundationBridges)
{
    CFStringRef string = KroZUnicode::CreateStringRefWithMBCS("表示", CP::CODEPAGE_UTF8);
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(CFStringGetLength(string), 2);
    KroZString back = KroZUnicode::StringRef2MBCS(string, CP::CODEPAGE_SYSTEM);
    EXPECT_STREQ(back, "表示");
    EXPECT_EQ(back.GetCodePage(), CP::CODEPAGE_UTF8) << "labelled with the engine default";
    {
        PinnedEncodings sjis(CP::CODEPAGE_UTF8, kTextEncodingDOSJapanese);
        EXPECT_STREQ(KroZUnicode::StringRef2MBCS(string, CP::CODEPAGE_SYSTEM), "\x95\x5C\x8E\xA6");
    }
    CFRelease(string);
    EXPECT_EQ(KroZUnicode::CreateStringRefWithMBCS("\xC3\x28", CP::CODEPAGE_UTF8), nullptr);
    EXPECT_STREQ(KroZUnicode::StringRef2MBCS(nullptr, CP::CODEPAGE_UTF8), "");
}

} // namespace

namespace {

TEST_F(KroZUnicodeTest, CharacterCodeTableReport)
{
    KroZString report;
    KroZString list;
    unsigned char hasTwoByte = 9;
    ASSERT_EQ(KroZUnicode::MakeUpCharterCodeTable(&report, CP::CODEPAGE_SHIFT_JIS, &list, &hasTwoByte), 0);
    const std::string text(report);
    EXPECT_EQ(text.rfind("KroZUnicode::MakeUpCharterCodeTable() : Generate charcter code table.\r\nCodePage=932\r\n", 0), 0u);
    EXPECT_NE(text.find("1 byte character 20H - 7fH, a1H - dfH Count=159"), std::string::npos);
    EXPECT_EQ(hasTwoByte, 1);
    EXPECT_NE(text.find("\r\n95:"), std::string::npos);
    EXPECT_NE(std::string(list).find("\x95\x5C"), std::string::npos) << "a kanji whose second byte is 0x5C";
    EXPECT_NE(text.find("Total 2 byte character Count="), std::string::npos);

    ASSERT_EQ(KroZUnicode::MakeUpCharterCodeTable(&report, CP::CODEPAGE_MAC_ROMAN, &list, &hasTwoByte), 0);
    EXPECT_EQ(hasTwoByte, 0);
    EXPECT_NE(std::string(report).find("1 byte character 20H - ffH Count=224"), std::string::npos);
    EXPECT_NE(std::string(report).find("2 byte character is not exist."), std::string::npos);
    EXPECT_EQ(list.GetLength(), 0x9F - 0x82 + 1);

    EXPECT_EQ(KroZUnicode::MakeUpCharterCodeTable(nullptr, CP::CODEPAGE_MAC_ROMAN, nullptr, nullptr), -1);
}

} // namespace
