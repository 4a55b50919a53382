#include "KroGEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KroZIniFileIOSection.h"

namespace {

using Env = KroGEnvironment;
using B = KroGEnvironmentBase;

TEST(KroGEnvironmentTest, NewEnvironmentHoldsTheDefaults)
{
    Env env;
    struct Row {
        const char* name;
        long long value;
        long long expected;
    } const rows[] = {
        {"FileType", env.m_FileType, 3},
        {"JpegFileType", env.m_JpegFileType, 3},
        {"TiffFileType", env.m_TiffFileType, 0},
        {"SaveFileType", env.m_SaveFileType, 4096},
        {"EXIFIFD4TIFF", env.m_bEXIFIFD4TIFF, 0},
        {"JpegQuality", env.m_nJpegQuality, 90},
        {"nJpegType", env.m_nJpegType, 1},
        {"ExifDpi", env.m_nExifDpi, 300},
        {"CustomRendered", env.m_bCustomRendered, 1},
        {"WriteOrientation", env.m_bWriteOrientation, 1},
        {"RotateOnDevelop", env.m_bRotateOnDevelop, 1},
        {"SaveFolderType", env.m_SaveFolderType, 3},
        {"SaveWidthLimit", env.m_nSaveWidthLimit, 640},
        {"DevelopResizeKindScene", env.m_nDevelopResizeKindScene, 3},
        {"ResultFolderType", env.m_ResultFolderType, 0},
        {"MultiPreview", env.m_nMultiPreview, 1},
        {"nThumbKomaCount", env.m_nThumbKomaCount, 6},
        {"nThumbPixelWidth", env.m_nThumbPixelWidth, 120},
        {"TransparentFloatingWindow", env.m_bTransparentFloatingWindow, 1},
        {"bAutoGridDisplay", env.m_bAutoGridDisplay, 1},
        {"RotationType", env.m_RotationType, 0},
        {"OneClickEV", env.m_nOneClickEV, 95},
        {"HilightWarningLevel", env.m_nHilightWarning, 98},
        {"ShadowWarningLevel", env.m_nShadowWarning, 5},
        {"TiffJpegDevelopUI", env.m_bTiffJpegDevelopUI, 1},
        {"bConfirm4Delete", env.m_bConfirm4Delete, 1},
        {"PreviewCacheLevel", env.m_nPreviewCacheLevel, 0},
        {"SKIN_MAGNIFY", env.m_nSkinMagnify, 100},
        {"StartLastAccessFolder", env.m_FuncSetting.m_bStartLastAccessFolder, 0},
        {"Template_MMUse", env.m_TemplateMM.m_bUse, 1},
        {"Template_PixlUniqueID", static_cast<long long>(env.m_TemplatePixl.m_UniqueID), 0},
        {"FileAccessMethod", env.m_FileAccessMethod, 3},
        {"UseMultiThread", env.m_bUseMultiThread, 1},
        {"ColorOBWarningLevel", env.m_nColorOBWarning, 98},
        {"ShowStartScreen", env.m_bShowStartScreen, 1},
        {"CPULoadOnSlow", env.m_nCPULoadOnSlow, 30},
        {"GridPos x", env.m_GridPos[0], 1000},
        {"GridStepCoef", env.m_nGridStepCoef, 40},
        {"uColorIntent4Print", env.m_uColorIntent4Print, 2},
        {"PrintColorSpace", env.m_PrintColorSpace, 1},
        {"TrimRateX", env.m_nTrimRateX, 1},
        {"TrimOutputSize", env.m_bTrimOutputSize, 1},
        {"FileDlgPos left", env.m_FileDlgPos[0], -1},
        {"FileDlgListType", env.m_FileDlgListType, 1},
        {"nDigitAreaC", env.m_nDigitAreaC, 5},
        {"nStartNumAreaC", env.m_nStartNumAreaC, 1},
        {"RectMainFrame top", env.m_rctMainFrame.top, -1},
        {"RectCombinationDialog right", env.m_rctCombinationDialog.right, 0},
        {"HorzSplitBarThumbnailLine", env.m_nHorzSplitBarThumbnailLine, 2},
        {"HistogramSliderPos", env.m_nHistSliderPos, 10},
        {"nSortKey", env.m_nSortKey, 2},
        {"GlobalCacheLimitMBytes", env.m_GlobalCacheLimitBytes, 0},
        {"histogram dialog left", env.m_rctHistgramDialog.left, -1},
        {"saved-copy flag", env.m_bSavedCopy, 0},
        {"save sizes", env.m_SaveSizeList.GetNum(), 0},
        {"key count", env.m_KeyAssign.GetKeyCount(), 0},
        {"USM printing valid", env.m_USM[B::USM_FOR_PRINTING].m_bValid, 1},
        {"USM batch amount", env.m_USM[B::USM_FOR_BATCH_DEVELOPING].m_Fact, 0},
        {"layouts", env.m_ListViewInfo.GetNum(), 0},
    };
    for (Row const& row : rows)
        EXPECT_EQ(row.value, row.expected) << row.name;
    EXPECT_STREQ(env.strBaseFmt, "%N");
    EXPECT_TRUE(env.m_strNetworkDevelopSetting.IsEmpty());
    EXPECT_DOUBLE_EQ(env.m_USM[B::USM_FOR_BATCH_DEVELOPING].m_Radius, 0.6);
    EXPECT_FALSE(env.m_ICCFile4Output.IsValid());
    EXPECT_FALSE(env.m_SaveAbsoluteFolder.IsValid());
    EXPECT_EQ(env.m_KeyAssign.GetDefault(), nullptr);
    EXPECT_EQ(env.GetSavedWndPos(), nullptr);
}

// An environment whose values differ from the defaults in every group.
std::unique_ptr<Env> Altered()
{
    auto env = std::make_unique<Env>();
    env->m_nJpegQuality = 70;
    env->strBaseFmt = "IMG_%N";
    env->m_SaveFileType = B::TYPE_TIFF;
    env->m_nThumbKomaCount = 9;
    env->m_SortKeyList.InsBottom(4u);
    env->m_nOneClickEV = 80;
    env->m_nSkinMagnify = 150;
    env->m_KeyAssign.AppendKey(static_cast<B::FUNCTION>(7), static_cast<B::FUNCTION_KEY>(65));
    env->m_TemplatePixl.m_strComment = "pixl";
    env->m_TemplateMM.m_UniqueID = 0x100000002ull;
    env->m_nSaveWidthLimitScene = 800;
    env->m_nCustomID = 12;
    env->m_FrameSizeList.InsBottom(KroZSize(10, 20));
    env->m_FrameTitleList.InsBottom(KroZString("frame"));
    env->UpdateSaveList(KroZSize(300, 200));
    env->m_ExpandExifList.InsBottom(static_cast<unsigned char>(3));
    env->m_ColumnExifInfoDialog.NewFunc(2, 1);
    env->m_ColumnExifInfoDialog.m_pBuffer[0] = 11;
    env->m_ColumnExifInfoDialog.m_pBuffer[1] = 12;
    env->SetDlgRect(4, KroZRect(1, 2, 3, 4));
    env->m_USM[B::USM_FOR_PRINTING].m_Fact = 200;
    env->m_USM[B::USM_FOR_PRINTING].m_strTitle = "print";
    env->m_strNetworkDevelopSetting = "net";
    return env;
}

void ExpectAltered(Env const& env)
{
    EXPECT_EQ(env.m_nJpegQuality, 70);
    EXPECT_STREQ(env.strBaseFmt, "IMG_%N");
    EXPECT_EQ(env.m_SaveFileType, B::TYPE_TIFF);
    EXPECT_EQ(env.m_nThumbKomaCount, 9);
    ASSERT_EQ(env.m_SortKeyList.GetNum(), 1);
    EXPECT_EQ(env.m_nOneClickEV, 80);
    EXPECT_EQ(env.m_nSkinMagnify, 150);
    EXPECT_EQ(env.m_KeyAssign.GetAssignedKey(static_cast<B::FUNCTION>(7), 0), 65);
    EXPECT_STREQ(env.m_TemplatePixl.m_strComment, "pixl");
    EXPECT_EQ(env.m_TemplateMM.m_UniqueID, 0x100000002ull);
    EXPECT_EQ(env.m_nSaveWidthLimitScene, 800);
    EXPECT_EQ(env.m_nCustomID, 12);
    ASSERT_EQ(env.m_FrameSizeList.GetNum(), 1);
    ASSERT_EQ(env.m_FrameTitleList.GetNum(), 1);
    ASSERT_EQ(env.m_SaveSizeList.GetNum(), 1);
    ASSERT_EQ(env.m_ExpandExifList.GetNum(), 1);
    ASSERT_EQ(env.m_ColumnExifInfoDialog.GetCount(), 2);
    EXPECT_EQ(env.m_ColumnExifInfoDialog.m_pBuffer[1], 12);
    EXPECT_EQ(env.GetDlgRect(4).right, 3);
    EXPECT_EQ(env.m_USM[B::USM_FOR_PRINTING].m_Fact, 200);
    EXPECT_STREQ(env.m_USM[B::USM_FOR_PRINTING].m_strTitle, "print");
    EXPECT_STREQ(env.m_strNetworkDevelopSetting, "net");
}

TEST(KroGEnvironmentTest, DupIsEqualAndIndependent)
{
    auto source = Altered();
    std::unique_ptr<Env> dup(source->Dup());
    ASSERT_NE(dup, nullptr);
    ExpectAltered(*dup);
    EXPECT_EQ(dup->CompareSelectionBatchDevelop(*source, 0), 1);
    EXPECT_EQ(dup->CompareSelectionSceneDevelop(*source, 0), 1);

    dup->m_FrameSizeList.InsBottom(KroZSize(1, 1));
    dup->m_SortKeyList.DelAll();
    dup->m_KeyAssign.DeleteAll();
    dup->m_ColumnExifInfoDialog.m_pBuffer[1] = 99;
    ExpectAltered(*source);
}

TEST(KroGEnvironmentTest, AssignmentThroughTheBaseAndOntoItself)
{
    auto source = Altered();
    Env target;
    KroGEnvironment& ref = target;
    ref = *source;
    ExpectAltered(target);
    target = ref;
    ExpectAltered(target);
}

TEST(KroGEnvironmentTest, AssignmentKeepsUnsharpMaskNumbersOutOfRange)
{
    Env source;
    KroGDPUSM& from = source.m_USM[B::USM_FOR_BATCH_DEVELOPING];
    from.m_Fact = 50;
    from.m_Radius = 0.1;
    from.m_Threshold = 0.5;
    from.m_bValid = 0;
    from.m_strTitle = "soft";
    Env target;
    KroGDPUSM& to = target.m_USM[B::USM_FOR_BATCH_DEVELOPING];
    to.m_Fact = 20;
    to.m_Radius = 2.0;
    to.m_Threshold = 0.25;
    target = source;
    EXPECT_EQ(to.m_Fact, 20);
    EXPECT_EQ(to.m_Radius, 2.0);
    EXPECT_EQ(to.m_Threshold, 0.25);
    EXPECT_EQ(to.m_bValid, 0);
    EXPECT_STREQ(to.m_strTitle, "soft");
}

TEST(KroGEnvironmentTest, DisplayTypeKeepsTheLayoutBitsInStep)
{
    Env env;
    env.SetDlgTag(20, 0x44);
    struct Step {
        int displayType;
        int tag;
    } const steps[] = {{2, 0x42}, {2, 0x42}, {1, 0x40}, {3, 0x40}};
    for (Step const& step : steps) {
        env.SetDisplayType(step.displayType);
        EXPECT_EQ(env.GetDisplayType(), step.displayType);
        EXPECT_EQ(env.GetDlgTag(20), step.tag) << step.displayType;
    }
    env.SetDlgTag(20, 0x46);
    env.SetDisplayType(0);
    EXPECT_EQ(env.GetDlgTag(20), 0x46);
}

TEST(KroGEnvironmentTest, FunctionMessagesAndFileKinds)
{
    for (int f : {19999, 30000, -1})
        EXPECT_FALSE(Env::IsFunctionMessage(static_cast<B::FUNCTION>(f))) << f;
    for (int f : {20000, 29999})
        EXPECT_TRUE(Env::IsFunctionMessage(static_cast<B::FUNCTION>(f))) << f;

    Env env;
    env.m_SaveFileType = B::TYPE_JPEG;
    env.m_JpegFileType = B::EXIF_JPEG420;
    env.m_TiffFileType = B::TIFF16;
    KroZString extension;
    EXPECT_EQ(env.GetFileKind(B::FMT_INFO_SAVE, &extension), 101);
    EXPECT_STREQ(extension, ".jpg");
    env.m_SaveFileType = B::TYPE_TIFF;
    EXPECT_EQ(env.GetFileKind(B::FMT_INFO_SAVE, &extension), 100);
    EXPECT_STREQ(extension, ".tif");
    EXPECT_EQ(env.GetFileType(B::FMT_INFO_DEVELOP), B::EXIF_JPEG422);
    EXPECT_EQ(env.GetFileType(B::FMT_INFO_JPEG), B::EXIF_JPEG420);
    EXPECT_EQ(env.GetFileType(B::FMT_INFO_TIFF), B::TIFF16);
    EXPECT_EQ(env.GetFileType(static_cast<B::FMT_INFO_TYPE>(4)), -1);
    EXPECT_EQ(env.GetFileKind(static_cast<B::FMT_INFO_TYPE>(4), nullptr), 100);
}

TEST(KroGEnvironmentSelectionTest, CopiesAndComparisons)
{
    using Setup = void (*)(Env& self, Env& other);
    struct Case {
        const char* name;
        Setup setup;
        bool (*check)(Env const& self, Env const& other);
    } const cases[] = {
        {"function copy leaves the skin magnification",
         [](Env& self, Env& other) {
             other.m_nSkinMagnify = 200;
             other.m_nOneClickEV = 50;
             self.CopyFunctionSetting(other);
         },
         [](Env const& self, Env const&) { return self.m_nSkinMagnify == 100 && self.m_nOneClickEV == 50; }},
        {"common part keeps all three numbers when the radius is 6",
         [](Env& self, Env& other) {
             self.SetUsmUiParamFor(B::USM_FOR_BATCH_DEVELOPING, 30, 1.0, 10);
             KroGDPUSM& usm = other.m_USM[B::USM_FOR_BATCH_DEVELOPING];
             usm.m_Fact = 100;
             usm.m_Radius = 6.0;
             usm.m_Threshold = 0.5;
             other.m_SaveFileType = B::TYPE_TIFF;
             self.CopySceneBatchDevelop(other, 0);
         },
         [](Env const& self, Env const&) {
             KroGDPUSM const& usm = self.m_USM[B::USM_FOR_BATCH_DEVELOPING];
             return usm.m_Fact == 30 && usm.m_Radius == 1.0 && usm.m_Threshold == 10.0 / 255.0 &&
                    self.m_SaveFileType == B::TYPE_TIFF;
         }},
        {"user-interface copy rounds the threshold to 128/255",
         [](Env& self, Env& other) {
             other.m_USM[B::USM_FOR_PRINTING].m_Threshold = 0.5;
             self.SetSelectionUnSharpMask(B::USM_FOR_PRINTING, other);
         },
         [](Env const& self, Env const&) { return self.m_USM[B::USM_FOR_PRINTING].m_Threshold == 128.0 / 255.0; }},
        {"amounts of 0 agree whatever the radius",
         [](Env& self, Env& other) {
             self.m_USM[B::USM_FOR_PRINTING].m_Radius = 1.0;
             other.m_USM[B::USM_FOR_PRINTING].m_Radius = 3.0;
         },
         [](Env const& self, Env const& other) {
             return self.CompareSelectionUnSharpMask(B::USM_FOR_PRINTING, other, 0) == 1;
         }},
        {"amount 0 and amount 10 differ",
         [](Env&, Env& other) { other.m_USM[B::USM_FOR_PRINTING].m_Fact = 10; },
         [](Env const& self, Env const& other) {
             return self.CompareSelectionUnSharpMask(B::USM_FOR_PRINTING, other, 0) == 0 &&
                    other.CompareSelectionUnSharpMask(B::USM_FOR_PRINTING, self, 0) == 0;
         }},
        {"develop selections differing only in the output profile agree",
         [](Env&, Env& other) { other.m_ICCFile4Output.Set("/tmp/profile.icc"); },
         [](Env const& self, Env const& other) { return self.CompareSelectionDevelopSetting(other, 0) == 1; }},
        {"develop selections differing in the name pattern differ",
         [](Env&, Env& other) { other.strBaseFmt = "%N_x"; },
         [](Env const& self, Env const& other) { return self.CompareSelectionDevelopSetting(other, 0) == 0; }},
        {"folder type SAME ignores the absolute folder",
         [](Env&, Env& other) { other.m_ResultAbsoluteFolder.Set("/tmp/"); },
         [](Env const& self, Env const& other) { return self.CompareSelectionBatchDevelop(other, 0) == 1; }},
        {"folder type ABSOLUTE compares it",
         [](Env& self, Env& other) {
             self.m_ResultFolderType = B::RESULT_FOLDER_ABSOLUTE;
             other.m_ResultFolderType = B::RESULT_FOLDER_ABSOLUTE;
             other.m_ResultAbsoluteFolder.Set("/tmp/");
         },
         [](Env const& self, Env const& other) { return self.CompareSelectionBatchDevelop(other, 0) == 0; }},
        {"size limits count only while the other zooms",
         [](Env&, Env& other) { other.m_nSaveWidthLimit = 1000; },
         [](Env const& self, Env const& other) {
             Env zoomed;
             zoomed.m_nSaveWidthLimit = 1000;
             zoomed.m_bZoomSave = 1;
             Env zoomedToo;
             zoomedToo.m_bZoomSave = 1;
             return self.CompareSelectionBatchDevelop(other, 0) == 1 &&
                    zoomedToo.CompareSelectionBatchDevelop(zoomed, 0) == 0;
         }},
        {"scene limits count only while the other zooms",
         [](Env& self, Env& other) {
             other.m_nSaveHeightLimitScene = 10;
             self.m_bZoomSaveScene = 1;
         },
         [](Env const& self, Env const& other) {
             return self.CompareSelectionSceneDevelop(other, 0) == 0 &&
                    other.CompareSelectionSceneDevelop(self, 0) == 0;
         }},
        {"selection copies carry the Pixl template but not its use to the comparison",
         [](Env& self, Env& other) {
             other.m_TemplatePixl.m_bUse = 0;
             other.m_TemplatePixl.m_UniqueID = 5;
             other.m_nSaveWidthLimit = 321;
             self.SetSelectionBatchDevelop(other, 0);
             other.m_TemplatePixl.m_bUse = 1;
         },
         [](Env const& self, Env const& other) {
             return self.m_TemplatePixl.m_UniqueID == 5 && self.m_nSaveWidthLimit == 321 &&
                    self.CompareSelectionBatchDevelop(other, 0) == 1;
         }},
        {"copying a group from itself changes nothing",
         [](Env& self, Env&) {
             self.m_SortKeyList.InsBottom(3u);
             self.CopyDisplaySetting(self);
             self.SetSelectionSceneDevelop(self, 1);
         },
         [](Env const& self, Env const&) { return self.m_SortKeyList.GetNum() == 1; }},
    };
    for (Case const& c : cases) {
        Env self;
        Env other;
        c.setup(self, other);
        EXPECT_TRUE(c.check(self, other)) << c.name;
    }
}

TEST(KroGEnvironmentSelectionTest, UserInterfaceValuesIgnoreOutOfRangeOnesOneByOne)
{
    Env env;
    env.SetUsmUiParamFor(B::USM_FOR_PRINTING, 600, 1.5, 300);
    int fact = -1;
    double radius = 0;
    int threshold = -1;
    env.GetUsmUiParamFor(B::USM_FOR_PRINTING, &fact, &radius, &threshold);
    EXPECT_EQ(fact, 0);
    EXPECT_EQ(radius, 1.5);
    EXPECT_EQ(threshold, 1);
}

std::string Value(KroZIniFileIOSection const& section, char const* key)
{
    KroZString value;
    return section.SearchItem(key, &value, nullptr) == 0 ? std::string(value) : std::string("<missing>");
}

TEST(KroGEnvironmentKeySettingTest, WrittenOnlyWhenDifferentFromTheDefault)
{
    Env env;
    KroZIniFileIOSection none;
    EXPECT_EQ(env.WriteSectionKeySetting(none), 0);
    EXPECT_EQ(none.GetItemNum(), 0);
    EXPECT_FALSE(env.IsExistSectionKeySetting(&none));

    KroGKeyAssign initial;
    initial.AppendKey(static_cast<B::FUNCTION>(3), static_cast<B::FUNCTION_KEY>(65));
    initial.AppendKey(static_cast<B::FUNCTION>(4), static_cast<B::FUNCTION_KEY>(66));
    env.m_KeyAssign = initial;
    env.m_KeyAssign.SetDefault(initial);
    KroZIniFileIOSection same;
    env.WriteSectionKeySetting(same);
    EXPECT_EQ(same.GetItemNum(), 0);

    env.m_KeyAssign.DeleteKeyList(static_cast<B::FUNCTION>(4));
    KroZIniFileIOSection one;
    env.WriteSectionKeySetting(one);
    EXPECT_EQ(Value(one, "KeyAssign"), "");
    EXPECT_EQ(Value(one, "KeyAssignDel"), "4,66");
    EXPECT_TRUE(env.IsExistSectionKeySetting(&one));
}

TEST(KroGEnvironmentKeySettingTest, BothMendsRoundTripThroughASection)
{
    // Keys read from a file, with no default supplied, survive the next save.
    Env read;
    KroZIniFileIOSection stored;
    stored.SetItem("KeyAssign", "7,65", -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
    EXPECT_EQ(read.ReadSectionKeySetting(&stored), 0);
    KroZIniFileIOSection saved;
    ASSERT_EQ(read.WriteSectionKeySetting(saved), 0);
    EXPECT_EQ(Value(saved, "KeyAssign"), "7,65");
    EXPECT_EQ(Value(saved, "KeyAssignDel"), "");
    Env back;
    back.ReadSectionKeySetting(&saved);
    EXPECT_EQ(back.m_KeyAssign.GetAssignedKey(static_cast<B::FUNCTION>(7), 0), 65);

    // Removing every key of a default assignment is written, and reads back as removed.
    Env cleared;
    KroGKeyAssign initial;
    initial.AppendKey(static_cast<B::FUNCTION>(3), static_cast<B::FUNCTION_KEY>(65));
    cleared.m_KeyAssign.SetDefault(initial);
    KroZIniFileIOSection section;
    ASSERT_EQ(cleared.WriteSectionKeySetting(section), 0);
    EXPECT_EQ(Value(section, "KeyAssign"), "");
    EXPECT_EQ(Value(section, "KeyAssignDel"), "3,65");
    Env again;
    again.ReadSectionKeySetting(&section);
    EXPECT_EQ(again.m_KeyAssign.GetDelKeys(static_cast<B::FUNCTION_KEY>(65)), 3);
    EXPECT_EQ(again.m_KeyAssign.GetKeyCount(), 0);
}

TEST(KroGEnvironmentKeySettingTest, CopyKeepsTheOwnDefaultWhenTheSourceHasNone)
{
    KroGKeyAssign initial;
    initial.AppendKey(static_cast<B::FUNCTION>(1), static_cast<B::FUNCTION_KEY>(2));
    Env target;
    target.m_KeyAssign.SetDefault(initial);
    Env source;
    source.m_KeyAssign.AppendKey(static_cast<B::FUNCTION>(5), static_cast<B::FUNCTION_KEY>(6));
    target.CopyKeySetting(source);
    ASSERT_NE(target.m_KeyAssign.GetDefault(), nullptr);
    EXPECT_EQ(target.m_KeyAssign.GetDefault()->GetAssignedKey(static_cast<B::FUNCTION>(1), 0), 2);
    EXPECT_EQ(target.m_KeyAssign.GetAssignedKey(static_cast<B::FUNCTION>(5), 0), 6);

    Env withDefault;
    KroGKeyAssign other;
    other.AppendKey(static_cast<B::FUNCTION>(8), static_cast<B::FUNCTION_KEY>(9));
    withDefault.m_KeyAssign.SetDefault(other);
    target.CopyKeySetting(withDefault);
    EXPECT_EQ(target.m_KeyAssign.GetDefault()->GetAssignedKey(static_cast<B::FUNCTION>(8), 0), 9);
}

std::vector<std::pair<int, int>> Sizes(KroZListTemplate<KroZSize> const& list)
{
    std::vector<std::pair<int, int>> sizes;
    for (int i = 0; i < list.GetNum(); ++i)
        sizes.emplace_back(list.Get(i)->m_Value.cx, list.Get(i)->m_Value.cy);
    return sizes;
}

TEST(KroGEnvironmentSaveSizeTest, RecordingSizes)
{
    Env env;
    env.UpdateSaveList(KroZSize(3000, 2000));
    env.UpdateSaveList(KroZSize(2000, 3000));
    EXPECT_EQ(Sizes(env.m_SaveSizeList), (std::vector<std::pair<int, int>>{{3000, 2000}}));
    env.UpdateSaveList(KroZSize(100, 50));
    env.UpdateSaveList(KroZSize(200, 50));
    env.UpdateSaveList(KroZSize(3000, 2000));
    EXPECT_EQ(Sizes(env.m_SaveSizeList), (std::vector<std::pair<int, int>>{{3000, 2000}, {200, 50}, {100, 50}}));
    env.UpdateSaveList(KroZSize(3000, 2000));
    EXPECT_EQ(env.m_SaveSizeList.GetNum(), 3);

    Env full;
    for (int i = 1; i <= 101; ++i)
        full.UpdateSaveList(KroZSize(i, 1));
    EXPECT_EQ(full.m_SaveSizeList.GetNum(), 100);
    EXPECT_EQ(full.m_SaveSizeList.Get(0)->m_Value.cx, 101);
    EXPECT_EQ(full.m_SaveSizeList.Get(99)->m_Value.cx, 2);
}

TEST(KroGEnvironmentSaveSizeTest, OfferingSizesOfTheImageProportions)
{
    Env env;
    for (KroZSize s : {KroZSize(1920, 1080), KroZSize(6000, 4000), KroZSize(1920, 1280), KroZSize(1500, 1000),
                       KroZSize(0, 0), KroZSize(3000, 2000)})
        env.UpdateSaveList(s);
    KroZListTemplate<KroZSize> landscape;
    EXPECT_EQ(env.GetSaveList(&landscape, KroZSize(6000, 4000)), 0);
    EXPECT_EQ(Sizes(landscape), (std::vector<std::pair<int, int>>{{3000, 2000}, {1500, 1000}, {1920, 1280}}));
    KroZListTemplate<KroZSize> portrait;
    env.GetSaveList(&portrait, KroZSize(4000, 6000));
    EXPECT_EQ(Sizes(portrait), (std::vector<std::pair<int, int>>{{2000, 3000}, {1000, 1500}, {1280, 1920}}));

    KroZListTemplate<KroZSize> ten;
    for (int i = 0; i < 10; ++i)
        ten.InsBottom(KroZSize(1, 1));
    env.GetSaveList(&ten, KroZSize(6000, 4000));
    EXPECT_EQ(ten.GetNum(), 11);

    KroZListTemplate<KroZSize> none;
    EXPECT_EQ(env.GetSaveList(&none, KroZSize(0, 4000)), 0);
    EXPECT_EQ(none.GetNum(), 0);
    EXPECT_EQ(env.GetSaveList(nullptr, KroZSize(6000, 4000)), -1);
}

TEST(KroGEnvironmentSaveSizeTest, ValidSizesAcceptFloorAndCeiling)
{
    struct Case {
        KroZSize reference;
        KroZSize candidate;
        bool valid;
    } const cases[] = {
        {{3000, 2000}, {1000, 667}, true},
        {{3000, 2000}, {1000, 666}, true},
        {{3000, 2000}, {1000, 668}, false},
        {{3000, 0}, {1000, 0}, false},
        {{0, 2000}, {0, 1000}, false},
        {{1, 1}, {INT32_MAX, INT32_MAX}, true},
        {{1, INT32_MAX}, {INT32_MAX, 7}, false},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Env::IsValidSize(c.reference, c.candidate), c.valid)
            << c.reference.cx << "x" << c.reference.cy << " " << c.candidate.cx << "x" << c.candidate.cy;
}

}  // namespace
