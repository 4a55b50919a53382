#include "KroXSdkBoostRegex.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Texts(KroZStringList const& list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetNum(); ++i)
        texts.emplace_back(static_cast<char const*>(list.Get(i)));
    return texts;
}

std::unique_ptr<KroZRegex> Search(char const* expression)
{
    KroXSdkBoostRegex::RegisterToKroZRegex();
    std::unique_ptr<KroZRegex> regex(KroZRegex::CreateNewInstance());
    regex->SetExpression(KroZString(expression));
    return regex;
}

TEST(KroZRegexTest, CreatorIsRegisteredOnce)
{
    KroZRegex::SetCreatorFunction(nullptr);
    EXPECT_EQ(KroZRegex::CreateNewInstance(), nullptr);
    KroXSdkBoostRegex::RegisterToKroZRegex();
    std::unique_ptr<KroZRegex> regex(KroZRegex::CreateNewInstance());
    EXPECT_NE(dynamic_cast<KroXSdkBoostRegex*>(regex.get()), nullptr);
}

TEST(KroZRegexTest, GroupsAndPositions)
{
    struct {
        const char* expression;
        const char* text;
        unsigned char ignoreCase;
        int start;
        bool found;
        std::vector<std::string> groups;
        int end;
    } const cases[] = {
        {".*<tiff:Make>([^<]*)</tiff:Make>", "<x><TIFF:MAKE>Vorlan</TIFF:MAKE></x>", 1, 0, true,
         {"<x><TIFF:MAKE>Vorlan</TIFF:MAKE>", "Vorlan"}, 32},
        {".*<tiff:Make>([^<]*)</tiff:Make>", "<TIFF:MAKE>Vorlan</TIFF:MAKE>", 0, 0, false, {}, 0},
        {"([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])T([0-9][0-9]):([0-9][0-9]):([0-9][0-9])Z",
         "at 2024-03-05T07:08:09Z", 0, 0, true,
         {"2024-03-05T07:08:09Z", "2024", "03", "05", "07", "08", "09"}, 23},
        {"(a)(x)?(c)", "zac", 0, 0, true, {"ac", "a", "", "c"}, 3},
        {"b", "abcb", 0, 2, true, {"b"}, 4},
        {"^b", "abcb", 0, 1, true, {"b"}, 2},
        {"q", "abc", 0, 0, false, {}, 0},
        {"\xE8\xA1\xA8", "x\xE8\xA1\xA8", 0, 0, true, {"\xE8\xA1\xA8"}, 4},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.expression) + " in " + c.text);
        auto regex = Search(c.expression);
        KroZStringList matches;
        matches.InsBottom("kept");
        int position = c.start;
        EXPECT_EQ(regex->RegexSearch(KroZString(c.text), c.ignoreCase, position, matches), c.found);
        std::vector<std::string> expected = {"kept"};
        expected.insert(expected.end(), c.groups.begin(), c.groups.end());
        EXPECT_EQ(Texts(matches), expected);
        EXPECT_EQ(position, c.found ? c.end : c.start);
    }
}

TEST(KroZRegexTest, FindAllTerminatesOnEmptyMatches)
{
    struct {
        const char* expression;
        const char* text;
        std::vector<std::string> all;
    } const cases[] = {
        {"[0-9]+", "a1b22c333", {"1", "22", "333"}},
        {"x*", "abc", {"", "", "", ""}},
        {"a*", "baaa", {"", "aaa", ""}},
        {"$", "ab", {""}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.expression);
        auto regex = Search(c.expression);
        const KroZString text(c.text);
        std::vector<std::string> all;
        int position = 0;
        for (int guard = 0; guard < 100; ++guard) {
            KroZStringList matches;
            if (!regex->RegexSearch(text, 0, position, matches))
                break;
            all.emplace_back(static_cast<char const*>(matches.Get(0)));
        }
        EXPECT_EQ(all, c.all);
    }
}

TEST(KroZRegexTest, BadInputFailsInsteadOfThrowing)
{
    KroZStringList matches;
    auto broken = Search("(unclosed");
    int position = 0;
    EXPECT_FALSE(broken->RegexSearch(KroZString("(unclosed"), 0, position, matches));
    EXPECT_EQ(position, 0);
    EXPECT_EQ(matches.GetNum(), 0);

    auto regex = Search("a");
    for (int start : {4, 100, -1}) {
        position = start;
        EXPECT_FALSE(regex->RegexSearch(KroZString("abc"), 0, position, matches));
        EXPECT_EQ(position, start);
    }
    position = 3;
    EXPECT_FALSE(regex->RegexSearch(KroZString("abc"), 0, position, matches));
}

} // namespace
