#include "KroZString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "LString.h"
#include "StringsTextFixtures.h"

namespace {

using CP = KroZStringTypeDefine;
using strings_test::PinnedEncodings;

bool IsInline(KroZString const& s)
{
    auto const* text = static_cast<char const*>(s);
    auto const* begin = reinterpret_cast<char const*>(&s);
    return text >= begin && text < begin + sizeof s;
}

class KroZStringTest : public ::testing::Test {
protected:
    PinnedEncodings m_encodings{CP::CODEPAGE_UTF8, kCFStringEncodingUTF8};
};

TEST(KroZStringCodePageTest, DefaultCodePageBeforeAndAfterEngineStart)
{
    PinnedEncodings before(CP::CODEPAGE_UNSET, kCFStringEncodingUTF8);
    KroZString early;
    EXPECT_EQ(early.GetCodePage(), CP::CODEPAGE_UNSET);
    EXPECT_FALSE(early.IsInitCodePage());
    KroZString explicitEarly(CP::CODEPAGE_SYSTEM);
    EXPECT_EQ(explicitEarly.GetCodePage(), CP::CODEPAGE_SYSTEM);
    EXPECT_FALSE(explicitEarly.IsInitCodePage());

    KroZString::ms_DefaultCodePage = CP::CODEPAGE_UTF8;
    KroZString late;
    EXPECT_EQ(late.GetCodePage(), CP::CODEPAGE_UTF8);
    EXPECT_TRUE(late.IsInitCodePage());
    KroZString text("abc");
    EXPECT_EQ(text.GetCodePage(), CP::CODEPAGE_UTF8);

    // Strings made before engine start take the default at their first InitCodePage, also
    // when they were given a code page of their own.
    explicitEarly.InitCodePage();
    EXPECT_EQ(explicitEarly.GetCodePage(), CP::CODEPAGE_UTF8);
    early += KroZString("x");
    EXPECT_EQ(early.GetCodePage(), CP::CODEPAGE_UTF8);
    EXPECT_STREQ(early, "x");
}

TEST_F(KroZStringTest, InlineBufferHoldsUpTo127Bytes)
{
    KroZString s(std::string(127, 'a').c_str());
    EXPECT_TRUE(IsInline(s));
    KroZString t(std::string(128, 'a').c_str());
    EXPECT_FALSE(IsInline(t));
    EXPECT_EQ(t.GetLength(), 128);

    KroZString grown(std::string(126, 'b').c_str());
    grown += 'c';
    EXPECT_TRUE(IsInline(grown));
    EXPECT_EQ(grown.GetLength(), 127);
    grown += 'd';
    EXPECT_FALSE(IsInline(grown));
    EXPECT_EQ(std::string(grown), std::string(126, 'b') + "cd");
}

TEST_F(KroZStringTest, AssigningFromItselfOrItsOwnTextKeepsTheText)
{
    for (size_t length : {5u, 127u, 128u, 300u}) {
        const std::string text(length, 'q');
        KroZString s(text.c_str());
        KroZString& alias = s;
        s = alias;
        EXPECT_EQ(std::string(s), text);

        s = static_cast<char const*>(s) + 1;
        EXPECT_EQ(std::string(s), text.substr(1));

        s.SetString(static_cast<char const*>(s) + 1, 3);
        EXPECT_EQ(std::string(s), "qqq");
    }
}

// A pointer taken before an assignment stays readable until the next one: assigning from it
// must not read the block that very assignment frees.
TEST_F(KroZStringTest, AssigningFromTheBlockRetiredByTheLastAssignmentKeepsTheText)
{
    for (size_t length : {200u, 1000u}) {
        std::string first;
        for (size_t i = 0; i < length; ++i)
            first += static_cast<char>('a' + i % 26);
        KroZString s(first.c_str());
        const char* retired = s;
        s = std::string(length + 40, 'z').c_str();
        s.SetString(retired, 16);  // short: lands in the inline buffer
        EXPECT_EQ(std::string(s), first.substr(0, 16)) << length;

        KroZString t(first.c_str());
        retired = t;
        t = std::string(length + 40, 'z').c_str();
        t = retired;  // long: a new heap block
        EXPECT_EQ(std::string(t), first) << length;
    }
}

TEST_F(KroZStringTest, AppendingItselfDoublesTheText)
{
    for (size_t length : {3u, 63u, 64u, 127u, 200u}) {
        const std::string text = std::string(length - 1, 'r') + "!";
        KroZString s(text.c_str());
        s += s;
        EXPECT_EQ(std::string(s), text + text);
        s += static_cast<char const*>(s) + length;
        EXPECT_EQ(std::string(s), text + text + text);
    }
}

TEST_F(KroZStringTest, HandedOutTextSurvivesOneReplacement)
{
    KroZString s(std::string(200, 'x').c_str());
    char const* first = s;
    s = std::string(300, 'y').c_str();
    EXPECT_EQ(std::string(first), std::string(200, 'x'));
    char const* second = s;
    s = "short";
    EXPECT_EQ(std::string(second), std::string(300, 'y'));
}

TEST_F(KroZStringTest, CompareSigns)
{
    struct {
        const char* text;
        const char* argument;
        int compare;
        int noCase;
        int noCaseR;
    } const cases[] = {
        {"a", "b", 1, 1, -1},
        {"b", "a", -1, -1, 1},
        {"a", "A", -1, 0, 0},
        {"a", "B", -1, 1, -1},
        {"abc", "abc", 0, 0, 0},
        {"ab", "abc", 1, 1, -1},
        {"\x80", "a", -1, -1, 1},
    };
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (auto const& c : cases) {
        KroZString s(c.text);
        SCOPED_TRACE(std::string(c.text) + " vs " + c.argument);
        EXPECT_EQ(sign(s.Compare(c.argument)), c.compare);
        EXPECT_EQ(sign(s.CompareNoCase(c.argument)), c.noCase);
        EXPECT_EQ(sign(s.CompareNoCaseR(c.argument)), c.noCaseR);
    }
    EXPECT_EQ(KroZString::strnicmp("abcX", "ABCy", 3), 0);
    int n = -1;
    EXPECT_EQ(KroZString::strpcmp("prefix.rest", "prefix", &n), 0);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(KroZString::strpicmp("PREfix", "prefix", nullptr), 0);
    EXPECT_NE(KroZString::strpcmp("pre", "prefix", nullptr), 0);
}

TEST_F(KroZStringTest, SearchAndCutEdges)
{
    KroZString s("abc");
    EXPECT_EQ(s.Find(""), -1);
    EXPECT_EQ(s.Find(static_cast<char const*>(nullptr)), -1);
    EXPECT_EQ(s.Find("c", 10), -1);
    EXPECT_EQ(s.Find('\0'), -1);
    EXPECT_EQ(s.Find("bc", 1), 1);
    EXPECT_EQ(s.Find("a", 1), -1);
    EXPECT_EQ(s.FindOneOf("xc"), 2);
    EXPECT_EQ(s.FindOneOf(""), -1);
    EXPECT_EQ(KroZString("a/b/c").ReverseFind('/'), 3);
    EXPECT_STREQ(KroZString("key=value").SpanExcluding("=:"), "key");

    EXPECT_STREQ(s.Left(-1), "");
    EXPECT_STREQ(s.Right(-1), "");
    EXPECT_STREQ(s.Left(10), "abc");
    EXPECT_STREQ(s.Right(2), "bc");
    EXPECT_STREQ(s.Mid(10), "");
    EXPECT_STREQ(s.Mid(1, 100), "bc");
    EXPECT_STREQ(s.Mid(1, 1), "b");

    KroZString labelled("abc", 0x7FFFFFFF, CP::CODEPAGE_SYSTEM);
    EXPECT_EQ(labelled.Left(2).GetCodePage(), CP::CODEPAGE_SYSTEM);
    EXPECT_TRUE(labelled.Mid(1).IsInitCodePage());
}

TEST_F(KroZStringTest, EditingOperations)
{
    KroZString s("aaaa");
    EXPECT_EQ(s.Replace("aa", "b"), 2);
    EXPECT_STREQ(s, "bb");
    EXPECT_EQ(s.Replace("zz", "y"), 0);
    EXPECT_EQ(s.Replace("", "y"), 0);
    EXPECT_STREQ(s, "bb");
    KroZString path("a.b.c");
    EXPECT_EQ(path.Replace(".", static_cast<char const*>(path) + 1), 2);
    EXPECT_STREQ(path, "a.b.cb.b.cc");

    struct {
        const char* text;
        int result;
        const char* after;
    } const quotes[] = {{"\"\"", 1, ""}, {"\"x\"", 1, "x"}, {"\"x", 0, "\"x"}, {"\"", 0, "\""}, {"x\"", 0, "x\""}};
    for (auto const& q : quotes) {
        KroZString t(q.text);
        EXPECT_EQ(t.RemoveDoubleQuatation(), q.result) << q.text;
        EXPECT_STREQ(t, q.after);
    }

    KroZString trim(" \t padded \t ");
    trim.TrimLeftRight();
    EXPECT_STREQ(trim, "padded");
    KroZString heapTrim((std::string(200, ' ') + "x").c_str());
    heapTrim.TrimLeft();
    EXPECT_STREQ(heapTrim, "x");
    KroZString dots("x...");
    dots.TrimRight('.');
    EXPECT_STREQ(dots, "x");

    KroZString cases("ab1\x80");
    cases.MakeUpper();
    EXPECT_STREQ(cases, "AB1\x80");
    cases.MakeLower();
    EXPECT_STREQ(cases, "ab1\x80");
}

TEST_F(KroZStringTest, HashAndHexHelpers)
{
    EXPECT_EQ(KroZString::CalcHashValue("abc"), 64);
    EXPECT_EQ(KroZString::CalcHashValue("ABC"), 64);
    EXPECT_EQ(KroZString::CalcHashValue(""), 0);
    EXPECT_EQ(KroZString::CalcHashValue(nullptr), 0);
    KroZString empty;
    empty.UpdateHashValue();
    EXPECT_EQ(empty.GetHashValue(), -1);
    KroZString s("abc");
    s.UpdateHashValue();
    EXPECT_EQ(s.GetHashValue(), 64);
    s += "d";
    EXPECT_EQ(s.GetHashValue(), -1) << "a changed text must not keep its old hash";

    EXPECT_STREQ(KroZString::ConvHex2Ascii(11, CP::CODEPAGE_UTF8), "B");
    EXPECT_STREQ(KroZString::ConvHex2Ascii(16, CP::CODEPAGE_UTF8), "");
    EXPECT_EQ(KroZString::ConvHex2Ascii(3, CP::CODEPAGE_UNSET).IsInitCodePage(), false);
    EXPECT_EQ(KroZString::ConvAscii2Hex("f"), 15);
    EXPECT_EQ(KroZString::ConvAscii2Hex("A"), 10);
    EXPECT_EQ(KroZString::ConvAscii2Hex("g"), 255);
}

TEST_F(KroZStringTest, BufferAccess)
{
    KroZString s("abc");
    char* buffer = s.GetBuffer(200);
    std::strcpy(buffer, std::string(200, 'z').c_str());
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 200);

    KroZString t("abcdef");
    t.GetBufferSetLength(3);
    EXPECT_STREQ(t, "abc");
    char* longer = t.GetBufferSetLength(6);
    EXPECT_EQ(std::memcmp(longer, "abc\0\0\0", 7), 0);

    const unsigned char pstr[] = {3, 'x', 'y', 'z', 'w'};
    t.CopyFromPStr(pstr);
    EXPECT_STREQ(t, "xyz");
    const LStr255 asPascal = KroZString(std::string(300, 'p').c_str()).AsPStr();
    EXPECT_EQ(asPascal.Length(), 255);
}

// Shift-JIS bytes: 0x83 0x41 is katakana A, 0x95 0x5C is the kanji for "display" whose second
// byte is a backslash, 0x83 0x61 has the second byte 'a'.
TEST_F(KroZStringTest, RemoveKeepsTheSecondByteOfShiftJISCharacters)
{
    struct {
        CP::_CODEPAGE codePage;
        const char* text;
        unsigned short ch;
        int removed;
        const char* after;
    } const cases[] = {
        {CP::CODEPAGE_SHIFT_JIS, "a\x83\x61" "a", 'a', 2, "\x83\x61"},
        {CP::CODEPAGE_SHIFT_JIS, "\x83\x41x\x83\x41", 0x8341, 2, "x"},
        {CP::CODEPAGE_SHIFT_JIS, "\x95\x5C\\", '\\', 1, "\x95\x5C"},
        {CP::CODEPAGE_SHIFT_JIS, "x\x95", 0x95, 1, "x"},  // a lead byte before the end stands alone
        {CP::CODEPAGE_UNISHIFTJIS, "\x96\xA5\xEE\xB5\\", '\\', 1, "\x96\xA5\xEE\xB5"},
        // UTF-8: U+3042 is E3 81 82; the Shift-JIS rule would pair 0x82 with the separator.
        {CP::CODEPAGE_UTF8, "\xE3\x81\x82\\b", '\\', 1, "\xE3\x81\x82" "b"},
        {CP::CODEPAGE_UTF8, "\xC3\xA9" "e\xC3\xA9", 0xC3A9, 2, "e"},
    };
    for (auto const& c : cases) {
        KroZString s(c.text, 0x7FFFFFFF, c.codePage);
        EXPECT_EQ(s.Remove(c.ch), c.removed) << c.text;
        EXPECT_STREQ(s, c.after);
    }
}

TEST_F(KroZStringTest, ReplaceMatchesWholeCharactersOnly)
{
    struct {
        CP::_CODEPAGE codePage;
        const char* text;
        const char* from;
        const char* to;
        int replaced;
        const char* after;
    } const cases[] = {
        {CP::CODEPAGE_SHIFT_JIS, "\x95\x5C\\x", "\\", "/", 1, "\x95\x5C/x"},
        {CP::CODEPAGE_SHIFT_JIS, "\x95\x5C\x95\x5C", "\x5C\x95", "-", 0, "\x95\x5C\x95\x5C"},
        {CP::CODEPAGE_SHIFT_JIS, "\x95\x5C\x95\x5C", "\x95", "-", 0, "\x95\x5C\x95\x5C"},
        {CP::CODEPAGE_SHIFT_JIS, "a\x95\x5C" "b\x95\x5C", "\x95\x5C", "X", 2, "aXbX"},
        {CP::CODEPAGE_UTF8, "\xE3\x81\x82\\b\\", "\\", "/", 2, "\xE3\x81\x82/b/"},
        {CP::CODEPAGE_UTF8, "aaa", "aa", "b", 1, "ba"},
    };
    for (auto const& c : cases) {
        KroZString s(c.text, 0x7FFFFFFF, c.codePage);
        EXPECT_EQ(s.Replace(c.from, c.to), c.replaced) << c.text;
        EXPECT_STREQ(s, c.after);
    }
}

TEST_F(KroZStringTest, FormatIsBoundedByItsStagingBuffer)
{
    KroZString s;
    s.Format("%s-%d", "n", 42);
    EXPECT_STREQ(s, "n-42");
    s.Format("<%s>", static_cast<char const*>(s));
    EXPECT_STREQ(s, "<n-42>");

    const std::string big(102399, 'f');
    s.Format("%s", big.c_str());
    EXPECT_EQ(s.GetLength(), 102399);
    const std::string bigger(150000, 'g');
    s.Format("%s!", bigger.c_str());
    EXPECT_EQ(s.GetLength(), 102399);
    EXPECT_EQ(static_cast<char const*>(s)[102398], 'g');
}

TEST_F(KroZStringTest, ConcurrentFormatting)
{
    std::vector<std::thread> threads;
    std::vector<int> wrong(6, 0);
    KroZString shared;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([t, &wrong, &shared] {
            KroZString own;
            for (int i = 0; i < 300; ++i) {
                own.Format("%d:%d:%s", t, i, std::string(static_cast<size_t>(i % 200), 'p').c_str());
                char expected[512];
                std::snprintf(expected, sizeof expected, "%d:%d:%s", t, i,
                              std::string(static_cast<size_t>(i % 200), 'p').c_str());
                if (std::string(own) != expected)
                    ++wrong[t];
                shared.Format("%d", i);
                shared += "x";
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (int w : wrong)
        EXPECT_EQ(w, 0);
    EXPECT_EQ(shared.GetLength() >= 2, true);
}

TEST_F(KroZStringTest, ConcurrentAssignmentInOppositeDirections)
{
    KroZString a("first");
    KroZString b("second");
    std::thread one([&] {
        for (int i = 0; i < 2000; ++i)
            a = b;
    });
    std::thread two([&] {
        for (int i = 0; i < 2000; ++i)
            b += a, b = "second";
    });
    one.join();
    two.join();
    EXPECT_STREQ(b, "second");
}

TEST(KroZStringConversionTest, ConvertBetweenSystemEncodingAndUTF8)
{
    PinnedEncodings pinned(CP::CODEPAGE_UTF8, kTextEncodingDOSJapanese);
    KroZString sjis("\x95\x5C\x8E\xA6", 0x7FFFFFFF, CP::CODEPAGE_SYSTEM);
    KroZString utf8 = sjis.Convert(CP::CODEPAGE_UTF8, CP::CODEPAGE_SYSTEM);
    EXPECT_STREQ(utf8, "表示");
    EXPECT_EQ(utf8.GetCodePage(), CP::CODEPAGE_UTF8);
    KroZString back = utf8.Convert(CP::CODEPAGE_SYSTEM);
    EXPECT_STREQ(back, "\x95\x5C\x8E\xA6");
    EXPECT_EQ(back.GetCodePage(), CP::CODEPAGE_SYSTEM);

    KroZString same = sjis.Convert(CP::CODEPAGE_SYSTEM);
    EXPECT_STREQ(same, "\x95\x5C\x8E\xA6");

    KroZString unrepresentable("☃", 0x7FFFFFFF, CP::CODEPAGE_UTF8);
    KroZString failed = unrepresentable.Convert(CP::CODEPAGE_SYSTEM);
    EXPECT_STREQ(failed, "");
    EXPECT_EQ(failed.GetCodePage(), CP::CODEPAGE_SYSTEM);
}

TEST(KroZStringConversionTest, ConvertFromUniShiftJISDecodesTheForm)
{
    PinnedEncodings pinned(CP::CODEPAGE_UTF8, kCFStringEncodingUTF8);
    KroZString form("A\x90\xA0\xEE\xB9", 0x7FFFFFFF, CP::CODEPAGE_UNISHIFTJIS);
    KroZString utf8 = form.Convert(CP::CODEPAGE_UTF8);
    EXPECT_STREQ(utf8, "Aé");
    EXPECT_EQ(utf8.GetCodePage(), CP::CODEPAGE_UTF8);
    KroZString again = utf8.Convert(CP::CODEPAGE_UNISHIFTJIS);
    EXPECT_STREQ(again, "A\x90\xA0\xEE\xB9");
}

TEST(KroZStringConversionTest, AppendingAcrossCodePagesConverts)
{
    PinnedEncodings pinned(CP::CODEPAGE_UTF8, kTextEncodingDOSJapanese);
    KroZString system("dir:", 0x7FFFFFFF, CP::CODEPAGE_SYSTEM);
    system += KroZString("表示", 0x7FFFFFFF, CP::CODEPAGE_UTF8);
    EXPECT_STREQ(system, "dir:\x95\x5C\x8E\xA6");
    system += KroZString("☃", 0x7FFFFFFF, CP::CODEPAGE_UTF8);
    EXPECT_STREQ(system, "dir:\x95\x5C\x8E\xA6") << "what the code page cannot hold appends nothing";

    KroZString unset("raw:", 0x7FFFFFFF, CP::CODEPAGE_UNSET);
    unset.SetCodePage(CP::CODEPAGE_UNSET);
    KroZString bytes("\xFF", 0x7FFFFFFF, CP::CODEPAGE_UNSET);
    unset += bytes;
    EXPECT_STREQ(unset, "raw:\xFF");
}

TEST(KroZStringConversionTest, EqualityConvertsTheRightHandString)
{
    PinnedEncodings pinned(CP::CODEPAGE_UTF8, kTextEncodingDOSJapanese);
    KroZString leftAscii("abc", 0x7FFFFFFF, CP::CODEPAGE_SYSTEM);
    KroZString rightAscii("abc", 0x7FFFFFFF, CP::CODEPAGE_UTF8);
    EXPECT_TRUE(leftAscii == rightAscii);

    KroZString left("\xE8\xA1\xA8", 0x7FFFFFFF, CP::CODEPAGE_SYSTEM);
    KroZString right("\xE8\xA1\xA8", 0x7FFFFFFF, CP::CODEPAGE_UTF8);
    EXPECT_FALSE(left == right);
    EXPECT_TRUE(left != right);
    KroZString converted("\x95\x5C", 0x7FFFFFFF, CP::CODEPAGE_SYSTEM);
    EXPECT_TRUE(converted == KroZString("表", 0x7FFFFFFF, CP::CODEPAGE_UTF8));
    EXPECT_TRUE(left == "\xE8\xA1\xA8");
}

TEST(KroZStringConversionTest, ConcatenationLabels)
{
    PinnedEncodings pinned(CP::CODEPAGE_UTF8, kCFStringEncodingUTF8);
    KroZString s("b", 0x7FFFFFFF, CP::CODEPAGE_SYSTEM);
    KroZString joined = "a" + s + 'c' + "d";
    EXPECT_STREQ(joined, "abcd");
    EXPECT_EQ(joined.GetCodePage(), CP::CODEPAGE_SYSTEM);
    EXPECT_STREQ('x' + s, "xb");
    EXPECT_STREQ(KroZString('-', 3), "---");
}

} // namespace
