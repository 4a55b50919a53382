#include "KroYPathSpecBasicFunctions.h"

#include <gtest/gtest.h>
#include <string>

#include "CFStringOperations.h"
#include "KroYPathSpecUtil.h"
#include "PathSpecTestSupport.h"

using F = KroYPathSpecBasicFunctions;
using CP = KroZStringTypeDefine;

namespace {

class BasicPathFunctions : public PathSpecEngineStarted {};

struct SlashCase {
    int codePage;
    const char* in;
    const char* out;
};

std::string Slashed(int codePage, const char* in)
{
    KroZString out(static_cast<CP::_CODEPAGE>(codePage));
    EXPECT_EQ(0, F::MakeUpSlushPathString(&out, in, 0));
    return Text(out);
}

TEST_F(BasicPathFunctions, SlashConversionWalksCharactersOfTheCodePage)
{
    const SlashCase cases[] = {
        {CP::CODEPAGE_UTF8, "C:\\a\\b", "C:/a/b"},
        {CP::CODEPAGE_UTF8, "", ""},
        // U+3042 is E3 81 82: read as Shift-JIS, 0x82 would swallow the separator after it.
        {CP::CODEPAGE_UTF8, "\xE3\x81\x82\\b", "\xE3\x81\x82/b"},
        {CP::CODEPAGE_UTF8, "\xE3\x82\xBD\\\xE3\x81\x82\\", "\xE3\x82\xBD/\xE3\x81\x82/"},
        // Shift-JIS U+30BD is 83 5C: its second byte is no separator.
        {CP::CODEPAGE_SHIFT_JIS, "\x83\x5C\\x", "\x83\x5C/x"},
        // A lead byte at the very end stops the walk without running past it.
        {CP::CODEPAGE_SHIFT_JIS, "a\\\x83", "a/\x83"},
    };
    for (const SlashCase& c : cases)
        EXPECT_EQ(c.out, Slashed(c.codePage, c.in)) << c.in;
}

TEST_F(BasicPathFunctions, StringSlashConversionKeepsTheCodePageOfTheSource)
{
    KroZString in("\x83\x5C\\x", 0x7FFFFFFF, CP::CODEPAGE_SHIFT_JIS);
    KroZString out(CP::CODEPAGE_UTF8);
    EXPECT_EQ(0, F::MakeUpSlushPathString(out, in));
    EXPECT_EQ("\x83\x5C/x", Text(out));
    EXPECT_EQ(CP::CODEPAGE_SHIFT_JIS, out.GetCodePage());
}

TEST_F(BasicPathFunctions, BackSlashConversionDropsOneFinalSlash)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/Users/a/", "\\Users\\a"}, {"/", ""}, {"", ""}, {"a//", "a\\"}, {"a\\b/c", "a\\b\\c"}};
    for (const auto& [in, expected] : cases) {
        KroZString out(CP::CODEPAGE_UTF8);
        EXPECT_EQ(0, F::MakeUpBackSlushPathString(&out, in));
        EXPECT_EQ(expected, Text(out)) << in;
    }
}

int16_t UpperCaseHook(KroZString* out, char const* in, unsigned char flag)
{
    *out = in;
    out->MakeUpper();
    return flag == 7 ? 5 : 0;
}

TEST_F(BasicPathFunctions, ReplacementHookTakesOverTheSlashConversion)
{
    F::m_pFuncMakeUpSlushPathString = &UpperCaseHook;
    KroZString out(CP::CODEPAGE_UTF8);
    const int16_t status = F::MakeUpSlushPathString(&out, "a\\b", 7);
    F::m_pFuncMakeUpSlushPathString = nullptr;
    EXPECT_EQ(5, status);
    EXPECT_EQ("A\\B", Text(out));
}

TEST_F(BasicPathFunctions, FinalSlashSearchesAndNameComparison)
{
    EXPECT_EQ("", Text(F::AddLastSlash(KroZString(""))));
    EXPECT_EQ("/tmp/", Text(F::AddLastSlash(KroZString("/tmp"))));
    EXPECT_EQ("/tmp/", Text(F::AddLastSlash(KroZString("/tmp/"))));

    EXPECT_EQ(3, F::FindExtension("a.b.c"));
    EXPECT_EQ(-1, F::FindExtension("abc"));
    EXPECT_EQ(-1, F::FindExtension(nullptr));
    EXPECT_EQ(2, F::FindLastDirectory("/a/b"));
    EXPECT_EQ(-1, F::FindLastDirectory("ab"));

    EXPECT_EQ(1, F::ComparePathName("ABC.jpg", "abc.JPG"));
    EXPECT_EQ(0, F::ComparePathName("ABC.jpg", "abd.jpg"));
    EXPECT_EQ(1, F::ComparePathName(nullptr, "x"));
    // Names are bytes here; two that are not valid text are equal only byte for byte.
    EXPECT_EQ(0, F::ComparePathName("/tmp/\xFF", "/tmp/\xFE"));
    EXPECT_EQ(1, F::ComparePathName("/tmp/\xFF", "/tmp/\xFF"));

    CFStringRef upper = CFStringCreateWithCString(nullptr, "ABC.jpg", kCFStringEncodingUTF8);
    CFStringRef lower = CFStringCreateWithCString(nullptr, "abc.JPG", kCFStringEncodingUTF8);
    CFStringRef same = CFStringCreateWithCString(nullptr, "ABC.jpg", kCFStringEncodingUTF8);
    EXPECT_EQ(0, F::CompareStringRef(upper, lower));
    EXPECT_EQ(1, F::CompareStringRef(upper, same));
    EXPECT_EQ(0, F::CompareStringRef(upper, nullptr));
    CFRelease(upper);
    CFRelease(lower);
    CFRelease(same);
}

TEST_F(BasicPathFunctions, SerializedRecordLengths)
{
    struct Case {
        size_t bytes;
        const char* header;  // null: no record
    };
    const Case cases[] = {{25, "0019"}, {300, "012C"}, {4096, "0G00"}, {9215, "0ZFF"}, {9216, nullptr}, {0, nullptr}};
    for (const Case& c : cases) {
        KroZString text(std::string(c.bytes, 'p').c_str(), 0x7FFFFFFF, CP::CODEPAGE_UTF8);
        const KroZString record = KroYPathSpecUtil::CreateSerializeString('0', text);
        if (c.header == nullptr) {
            EXPECT_TRUE(record.IsEmpty()) << c.bytes;
            continue;
        }
        EXPECT_EQ(std::string(c.header) + std::string(c.bytes, 'p'), Text(record)) << c.bytes;
        EXPECT_EQ(CP::CODEPAGE_UTF8, record.GetCodePage());
    }
    KroZString path("/Users/someone/Pictures/a");
    EXPECT_EQ("0019/Users/someone/Pictures/a", Text(KroYPathSpecUtil::CreateSerializeString('0', path)));
}

TEST_F(BasicPathFunctions, RecordReaderBoundsEveryLengthByTheText)
{
    struct Case {
        const char* text;
        KroYPathSpecUtil::_RECORD_STATUS status;
        int length;
    };
    const Case cases[] = {
        {"0003abc", KroYPathSpecUtil::RECORD_OK, 3},
        {"1003abcrest", KroYPathSpecUtil::RECORD_OK, 3},
        {"0z00", KroYPathSpecUtil::RECORD_OVERRUN, 0},  // 35 * 256 bytes announced
        {"0004abc", KroYPathSpecUtil::RECORD_OVERRUN, 0},
        {"00", KroYPathSpecUtil::RECORD_OVERRUN, 0},
        {"0-01x", KroYPathSpecUtil::RECORD_OVERRUN, 0},  // '-' weighs 255 * 256
        {"2003abc", KroYPathSpecUtil::RECORD_BAD_TAG, 0},
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        char const* cursor = text.c_str();
        KroYPathSpecUtil::_RECORD record{};
        EXPECT_EQ(c.status, KroYPathSpecUtil::ReadSerializeRecord(&cursor, text.c_str() + text.size(), &record))
            << c.text;
        if (c.status == KroYPathSpecUtil::RECORD_OK) {
            EXPECT_EQ(c.length, record.length);
            EXPECT_EQ(text.c_str() + 4 + c.length, cursor);
        } else {
            EXPECT_EQ(text.c_str(), cursor);
        }
    }
}

} // namespace
