#include "KroGStringHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EnvIniTestSupport.h"
#include "KroGCommentCoding.h"
#include "TextEncoding.h"

namespace {

using List = KroGStringHistory::KroGStringHistoryList;

std::vector<std::string> Entries(KroGStringHistory const& history, char const* name)
{
    std::vector<std::string> out;
    for (int i = 0; i < history.GetItemNum(KroZString(name)); ++i)
        out.emplace_back(static_cast<char const*>(*history.GetAt(KroZString(name), i)));
    return out;
}

using Texts = std::vector<std::string>;

TEST(KroGStringHistoryTest, AddingUnderANewNameCreatesTheListThenTheMaximumApplies)
{
    KroGStringHistory history;
    for (char const* item : {"a", "b", "c", "d"})
        history.AddItem(KroZString("files"), KroZString(item), 3);
    EXPECT_EQ(history.GetListNum(), 1);
    EXPECT_EQ(Entries(history, "files"), (Texts{"d", "c", "b"}));

    history.AddItem(KroZString("files"), KroZString("b"), 3);
    EXPECT_EQ(Entries(history, "files"), (Texts{"b", "d", "c"}));
    history.AddItem(KroZString("files"), KroZString("B"), -1);
    EXPECT_EQ(Entries(history, "files"), (Texts{"B", "b", "d", "c"}));

    // Maximum 0 empties an existing list but not a new one.
    history.AddItem(KroZString("files"), KroZString("x"), 0);
    EXPECT_EQ(history.GetItemNum(KroZString("files")), 0);
    history.AddItem(KroZString("other"), KroZString("y"), 0);
    EXPECT_EQ(Entries(history, "other"), (Texts{"y"}));
    // Names respect case.
    EXPECT_EQ(history.FindIndex(KroZString("OTHER")), -1);
    EXPECT_EQ(history.FindIndex(KroZString("other")), 1);
}

TEST(KroGStringHistoryTest, OutOfRangeNumbersChangeNothingAndFindNothing)
{
    KroGStringHistory history;
    history.AddItem(KroZString("n"), KroZString("a"), -1);
    history.AddItem(5, KroZString("b"), -1);
    history.AddItem(-1, KroZString("b"), -1);
    EXPECT_EQ(Entries(history, "n"), (Texts{"a"}));
    EXPECT_EQ(history.GetItemNum(7), 0);
    EXPECT_EQ(history.GetAt(0, 1), nullptr);
    EXPECT_EQ(history.GetAt(1, 0), nullptr);
    EXPECT_EQ(history.GetAt(KroZString("missing"), 0), nullptr);
}

TEST(KroGStringHistoryTest, LimitCountKeepsTheMostRecentOnlyWhenItCuts)
{
    struct Case {
        int max;
        bool cut;
        Texts left;
    } const cases[] = {
        {2, true, {"5", "4"}},
        {0, true, {}},
        {5, false, {"5", "4", "3", "2", "1"}},
        {-1, false, {"5", "4", "3", "2", "1"}},
    };
    for (Case const& c : cases) {
        List list(KroZString("n"));
        for (char const* item : {"1", "2", "3", "4", "5"})
            list.AddItem(KroZString(item), -1);
        EXPECT_EQ(list.LimitCount(c.max), c.cut) << c.max;
        Texts left;
        for (int i = 0; i < list.GetItemNum(); ++i)
            left.emplace_back(static_cast<char const*>(*list.GetAt(i)));
        EXPECT_EQ(left, c.left) << c.max;
    }
}

TEST(KroGStringHistoryTest, RepeatsReadFromAFileAllGoWhenTheTextIsAddedAgain)
{
    KroZIniFileIO ini;
    ReadIniText(ini,
                "[STRING_HISTORY]\nHISTORY_ITEM_NUM=1\nHISTORY#000#NAME=n\nHISTORY#000#NUM=3\n"
                "HISTORY#000#STR000=x\nHISTORY#000#STR001=y\nHISTORY#000#STR002=x\n");
    KroGStringHistory history;
    ASSERT_EQ(history.Read(&ini), 0);
    EXPECT_EQ(Entries(history, "n"), (Texts{"x", "y", "x"}));
    history.AddItem(KroZString("n"), KroZString("x"), -1);
    EXPECT_EQ(Entries(history, "n"), (Texts{"x", "y"}));
}

TEST(KroGStringHistoryTest, WritesOneSectionThatReadsBackAndReplacesAnOlderOne)
{
    KroGStringHistory history;
    history.AddItem(KroZString("first"), KroZString("a\nb"), -1);
    history.AddItem(KroZString("first"), KroZString("c\\d"), -1);
    history.AddItem(KroZString("empty"), KroZString("gone"), -1);
    history.AddItem(KroZString("empty"), KroZString("x"), 0);
    history.AddItem(KroZString("third"), KroZString("t"), -1);

    KroZIniFileIO ini;
    ReadIniText(ini, "[STRING_HISTORY]\nHISTORY#005#NAME=stale\n");
    ASSERT_EQ(history.Write(&ini), 0);
    EXPECT_EQ(IniText(ini),
              "[STRING_HISTORY]\nHISTORY_ITEM_NUM=3\nHISTORY#000#NAME=first\nHISTORY#000#NUM=2\n"
              "HISTORY#000#STR000=c\\\\d\nHISTORY#000#STR001=a\\nb\n"
              "HISTORY#002#NAME=third\nHISTORY#002#NUM=1\nHISTORY#002#STR000=t\n");

    KroGStringHistory back;
    back.AddItem(KroZString("dropped"), KroZString("z"), -1);
    ASSERT_EQ(back.Read(&ini), 0);
    EXPECT_EQ(back.GetListNum(), 3);
    EXPECT_EQ(Entries(back, "first"), (Texts{"c\\d", "a\r\nb"}));
    EXPECT_EQ(back.GetItemNum(1), 0);
    EXPECT_EQ(Entries(back, "third"), (Texts{"t"}));
    EXPECT_EQ(back.FindIndex(KroZString("dropped")), -1);
}

TEST(KroGStringHistoryTest, AnEmptyHistoryLeavesTheFileAloneAndMissingKeysReadEmpty)
{
    KroZIniFileIO ini;
    ReadIniText(ini, "[STRING_HISTORY]\nHISTORY_ITEM_NUM=2\nHISTORY#001#NUM=2\nHISTORY#001#STR001=b\n");
    const std::string before = IniText(ini);
    KroGStringHistory empty;
    EXPECT_EQ(empty.Write(&ini), 0);
    EXPECT_EQ(IniText(ini), before);

    KroGStringHistory history;
    ASSERT_EQ(history.Read(&ini), 0);
    ASSERT_EQ(history.GetListNum(), 2);
    EXPECT_EQ(history.GetItemNum(0), 0);
    ASSERT_EQ(history.GetItemNum(1), 2);
    EXPECT_STREQ(static_cast<char const*>(*history.GetAt(1, 0)), "");
    EXPECT_STREQ(static_cast<char const*>(*history.GetAt(1, 1)), "b");

    KroZIniFileIO none;
    EXPECT_EQ(history.Read(&none), 0);
    EXPECT_EQ(history.GetListNum(), 0);
}

TEST(KroGStringHistoryTest, HugeCountsInTheFileEndAtWhatTheSectionHolds)
{
    KroZIniFileIO ini;
    ReadIniText(ini,
                "[STRING_HISTORY]\nHISTORY_ITEM_NUM=2147483647\nHISTORY#000#NAME=n\n"
                "HISTORY#000#NUM=2147483647\nHISTORY#000#STR000=a\n");
    KroGStringHistory history;
    ASSERT_EQ(history.Read(&ini), 0);
    EXPECT_LE(history.GetListNum(), 4);
    EXPECT_LE(history.GetItemNum(KroZString("n")), 4);
    EXPECT_STREQ(static_cast<char const*>(*history.GetAt(KroZString("n"), 0)), "a");
}

TEST(KroGStringHistoryTest, CopyReplacesTheListsAndCopyFromItselfKeepsThem)
{
    KroGStringHistory source;
    source.AddItem(KroZString("s"), KroZString("1"), -1);
    KroGStringHistory target;
    target.AddItem(KroZString("t"), KroZString("2"), -1);
    target.Copy(source);
    EXPECT_EQ(target.FindIndex(KroZString("t")), -1);
    EXPECT_EQ(Entries(target, "s"), (Texts{"1"}));
    target.Copy(&target);
    EXPECT_EQ(Entries(target, "s"), (Texts{"1"}));
    source.AddItem(KroZString("s"), KroZString("3"), -1);
    EXPECT_EQ(Entries(target, "s"), (Texts{"1"}));
}

TEST(KroGCommentCodingTest, EscapesAndLineBreaksBothWays)
{
    struct Case {
        char const* text;
        char const* coded;
        char const* decoded;
    } const cases[] = {
        {"a\nb", "a\\nb", "a\r\nb"},
        {"a\r\nb", "a\\r\\nb", "a\r\nb"},
        {"a\rb", "a\\rb", "a\r\nb"},
        {"a\\b", "a\\\\b", "a\\b"},
        {"", "", ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        const KroZString coded = KroGEncodeComment(KroZString(c.text));
        EXPECT_STREQ(static_cast<char const*>(coded), c.coded);
        EXPECT_STREQ(static_cast<char const*>(KroGDecodeComment(coded)), c.decoded);
    }
    // A backslash before anything else, or at the end, is dropped.
    EXPECT_STREQ(static_cast<char const*>(KroGDecodeComment(KroZString("a\\qb\\"))), "aqb");
    EXPECT_STREQ(static_cast<char const*>(KroGDecodeComment(KroZString("\\r\\r\\n"))), "\r\n\r\n");
}

TEST(KroGCommentCodingTest, TrailBytesPassUnchangedOnlyUnderShiftJIS)
{
    // 0x95 0x5C is one Shift-JIS character whose second byte is a backslash.
    const std::string text = "\x95\x5C";
    const TextEncoding before = CFStringGetSystemEncoding();
    SetSystemTextEncoding(TextEncodingForCodePage(932));
    const std::string sjisCoded = static_cast<char const*>(KroGEncodeComment(KroZString(text.c_str())));
    const std::string sjisDecoded = static_cast<char const*>(KroGDecodeComment(KroZString(text.c_str())));
    SetSystemTextEncoding(before);
    EXPECT_EQ(sjisCoded, text);
    EXPECT_EQ(sjisDecoded, text);
    EXPECT_EQ(std::string(static_cast<char const*>(KroGEncodeComment(KroZString(text.c_str())))), "\x95\\\\");
}

}  // namespace
