#include "LString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Text(const LString& s)
{
    return std::string(reinterpret_cast<const char*>(s.TextPtr()), s.Length());
}

// A length-prefixed literal.
struct P {
    explicit P(const std::string& text)
    {
        bytes[0] = static_cast<unsigned char>(text.size());
        std::memcpy(bytes + 1, text.data(), text.size());
    }
    operator const unsigned char*() const { return bytes; }
    unsigned char bytes[256];
};

TEST(LStringTest, ConstructionCutsAt255)
{
    const std::string long300(300, 'x');
    EXPECT_EQ(LStr255(long300.c_str()).Length(), 255);
    EXPECT_EQ(Text(LStr255(long300.c_str())), std::string(255, 'x'));
    EXPECT_EQ(LStr255(static_cast<const char*>(nullptr)).Length(), 0);
    EXPECT_EQ(LStr255(static_cast<const unsigned char*>(nullptr)).Length(), 0);
    EXPECT_EQ(Text(LStr255("abc")), "abc");
    EXPECT_EQ(Text(LStr255(P("pq"))), "pq");
    EXPECT_EQ(Text(LStr255('z')), "z");
    EXPECT_EQ(Text(LStr255(static_cast<unsigned char>(0xE9))), "\xE9");
    EXPECT_EQ(Text(LStr255("abcdef", 3)), "abc");

    unsigned int code;
    std::memcpy(&code, "WXYZ", 4);
    EXPECT_EQ(Text(LStr255(code)), "WXYZ");
    EXPECT_EQ(static_cast<unsigned int>(LStr255(code)), code);
}

TEST(LStringTest, FromAMemoryHandle)
{
    Handle h = NewHandle(300);
    std::memset(*h, 'h', 300);
    EXPECT_EQ(LStr255(h).Length(), 255);
    DisposeHandle(h);
    h = NewHandle(3);
    std::memcpy(*h, "abc", 3);
    EXPECT_EQ(Text(LStr255(h)), "abc");
    DisposeHandle(h);
    EXPECT_EQ(LStr255(static_cast<char**>(nullptr)).Length(), 0);
}

TEST(LStringTest, CopiesOwnTheirText)
{
    LStr255 a("one");
    LStr255 b(a);
    LStr255 c;
    c = a;
    a.Assign(P("changed"));
    EXPECT_EQ(Text(b), "one");
    EXPECT_EQ(Text(c), "one");
    EXPECT_NE(b.TextPtr(), a.TextPtr());

    LStr255 cmp("x");
    cmp.SetCompareFunc(LString::CompareIgnoringCase);
    EXPECT_EQ(LStr255(cmp).GetCompareFunc(), &LString::CompareIgnoringCase);
}

TEST(LStringTest, ReferencesShareTheCallersBuffer)
{
    unsigned char buffer[8] = {0};
    LStringRef ref(sizeof buffer, buffer);
    ref.Assign(P("abcdefghij"));
    EXPECT_EQ(Text(ref), "abcdefg");   // 8 bytes hold 7 characters
    LStringRef copy = ref;
    copy.Assign(P("xy"));
    EXPECT_EQ(Text(ref), "xy");
    EXPECT_EQ(buffer[0], 2);

    unsigned char other[4] = {0};
    ref.SetStringRef(sizeof other, other);
    ref.Assign(P("12345"));
    EXPECT_EQ(Text(ref), "123");
    EXPECT_EQ(Text(copy), "xy");

    LStringRef none(10, nullptr);
    none.Assign(P("abc"));
    none.Append(P("d") + 1, 1);
    EXPECT_EQ(none.Length(), 0);
    EXPECT_EQ(none.MaxLength(), 0);
}

TEST(LStringTest, EditsStayWithinTheBuffer)
{
    LStr255 s(std::string(250, 'a').c_str());
    s.Append("0123456789", 10);
    EXPECT_EQ(s.Length(), 255);
    EXPECT_EQ(Text(s).substr(250), "01234");
    s.Append('!');
    EXPECT_EQ(s.Length(), 255);

    struct Case {
        const char* before;
        char op;   // I insert, R remove, P replace
        unsigned char pos;
        unsigned char count;
        const char* bytes;
        const char* after;
    };
    const Case cases[] = {
        {"world", 'I', 0, 0, "hello ", "hello world"},
        {"world", 'I', 1, 0, ">", ">world"},
        {"world", 'I', 3, 0, "-", "wo-rld"},
        {"world", 'I', 6, 0, "!", "world!"},
        {"world", 'I', 99, 0, "!", "world!"},
        {"abcdef", 'R', 2, 3, "", "aef"},
        {"abcdef", 'R', 0, 1, "", "bcdef"},
        {"abcdef", 'R', 5, 9, "", "abcd"},
        {"abcdef", 'R', 7, 1, "", "abcdef"},
        {"abcdef", 'P', 2, 2, "XYZ", "aXYZdef"},
        {"abcdef", 'P', 9, 2, "XY", "abcdefXY"},
    };
    for (const Case& c : cases) {
        LStr255 t(c.before);
        const unsigned char n = static_cast<unsigned char>(std::strlen(c.bytes));
        if (c.op == 'I')
            t.Insert(c.bytes, n, c.pos);
        else if (c.op == 'R')
            t.Remove(c.pos, c.count);
        else
            t.Replace(c.pos, c.count, c.bytes, n);
        EXPECT_EQ(Text(t), c.after) << c.before << " " << c.op << int(c.pos);
    }

    LStr255 full(std::string(255, 'f').c_str());
    full.Insert("xyz", 3, 1);
    EXPECT_EQ(Text(full), std::string(255, 'f'));
    // A source inside the string itself.
    LStr255 self("abc");
    self.Insert(self.TextPtr(), self.Length(), 2);
    EXPECT_EQ(Text(self), "aabcbc");
    self.Append(self.TextPtr(), self.Length());
    EXPECT_EQ(Text(self), "aabcbcaabcbc");
}

TEST(LStringTest, PartsAndFourCharacterValues)
{
    LStr255 s("abcdef");
    EXPECT_EQ(Text(s(2, 3)), "bcd");
    EXPECT_EQ(Text(s(0, 2)), "ab");
    EXPECT_EQ(Text(s(5, 10)), "ef");
    EXPECT_EQ(s(7, 1).Length(), 0);

    LStr255 part;
    part.Assign(s, 3, 2);
    EXPECT_EQ(Text(part), "cd");
    part.Assign(s, 9, 2);
    EXPECT_EQ(part.Length(), 0);
    part.Assign(s, 2, 0);
    EXPECT_EQ(part.Length(), 0);

    const unsigned int ab = LStr255("AB");
    unsigned char bytes[4];
    std::memcpy(bytes, &ab, 4);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 'A');
    EXPECT_EQ(bytes[3], 'B');
    EXPECT_EQ(static_cast<unsigned int>(LStr255()), 0u);

    unsigned char small[4] = {0};
    LStringRef ref(sizeof small, small);
    ref.Assign(0x44434241u);
    EXPECT_EQ(ref.Length(), 3);
}

TEST(LStringTest, ComparisonFunctionsCompareForReal)
{
    struct Case {
        const char* a;
        const char* b;
        int bytes;
        int folded;
    };
    const Case cases[] = {
        {"abc", "abd", -1, -1}, {"abc", "ab", 1, 1},   {"ab", "abc", -1, -1},
        {"abc", "abc", 0, 0},   {"ABC", "abc", -1, 0}, {"\xFF", "a", 1, 1},
        {"", "", 0, 0},
    };
    for (const Case& c : cases) {
        const unsigned char na = static_cast<unsigned char>(std::strlen(c.a));
        const unsigned char nb = static_cast<unsigned char>(std::strlen(c.b));
        EXPECT_EQ(LString::CompareBytes(c.a, c.b, na, nb), c.bytes) << c.a << "/" << c.b;
        EXPECT_EQ(LString::ToolboxCompareText(c.a, c.b, na, nb), c.bytes) << c.a << "/" << c.b;
        EXPECT_EQ(LString::CompareIgnoringCase(c.a, c.b, na, nb), c.folded) << c.a << "/" << c.b;
    }
}

TEST(LStringTest, SearchesUseTheStringsOrder)
{
    LStr255 s("abcabc");
    EXPECT_EQ(s.Find("bc", 2, 1), 2);
    EXPECT_EQ(s.Find("bc", 2, 3), 5);
    EXPECT_EQ(s.Find("bc", 2, 6), 0);
    EXPECT_EQ(s.Find("xy", 2, 1), 0);
    EXPECT_EQ(s.Find("abcabcd", 7, 1), 0);
    EXPECT_EQ(s.ReverseFind("bc", 2, 255), 5);
    EXPECT_EQ(s.ReverseFind("bc", 2, 4), 2);
    EXPECT_EQ(s.ReverseFind("abc", 3, 1), 1);
    EXPECT_EQ(s.Find(nullptr, 2, 1), 0);

    // The default order no longer takes every text for a match.
    EXPECT_TRUE(s.BeginsWith("abc", 3));
    EXPECT_FALSE(s.BeginsWith("xyz", 3));
    EXPECT_TRUE(s.EndsWith("cabc", 4));
    EXPECT_FALSE(s.EndsWith("ab", 2));
    EXPECT_FALSE(s.BeginsWith("abcabcabc", 9));

    LStr255 folded("ABCabc");
    folded.SetCompareFunc(LString::CompareIgnoringCase);
    EXPECT_EQ(folded.Find("bca", 3, 1), 2);
    EXPECT_TRUE(folded.BeginsWith("abc", 3));

    LStr255 needle("cab");
    const char* hay = "xxcabyycab";
    EXPECT_EQ(needle.FindWithin(hay, 10, 1), 3u);
    EXPECT_EQ(needle.FindWithin(hay, 10, 4), 8u);
    EXPECT_EQ(needle.ReverseFindWithin(hay, 10), 8u);
    EXPECT_EQ(needle.ReverseFindWithin(hay, 10, 7), 3u);
    EXPECT_EQ(needle.FindWithin(hay, 2, 1), 0u);
    EXPECT_EQ(needle.FindWithin(nullptr, 10, 1), 0u);
}

TEST(LStringTest, Concatenation)
{
    LStr255 a("ab");
    a.SetCompareFunc(LString::CompareIgnoringCase);
    LStr255 sum = a + LStr255("cd");
    EXPECT_EQ(Text(sum), "abcd");
    EXPECT_EQ(sum.GetCompareFunc(), &LString::CompareIgnoringCase);
    EXPECT_EQ(Text(a + static_cast<const unsigned char*>(P("ef"))), "abef");
    const LStr255 fromP = static_cast<const unsigned char*>(P("ef")) + a;
    EXPECT_EQ(Text(fromP), "efab");
    EXPECT_EQ(fromP.GetCompareFunc(), &LString::ToolboxCompareText);
    EXPECT_EQ(Text(a + static_cast<unsigned char>('!')), "ab!");

    const LStr255 full(std::string(255, 'q').c_str());
    const LStr255 front = static_cast<unsigned char>('>') + full;
    EXPECT_EQ(front.Length(), 255);
    EXPECT_EQ(Text(front), ">" + std::string(254, 'q'));
    EXPECT_EQ((full + full).Length(), 255);
}

TEST(LStringTest, NumbersThroughDecimalConversion)
{
    EXPECT_EQ(Text(LStr255(1234.5, FIXEDDECIMAL, 2)), "1234.50");
    EXPECT_EQ(Text(LStr255(-1234.5L, FLOATDECIMAL, 3)), "-1.23e+3");
    unsigned char small[5] = {0};
    LStringRef ref(sizeof small, small);
    ref.Assign(3.25, FIXEDDECIMAL, 4);
    EXPECT_EQ(Text(ref), "3.25");   // "3.2500" cut to four characters
}

TEST(LStringTest, PlainBufferHelpers)
{
    char c[300];
    std::memset(c, 'c', 299);
    c[299] = 0;
    EXPECT_EQ(LString::CStringLength(c), 255);
    EXPECT_EQ(LString::CStringLength(nullptr), 0);
    std::strcpy(c, "hello");
    unsigned char* p = LString::CToPStr(c);
    EXPECT_EQ(p[0], 5);
    EXPECT_EQ(std::memcmp(p + 1, "hello", 5), 0);
    EXPECT_STREQ(LString::PToCStr(p), "hello");
    EXPECT_EQ(LString::CToPStr(nullptr), nullptr);

    unsigned char dest[4];
    LString::CopyPStr(P("abcdef"), dest, sizeof dest);
    EXPECT_EQ(dest[0], 3);
    EXPECT_EQ(std::memcmp(dest + 1, "abc", 3), 0);
    LString::CopyPStr(nullptr, dest, sizeof dest);
    EXPECT_EQ(dest[0], 0);

    unsigned char base[6];
    LString::CopyPStr(P("ab"), base, sizeof base);
    LString::AppendPStr(base, P("cdefg"), sizeof base);
    EXPECT_EQ(base[0], 5);
    EXPECT_EQ(std::memcmp(base + 1, "abcde", 5), 0);

    unsigned int code = 0;
    LString::PStrToFourCharCode(P("TEXT"), code);
    unsigned char out[5];
    LString::FourCharCodeToPStr(code, out);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(std::memcmp(out + 1, "TEXT", 4), 0);
    LString::PStrToFourCharCode(P("AB"), code);
    unsigned char bytes[4];
    std::memcpy(bytes, &code, 4);
    EXPECT_EQ(bytes[0], 'A');
    EXPECT_EQ(bytes[2], 0);   // past the text's length
}

}  // namespace
