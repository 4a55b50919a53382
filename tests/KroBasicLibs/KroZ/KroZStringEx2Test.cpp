#include "KroZStringEx2.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

char const* Text(KroZStringEx2 const& s)
{
    return static_cast<char const*>(s);
}

TEST(KroZStringEx2Test, GrowsInStepsOfTheElement)
{
    KroZStringEx2 s;
    EXPECT_STREQ(Text(s), "");
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_EQ(s.GetBufferSize(), 64);
    s += std::string(63, 'a').c_str();
    EXPECT_EQ(s.GetBufferSize(), 64);
    s += "b";
    EXPECT_EQ(s.GetBufferSize(), 128);
    EXPECT_EQ(s.GetLength(), 64);
    s += std::string(136, 'c').c_str();
    EXPECT_EQ(s.GetBufferSize(), 256);

    KroZStringEx2 big;
    EXPECT_EQ(big.SetBufferExpandStepBytes(0), -1);
    EXPECT_EQ(big.SetBufferExpandStepBytes(262144), 0);
    big += std::string(100, 'd').c_str();
    EXPECT_EQ(big.GetBufferSize(), 262144);
    KroZStringEx2 fromText("fresh");
    EXPECT_EQ(fromText.GetBufferSize(), 64);
}

// Appending a long text piece by piece moves it a logarithmic number of times, not once per
// step: a dump of thousands of lines stays linear.
TEST(KroZStringEx2Test, AppendingGrowsGeometrically)
{
    KroZStringEx2 s;
    std::vector<int32_t> sizes{s.GetBufferSize()};
    for (int i = 0; i < 100000; ++i) {
        s += "0123456789";
        if (s.GetBufferSize() != sizes.back())
            sizes.push_back(s.GetBufferSize());
    }
    EXPECT_EQ(s.GetLength(), 1000000);
    EXPECT_LE(sizes.size(), 20u);
    for (size_t i = 1; i < sizes.size(); ++i)
        EXPECT_GE(sizes[i], 2 * sizes[i - 1]);
    // The step still rounds every size.
    EXPECT_EQ(sizes.back() % KroZStringEx2Element::ms_DefaultBufferExpandStepBytes, 0);
}

TEST(KroZStringEx2Test, FormatReplacesAndAppendFormatAppends)
{
    KroZStringEx2 s("old");
    s.Format("%d-%s", 7, "x");
    EXPECT_STREQ(Text(s), "7-x");
    s.AppendFormat("+%03d", 5);
    EXPECT_STREQ(Text(s), "7-x+005");
    s.Format("[%s]", Text(s));
    EXPECT_STREQ(Text(s), "[7-x+005]");

    const std::string longest(102399, 'l');
    s.Format("%s", longest.c_str());
    EXPECT_EQ(s.GetLength(), 102399);
    const std::string tooLong(200000, 'm');
    s.Format("%s", tooLong.c_str());
    EXPECT_EQ(s.GetLength(), 102399) << "cut at the scratch buffer, never written past it";
    s.AppendFormat("%s", tooLong.c_str());
    EXPECT_EQ(s.GetLength(), 2 * 102399);
}

TEST(KroZStringEx2Test, CopiesAreIsolatedByCopyOnWrite)
{
    KroZStringEx2 first("shared");
    KroZStringEx2 copy(first);
    EXPECT_EQ(Text(first), Text(copy)) << "a copy shares the element";
    copy += " copy";
    EXPECT_STREQ(Text(first), "shared");
    EXPECT_STREQ(Text(copy), "shared copy");

    KroZStringEx2 second(first);
    first = "changed";
    EXPECT_STREQ(Text(second), "shared");
    first.Format("%s", "formatted");
    first.TrimRight();
    EXPECT_STREQ(Text(second), "shared");

    KroZStringEx2 assigned;
    assigned = second;
    assigned.CopyFromPStr(reinterpret_cast<unsigned char const*>("\x03xyz"));
    EXPECT_STREQ(Text(assigned), "xyz");
    EXPECT_STREQ(Text(second), "shared");
}

TEST(KroZStringEx2Test, HandedOutTextStaysUntilTheSecondLaterHandOut)
{
    KroZStringEx2 s("one");
    char const* first = Text(s);
    s += " two";
    char const* second = Text(s);
    EXPECT_STREQ(first, "one");
    s += " three";
    EXPECT_STREQ(first, "one") << "still held as the previous hand-out";
    char const* third = Text(s);
    EXPECT_STREQ(second, "one two");
    EXPECT_STREQ(third, "one two three");

    // A text handed out is never written, even by an append that fits its buffer.
    KroZStringEx2 t("ab");
    char const* before = Text(t);
    t += "c";
    EXPECT_STREQ(before, "ab");
    EXPECT_EQ(Text(t), Text(t)) << "an unchanged text is handed out again without a copy";
}

TEST(KroZStringEx2Test, AppendingItself)
{
    KroZStringEx2 s("abc");
    s += s;
    EXPECT_STREQ(Text(s), "abcabc");
    s += Text(s);
    EXPECT_STREQ(Text(s), "abcabcabcabc");
    KroZStringEx2 near(std::string(60, 'n').c_str());
    near += near;
    EXPECT_EQ(std::string(Text(near)), std::string(120, 'n'));
}

TEST(KroZStringEx2Test, GetBufferAndReleaseBuffer)
{
    KroZStringEx2 s("abc");
    char* buffer = s.GetBuffer(10);
    ASSERT_NE(buffer, nullptr);
    EXPECT_STREQ(buffer, "abc");
    std::strcpy(buffer, "abcdef");
    EXPECT_STREQ(Text(s), "abc") << "readers see the committed text until ReleaseBuffer";
    s.ReleaseBuffer(-1);
    EXPECT_STREQ(Text(s), "abcdef");
    EXPECT_EQ(s.GetLength(), 6);

    std::strcpy(s.GetBuffer(10), "abcdef");
    s.ReleaseBuffer(2);
    EXPECT_STREQ(Text(s), "ab");

    std::strcpy(s.GetBuffer(5), "lost");
    std::strcpy(s.GetBuffer(5), "kept");
    s.ReleaseBuffer();
    EXPECT_STREQ(Text(s), "kept");
    s.ReleaseBuffer();
    EXPECT_STREQ(Text(s), "kept");
    EXPECT_EQ(s.GetBuffer(-1), nullptr);

    std::strcpy(s.GetBuffer(3), "xyz");
    s.ReleaseBuffer(1000);
    EXPECT_STREQ(Text(s), "xyz") << "a length past the room given is measured instead";
}

TEST(KroZStringEx2Test, SubStrings)
{
    KroZStringEx2 s("abc");
    struct {
        KroZStringEx2 result;
        const char* expected;
    } const cases[] = {
        {s.Left(0), ""},     {s.Left(-1), ""},   {s.Right(0), ""},   {s.Left(10), "abc"},
        {s.Mid(3), ""},      {s.Mid(1, 1), "b"}, {s.Mid(0, 2), "ab"}, {s.Right(2), "bc"},
        {s.Mid(1), "bc"},    {s.Right(10), "abc"}, {s.Mid(10, 2), ""},
    };
    for (auto const& c : cases)
        EXPECT_STREQ(Text(c.result), c.expected);
    KroZStringEx2 whole = s.Mid(0);
    EXPECT_EQ(Text(whole), Text(s)) << "Mid from the start shares the element";
}

TEST(KroZStringEx2Test, ReplaceTable)
{
    struct {
        const char* text;
        const char* pattern;
        const char* replacement;
        int count;
        const char* after;
    } const cases[] = {
        {"abcab", "ab", "x", 2, "xcx"}, {"aaa", "aa", "b", 1, "ba"}, {"abc", "z", "y", 0, "abc"},
        {"abc", "", "y", 0, "abc"},     {"a.b", ".", "", 1, "ab"},   {"ab", "ab", "abab", 1, "abab"},
    };
    for (auto const& c : cases) {
        KroZStringEx2 s(c.text);
        EXPECT_EQ(s.Replace(c.pattern, c.replacement), c.count) << c.text;
        EXPECT_STREQ(Text(s), c.after);
    }
    KroZStringEx2 same("abc");
    char const* before = Text(same);
    EXPECT_EQ(same.Replace("z", "y"), 0);
    EXPECT_EQ(Text(same), before) << "no find keeps the element";
    EXPECT_EQ(same.Replace(nullptr, "y"), 0);
    KroZStringEx2 own("a-b");
    EXPECT_EQ(own.Replace("-", Text(own)), 1);
    EXPECT_STREQ(Text(own), "aa-bb");
}

TEST(KroZStringEx2Test, SmallEditsAndComparison)
{
    KroZStringEx2 s(" \tpad \t");
    s.TrimLeftRight();
    EXPECT_STREQ(Text(s), "pad");
    KroZStringEx2 right("x  ");
    right.TrimRight();
    EXPECT_STREQ(Text(right), "x");
    s = nullptr;
    EXPECT_STREQ(Text(s), "");
    s.CopyFromPStr(reinterpret_cast<unsigned char const*>("\x00zz"));
    EXPECT_STREQ(Text(s), "");
    s.SetString("hello", 3);
    EXPECT_STREQ(Text(s), "hel");
    EXPECT_EQ(s.Find('l', 0), 2);
    EXPECT_EQ(s.Find('l', 3), -1);
    EXPECT_EQ(s.Find('z', 0), -1);
    KroZStringEx2 counted("ab", 10);
    EXPECT_STREQ(Text(counted), "ab");
    EXPECT_EQ(counted.GetLength(), 2);
    s.Empty();
    EXPECT_EQ(s.GetLength(), 0);

    EXPECT_LT(KroZStringEx2("a").Compare(KroZStringEx2("b")), 0);
    EXPECT_GT(KroZStringEx2("b").Compare(KroZStringEx2("a")), 0);
    KroZStringEx2 self("same");
    EXPECT_EQ(self.Compare(self), 0);
    EXPECT_EQ(self.Compare(KroZStringEx2(self)), 0);
}

TEST(KroZStringEx2Test, ConcurrentFormattingAndSharedUse)
{
    KroZStringEx2 shared("start");
    std::vector<std::thread> threads;
    std::vector<int> wrong(6, 0);
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([t, &wrong, &shared] {
            KroZStringEx2 own;
            for (int i = 0; i < 300; ++i) {
                own.Format("%d/%d", t, i);
                own.AppendFormat("+%d", i);
                if (std::string(Text(own)) != std::to_string(t) + "/" + std::to_string(i) + "+" + std::to_string(i))
                    ++wrong[t];
                // Pointers are handed out per builder: each thread reads through its own copy.
                KroZStringEx2 copy(shared);
                shared.AppendFormat("%d", t);
                KroZStringEx2 after(shared);
                if (std::strncmp(Text(copy), "start", 5) != 0 || std::strncmp(Text(after), "start", 5) != 0)
                    ++wrong[t];
                if (i % 50 == 0)
                    shared = "start";
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (int w : wrong)
        EXPECT_EQ(w, 0);
}

} // namespace
