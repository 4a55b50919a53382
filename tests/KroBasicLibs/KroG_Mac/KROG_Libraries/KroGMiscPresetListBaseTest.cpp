#include "KroGMiscPresetListBase.h"

#include <gtest/gtest.h>

#include <string>

#include "EnvIniTestSupport.h"
#include "TestPresetKind.h"

namespace {

std::string Titles(TestPresetList const& list)
{
    std::string out;
    for (int i = 0; i < list.GetNum(); ++i)
        out += std::string(static_cast<char const*>(list.Preset(i).m_strTitle)) + ":" +
               std::to_string(list.Preset(i).m_nValue) + (list.Preset(i).m_bMaker ? "M" : "") + " ";
    return out;
}

std::string Numbered(char const* format, int number)
{
    char name[64];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

TEST(KroGMiscPresetListBaseTest, TheBaseStoresNothing)
{
    KroGMiscPresetListBase base;
    KroZIniFileIO ini;
    EXPECT_EQ(base.Read(&ini), -1);
    EXPECT_EQ(base.Write(&ini), -1);
    EXPECT_TRUE(base.GetSectionBaseName().IsEmpty());
}

TEST(KroGMiscPresetListBaseTest, ReadingFollowsTheSectionsItFinds)
{
    struct Case {
        char const* label;
        char const* text;
        int16_t status;
        char const* titles;
    } const cases[] = {
        {"no header", "[PresetTest_Title_0000]\nTitle=a\n[PresetTest_0000]\nValue=1\n", 0, "old:9 "},
        {"Num below 1", "[PresetTest_Header]\nNum=0\n[PresetTest_Title_0000]\nTitle=a\n[PresetTest_0000]\nValue=1\n", 0,
         "old:9 "},
        {"Num 3 with one preset",
         "[PresetTest_Header]\nNum=3\n[PresetTest_Title_0000]\nTitle=a\nMaker=TRUE\n[PresetTest_0000]\nValue=1\n", 0,
         "old:9 a:1M "},
        {"other case", "[presettest_header]\nNum=1\n[PRESETTEST_TITLE_0000]\nTitle=b\n[presettest_0000]\nValue=2\n", 0,
         "old:9 b:2 "},
        {"data section missing", "[PresetTest_Header]\nNum=1\n[PresetTest_Title_0000]\nTitle=a\n", 0, "old:9 "},
        {"preset read fails",
         "[PresetTest_Header]\nNum=2\n[PresetTest_Title_0000]\n[PresetTest_0000]\nValue=4\n"
         "[PresetTest_Title_0001]\nTitle=x\n[PresetTest_0001]\nOther=1\n",
         -2, "old:9 :4 "},
        {"huge count", "[PresetTest_Header]\nNum=2147483647\n[PresetTest_Title_0000]\nTitle=a\n[PresetTest_0000]\nValue=1\n",
         0, "old:9 a:1 "},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.label);
        KroZIniFileIO ini;
        ReadIniText(ini, c.text);
        TestPresetList list;
        list.Add("old", 9);
        EXPECT_EQ(list.Read(&ini), c.status);
        EXPECT_EQ(Titles(list), c.titles);
    }
}

TEST(KroGMiscPresetListBaseTest, ReadingTwiceAppendsTwiceAndPresetsTakeTheListsBaseName)
{
    KroZIniFileIO ini;
    ReadIniText(ini, "[PresetTest_Header]\nNum=1\n[PresetTest_Title_0000]\nTitle=a\n[PresetTest_0000]\nValue=1\n");
    TestPresetList list;
    ASSERT_EQ(list.Read(&ini), 0);
    ASSERT_EQ(list.Read(&ini), 0);
    EXPECT_EQ(Titles(list), "a:1 a:1 ");
    EXPECT_STREQ(static_cast<char const*>(list.Preset(1).GetSectionBaseName()), "PresetTest");
}

TEST(KroGMiscPresetListBaseTest, HeaderLastWritesTheUserPresetsNumberedInOrder)
{
    TestPresetList list;
    list.Add("first", 1);
    list.Add("maker", 2, 1);
    list.Add("", 3);
    KroZIniFileIO ini;
    ASSERT_EQ(list.Write(&ini), 0);
    EXPECT_EQ(IniText(ini),
              "[PresetTest_Title_0000]\nTitle=first\n[PresetTest_0000]\nValue=1\n"
              "[PresetTest_Title_0001]\nTitle=\n[PresetTest_0001]\nValue=3\n"
              "[PresetTest_Header]\nNum=2\n");
}

TEST(KroGMiscPresetListBaseTest, WritingClearsStaleNumbersUpTo99AndAnEmptyListItsHeader)
{
    KroZIniFileIO ini;
    std::string text = "[PresetTest_Header]\nNum=100\n[Other]\nk=v\n";
    for (int i = 0; i <= 100; ++i)
        text += "[" + Numbered("PresetTest_Title_%04d", i) + "]\nTitle=t\n[" + Numbered("PresetTest_%04d", i) +
                "]\nValue=1\n";
    ReadIniText(ini, text);
    TestPresetList empty;
    ASSERT_EQ(empty.Write(&ini), 0);
    EXPECT_EQ(IniText(ini), "[Other]\nk=v\n[PresetTest_Title_0100]\nTitle=t\n[PresetTest_0100]\nValue=1\n");
}

TEST(KroGMiscPresetListBaseTest, OneHundredTwentyPresetsAreWrittenInFullAndReadBack)
{
    TestPresetList list;
    for (int i = 0; i < 120; ++i)
        list.Add(Numbered("p%d", i).c_str(), i);
    KroZIniFileIO ini;
    ASSERT_EQ(list.Write(&ini), 0);
    EXPECT_EQ(ini.GetSectionNum(), 241);
    EXPECT_EQ(IniValue(ini, "PresetTest_Title_0119", "Title"), "p119");
    EXPECT_EQ(IniValue(ini, "PresetTest_Header", "Num"), "120");
    TestPresetList back;
    ASSERT_EQ(back.Read(&ini), 0);
    EXPECT_EQ(back.Compare(list), 1);
}

TEST(KroGMiscPresetListBaseTest, HeaderFirstCountsMakerPresetsAndGivesEachTheBaseName)
{
    TestPresetList list;
    list.m_bHeaderFirst = true;
    list.Add("maker", 1, 1);
    list.Add("user", 2);
    list.Preset(1).m_strBaseName = "Elsewhere";
    KroZIniFileIO ini;
    ASSERT_EQ(list.Write(&ini), 0);
    EXPECT_EQ(IniText(ini),
              "[PresetTest_Header]\nNum=2\n[PresetTest_Title_0000]\nTitle=user\n[PresetTest_0000]\nValue=2\n");
    EXPECT_STREQ(static_cast<char const*>(list.Preset(1).GetSectionBaseName()), "PresetTest");
    // The header counts one preset too many: reading stops at the missing title section.
    TestPresetList back;
    EXPECT_EQ(back.Read(&ini), 0);
    EXPECT_EQ(Titles(back), "user:2 ");

    TestPresetList empty;
    empty.m_bHeaderFirst = true;
    ASSERT_EQ(empty.Write(&ini), 0);
    EXPECT_EQ(ini.GetSectionNum(), 0);
}

}  // namespace
