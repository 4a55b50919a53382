#include "KroZStringList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StringsTextFixtures.h"

namespace {

using CP = KroZStringTypeDefine;

std::vector<std::string> Texts(KroZStringList const& list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetNum(); ++i)
        texts.emplace_back(static_cast<char const*>(list.Get(i)));
    return texts;
}

KroZStringList Letters(int count)
{
    KroZStringList list;
    for (int i = 0; i < count; ++i)
        list.InsBottom(std::string(1, static_cast<char>('a' + i)).c_str());
    return list;
}

class KroZStringListTest : public ::testing::Test {
protected:
    strings_test::PinnedEncodings m_encodings{CP::CODEPAGE_UTF8, kCFStringEncodingUTF8};
};

TEST_F(KroZStringListTest, InsertionByIndex)
{
    KroZStringList list;
    EXPECT_EQ(list.Ins("x", 1), KROZ_ERR_LIST_NO_POSITION);
    EXPECT_EQ(list.Ins("a", 0), KROZ_OK);
    EXPECT_EQ(list.Ins("c", list.GetNum()), KROZ_OK);
    EXPECT_EQ(list.Ins("b", 1), KROZ_OK);
    EXPECT_EQ(list.Ins("x", list.GetNum() + 1), KROZ_ERR_LIST_NO_POSITION);
    EXPECT_EQ(list.Ins("x", -1), KROZ_ERR_LIST_NO_POSITION);
    EXPECT_TRUE(list.InsTop("top"));
    EXPECT_TRUE(list.InsBottom(nullptr));
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"top", "a", "b", "c", ""}));
}

TEST_F(KroZStringListTest, CursorFollowsItsElementAcrossEdits)
{
    KroZStringList list = Letters(6);
    EXPECT_STREQ(list.Get(3), "d");
    ASSERT_EQ(list.GetCursorIndex(), 3);
    EXPECT_EQ(list.Ins("new", 2), KROZ_OK);
    EXPECT_EQ(list.GetCursorIndex(), 4);
    EXPECT_STREQ(list.Get(4), "d");
    EXPECT_EQ(list.GetLastWalkSteps(), 0);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "b", "new", "c", "d", "e", "f"}));

    list.Get(4);
    list.InsTop("top");
    EXPECT_EQ(list.GetCursorIndex(), 5);
    EXPECT_TRUE(list.Del(1));
    EXPECT_EQ(list.GetCursorIndex(), 4);
    EXPECT_STREQ(list.Get(4), "d");

    // top b new c d e f: removing the cursor element moves the cursor to its predecessor, and
    // removing that head then leaves no cursor.
    list.Get(1);
    EXPECT_TRUE(list.Del(1));
    EXPECT_EQ(list.GetCursorIndex(), 0);
    EXPECT_TRUE(list.Del(0));
    EXPECT_EQ(list.GetCursorIndex(), -1);
    EXPECT_STREQ(list.Get(0), "new");

    EXPECT_FALSE(list.Del(list.GetNum()));
    EXPECT_FALSE(list.Set(list.GetNum(), "x"));
    EXPECT_EQ(list.get(-1), nullptr);
}

TEST_F(KroZStringListTest, RemovalAtTheEnds)
{
    KroZStringList empty;
    EXPECT_FALSE(empty.DelTop());
    EXPECT_FALSE(empty.DelBottom());
    empty.DelAll();
    EXPECT_EQ(empty.GetNum(), 0);

    KroZStringList list = Letters(4);
    list.Get(2);
    EXPECT_TRUE(list.DelTop());
    EXPECT_EQ(list.GetCursorIndex(), 1);
    EXPECT_TRUE(list.DelBottom());
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"b", "c"}));
    list.DelAll();
    EXPECT_EQ(list.GetNum(), 0);
}

TEST_F(KroZStringListTest, CopiesTakeTheDefaultCodePage)
{
    KroZStringList list;
    list.Ins(KroZString("A\x90\xA0\xEE\xB9", 0x7FFFFFFF, CP::CODEPAGE_UNISHIFTJIS), 0);
    list.InsBottom("plain");
    EXPECT_EQ(list.Get(0).GetCodePage(), CP::CODEPAGE_UNISHIFTJIS);
    EXPECT_EQ(list.Get(1).GetCodePage(), CP::CODEPAGE_UTF8);

    const KroZStringList copy(list);
    EXPECT_EQ(Texts(copy), Texts(list));
    EXPECT_STREQ(copy.Get(0), "A\x90\xA0\xEE\xB9");
    EXPECT_EQ(copy.Get(0).GetCodePage(), CP::CODEPAGE_UTF8);

    KroZString value = copy[1];
    value = "changed";
    EXPECT_STREQ(copy.Get(1), "plain");

    EXPECT_TRUE(list.Set(1, KroZString("set", 0x7FFFFFFF, CP::CODEPAGE_SYSTEM)));
    EXPECT_EQ(list.Get(1).GetCodePage(), CP::CODEPAGE_SYSTEM);
    list[1] = "direct";
    EXPECT_STREQ(list.Get(1), "direct");
}

} // namespace
