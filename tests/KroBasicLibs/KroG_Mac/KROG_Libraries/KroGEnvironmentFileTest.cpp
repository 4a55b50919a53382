// A whole environment written into settings text and read back from it.
#include "KroGEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EnvFieldTable.h"
#include "EnvIniTestSupport.h"
#include "TestPresetKind.h"

namespace {

using envfields::B;
using envfields::Env;

// A file's text as the front object would store it: every section, then the end marker.
std::string FileText(KroZIniFileIO const& ini)
{
    KroZStorageMemoryWrite storage;
    if (ini.Write(&storage, 1) != 0)
        return "<write failed>";
    return std::string(reinterpret_cast<char const*>(storage.GetPointer()), static_cast<size_t>(storage.GetLength()));
}

std::string Written(Env const& env)
{
    KroZIniFileIO ini;
    if (env.Write(&ini) != 0)
        return "<write failed>";
    return FileText(ini);
}

std::string WithoutDeletedKeys(std::string text)
{
    const size_t from = text.find("KeyAssignDel=");
    if (from != std::string::npos)
        text.erase(from, text.find('\n', from) + 1 - from);
    return text;
}

// A new environment, assembled from the item tables: the develop, display and function groups
// (no key, batch or scene items at their defaults), the miscellaneous items with the window
// keys, template slots and lens counts in their places, both unsharp-mask sections, and the two
// empty layout headers.
constexpr char kNewEnvironment[] =
    "[ENVIRONMENT]\n"
    "FileType=EXIF_JPEG422\n"
    "EXIFIFD4TIFF=FALSE\n"
    "EXIFIFD4JFIF=FALSE\n"
    "JpegQuality=90\n"
    "EnbeddingICC=FALSE\n"
    "WriteOrientation=TRUE\n"
    "ICCFile4Output=\n"
    "RotateOnDevelop=TRUE\n"
    "EnableColorManagement=FALSE\n"
    "ICCFileDefaultOthers=\n"
    "DisplayType=0\n"
    "TransparentFloatingWindow=TRUE\n"
    "SortKeyList=\n"
    "LightRendering=FALSE\n"
    "RotationType=SAVE2QMD\n"
    "OneClickEV=95\n"
    "OneClickBlack=0\n"
    "HilightWarningLevel=98\n"
    "ShadowWarningLevel=5\n"
    "TiffJpegDevelopUI=TRUE\n"
    "PreviewCacheLevel=0\n"
    "SKIN_MAGNIFY=100\n"
    "StartLastAccessFolder=FALSE\n"
    "FileAccessMethod=MEMORYMAPPED\n"
    "GlobalCacheIO=FALSE\n"
    "GlobalCacheIODirectory=\n"
    "GlobalCacheLimitMBytes=0\n"
    "UseMultiThread=TRUE\n"
    "ICCFile4sRGB=\n"
    "OneClickWBType=ALL\n"
    "ColorOBWarningLevel=98\n"
    "ShowStartScreen=TRUE\n"
    "AutoPreview=FALSE\n"
    "CPULoadOnSlow=30\n"
    "ICCFileDefaultAdobeRGB=\n"
    "AWBCalcType=CALC0\n"
    "RectMainFrame=-1, -1, 0, 0\n"
    "RectMainDialog=-1, -1, 0, 0\n"
    "AltCtrlWidth=0\n"
    "AltCtrlFloatWidth=0\n"
    "AltCtrlFloatHeight=0\n"
    "RectCombinationDialog=-1, -1, 0, 0\n"
    "HorzSplitBarThumbnailLine=2\n"
    "MainFrameMax=FALSE\n"
    "HistogramMode=0\n"
    "HistogramSliderPos=10\n"
    "HistogramShow=FALSE\n"
    "ModeExifInfoDialog=0\n"
    "DialogTabHeightDelta3=0\n"
    "DialogTabHeightDelta4=0\n"
    "DialogTabHeightDelta5=0\n"
    "DialogTabHeightDelta19=0\n"
    "DialogTabHeightDelta21=0\n"
    "DialogTabHeightDelta22=0\n"
    "DialogTabHeightDelta37=0\n"
    "RectHistgramDialog=-1, -1, 0, 0\n"
    "LIST_INFO_COUNT=0\n"
    "Template_MMUse=TRUE\n"
    "Template_MMType=0\n"
    "Template_MMUniqueID=0,0\n"
    "Template_MMComment=\n"
    "Template_PixlUse=TRUE\n"
    "Template_PixlType=0\n"
    "Template_PixlUniqueID=0,0\n"
    "Template_PixComment=\n"
    "LensSetInfoListNum=0\n"
    "LensInfoListNum=0\n"
    "[USM_FOR_PRINTING]\n"
    "FACTOR=0\n"
    "RADIUS=0.6\n"
    "THRESHOLD=0.00392156862745098\n"
    "[USM_FOR_BATCH_DEVELOPING]\n"
    "FACTOR=0\n"
    "RADIUS=0.6\n"
    "THRESHOLD=0.00392156862745098\n"
    "[SAVED_WND_POS]\n"
    "Count=0\n"
    "[WND_POS_AS_MAGNIFY]\n"
    "COUNT=0\n"
    "[END_OF_INIFILE_AREA]\n";

class KroGEnvironmentFile : public ::testing::Test {
protected:
    static constexpr KroGEnvPresetKind kKind = PRESET_KIND_DEVELOP_SETTING;

    KroGKeyAssign DefaultKeys() const
    {
        KroGKeyAssign keys;
        keys.AppendKey(static_cast<B::FUNCTION>(3), static_cast<B::FUNCTION_KEY>(65));
        keys.AppendKey(static_cast<B::FUNCTION>(4), static_cast<B::FUNCTION_KEY>(66));
        return keys;
    }

    // Every field away from its default, with lists, lens entries, key assignment, preset lists,
    // history, a saved window position and layouts filed under two magnifications.
    void Fill(Env& env) const
    {
        // Filing the layouts resets the current one, so they come first.
        env.m_nSkinMagnify = 100;
        ASSERT_EQ(env.SetSkinMagnify(125), 1);
        ASSERT_EQ(env.SetSkinMagnify(150), 1);
        envfields::SetOffDefault(env);
        env.m_KeyAssign = DefaultKeys();
        env.m_KeyAssign.SetDefault(DefaultKeys());
        env.m_KeyAssign.DeleteKeyList(static_cast<B::FUNCTION>(4));
        env.m_KeyAssign.AppendKey(static_cast<B::FUNCTION>(7), static_cast<B::FUNCTION_KEY>(70));
        env.SetLensSetInfo(KroZString("set\x01id"), KroZString("Wide set"));
        KroZListTemplate<KroGEnvLensInfo> lenses;
        KroGEnvLensInfo lens;
        lens.m_strLensName = "Tele 200";
        lens.m_bEnable = 0;
        lens.m_bAuto = 1;
        lens.m_strID = "lens-7";
        lenses.Ins(0, lens);
        env.SetLensInfoList(lenses);
        TestPresetList presets;
        presets.Add("Mine", 5);
        presets.Add("Maker", 6, 1);
        env.SetMiscPresetList(kKind, presets);
        presets.Preset(1).m_bEnable = 0;
        env.SetPresetMakerEnable(kKind, presets);
        env.ReserveStringHistory()->AddItem(KroZString("Folders"), KroZString("/tmp"), 10);
        KroGEnvironmentWndPos saved(0);
        saved.SetDlgTag(5, 9);
        env.SetSavedWndPos(&saved);
        KroGEnvironmentWndPosSaveList layouts;
        KroGEnvironmentWndPosSaved layout;
        layout.m_strCaption = "Work";
        layouts.Ins(0, layout);
        env.SetWndPosSaveList(layouts);
        env.SetUsmUiParamFor(B::USM_FOR_PRINTING, 120, 1.5, 4);
        env.SetUsmUiParamFor(B::USM_FOR_BATCH_DEVELOPING, 30, 0.8, 2);
    }
};

TEST_F(KroGEnvironmentFile, NewEnvironmentWritesTheGoldenText)
{
    EXPECT_EQ(Written(Env()), kNewEnvironment);

    // Items only a reader takes, and an extension section of a saved position the environment
    // no longer holds, are gone after writing over them.
    KroZIniFileIO stale;
    ReadIniText(stale, "[ENVIRONMENT]\nbLowPrioriy=TRUE\nFileType=TIFF8\n[ENVIRONMENT_EXT]\nLIST_INFO_COUNT=0\n");
    ASSERT_EQ(Env().Write(&stale), 0);
    EXPECT_EQ(FileText(stale), kNewEnvironment);
}

TEST_F(KroGEnvironmentFile, GoldenTextReadsBackAsANewEnvironment)
{
    KroZIniFileIO ini;
    ReadIniText(ini, kNewEnvironment);
    Env env;
    ASSERT_EQ(env.Read(&ini), 0);
    // The one difference: an empty sort-key text reads as one 0.
    env.m_SortKeyList.DelAll();
    EXPECT_EQ(envfields::Differences(env, Env()), std::vector<std::string>{});
    EXPECT_EQ(Written(env), kNewEnvironment);
}

TEST_F(KroGEnvironmentFile, EveryFieldSurvivesWriteAndReadTwice)
{
    const TestPresetKindScope presets(kKind);
    Env original;
    Fill(original);
    // The fixture leaves no field at its default.
    const std::vector<std::string> changed = envfields::Differences(original, Env());
    EXPECT_EQ(changed.size(), envfields::PersistedFields().size());

    KroZIniFileIO ini;
    ASSERT_EQ(original.Write(&ini), 0);
    Env back;
    back.m_KeyAssign.SetDefault(DefaultKeys());
    ASSERT_EQ(back.Read(&ini), 0);
    EXPECT_EQ(envfields::Differences(back, original), std::vector<std::string>{});
    // The file holds the differences from the default; the user interface adds the default keys
    // back, so the deleted keys are written from the default once more.
    EXPECT_EQ(back.m_KeyAssign.GetAssignedKey(static_cast<B::FUNCTION>(7), 0), 70);
    EXPECT_EQ(back.m_KeyAssign.GetDelKeys(static_cast<B::FUNCTION_KEY>(66)), 4);
    EXPECT_EQ(back.m_KeyAssign.GetDelKeys(static_cast<B::FUNCTION_KEY>(65)), -1);
    ASSERT_NE(back.GetSavedWndPos(), nullptr);
    EXPECT_EQ(back.GetSavedWndPos()->m_bSavedCopy, 1);
    EXPECT_EQ(back.GetSavedWndPos()->GetDlgTag(5), 9);
    EXPECT_EQ(back.GetWndPosAsSkinSizeList().GetNum(), 2);
    EXPECT_EQ(back.GetUsm(B::USM_FOR_PRINTING).m_Fact, 120);
    EXPECT_EQ(back.GetUsm(B::USM_FOR_BATCH_DEVELOPING).m_Fact, 30);
    // Lists, history, presets and layouts: what they write is what was written.
    EXPECT_EQ(WithoutDeletedKeys(Written(back)), WithoutDeletedKeys(Written(original)));

    ASSERT_EQ(back.Read(&ini), 0);
    EXPECT_EQ(envfields::Differences(back, original), std::vector<std::string>{});
    EXPECT_EQ(WithoutDeletedKeys(Written(back)), WithoutDeletedKeys(Written(original)));
}

TEST_F(KroGEnvironmentFile, OneWayKeysComeBackAsTheReaderLeavesThem)
{
    Env original;
    original.m_bAutoPreview = 1;
    original.m_nPreviewCacheLevel = 5;
    original.m_bLowPrioriy = 1;
    original.m_strVersionSuffix = "beta";
    original.m_uGlobalCachePos = 7;
    original.m_nGlobalCacheMax = 8;
    original.m_strMarineURLLocal = "local";
    original.m_strMarineURLWeb = "web";
    KroZIniFileIO ini;
    ASSERT_EQ(original.Write(&ini), 0);
    Env back;
    back.m_bAutoPreview = 1;
    ASSERT_EQ(back.Read(&ini), 0);
    EXPECT_EQ(back.m_bAutoPreview, 1);
    EXPECT_EQ(back.m_nPreviewCacheLevel, 0);
    EXPECT_EQ(back.m_bLowPrioriy, 0);
    EXPECT_STREQ(static_cast<char const*>(back.m_strVersionSuffix), "");
    EXPECT_EQ(back.m_uGlobalCachePos, 0x3FFFu);
    EXPECT_EQ(back.m_nGlobalCacheMax, -1);
    EXPECT_STREQ(static_cast<char const*>(back.m_strMarineURLLocal), "");
    EXPECT_STREQ(static_cast<char const*>(back.m_strMarineURLWeb), "");
}

TEST_F(KroGEnvironmentFile, ReadWithoutTheEnvironmentSectionChangesNothing)
{
    Env env;
    envfields::SetOffDefault(env);
    env.SetUsmUiParamFor(B::USM_FOR_PRINTING, 120, 1.5, 4);
    const std::string before = Written(env);
    KroZIniFileIO ini;
    ReadIniText(ini, "[USM_FOR_PRINTING]\nFACTOR=7\n[OTHER]\nFileType=TIFF8\n");
    EXPECT_EQ(env.Read(&ini), -25002);
    EXPECT_EQ(Written(env), before);
}

TEST_F(KroGEnvironmentFile, MissingUnsharpMaskSectionReadsAsANewSetting)
{
    std::string text = kNewEnvironment;
    const size_t from = text.find("[USM_FOR_PRINTING]");
    const size_t to = text.find("[USM_FOR_BATCH_DEVELOPING]");
    text.erase(from, to - from);
    text.replace(text.find("FACTOR=0"), 8, "FACTOR=9");
    KroZIniFileIO ini;
    ReadIniText(ini, text);
    Env env;
    env.SetUsmUiParamFor(B::USM_FOR_PRINTING, 120, 1.5, 4);
    ASSERT_EQ(env.Read(&ini), 0);
    KroGDPUSM const& printing = env.GetUsm(B::USM_FOR_PRINTING);
    EXPECT_EQ(printing.m_bValid, 1);
    EXPECT_EQ(printing.m_Fact, 0);
    EXPECT_DOUBLE_EQ(printing.m_Radius, 0.6);
    EXPECT_DOUBLE_EQ(printing.m_Threshold, 1.0 / 255.0);
    EXPECT_EQ(env.GetUsm(B::USM_FOR_BATCH_DEVELOPING).m_Fact, 9);
}

TEST_F(KroGEnvironmentFile, MissingRequiredKeyStillReadsUnsharpMasksAndFlagsButNotListsOrHistory)
{
    constexpr KroGEnvPresetKind kind = PRESET_KIND_UNSHARP_MASK;
    TestPresetKindScope scope(kind);
    std::string text = kNewEnvironment;
    text.erase(text.find("OneClickWBType=ALL\n"), 19);
    text.insert(text.find("[USM_FOR_PRINTING]"), "PresetUnSharpMaskMakerEnableNum=1\nPresetUnSharpMaskMakerEnableFmt000=FALSE\n");
    text.replace(text.find("FACTOR=0"), 8, "FACTOR=9");
    text += "[PresetTest_Header]\nNum=1\n[PresetTest_Title_0000]\n[PresetTest_0000]\nValue=1\n"
            "[STRING_HISTORY]\nHISTORY_ITEM_NUM=1\nHISTORY#000#NAME=Other\nHISTORY#000#NUM=1\nHISTORY#000#STR000=y\n";
    KroZIniFileIO ini;
    ReadIniText(ini, text);

    Env env;
    TestPresetList held;
    held.Add("held", 3);
    env.SetMiscPresetList(kind, held);
    env.ReserveStringHistory()->AddItem(KroZString("Kept"), KroZString("x"), 5);
    EXPECT_EQ(env.Read(&ini), -25000);
    EXPECT_EQ(env.GetUsm(B::USM_FOR_PRINTING).m_Fact, 9);
    KroZBuffer<unsigned char> flags;
    env.GetPresetMakerEnable(kind, flags);
    ASSERT_EQ(flags.GetCount(), 1);
    EXPECT_EQ(flags.m_pBuffer[0], 0);
    ASSERT_NE(env.GetMiscPresetListPointer(kind), nullptr);
    EXPECT_EQ(env.GetMiscPresetListPointer(kind)->GetNum(), 1);
    EXPECT_STREQ(static_cast<char const*>(env.GetMiscPresetListPointer(kind)->GetPreset(0)->m_strTitle), "held");
    EXPECT_EQ(env.GetStringHistory()->GetItemNum(KroZString("Kept")), 1);
}

TEST_F(KroGEnvironmentFile, ExtensionSectionFollowsTheSavedWindowPosition)
{
    Env env;
    KroGEnvironmentWndPos saved(0);
    saved.SetDlgTag(2, 6);
    env.SetSavedWndPos(&saved);
    KroZIniFileIO ini;
    ASSERT_EQ(env.Write(&ini), 0);
    EXPECT_EQ(IniValue(ini, "ENVIRONMENT_EXT", "DialogTag2"), "6");
    // The section sits between the environment and the unsharp-mask sections.
    EXPECT_EQ(ini.GetSection(1)->GetSectionNameString().Compare("ENVIRONMENT_EXT"), 0);

    Env back;
    ASSERT_EQ(back.Read(&ini), 0);
    ASSERT_NE(back.GetSavedWndPos(), nullptr);
    EXPECT_EQ(back.GetSavedWndPos()->m_bSavedCopy, 1);
    EXPECT_EQ(back.GetSavedWndPos()->GetDlgTag(2), 6);

    // Without the section the position held stays.
    KroZIniFileIO plain;
    ReadIniText(plain, kNewEnvironment);
    ASSERT_EQ(back.Read(&plain), 0);
    ASSERT_NE(back.GetSavedWndPos(), nullptr);
    EXPECT_EQ(back.GetSavedWndPos()->GetDlgTag(2), 6);
}

}  // namespace
