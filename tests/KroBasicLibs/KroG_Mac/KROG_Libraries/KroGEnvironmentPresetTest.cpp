// The preset lists, maker-enable flags and string history an environment holds.
#include "KroGEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EnvIniTestSupport.h"
#include "TestPresetKind.h"

namespace {

constexpr KroGEnvPresetKind kBatch = PRESET_KIND_BATCH_DEVELOP;
constexpr KroGEnvPresetKind kUsm = PRESET_KIND_UNSHARP_MASK;
constexpr KroGEnvPresetKind kDevelop = PRESET_KIND_DEVELOP_SETTING;

std::string Titles(KroGEnvironment const& env, KroGEnvPresetKind kind)
{
    KroGMiscPresetListBase const* list = env.GetMiscPresetListPointer(kind);
    if (list == nullptr)
        return "<none>";
    std::string out;
    for (int i = 0; i < list->GetNum(); ++i)
        out += std::string(static_cast<char const*>(list->GetPreset(i)->m_strTitle)) + " ";
    return out;
}

std::vector<int> Flags(KroGEnvironment const& env, KroGEnvPresetKind kind)
{
    KroZBuffer<unsigned char> flags;
    env.GetPresetMakerEnable(kind, flags);
    return std::vector<int>(flags.m_pBuffer, flags.m_pBuffer + flags.GetCount());
}

void SetFlags(KroGEnvironment& env, KroGEnvPresetKind kind, std::vector<unsigned char> const& flags)
{
    TestPresetList list;
    for (unsigned char flag : flags) {
        list.Add("f", 0);
        list.Preset(list.GetNum() - 1).m_bEnable = flag;
    }
    env.SetPresetMakerEnable(kind, list);
}

std::unique_ptr<TestPresetList> ListOf(std::vector<char const*> const& titles)
{
    auto list = std::make_unique<TestPresetList>();
    for (char const* title : titles)
        list->Add(title, 1);
    return list;
}

class KroGEnvironmentPresetTest : public ::testing::Test {
protected:
    TestPresetKindScope m_Batch{kBatch};
    TestPresetKindScope m_Usm{kUsm};
    TestPresetKindScope m_Develop{kDevelop};
};

TEST(KroGEnvironmentPresetUnregisteredTest, AnUnregisteredKindIsNeverHeld)
{
    KroGEnvironment env;
    env.SetMiscPresetList(kBatch, *ListOf({"a"}));
    EXPECT_EQ(Titles(env, kBatch), "<none>");
    auto target = ListOf({"x"});
    env.GetMiscPresetList(kBatch, *target);
    EXPECT_EQ(target->GetNum(), 0);

    KroGEnvironment other;
    SetFlags(other, kBatch, {0});
    env.CopyBatchDevelop(other, 1);
    env.AddSettingTaste(other);
    KroZIniFileIO ini;
    ReadIniText(ini, "[PresetTest_Header]\nNum=1\n[PresetTest_Title_0000]\n[PresetTest_0000]\nValue=1\n");
    env.ReadMiscPresetLists(&ini);
    EXPECT_EQ(Titles(env, kBatch), "<none>");
    // The flags live apart from the lists and are copied all the same.
    EXPECT_EQ(Flags(env, kBatch), (std::vector<int>{0}));
    EXPECT_EQ(env.CompareSelectionBatchDevelop(other, 1), 1);
}

TEST_F(KroGEnvironmentPresetTest, ListsAreCopiedInAndOutNeverShared)
{
    KroGEnvironment env;
    auto target = ListOf({"stale"});
    env.GetMiscPresetList(kBatch, *target);
    EXPECT_EQ(target->GetNum(), 0);

    auto source = ListOf({"a", "b"});
    env.SetMiscPresetList(kBatch, *source);
    source->Preset(0).m_strTitle = "changed";
    EXPECT_EQ(Titles(env, kBatch), "a b ");
    env.GetMiscPresetList(kBatch, *target);
    target->Preset(1).m_strTitle = "changed";
    EXPECT_EQ(Titles(env, kBatch), "a b ");
    EXPECT_STREQ(static_cast<char const*>(target->Preset(0).m_strTitle), "a");
}

TEST_F(KroGEnvironmentPresetTest, FlagsApplyByPositionAndPositionsBeyondThemAreEnabled)
{
    KroGEnvironment env;
    SetFlags(env, kBatch, {0, 1});
    auto list = ListOf({"a", "b", "c"});
    for (int i = 0; i < 3; ++i)
        list->Preset(i).m_bEnable = 0;
    env.GetPresetMakerEnable(kBatch, *list);
    EXPECT_EQ(list->Preset(0).m_bEnable, 0);
    EXPECT_EQ(list->Preset(1).m_bEnable, 1);
    EXPECT_EQ(list->Preset(2).m_bEnable, 1);
    KroZBuffer<unsigned char> out;
    out.m_ValidSize = 0;
    env.GetPresetBatchDevelopMakerEnable(out);
    ASSERT_EQ(out.GetCount(), 2);
    EXPECT_EQ(out.m_pBuffer[0], 0);
    EXPECT_EQ(out.m_pBuffer[1], 1);

    SetFlags(env, kBatch, {});
    EXPECT_TRUE(Flags(env, kBatch).empty());
}

TEST_F(KroGEnvironmentPresetTest, FlagKeysAreWrittenOnlyForFlagsHeldAndReadBack)
{
    KroGEnvironment env;
    SetFlags(env, kUsm, {1, 0});
    KroZIniFileIOSection section;
    ASSERT_EQ(env.WriteSectionPresetMakerEnable(section), 0);
    KroZIniFileIO ini;
    section.SetSectionName("ENVIRONMENT");
    ini.SetSection(&section, -1, 1);
    EXPECT_EQ(IniText(ini),
              "[ENVIRONMENT]\nPresetUnSharpMaskMakerEnableNum=2\nPresetUnSharpMaskMakerEnableFmt000=TRUE\n"
              "PresetUnSharpMaskMakerEnableFmt001=FALSE\n");

    KroGEnvironment back;
    SetFlags(back, kBatch, {0, 0});
    back.ReadSectionPresetMakerEnable(&section);
    EXPECT_EQ(Flags(back, kUsm), (std::vector<int>{1, 0}));
    EXPECT_TRUE(Flags(back, kBatch).empty());
}

TEST_F(KroGEnvironmentPresetTest, MissingFlagsReadEnabledAndCountsEndAtTheSectionsItems)
{
    KroZIniFileIO ini;
    ReadIniText(ini,
                "[ENVIRONMENT]\nFileType=EXIF_JPEG422\nJpegQuality=90\nViewMode=ViewMode_Thumbnail\nk1=1\nk2=2\n"
                "PresetBatchDevelopMakerEnableNum=3\nPresetBatchDevelopMakerEnableFmt001=FALSE\n"
                "PresetUnSharpMaskMakerEnableNum=2147483647\n");
    KroGEnvironment env;
    env.ReadSectionPresetMakerEnable(ini.SearchSection("ENVIRONMENT", nullptr, 0, 1));
    EXPECT_EQ(Flags(env, kBatch), (std::vector<int>{1, 0, 1}));
    EXPECT_LE(Flags(env, kUsm).size(), 8u);
}

TEST_F(KroGEnvironmentPresetTest, MergingAppendsUserPresetsOnlyAndFromItselfOnce)
{
    KroGEnvironment other;
    auto presets = ListOf({"maker", "user"});
    presets->Preset(0).m_bMaker = 1;
    presets->Preset(1).m_bEnable = 0;
    other.SetMiscPresetList(kBatch, *presets);
    KroGEnvironment env;
    SetFlags(env, kBatch, {0});
    EXPECT_EQ(env.AddSettingTaste(other), 0);
    EXPECT_EQ(Titles(env, kBatch), "user ");
    EXPECT_EQ(env.GetMiscPresetListPointer(kBatch)->GetPreset(0)->m_bEnable, 0);
    EXPECT_EQ(Flags(env, kBatch), (std::vector<int>{0}));
    EXPECT_EQ(Titles(env, kUsm), "<none>");

    EXPECT_EQ(env.AddSettingTaste(env), 0);
    EXPECT_EQ(Titles(env, kBatch), "user user ");
}

TEST_F(KroGEnvironmentPresetTest, CopiesWithAllTakeListsAndFlags)
{
    KroGEnvironment other;
    SetFlags(other, kDevelop, {0});
    KroGEnvironment env;
    env.SetMiscPresetList(kDevelop, *ListOf({"mine"}));
    // The other holds no list: this list stays, the flags still come.
    env.CopyDevelopSetting(other, 1);
    EXPECT_EQ(Titles(env, kDevelop), "mine ");
    EXPECT_EQ(Flags(env, kDevelop), (std::vector<int>{0}));

    KroGEnvironment batchSource;
    batchSource.SetMiscPresetList(kBatch, *ListOf({"b"}));
    KroGEnvironment fresh;
    fresh.CopyBatchDevelop(batchSource, 0);
    EXPECT_EQ(Titles(fresh, kBatch), "<none>");
    fresh.SetSelectionBatchDevelop(batchSource, 1);
    EXPECT_EQ(Titles(fresh, kBatch), "b ");
    EXPECT_EQ(fresh.CompareSelectionBatchDevelop(batchSource, 1), 1);
    fresh.SetMiscPresetList(kBatch, *ListOf({"c"}));
    EXPECT_EQ(fresh.CompareSelectionBatchDevelop(batchSource, 1), 0);
    EXPECT_EQ(fresh.CompareSelectionBatchDevelop(batchSource, 0), 1);
}

TEST_F(KroGEnvironmentPresetTest, FlagsAgreeWhenMissingOnesWouldBeEnabled)
{
    struct Case {
        std::vector<unsigned char> mine;
        std::vector<unsigned char> theirs;
        unsigned char same;
    } const cases[] = {
        {{1, 0}, {1, 0, 1}, 1},
        {{1, 0}, {1, 0, 0}, 0},
        {{}, {1, 1}, 1},
    };
    for (Case const& c : cases) {
        KroGEnvironment env;
        KroGEnvironment other;
        SetFlags(env, kUsm, c.mine);
        SetFlags(other, kUsm, c.theirs);
        EXPECT_EQ(env.CompareSelectionUnSharpMask(KroGEnvironmentBase::USM_FOR_BATCH_DEVELOPING, other, 1), c.same);
    }
}

TEST_F(KroGEnvironmentPresetTest, DuplicatesHoldTheirOwnListsAndHistory)
{
    KroGEnvironment env;
    env.SetMiscPresetList(kBatch, *ListOf({"b"}));
    SetFlags(env, kUsm, {0, 1});
    env.ReserveStringHistory()->AddItem(KroZString("n"), KroZString("t"), -1);

    std::unique_ptr<KroGEnvironment> dup(env.Dup());
    EXPECT_EQ(Titles(*dup, kBatch), "b ");
    // Lists the source does not hold are made empty.
    EXPECT_EQ(Titles(*dup, kUsm), "");
    EXPECT_EQ(Flags(*dup, kUsm), (std::vector<int>{0, 1}));
    ASSERT_NE(dup->GetStringHistory(), nullptr);
    EXPECT_NE(dup->GetStringHistory(), env.GetStringHistory());
    EXPECT_EQ(dup->GetStringHistory()->GetItemNum(KroZString("n")), 1);
    dup->GetMiscPresetListPointer(kBatch)->GetPreset(0)->m_strTitle = "changed";
    EXPECT_EQ(Titles(env, kBatch), "b ");

    KroGEnvironment plain;
    *dup = plain;
    EXPECT_EQ(dup->GetStringHistory(), nullptr);
}

TEST_F(KroGEnvironmentPresetTest, HeldListsWriteTheirSectionsAndReadBack)
{
    KroGEnvironment env;
    env.SetMiscPresetList(kBatch, *ListOf({"a", "b"}));
    KroZIniFileIO ini;
    ASSERT_EQ(env.WriteMiscPresetLists(&ini), 0);
    EXPECT_EQ(IniValue(ini, "PresetTest_Header", "Num"), "2");

    KroGEnvironment back;
    back.ReadMiscPresetLists(&ini);
    // Every registered kind reads; the test kind's sections are shared by the three slots.
    EXPECT_EQ(Titles(back, kBatch), "a b ");
    EXPECT_EQ(Titles(back, kUsm), "a b ");
    EXPECT_EQ(Titles(back, PRESET_KIND_EXIF_EDIT_INFO), "<none>");
}

}  // namespace
