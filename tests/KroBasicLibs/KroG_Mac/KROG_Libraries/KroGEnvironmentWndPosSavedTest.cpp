#include "KroGEnvironmentWndPosSaved.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "EnvIniTestSupport.h"
#include "KroGEnvironment.h"

namespace {

using Saved = KroGEnvironmentWndPosSaved;
using SaveList = KroGEnvironmentWndPosSaveList;

constexpr char kMinimal[] = "Caption=c\nValid=TRUE\n";

bool SameRect(KroZRect const& a, KroZRect const& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

Saved Layout(char const* caption, int pixelWidth)
{
    Saved saved;
    saved.m_strCaption = caption;
    saved.m_nThumbPixelWidth = pixelWidth;
    return saved;
}

TEST(KroGEnvironmentWndPosSavedTest, SectionHoldsItsKeysInOrderAfterTheWindowKeysAndReadsBack)
{
    Saved saved;
    saved.m_strCaption = "Work";
    saved.m_bValid = 0;
    saved.m_ViewMode = KroGEnvironmentBase::VIEW_MODE_PREVIEW;
    saved.m_rctMainFrame = KroZRect(1, 2, 3, 4);
    saved.m_rctCombinationDialog = KroZRect(-5, 6, 7, 8);
    saved.m_nHorzSplitBarThumbnailLine = 4;
    saved.m_bMainFrameMaximized = 1;
    saved.m_nDisplayType = 2;
    saved.m_nThumbScrollDir = 1;
    saved.SetDlgTag(3, 9);
    KroZIniFileIOSection section;
    ASSERT_EQ(saved.WriteSection(section), 0);

    KroZIniFileIOSection baseOnly;
    ASSERT_EQ(saved.WriteSectionMisc(baseOnly), 0);
    std::vector<std::string> keys = SectionKeys(section);
    ASSERT_GE(keys.size(), 13u);
    EXPECT_EQ(std::vector<std::string>(keys.end() - 13, keys.end()),
              (std::vector<std::string>{"Caption", "Valid", "ViewMode", "nThumbPixelWidth", "nThumbLineCount",
                                        "nThumbDispType", "nThumbScrollDir", "DisplayType", "RectMainFrame",
                                        "RectMainDialog", "RectCombinationDialog", "HorzSplitBarThumbnailLine",
                                        "MainFrameMax"}));
    EXPECT_EQ(keys.size(), baseOnly.GetItemNum() + 13u);
    KroZString text;
    section.SearchItem("RectCombinationDialog", &text, nullptr);
    EXPECT_STREQ(static_cast<char const*>(text), "-5, 6, 7, 8");
    section.SearchItem("ViewMode", &text, nullptr);
    EXPECT_STREQ(static_cast<char const*>(text), "ViewMode_Preview");

    Saved back;
    ASSERT_EQ(back.ReadSection(&section), 0);
    EXPECT_STREQ(static_cast<char const*>(back.m_strCaption), "Work");
    EXPECT_EQ(back.m_bValid, 0);
    EXPECT_EQ(back.m_ViewMode, KroGEnvironmentBase::VIEW_MODE_PREVIEW);
    EXPECT_TRUE(SameRect(back.m_rctMainFrame, KroZRect(1, 2, 3, 4)));
    EXPECT_TRUE(SameRect(back.m_rctCombinationDialog, KroZRect(-5, 6, 7, 8)));
    EXPECT_EQ(back.m_nHorzSplitBarThumbnailLine, 4);
    EXPECT_EQ(back.m_bMainFrameMaximized, 1);
    EXPECT_EQ(back.m_nDisplayType, 2);
    EXPECT_EQ(back.m_nThumbScrollDir, 1);
    EXPECT_EQ(back.GetDlgTag(3), 9);
}

TEST(KroGEnvironmentWndPosSavedTest, AViewModeWithoutANameEndsTheWritingAtIt)
{
    Saved saved;
    saved.m_ViewMode = static_cast<KroGEnvironmentBase::DVS_VIEW_MODE>(3);
    KroZIniFileIOSection section;
    EXPECT_EQ(saved.WriteSection(section), -1);
    EXPECT_EQ(SectionKeys(section).back(), "Valid");
}

TEST(KroGEnvironmentWndPosSavedTest, ReadingNeedsCaptionAndValidAndFillsTheRest)
{
    struct Case {
        char const* label;
        char const* text;
        int16_t status;
    } const cases[] = {
        {"minimal", kMinimal, 0},
        {"no caption", "Valid=TRUE\n", -1},
        {"no valid", "Caption=c\n", -1},
        {"valid unreadable", "Caption=c\nValid=maybe\n", -1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.label);
        KroZIniFileIO ini;
        ReadIniText(ini, std::string("[S]\n") + c.text);
        Saved saved;
        saved.m_nHorzSplitBarThumbnailLine = 7;
        saved.m_nThumbLineCount = 5;
        EXPECT_EQ(saved.ReadSection(ini.SearchSection("S", nullptr, 0, 1)), c.status);
        if (c.status != 0)
            continue;
        EXPECT_TRUE(SameRect(saved.m_rctMainFrame, KroZRect(-1, -1, 0, 0)));
        EXPECT_TRUE(SameRect(saved.m_rctCombinationDialog, KroZRect(-1, -1, 0, 0)));
        EXPECT_EQ(saved.m_nHorzSplitBarThumbnailLine, 2);
        EXPECT_EQ(saved.m_nThumbLineCount, 5);
    }
    EXPECT_TRUE(SameRect(Saved().m_rctMainFrame, KroZRect(0, 0, 0, 0)));
}

TEST(KroGEnvironmentWndPosSaveListTest, SectionNamesCarryMagnificationsAboveZeroInFourDigits)
{
    struct Case {
        int magnify;
        char const* name;
    } const cases[] = {{0, "SAVED_WND_POS"},          {-20, "SAVED_WND_POS"},           {50, "SAVED_WND_POS_MAG0050"},
                       {150, "SAVED_WND_POS_MAG0150"}, {1000, "SAVED_WND_POS_MAG1000"}, {12345, "SAVED_WND_POS_MAG12345"}};
    for (Case const& c : cases)
        EXPECT_STREQ(static_cast<char const*>(SaveList::createSectionName(c.magnify)), c.name) << c.magnify;
}

TEST(KroGEnvironmentWndPosSaveListTest, AListIsReadWholeOrNotAtAll)
{
    struct Case {
        char const* label;
        std::string text;
        int count;
    } const cases[] = {
        {"whole", std::string("[SAVED_WND_POS_MAG0150]\nCount=2\n[SAVED_WND_POS_MAG0150_000]\n") + kMinimal +
                      "[saved_wnd_pos_mag0150_001]\n" + kMinimal,
         2},
        {"third missing", std::string("[SAVED_WND_POS_MAG0150]\nCount=3\n[SAVED_WND_POS_MAG0150_000]\n") + kMinimal +
                              "[SAVED_WND_POS_MAG0150_001]\n" + kMinimal,
         0},
        {"second unreadable", std::string("[SAVED_WND_POS_MAG0150]\nCount=2\n[SAVED_WND_POS_MAG0150_000]\n") +
                                  kMinimal + "[SAVED_WND_POS_MAG0150_001]\nCaption=c\n",
         0},
        {"count 0", std::string("[SAVED_WND_POS_MAG0150]\nCount=0\n[SAVED_WND_POS_MAG0150_000]\n") + kMinimal, 0},
        {"huge count", std::string("[SAVED_WND_POS_MAG0150]\nCount=2147483647\n[SAVED_WND_POS_MAG0150_000]\n") + kMinimal,
         0},
        {"no header", "[Other]\nk=v\n", 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.label);
        KroZIniFileIO ini;
        ReadIniText(ini, c.text);
        SaveList list;
        list.Ins(0, Layout("old", 1));
        EXPECT_EQ(list.Read(&ini, 150), 0);
        EXPECT_EQ(list.GetNum(), c.count);
    }
}

TEST(KroGEnvironmentWndPosSaveListTest, AMagnificationListStopsAtItsFirstMissingEntry)
{
    WndPosAsSkinSizeList source;
    WndPosAsSkinSize entry;
    entry.m_nMagnify = 150;
    entry.m_SaveList.Ins(0, Layout("kept", 99));
    source.Ins(0, entry);
    KroZIniFileIO ini;
    ASSERT_EQ(source.Write(&ini), 0);
    EXPECT_TRUE(IniHasSection(ini, "SAVED_WND_POS_MAG0150_000"));
    ini.SetItem("WND_POS_AS_MAGNIFY", "COUNT", "2");

    WndPosAsSkinSizeList list;
    EXPECT_EQ(list.Read(&ini), -1);
    ASSERT_EQ(list.GetNum(), 1);
    WndPosAsSkinSize const* found = list.Search(150);
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->m_SaveList.GetNum(), 1);
    EXPECT_EQ(found->m_SaveList.Get(0)->m_Value.m_nThumbPixelWidth, 99);
    EXPECT_EQ(list.Search(100), nullptr);
}

TEST(KroGEnvironmentWndPosSaveListTest, EntriesWithoutAMagnificationOfTheirOwnAreDropped)
{
    KroZIniFileIO ini;
    ReadIniText(ini, std::string("[WND_POS_AS_MAGNIFY]\nCOUNT=3\n[WND_POS_AS_MAGNIFY_000]\nMAGNIFY=0\n") + kMinimal +
                         "[WND_POS_AS_MAGNIFY_001]\nMAGNIFY=-100\n" + kMinimal + "[WND_POS_AS_MAGNIFY_002]\nMAGNIFY=120\n" +
                         kMinimal);
    WndPosAsSkinSizeList list;
    EXPECT_EQ(list.Read(&ini), 0);
    ASSERT_EQ(list.GetNum(), 1);
    EXPECT_EQ(list.Get(0)->m_Value.m_nMagnify, 120);
}

// ---------------------------------------------------------------------------------------------
// The environment's layouts

TEST(KroGEnvironmentLayoutTest, ANewEnvironmentWritesOnlyTheEmptyHeaders)
{
    KroGEnvironment env;
    KroZIniFileIO ini;
    ASSERT_EQ(env.WriteSectionsWndPosSaved(&ini), 0);
    EXPECT_EQ(IniText(ini), "[SAVED_WND_POS]\nCount=0\n[WND_POS_AS_MAGNIFY]\nCOUNT=0\n");
}

TEST(KroGEnvironmentLayoutTest, SwitchingMagnificationFilesTheLayoutAndBringsItBack)
{
    KroGEnvironment env;
    EXPECT_EQ(env.SetSkinMagnify(100), 0);
    env.m_rctMainFrame = KroZRect(10, 20, 30, 40);
    env.m_rctMainDialog = KroZRect(1, 1, 2, 2);
    env.SetDlgTag(5, 7);
    env.SetDisplayType(2);
    env.m_nThumbLineCount = 3;
    env.m_nThumbPixelWidth = 200;
    env.m_nWidthAltControl = 55;
    KroGEnvironmentWndPosSaveList saved;
    saved.Ins(0, Layout("mine", 64));
    env.SetWndPosSaveList(saved);

    EXPECT_EQ(env.SetSkinMagnify(150), 1);
    EXPECT_EQ(env.GetSkinMagnify(), 150);
    ASSERT_EQ(env.GetWndPosAsSkinSizeList().GetNum(), 1);
    EXPECT_NE(env.GetWndPosAsSkinSizeList().Search(100), nullptr);
    EXPECT_EQ(env.GetWndPosSaveList().GetNum(), 0);
    EXPECT_EQ(env.m_nThumbPixelWidth, 180);
    EXPECT_EQ(env.GetDisplayType(), 0);
    EXPECT_EQ(env.GetDlgTag(5), 0);
    EXPECT_EQ(env.m_nWidthAltControl, 0);
    EXPECT_EQ(env.m_nThumbLineCount, 3);
    EXPECT_TRUE(SameRect(env.m_rctMainFrame, KroZRect(-1, -1, 0, 0)));

    EXPECT_EQ(env.SetSkinMagnify(100), 2);
    EXPECT_TRUE(SameRect(env.m_rctMainFrame, KroZRect(10, 20, 30, 40)));
    EXPECT_TRUE(SameRect(env.m_rctMainDialog, KroZRect(1, 1, 2, 2)));
    EXPECT_EQ(env.GetDlgTag(5), 7);
    EXPECT_EQ(env.GetDisplayType(), 2);
    EXPECT_EQ(env.m_nThumbPixelWidth, 200);
    EXPECT_EQ(env.m_nWidthAltControl, 0);
    ASSERT_EQ(env.GetWndPosSaveList().GetNum(), 1);
    EXPECT_STREQ(static_cast<char const*>(env.GetWndPosSaveList().Get(0)->m_Value.m_strCaption), "mine");
    EXPECT_EQ(env.GetWndPosAsSkinSizeList().GetNum(), 2);
    EXPECT_NE(env.GetWndPosAsSkinSizeList().Search(150), nullptr);

    // Leaving 100 again keeps one entry for it, holding the latest layout.
    env.m_nThumbPixelWidth = 333;
    EXPECT_EQ(env.SetSkinMagnify(133), 1);
    EXPECT_EQ(env.m_nThumbPixelWidth, 159);
    EXPECT_EQ(env.GetWndPosAsSkinSizeList().GetNum(), 2);
    EXPECT_EQ(env.GetWndPosAsSkinSizeList().Search(100)->m_WndPos.m_nThumbPixelWidth, 333);
}

TEST(KroGEnvironmentLayoutTest, MagnificationsNotAboveZeroAreRefusedAndHugeOnesDoNotWrap)
{
    KroGEnvironment env;
    env.m_nThumbPixelWidth = 77;
    for (int magnify : {0, -150}) {
        EXPECT_EQ(env.SetSkinMagnify(magnify), -1);
        EXPECT_EQ(env.GetSkinMagnify(), 100);
        EXPECT_EQ(env.GetWndPosAsSkinSizeList().GetNum(), 0);
        EXPECT_EQ(env.m_nThumbPixelWidth, 77);
    }
    EXPECT_EQ(env.SetSkinMagnify(INT_MAX), 1);
    EXPECT_EQ(env.m_nThumbPixelWidth, INT_MAX);
}

TEST(KroGEnvironmentLayoutTest, SavedLayoutsCopyOnlyTheLayoutValues)
{
    KroGEnvironment env;
    env.m_nWidthAltControlFloat = 12;
    Saved saved;
    saved.m_strCaption = "c";
    saved.m_bValid = 0;
    saved.m_ViewMode = KroGEnvironmentBase::VIEW_MODE_PREVIEW;
    saved.m_nDisplayType = 2;
    saved.m_rctMainDialog = KroZRect(3, 3, 9, 9);
    saved.m_nThumbDispType = 4;
    env.SetWndPosSaved(saved);
    EXPECT_EQ(env.m_nWidthAltControlFloat, 12);
    EXPECT_EQ(env.m_ViewMode, KroGEnvironmentBase::VIEW_MODE_THUMBNAIL);
    EXPECT_EQ(env.GetDisplayType(), 2);
    // Entering display type 2 keeps the window record's display-type bits in step.
    EXPECT_EQ(env.GetDlgTag(KroGEnvironmentBase::DLG_INDEX_DISPLAY_TYPE) & 6, 2);
    EXPECT_TRUE(SameRect(env.m_rctMainDialog, KroZRect(3, 3, 9, 9)));

    Saved out;
    out.m_strCaption = "keep";
    env.GetWndPosSaved(out);
    EXPECT_STREQ(static_cast<char const*>(out.m_strCaption), "keep");
    EXPECT_EQ(out.m_nThumbDispType, 4);

    env.ResetDlgInfo();
    EXPECT_EQ(env.GetDisplayType(), 0);
    EXPECT_EQ(env.m_nThumbDispType, 0);
    EXPECT_EQ(env.GetDlgTag(KroGEnvironmentBase::DLG_INDEX_DISPLAY_TYPE), 0);
}

TEST(KroGEnvironmentLayoutTest, LayoutsRoundTripThroughTheFileAndTheAssignment)
{
    KroGEnvironment env;
    KroGEnvironmentWndPosSaveList saved;
    saved.Ins(0, Layout("a", 10));
    saved.Ins(1, Layout("b", 20));
    env.SetWndPosSaveList(saved);
    ASSERT_EQ(env.SetSkinMagnify(50), 1);
    env.SetWndPosSaveList(saved);

    KroZIniFileIO ini;
    ASSERT_EQ(env.WriteSectionsWndPosSaved(&ini), 0);
    EXPECT_TRUE(IniHasSection(ini, "SAVED_WND_POS_001"));
    EXPECT_TRUE(IniHasSection(ini, "SAVED_WND_POS_MAG0100_001"));
    KroGEnvironment back;
    ASSERT_EQ(back.ReadSectionsWndPosSaved(&ini), 0);
    EXPECT_EQ(back.GetWndPosSaveList().GetNum(), 2);
    ASSERT_NE(back.GetWndPosAsSkinSizeList().Search(100), nullptr);
    EXPECT_EQ(back.GetWndPosAsSkinSizeList().Search(100)->m_SaveList.GetNum(), 2);

    KroGEnvironment assigned;
    assigned = env;
    EXPECT_EQ(assigned.GetSkinMagnify(), 50);
    EXPECT_EQ(assigned.GetWndPosSaveList().GetNum(), 2);
    EXPECT_EQ(assigned.GetWndPosAsSkinSizeList().GetNum(), 1);
}

}  // namespace
