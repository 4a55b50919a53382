#include "KroGConstString.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "KroZConstStringTable.h"
#include "TextEncoding.h"

namespace {

class KroGConstStringTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        KroGConstString::s_pTable = nullptr;
        KroGConstString::s_bInit = false;
        KroGConstString::SetTextEncoding(kTextEncodingMacRoman, kTextEncodingWindowsLatin1);
    }
};

TEST_F(KroGConstStringTest, WithoutATableKeysStandForThemselves)
{
    EXPECT_FALSE(KroGConstString::Init(nullptr));
    EXPECT_EQ(KroGConstString::s_pTable, nullptr);
    const char* key = "TVQ_G_NAME#default";
    EXPECT_EQ(KroGConstString::MyLoadString(key), key);
    EXPECT_STREQ(KroGConstString::ConvertString("A<<:KEY>>B"), "AKEYB");
}

TEST_F(KroGConstStringTest, MarkerTable)
{
    struct Case {
        const char* text;
        const char* converted;
    };
    const Case cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"<<:K>>", "k-value"},
        {"<<:K>><<:L>>", "k-valuel-value"},
        {"a <<:K>> b <<:missing>> c", "a k-value b missing c"},
        {"x<<:>>y", "xy"},                       // an empty marker disappears
        {"tail <<:K", "tail <<:K"},              // unclosed: ordinary text
        {"tail <<:", "tail <<:"},
        {"<<:K>>>", "k-value>"},                 // the first ">>" closes
        {"<<:<<:K>>", "<<:K"},                    // the key is "<<:K", unknown
        {"<<:LOOP>>", "<<:K>>"},                 // replacements are not scanned again
        {"<<<:K>>", "<k-value"},
    };
    KroZConstStringTable table;
    table.LoadData(KroZString("K\tk-value\nL\tl-value\nLOOP\t<<:K>>\n"));
    ASSERT_TRUE(KroGConstString::Init(&table));
    for (const Case& c : cases)
        EXPECT_STREQ(KroGConstString::ConvertString(c.text), c.converted) << c.text;
}

TEST_F(KroGConstStringTest, SearchKW)
{
    struct Case {
        const char* text;
        int start;
        int end;
    };
    const Case cases[] = {
        {"no marker", -1, 9}, {"<<:K>>", 0, 6}, {"ab<<:>>", 2, 7}, {"<<:", -1, 3}, {"<<:K>", -1, 5},
        {"x<<:K>>y<<:L>>", 1, 7},
    };
    for (const Case& c : cases) {
        int end = -99;
        EXPECT_EQ(KroGConstString::searchKW(c.text, end), c.start) << c.text;
        EXPECT_EQ(end, c.end) << c.text;
    }
}

TEST_F(KroGConstStringTest, LookupsAreReencodedOnceAndKept)
{
    KroZConstStringTable table;
    // Mac Roman bytes: 0x8E is e-acute, 0xDB the euro sign, 0xF0 the Apple logo (no Windows twin).
    table.LoadData(KroZString("CAFE\tcaf\x8E\nEURO\t\xDB 5\nAPPLE\t\xF0\n"));
    ASSERT_TRUE(KroGConstString::Init(&table));
    const char* first = KroGConstString::MyLoadString("CAFE");
    EXPECT_STREQ(first, "caf\xE9");
    EXPECT_EQ(KroGConstString::MyLoadString("CAFE#default"), first);
    EXPECT_STREQ(KroGConstString::MyLoadString("EURO"), "\x80 5");
    EXPECT_STREQ(KroGConstString::MyLoadString("APPLE"), "");
    EXPECT_STREQ(KroGConstString::MyLoadString("UNKNOWN#default"), "UNKNOWN#default");
    EXPECT_STREQ(KroGConstString::MyLoadString("TVQ_NODATSTR#no data"), "no data");
}

TEST_F(KroGConstStringTest, ThreadsShareTheCacheAndItsTexts)
{
    KroZConstStringTable table;
    std::string lines;
    for (int i = 0; i < 50; ++i)
        lines += "K" + std::to_string(i) + "\tvalue " + std::to_string(i) + "\n";
    table.LoadData(KroZString(lines.c_str()));
    ASSERT_TRUE(KroGConstString::Init(&table));
    std::vector<std::vector<const char*>> seen(4);
    std::vector<std::thread> threads;
    for (auto& results : seen) {
        threads.emplace_back([&results] {
            for (int i = 0; i < 50; ++i)
                results.push_back(KroGConstString::MyLoadString(("K" + std::to_string(i)).c_str()));
        });
    }
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(std::string(seen[0][size_t(i)]), "value " + std::to_string(i));
        for (const auto& results : seen)
            EXPECT_EQ(results[size_t(i)], seen[0][size_t(i)]);
    }
}

TEST_F(KroGConstStringTest, MacToWinConversion)
{
    EXPECT_EQ(KroGConstString::ConvertStringMacToWin("abc\x8E"), "abc\xE9");
    EXPECT_EQ(KroGConstString::ConvertStringMacToWin("\xF0"), "");
    EXPECT_EQ(KroGConstString::ConvertStringMacToWin(std::string("a\0b", 3)), "a");  // up to the first zero
    KroGConstString::SetTextEncoding(kCFStringEncodingUTF8, kTextEncodingWindowsLatin1);
    EXPECT_EQ(KroGConstString::ConvertStringMacToWin("\xC3\xA9"), "\xE9");
    EXPECT_EQ(KroGConstString::ConvertStringMacToWin("\xC3"), "");  // not readable as UTF-8
}

TEST_F(KroGConstStringTest, IsKeyString)
{
    struct Case {
        const char* text;
        bool key;
    };
    const Case cases[] = {{"TVQ_G_NAME", true}, {"<@TVQ_G_NAME#x@>", true}, {"TVQ_G_", true},
                          {"tvq_g_NAME", false}, {"<@tvq_g_NAME", false}, {"<@TVQ_G", false},
                          {"TVQ_", false},       {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(KroGConstString::IsKeyString(KroZString(c.text)), c.key) << c.text;
}

TEST_F(KroGConstStringTest, ConvertPartStandsForASliceOrItsText)
{
    const char* source = "abcdef";
    KroGConstString::ConvertPart part;
    EXPECT_EQ(part.GetLength(), 0);
    part.SetTop(source + 1);
    part.SetLength(3);
    EXPECT_EQ(part.GetLength(), 3);
    char buffer[16] = {};
    EXPECT_EQ(part.CatString(buffer), buffer + 3);
    EXPECT_STREQ(buffer, "bcd");
    KroGConstString::ConvertPart copy(part);
    copy.SetConvertString("xy");
    EXPECT_EQ(copy.GetLength(), 2);
    EXPECT_EQ(copy.CatString(buffer + 3), buffer + 5);
    EXPECT_STREQ(buffer, "bcdxy");
    copy.SetConvertString(nullptr);
    EXPECT_EQ(copy.GetLength(), 0);
    part = copy;
    EXPECT_EQ(part.GetLength(), 0);
}

} // namespace
