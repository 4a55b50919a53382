#include "KroGEnvironmentWndPos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KroZIniFileIOSection.h"

namespace {

using WndPos = KroGEnvironmentWndPos;

std::vector<std::string> Items(KroZIniFileIOSection const& section)
{
    std::vector<std::string> items;
    for (int i = 0; i < section.GetItemNum(); ++i) {
        KroZString key;
        KroZString value;
        section.GetItem(&key, &value, i);
        items.push_back(std::string(key) + "=" + std::string(value));
    }
    return items;
}

void Set(KroZIniFileIOSection& section, char const* key, char const* value)
{
    section.SetItem(key, value, -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
}

std::string Value(KroZIniFileIOSection const& section, char const* key)
{
    KroZString value;
    return section.SearchItem(key, &value, nullptr) == 0 ? std::string(value) : std::string("<missing>");
}

TEST(KroGEnvironmentWndPosTest, NewRecordWritesTheDeltasHistogramAndCount)
{
    WndPos wndPos(0);
    KroZIniFileIOSection section;
    ASSERT_EQ(wndPos.WriteSectionMisc(section), 0);
    const std::vector<std::string> expected = {
        "DialogTabHeightDelta3=0",  "DialogTabHeightDelta4=0",  "DialogTabHeightDelta5=0",
        "DialogTabHeightDelta19=0", "DialogTabHeightDelta21=0", "DialogTabHeightDelta22=0",
        "DialogTabHeightDelta37=0", "RectHistgramDialog=-1, -1, 0, 0", "LIST_INFO_COUNT=0",
    };
    EXPECT_EQ(Items(section), expected);
}

TEST(KroGEnvironmentWndPosTest, SlotAndLayoutExamples)
{
    WndPos wndPos(0);
    wndPos.SetDlgRect(2, KroZRect(10, 20, 400, 300));
    wndPos.SetDlgTag(2, 5);
    wndPos.SetDlgRect(6, KroZRect(10, 20, 10, 300));
    wndPos.SetListType(static_cast<WndPos::DLG_INDEX>(7), KroGEnvironmentBase::LIST_TYPE_DETAIL);
    wndPos.SetColumnCount(static_cast<WndPos::DLG_INDEX>(7), 12);
    for (unsigned int c = 0; c < 12; ++c)
        EXPECT_TRUE(wndPos.SetColumnWidth(static_cast<WndPos::DLG_INDEX>(7), c, static_cast<int>(c * 10)));
    wndPos.m_AreaCIndex.InsBottom(3);
    wndPos.m_AreaCIndex.InsBottom(-4);

    KroZIniFileIOSection section;
    ASSERT_EQ(wndPos.WriteSectionMisc(section), 0);
    EXPECT_EQ(Value(section, "DialogRect2"), "10, 20, 400, 300");
    EXPECT_EQ(Value(section, "DialogTag2"), "5");
    EXPECT_EQ(Value(section, "DialogRect6"), "<missing>");
    EXPECT_EQ(Value(section, "AreaCIndex"), "3, -4");
    EXPECT_EQ(Value(section, "LIST_INFO_COUNT"), "1");
    EXPECT_EQ(Value(section, "LIST_IDX00"), "7");
    EXPECT_EQ(Value(section, "LIST_TYPE00"), "2");
    EXPECT_EQ(Value(section, "LIST_NUM_COLUMN00"), "c");
    EXPECT_EQ(Value(section, "LIST_COLUMN00"), "0,10,20,30,40,50,60,70,80,90,100,110");

    WndPos back(0);
    back.SetDlgRect(6, KroZRect(1, 1, 5, 5));
    EXPECT_EQ(back.ReadSectionMisc(&section), 0);
    EXPECT_EQ(back.GetDlgRect(2).right, 400);
    EXPECT_EQ(back.GetDlgRect(6).right, 0);
    EXPECT_EQ(back.GetDlgTag(2), 5);
    EXPECT_EQ(back.GetListType(static_cast<WndPos::DLG_INDEX>(7)), KroGEnvironmentBase::LIST_TYPE_DETAIL);
    EXPECT_EQ(back.GetColumnWidth(static_cast<WndPos::DLG_INDEX>(7), 11), 110);

    // Reading the same section again gives the same lists, not doubled ones.
    EXPECT_EQ(back.ReadSectionMisc(&section), 0);
    EXPECT_EQ(back.m_AreaCIndex.GetNum(), 2);
    EXPECT_EQ(back.m_ListViewInfo.GetNum(), 1);
}

TEST(KroGEnvironmentWndPosTest, LayoutCountsAreHexadecimalAndPositionsGrowPastTwoDigits)
{
    WndPos wndPos(0);
    for (int i = 0; i < 101; ++i)
        wndPos.m_ListViewInfo.InsBottom(WndPos::KroGEnvListViewInfo(static_cast<WndPos::DLG_INDEX>(i)));
    KroZIniFileIOSection section;
    ASSERT_EQ(wndPos.WriteSectionMisc(section), 0);
    EXPECT_EQ(Value(section, "LIST_INFO_COUNT"), "65");
    EXPECT_EQ(Value(section, "LIST_IDX10"), "10");
    EXPECT_EQ(Value(section, "LIST_IDX100"), "100");

    WndPos sixteen(0);
    for (int i = 0; i < 16; ++i)
        sixteen.m_ListViewInfo.InsBottom(WndPos::KroGEnvListViewInfo(static_cast<WndPos::DLG_INDEX>(i)));
    KroZIniFileIOSection small;
    sixteen.WriteSectionMisc(small);
    EXPECT_EQ(Value(small, "LIST_INFO_COUNT"), "10");

    KroZIniFileIOSection read;
    Set(read, "LIST_INFO_COUNT", "1a");
    for (int i = 0; i < 30; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "LIST_IDX%02d", i);
        Set(read, key, std::to_string(i).c_str());
    }
    WndPos back(0);
    back.ReadSectionMisc(&read);
    EXPECT_EQ(back.m_ListViewInfo.GetNum(), 26);
}

TEST(KroGEnvironmentWndPosTest, CountsFromTheFileAreBoundedByWhatTheSectionHolds)
{
    KroZIniFileIOSection section;
    Set(section, "LIST_INFO_COUNT", "ffffffff");
    Set(section, "LIST_IDX00", "7");
    Set(section, "LIST_NUM_COLUMN00", "7fffffff");
    Set(section, "LIST_COLUMN00", "5,6,7");
    WndPos wndPos(0);
    EXPECT_EQ(wndPos.ReadSectionMisc(&section), 0);
    EXPECT_LE(wndPos.m_ListViewInfo.GetNum(), section.GetItemNum());
    EXPECT_EQ(wndPos.GetColumnCount(static_cast<WndPos::DLG_INDEX>(7)), 3);
    EXPECT_EQ(wndPos.GetColumnWidth(static_cast<WndPos::DLG_INDEX>(7), 2), 7);
    // Layouts whose keys are missing keep index -1 and type 1.
    EXPECT_EQ(wndPos.m_ListViewInfo.Get(1)->m_Value.m_DlgIndex, -1);
    EXPECT_EQ(wndPos.m_ListViewInfo.Get(1)->m_Value.m_ListType, KroGEnvironmentBase::LIST_TYPE_NAME);
}

TEST(KroGEnvironmentWndPosTest, RectangleTextsWithFewNumbersOrHugeOnes)
{
    KroZIniFileIOSection section;
    Set(section, "DialogRect0", "5, 6");
    Set(section, "DialogRect1", "99999999999, -99999999999, 1, 2");
    Set(section, "RectHistgramDialog", "1,2,3,4");
    WndPos wndPos(0);
    wndPos.ReadSectionMisc(&section);
    const KroZRect a = wndPos.GetDlgRect(0);
    EXPECT_EQ((std::vector<int>{a.left, a.top, a.right, a.bottom}), (std::vector<int>{5, 6, 0, 0}));
    const KroZRect b = wndPos.GetDlgRect(1);
    EXPECT_EQ(b.left, INT32_MAX);
    EXPECT_EQ(b.top, INT32_MIN);
    EXPECT_EQ(wndPos.m_rctHistgramDialog.bottom, 4);

    KroZIniFileIOSection none;
    wndPos.ReadSectionMisc(&none);
    EXPECT_EQ(wndPos.m_rctHistgramDialog.left, -1);
    EXPECT_EQ(wndPos.m_rctHistgramDialog.right, 0);
}

TEST(KroGEnvironmentWndPosTest, ColumnOperations)
{
    WndPos wndPos(0);
    const auto dlg = static_cast<WndPos::DLG_INDEX>(9);
    EXPECT_EQ(wndPos.SearchListInfo(dlg), -1);
    EXPECT_EQ(wndPos.m_ListViewInfo.GetNum(), 0);
    EXPECT_FALSE(wndPos.SetColumnWidth(dlg, 0, 5));
    EXPECT_EQ(wndPos.SearchListInfo(dlg), 0);
    EXPECT_EQ(wndPos.GetListType(dlg), KroGEnvironmentBase::LIST_TYPE_NAME);
    EXPECT_EQ(wndPos.GetColumnWidth(static_cast<WndPos::DLG_INDEX>(10), 0), -1);
    EXPECT_EQ(wndPos.GetListInfo(static_cast<WndPos::DLG_INDEX>(10)), 1);

    wndPos.SetColumnCount(dlg, 3);
    // New widths start at zero: the buffer does not clear them and a writer stores them.
    EXPECT_EQ(wndPos.GetColumnWidth(dlg, 2), 0);
    EXPECT_TRUE(wndPos.SetColumnWidth(dlg, 2, 44));
    EXPECT_FALSE(wndPos.SetColumnWidth(dlg, 3, 44));
    wndPos.SetColumnCount(dlg, 3);
    EXPECT_EQ(wndPos.GetColumnWidth(dlg, 2), 44);
    wndPos.SetColumnCount(dlg, 4);
    EXPECT_EQ(wndPos.GetColumnWidth(dlg, 2), 0);
    wndPos.SetColumnCount(dlg, 0);
    EXPECT_EQ(wndPos.GetColumnCount(dlg), 0);
}

TEST(KroGEnvironmentWndPosTest, TabHeightSlotsAndDisplayTypeBits)
{
    for (int slot : {-1, 0, 38, 78, 79})
        EXPECT_FALSE(WndPos::IsDlgTabHeightResize(slot)) << slot;
    for (int slot : {3, 4, 5, 19, 21, 22, 37})
        EXPECT_TRUE(WndPos::IsDlgTabHeightResize(slot)) << slot;

    WndPos wndPos(0);
    wndPos.SetDlgTag(20, 0x7C);
    wndPos.modifyCtrlState(1, 1);
    EXPECT_EQ(wndPos.GetDlgTag(20), 0x7A);
    wndPos.modifyCtrlState(0, 1);
    EXPECT_EQ(wndPos.GetDlgTag(20), 0x78);
    wndPos.SetDlgTag(20, 0x7E);
    wndPos.modifyCtrlState(0, 0);
    EXPECT_EQ(wndPos.GetDlgTag(20), 0x7E);
}

TEST(KroGEnvironmentWndPosTest, CopiesAndSavedLayout)
{
    WndPos source(0);
    source.SetDlgRect(1, KroZRect(1, 2, 3, 4));
    source.SetDlgTag(1, 9);
    source.SetDlgTabHeightDelta(3, 12);
    source.m_AreaCIndex.InsBottom(8);
    source.m_rctHistgramDialog = KroZRect(5, 5, 9, 9);
    source.SetListType(static_cast<WndPos::DLG_INDEX>(4), KroGEnvironmentBase::LIST_TYPE_ICON);

    WndPos partial(0);
    partial.SetDlgRect(1, KroZRect(7, 7, 8, 8));
    partial.SetListType(static_cast<WndPos::DLG_INDEX>(2), KroGEnvironmentBase::LIST_TYPE_DETAIL);
    partial.CopyWndPosInfo(source);
    EXPECT_EQ(partial.GetDlgRect(1).left, 7);
    EXPECT_EQ(partial.GetDlgTag(1), 9);
    EXPECT_EQ(partial.GetDlgTabHeightDelta(3), 12);
    EXPECT_EQ(partial.m_AreaCIndex.GetNum(), 1);
    EXPECT_EQ(partial.m_rctHistgramDialog.left, 5);
    EXPECT_EQ(partial.SearchListInfo(static_cast<WndPos::DLG_INDEX>(2)), 0);

    source.SetSavedWndPos(&partial);
    ASSERT_NE(source.GetSavedWndPos(), nullptr);
    EXPECT_EQ(source.GetSavedWndPos()->m_bSavedCopy, 1);
    // Saving the copy held replaces it by a copy of itself.
    source.SetSavedWndPos(source.GetSavedWndPos());
    ASSERT_NE(source.GetSavedWndPos(), nullptr);
    EXPECT_EQ(source.GetSavedWndPos()->GetDlgRect(1).left, 7);

    WndPos target(0);
    target = source;
    EXPECT_EQ(target.GetDlgRect(1).left, 1);
    EXPECT_EQ(target.SearchListInfo(static_cast<WndPos::DLG_INDEX>(4)), 0);
    ASSERT_NE(target.GetSavedWndPos(), nullptr);
    EXPECT_NE(target.GetSavedWndPos(), source.GetSavedWndPos());

    WndPos& self = target;
    target = self;
    EXPECT_EQ(target.m_AreaCIndex.GetNum(), 1);
    EXPECT_EQ(target.m_ListViewInfo.GetNum(), 1);

    target.ResetDlgInfo();
    EXPECT_EQ(target.GetDlgRect(1).right, 0);
    EXPECT_EQ(target.GetDlgTag(1), 0);
    EXPECT_EQ(target.m_AreaCIndex.GetNum(), 0);
    EXPECT_EQ(target.m_rctHistgramDialog.left, 5);
    EXPECT_EQ(target.m_ListViewInfo.GetNum(), 1);
    target.SetSavedWndPos(nullptr);
    EXPECT_EQ(target.GetSavedWndPos(), nullptr);
}

}  // namespace
