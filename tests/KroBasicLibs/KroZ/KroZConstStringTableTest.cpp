#include "KroZConstStringTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "KroZFileSpecify.h"
#include "KroZStorageFile.h"
#include "PlatformFileTempTree.h"
#include "StringsTextFixtures.h"

namespace {

using CP = KroZStringTypeDefine;

class KroZConstStringTableTest : public ::testing::Test {
protected:
    static std::string Value(const KroZConstStringTable& table, const char* key)
    {
        KroZString value;
        if (!table.Convert(KroZString(key), value))
            return "<missing>";
        return static_cast<const char*>(value);
    }

    // The text as UTF-16 in the given byte order, made by iconv(1), behind its byte-order mark.
    bool MakeUtf16File(const std::string& name, const std::string& utf8, bool bigEndian)
    {
        const std::string source = m_Dir.Path(name + ".utf8");
        const std::string body = m_Dir.Path(name + ".body");
        m_Dir.WriteFile(name + ".utf8", utf8);
        const std::string command = "iconv -f UTF-8 -t " + std::string(bigEndian ? "UTF-16BE" : "UTF-16LE") + " '" +
                                    source + "' > '" + body + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0)
            return false;
        const std::string mark = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        m_Dir.WriteFile(name, mark + m_Dir.ReadFile(name + ".body"));
        return true;
    }

    int16_t Load(KroZConstStringTable& table, const std::string& name)
    {
        KroZStorageFile file(KroZFileSpecify4html(m_Dir.Path(name).c_str()));
        return table.LoadDataFile(&file);
    }

    static bool HasIconv() { return std::system("command -v iconv > /dev/null 2>&1") == 0; }

    strings_test::PinnedDefaultCodePage m_CodePage{CP::CODEPAGE_UTF8};
    PlatformFileTempTree m_Dir;
};

const char kSample[] =
    "# remark line without a tab\n"
    "GREETING#the greeting\t\tHello, world\r\n"
    "\n\r\n"
    "LINES\tone\\ntwo\\x\\\\three\\\n"
    "FORMAT\t<<DIGIT02D>>:<<DIGIT02D>> <<STRING>><<TAB>>x<<NULL>>y\n"
    "EMPTY\t<<NULL>>\n"
    "NESTED\t<<<<NULL>>CR>>\n"
    "JAPANESE\t\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\n"  // 日本語
    "GREETING\tsecond definition loses\n"
    "NOVALUE\t\n"
    "\tno key\n"
    "LAST\tno line end";

TEST_F(KroZConstStringTableTest, DataFilesInEitherByteOrderLoadTheSameItems)
{
    if (!HasIconv())
        GTEST_SKIP() << "iconv(1) is not installed";
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "UTF-16BE" : "UTF-16LE");
        ASSERT_TRUE(MakeUtf16File("strings.txt", kSample, bigEndian));
        KroZConstStringTable table;
        ASSERT_EQ(Load(table, "strings.txt"), 0);
        EXPECT_EQ(table.GetCount(), 7u);
        EXPECT_EQ(Value(table, "GREETING"), "Hello, world");
        EXPECT_EQ(Value(table, "LINES"), "one\ntwo\\x\\three\\");
        EXPECT_EQ(Value(table, "FORMAT"), "%02d:%02d %s\txy");
        EXPECT_EQ(Value(table, "EMPTY"), "");
        EXPECT_EQ(Value(table, "NESTED"), "<<CR>>");
        EXPECT_EQ(Value(table, "JAPANESE"), "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
        EXPECT_EQ(Value(table, "LAST"), "no line end");  // read although no line end follows
        EXPECT_EQ(Value(table, "NOVALUE"), "<missing>");
        EXPECT_EQ(Value(table, "# remark line without a tab"), "<missing>");
    }
}

TEST_F(KroZConstStringTableTest, LoadCodePagesOfTheText)
{
    if (!HasIconv())
        GTEST_SKIP() << "iconv(1) is not installed";
    ASSERT_TRUE(MakeUtf16File("jp.txt", "K\t\xE6\x97\xA5x\n", false));  // 日 is U+65E5
    KroZConstStringTable table;
    table.SetLoadCodePage(CP::CODEPAGE_UNISHIFTJIS);
    ASSERT_EQ(Load(table, "jp.txt"), 0);
    EXPECT_EQ(Value(table, "K"), "\x96\xA5\xEE\xB5x");
    table.SetLoadCodePage(CP::CODEPAGE_UTF8);
    ASSERT_EQ(Load(table, "jp.txt"), 0);
    EXPECT_EQ(Value(table, "K"), "\xE6\x97\xA5x");
}

TEST_F(KroZConstStringTableTest, RejectedFilesLeaveTheTableAsItWas)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", std::string()},
        {"three bytes", std::string("\xFF\xFE\x41", 3)},
        {"no mark", std::string("A\0\t\0B\0\n\0", 8)},
        // An unpaired surrogate cannot become text in any encoding: conversion fails.
        {"bad text", std::string("\xFF\xFE" "A\0\t\0\x00\xD8\n\0", 10)},
    };
    for (const Case& c : cases) {
        KroZConstStringTable table;
        table.LoadData(KroZString("OLD\tvalue\n"));
        m_Dir.WriteFile(c.name, c.bytes);
        EXPECT_EQ(Load(table, c.name), -1) << c.name;
        EXPECT_EQ(Value(table, "OLD"), "value") << c.name;
    }
    KroZConstStringTable table;
    table.LoadData(KroZString("OLD\tvalue\n"));
    EXPECT_EQ(Load(table, "missing file"), -1);
    EXPECT_EQ(table.LoadDataFile(nullptr), -1);
    EXPECT_EQ(Value(table, "OLD"), "value");
}

TEST_F(KroZConstStringTableTest, AMarkAloneOrAZeroUnitEndsTheText)
{
    m_Dir.WriteFile("mark only", "\xFE\xFF");
    m_Dir.WriteFile("zero", std::string("\xFF\xFE" "A\0\t\0B\0\n\0\0\0C\0\t\0D\0\n\0", 20));
    KroZConstStringTable table;
    table.LoadData(KroZString("OLD\tvalue\n"));
    EXPECT_EQ(Load(table, "mark only"), 0);
    EXPECT_EQ(table.GetCount(), 0u);  // a successful load replaces the contents
    EXPECT_EQ(Load(table, "zero"), 0);
    EXPECT_EQ(Value(table, "A"), "B");
    EXPECT_EQ(Value(table, "C"), "<missing>");
    EXPECT_TRUE(table.LoadDataFile(KroZFileSpecify4html(m_Dir.Path("zero").c_str())));
    EXPECT_FALSE(table.LoadDataFile(KroZFileSpecify4html(m_Dir.Path("none").c_str())));
}

TEST_F(KroZConstStringTableTest, KeysStandInDescendingByteOrderAndAreAllFound)
{
    KroZConstStringTable table;
    EXPECT_TRUE(table.LoadData(KroZString("B\tb\nA\ta\nAB\tab\n")));
    ASSERT_EQ(table.GetCount(), 3u);
    EXPECT_STREQ(table.GetItem(0)->m_Key, "B");
    EXPECT_STREQ(table.GetItem(1)->m_Key, "AB");
    EXPECT_STREQ(table.GetItem(2)->m_Key, "A");
    EXPECT_EQ(table.GetItem(3), nullptr);

    // A larger table in scrambled order, with bytes above 0x7F: sorted, and every key found
    // through the power-of-two search; absent keys between and around them are missed.
    KroZConstStringTable big;
    std::string text;
    std::vector<std::string> keys;
    for (int i = 0; i < 2500; ++i) {
        const int n = (i * 7919) % 2500;
        std::string key = "k" + std::to_string(n);
        if (n % 5 == 0)
            key += "\xC3\xA9";
        keys.push_back(key);
        text += key + "\t" + std::to_string(n) + "\n";
    }
    big.LoadData(KroZString(text.c_str()));
    ASSERT_EQ(big.GetCount(), 2500u);
    for (uint32_t i = 1; i < big.GetCount(); ++i)
        ASSERT_GT(big.GetItem(i - 1)->Compare(big.GetItem(i)->m_Key), 0) << i;
    for (const std::string& key : keys)
        ASSERT_EQ(Value(big, key.c_str()), key.substr(1, key.find('\xC3') == std::string::npos ? std::string::npos
                                                                                                  : key.size() - 3))
            << key;
    for (const char* absent : {"", "a", "k", "k1x", "k99999", "z"})
        EXPECT_EQ(Value(big, absent), "<missing>") << absent;
}

TEST_F(KroZConstStringTableTest, ItemComparisons)
{
    KroZConstStringTable table;
    table.LoadData(KroZString("A\t1\nB\t2\n"));
    const auto* b = table.GetItem(0);
    const auto* a = table.GetItem(1);
    EXPECT_GT(b->Compare(KroZString("A")), 0);
    EXPECT_LT(a->Compare(KroZString("\xE9")), 0);  // bytes compare unsigned
    EXPECT_LT(b->Compare(a), 0);  // the other's key against this one's: strcmp("A", "B")
    EXPECT_GT(a->Compare(b), 0);
    EXPECT_EQ(a->Compare(a), 0);
}

TEST_F(KroZConstStringTableTest, Convert2)
{
    KroZConstStringTable empty;
    const char* noData = "TVQ_NODATSTR#fallback text";
    EXPECT_EQ(empty.Convert2(noData), noData + 13);
    KroZConstStringTable table;
    table.LoadData(KroZString("KEY\tvalue\nTVQ_NODATSTR\tnever\n"));
    EXPECT_STREQ(table.Convert2("KEY"), "value");
    EXPECT_STREQ(table.Convert2("KEY#default"), "value");
    const char* unknown = "UNKNOWN#default";
    EXPECT_EQ(table.Convert2(unknown), unknown);
    EXPECT_EQ(table.Convert2(noData), noData + 13);
    EXPECT_EQ(table.Convert2(nullptr), nullptr);
}

TEST_F(KroZConstStringTableTest, ConvertLeavesTheValueOnAMissAndCopiesTheCodePageOnAHit)
{
    KroZConstStringTable table;
    table.LoadData(KroZString("KEY\tvalue\n"));
    KroZString value("before", 0x7FFFFFFF, CP::CODEPAGE_SHIFT_JIS);
    EXPECT_FALSE(table.Convert(KroZString("OTHER"), value));
    EXPECT_STREQ(value, "before");
    EXPECT_TRUE(table.Convert(KroZString("KEY"), value));
    EXPECT_STREQ(value, "value");
    EXPECT_EQ(value.GetCodePage(), CP::CODEPAGE_UTF8);
    EXPECT_FALSE(table.SetDataPair(KroZString("NEW"), KroZString("x"), true));
    EXPECT_FALSE(table.DeleteData(KroZString("KEY")));
    EXPECT_EQ(table.GetCount(), 1u);
}

TEST_F(KroZConstStringTableTest, LoadDataAddsAndLineEndsOfAnyKindSeparate)
{
    KroZConstStringTable table;
    table.LoadData(KroZString("A\t1\nB\t2\r"));
    table.LoadData(KroZString("C\t3\r\n\r\nA\tlater\n"));
    EXPECT_EQ(table.GetCount(), 3u);
    EXPECT_EQ(Value(table, "A"), "1");
    EXPECT_EQ(Value(table, "B"), "2");
    EXPECT_EQ(Value(table, "C"), "3");
}

TEST_F(KroZConstStringTableTest, ConvertDataTable)
{
    struct Case {
        const char* value;
        const char* resolved;
    };
    const Case cases[] = {
        {"a\\nb", "a\nb"},        {"a\\rb\\tc", "a\rb\tc"}, {"a\\\\n", "a\\n"},  {"a\\xb", "a\\xb"},
        {"end\\", "end\\"},       {"<<CR>><<LF>><<NL>>", "\r\n\r"},            {"<<SPACE>>", " "},
        {"<<DIGIT>>", "%d"},      {"<<DIGIT2D>>", "%2d"},  {"<<DIGITF>>", "%f"}, {"<<DIGITD2F>>", "%.2f"},
        {"<<DIGIT0D2F>>", "%0.2f"}, {"<<DIGITD1F>>", "%.1f"}, {"<<DIGITD0F>>", "%.0f"},
        {"a<<NOTUSED>>b", "ab"},  {"<<<<NULL>>NULL>>x", "x"},  // removal repeats until none is left
        {"\\<<TAB>>", "\\\t"},
    };
    KroZConstStringTable table;
    for (const Case& c : cases) {
        KroZString out("unchanged", 0x7FFFFFFF, CP::CODEPAGE_SHIFT_JIS);
        EXPECT_TRUE(table.ConvertData(out, c.value));
        EXPECT_STREQ(out, c.resolved) << c.value;
        EXPECT_EQ(out.GetCodePage(), CP::CODEPAGE_SHIFT_JIS);
    }
}

} // namespace
