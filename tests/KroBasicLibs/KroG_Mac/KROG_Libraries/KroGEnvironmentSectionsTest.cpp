// The environment's groups in one section each: what their writers leave out or fail on, and
// what their readers make of missing, partial and odd items.
#include "KroGEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "EnvFieldTable.h"
#include "EnvIniTestSupport.h"

namespace {

using envfields::B;
using envfields::Env;

std::string FieldOf(Env const& env, std::string const& name)
{
    for (envfields::Field const& field : envfields::PersistedFields()) {
        if (field.name == name)
            return field.show(env);
    }
    ADD_FAILURE() << "no field " << name;
    return {};
}

std::map<std::string, std::string> AllFields(Env const& env)
{
    std::map<std::string, std::string> out;
    for (envfields::Field const& field : envfields::PersistedFields())
        out[field.name] = field.show(env);
    return out;
}

std::string ValueOf(KroZIniFileIOSection const& section, char const* key)
{
    KroZString value;
    return section.SearchItem(key, &value, nullptr) == 0 ? std::string(static_cast<char const*>(value)) : "<none>";
}

// One section read from its item lines.
class SectionText {
public:
    explicit SectionText(std::string const& items) { ReadIniText(m_Ini, "[ENVIRONMENT]\n" + items); }
    KroZIniFileIOSection const* Get() const { return m_Ini.GetSection(0); }

private:
    KroZIniFileIO m_Ini;
};

using Writer = int16_t (Env::*)(KroZIniFileIOSection&) const;
using Reader = int16_t (Env::*)(KroZIniFileIOSection const*);

// A group with its keys in reading order, each with the field it fills ("" for one the field
// table does not carry), and its required keys.
struct Group {
    char const* name;
    Writer write;
    Reader read;
    std::vector<std::pair<char const*, char const*>> order;
    std::vector<char const*> required;
};

std::vector<Group> const& RequiredKeyGroups()
{
    static std::vector<Group> const groups = {
        {"develop",
         &Env::WriteSectionDevelopSetting,
         &Env::ReadSectionDevelopSetting,
         {{"FileType", "m_FileType"},
          {"JpegFileType", "m_JpegFileType"},
          {"TiffFileType", "m_TiffFileType"},
          {"EXIFIFD4TIFF", "m_bEXIFIFD4TIFF"},
          {"EXIFIFD4JFIF", "m_bEXIFIFD4JFIF"},
          {"JpegQuality", "m_nJpegQuality"},
          {"bNoGrovenikInfo", "m_bNoGrovenikInfo"},
          {"bTiffTypeCustom", "m_bTiffTypeCustom"},
          {"nJpegType", "m_nJpegType"},
          {"bSaveNoThumbnail", "m_bSaveNoThumbnail"},
          {"EnbeddingICC", "m_bEnbeddingICC"},
          {"ExifDpi", "m_nExifDpi"},
          {"CustomRendered", "m_bCustomRendered"},
          {"WriteOrientation", "m_bWriteOrientation"},
          {"ExtensionUpper", "m_bExtensionUpper"},
          {"UseDateTimeOriginal", "m_bUseDateTimeOriginal"},
          {"SaveFolderType", "m_SaveFolderType"},
          {"SaveRelativeFolder", "m_SaveRelativeFolder"},
          {"SaveAbsoluteFolder", "m_SaveAbsoluteFolder"},
          {"strBaseFmt", "strBaseFmt"},
          {"SaveColorSpace", "m_SaveColorSpace"},
          {"ICCFile4Output", "m_ICCFile4Output"},
          {"RotateOnDevelop", "m_bRotateOnDevelop"}},
         {"FileType", "EXIFIFD4TIFF", "EXIFIFD4JFIF", "JpegQuality", "EnbeddingICC", "RotateOnDevelop"}},
        {"display",
         &Env::WriteSectionDisplaySetting,
         &Env::ReadSectionDisplaySetting,
         {{"EnableColorManagement", "m_bEnableColorManagement"},
          {"EnICCFile", "m_bEnICCFile"},
          {"ICCFileDefaultOthers", "m_ICCFileDefaultOthers"},
          {"DisplayType", "m_nDisplayType"},
          {"MultiPreview", "m_nMultiPreview"},
          {"DblClkMode", "m_nDblClkMode"},
          {"ViewMode", "m_ViewMode"},
          {"nThumbKomaCount", "m_nThumbKomaCount"},
          {"nThumbPixelWidth", "m_nThumbPixelWidth"},
          {"nThumbLineCount", "m_nThumbLineCount"},
          {"nThumbDispType", "m_nThumbDispType"},
          {"nThumbScrollDir", "m_nThumbScrollDir"},
          {"TransparentFloatingWindow", "m_bTransparentFloatingWindow"},
          {"SortKeyList", "m_SortKeyList"},
          {"bAutoGridDisplay", "m_bAutoGridDisplay"},
          {"bDispGridDialog", "m_bDispGridDialog"},
          {"LightRendering", "m_bLightRendering"},
          {"HiQualityPreview", "m_bHiQualityPreview"},
          {"SmoothScroll", "m_bEnSmoothScroll"},
          {"FolderOpenDispMode", "m_FolderOpenDispMode"},
          {"BlinkPreviewFrame", "m_bBlinkPreviewFrame"}},
         {"EnableColorManagement", "ICCFileDefaultOthers", "DisplayType"}},
        {"function",
         &Env::WriteSectionFunctionSetting,
         &Env::ReadSectionFunctionSetting,
         {{"RotationType", "m_RotationType"},
          {"OneClickEV", "m_nOneClickEV"},
          {"OneClickBlack", "m_fOneClickBlack"},
          {"HilightWarningLevel", "m_nHilightWarning"},
          {"ShadowWarningLevel", "m_nShadowWarning"},
          {"SaveDafulatQmd", "m_bSaveDafulatQmd"},
          {"bRawOnly", "m_bRawOnly"},
          {"TiffJpegDevelopUI", "m_bTiffJpegDevelopUI"},
          {"DclckSlct", "m_bDclckSlct"},
          {"EnableContinuousSpuit", "m_bEnableContinuousSpuit"},
          {"bConfirm4Delete", "m_bConfirm4Delete"},
          {"EnablePreviewCache", "m_bEnablePreviewCache"},
          {"bEnTempFolder", "m_bEnTempFolder"},
          {"TempFolder", "m_TempFolder"},
          {"NoDispDlgRunningDevMgr", "m_bNoDispDlgRunningDevMgr"},
          {"SkipBatchErrMsg", "m_bSkipBatchErrMsg"},
          {"ToolTipType", "m_ToolTipType"},
          {"SKIN_MAGNIFY", "m_nSkinMagnify"},
          {"StartLastAccessFolder", "m_FuncSetting.m_bStartLastAccessFolder"},
          {"EnLastAccessFolder", "m_FuncSetting.m_bEnLastAccessFolder"}},
         {"RotationType", "OneClickEV", "HilightWarningLevel", "ShadowWarningLevel"}},
        {"miscellaneous",
         &Env::WriteSectionMisc,
         &Env::ReadSectionMisc,
         {{"SaveSizeList", "m_SaveSizeList"},
          {"SavePreviousFolder", "m_SavePreviousFolder"},
          {"FileAccessMethod", "m_FileAccessMethod"},
          {"FileAccessRestrict", "m_FileAccessRestrict"},
          {"UseMultiThread", "m_bUseMultiThread"},
          {"bSlowDevelopment", "m_bSlowDevelopment"},
          {"StripMakeTag", "m_bStripMakeTag"},
          {"ICCFile4sRGB", "m_ICCFile4sRGB"},
          {"OneClickWBType", "m_OneClickWBType"},
          {"ColorOBWarningLevel", "m_nColorOBWarning"},
          {"AWBCalcType", "m_AWBCalcType"},
          {"ShowStartScreen", "m_bShowStartScreen"},
          {"AutoExpAWB", "m_bAutoExpAWB"},
          {"ExtServer", "m_strExtServer"},
          {"LastCheckedVersion", "m_strLastCheckedVersion"},
          {"DefaultQmdFolder", "m_DefaultQmdFolder"},
          {"DefaultSettingSaveLoadFolder", "m_DefaultSettingSaveLoadFolder"},
          {"bDispScreennail", "m_bDispScreennail"},
          {"CPULoadOnSlow", "m_nCPULoadOnSlow"},
          {"nSubFolderMode", "m_nSubFolderMode"},
          {"GridPos", "m_GridPos"},
          {"GridStepCoef", "m_nGridStepCoef"},
          {"ICCFileDefaultAdobeRGB", "m_ICCFileDefaultAdobeRGB"}},
         {"ICCFile4sRGB", "OneClickWBType", "ColorOBWarningLevel", "ICCFileDefaultAdobeRGB"}},
    };
    return groups;
}

TEST(KroGEnvironmentSections, MissingRequiredKeyStopsTheGroupWithExactlyTheEarlierFieldsRead)
{
    Env full;
    envfields::SetOffDefault(full);
    for (Group const& group : RequiredKeyGroups()) {
        for (char const* missing : group.required) {
            SCOPED_TRACE(std::string(group.name) + " without " + missing);
            KroZIniFileIOSection section;
            ASSERT_EQ((full.*group.write)(section), 0);
            int position = -1;
            ASSERT_EQ(section.SearchItem(missing, nullptr, &position), 0);
            section.DeleteItem(position);

            Env env;
            EXPECT_EQ((env.*group.read)(&section), -25000);
            // Fields before the missing key take the file's values; every other keeps its own.
            std::map<std::string, std::string> expected = AllFields(Env());
            for (auto const& [key, field] : group.order) {
                if (std::string(key) == missing)
                    break;
                expected[field] = FieldOf(full, field);
            }
            EXPECT_EQ(AllFields(env), expected);
        }
    }
}

// What a reader makes of one section, shown as one field.
struct ReadCase {
    char const* what;
    Reader read;
    std::function<void(Env&)> before;
    std::string items;
    char const* field;
    std::string expected;
    int16_t status = 0;
};

constexpr char kDevelopRequired[] =
    "FileType=EXIF_JPEG422\nEXIFIFD4TIFF=FALSE\nEXIFIFD4JFIF=FALSE\nJpegQuality=90\nEnbeddingICC=FALSE\n"
    "RotateOnDevelop=TRUE\n";
constexpr char kFunctionRequired[] = "RotationType=SAVE2QMD\nOneClickEV=95\nHilightWarningLevel=98\nShadowWarningLevel=5\n";
constexpr char kMiscRequired[] = "ICCFile4sRGB=\nOneClickWBType=ALL\nColorOBWarningLevel=98\nICCFileDefaultAdobeRGB=\n";

void Nothing(Env&) {}

TEST(KroGEnvironmentSections, ReadersTakeMissingAndOddItemsAsTheirTablesSay)
{
    auto frames = [](Env& e) {
        e.m_FrameSizeList.Ins(0, KroZSize(9, 9));
        e.m_FrameSizeList.Ins(1, KroZSize(8, 8));
        e.m_FrameTitleList.Ins(0, KroZString("held"));
    };
    auto sizes = [](Env& e) { e.m_SaveSizeList.Ins(0, KroZSize(9, 9)); };
    const std::string d = kDevelopRequired;
    const std::string f = kFunctionRequired;
    const std::string m = kMiscRequired;
    const std::vector<ReadCase> cases = {
        // develop
        {"raw-folder FALSE decides", &Env::ReadSectionDevelopSetting, Nothing,
         d + "bSaveRawFolder=FALSE\nSaveFolderType=RELATIVE\n", "m_SaveFolderType", "3"},
        {"raw-folder TRUE decides", &Env::ReadSectionDevelopSetting, Nothing, d + "bSaveRawFolder=TRUE\n",
         "m_SaveFolderType", "0"},
        {"raw-folder not a boolean", &Env::ReadSectionDevelopSetting, Nothing,
         d + "bSaveRawFolder=maybe\nSaveFolderType=RELATIVE\n", "m_SaveFolderType", "1"},
        {"folder type alone", &Env::ReadSectionDevelopSetting, Nothing, d + "SaveFolderType=ABSOLUTE\n",
         "m_SaveFolderType", "2"},
        {"missing orientation is TRUE", &Env::ReadSectionDevelopSetting, [](Env& e) { e.m_bWriteOrientation = 0; }, d,
         "m_bWriteOrientation", "1"},
        {"missing base format kept", &Env::ReadSectionDevelopSetting, [](Env& e) { e.strBaseFmt = "x"; }, d,
         "strBaseFmt", "x"},
        {"missing rotation read last", &Env::ReadSectionDevelopSetting, Nothing,
         "FileType=TIFFRGB8\nEXIFIFD4TIFF=FALSE\nEXIFIFD4JFIF=FALSE\nJpegQuality=90\nEnbeddingICC=FALSE\nExifDpi=72\n",
         "m_nExifDpi", "72", -25000},
        // display
        {"empty sort keys read as one 0", &Env::ReadSectionDisplaySetting, Nothing,
         "EnableColorManagement=FALSE\nICCFileDefaultOthers=\nDisplayType=0\nSortKeyList=\n", "m_SortKeyList", "{0;}"},
        {"missing sort keys empty the list", &Env::ReadSectionDisplaySetting,
         [](Env& e) { e.m_SortKeyList.Ins(0, 3u); },
         "EnableColorManagement=FALSE\nICCFileDefaultOthers=\nDisplayType=0\n", "m_SortKeyList", "{}"},
        // batch and scene
        {"missing resize kind is 0", &Env::ReadSectionBatchDevelop, [](Env& e) { e.m_nDevelopResizeKind = 2; }, "",
         "m_nDevelopResizeKind", "0"},
        {"missing scene resize kind is 3", &Env::ReadSectionSceneDevelop,
         [](Env& e) { e.m_nDevelopResizeKindScene = 1; }, "", "m_nDevelopResizeKindScene", "3"},
        // function
        {"missing magnification is 100", &Env::ReadSectionFunctionSetting, [](Env& e) { e.m_nSkinMagnify = 150; }, f,
         "m_nSkinMagnify", "100"},
        {"magnification 0 is 100", &Env::ReadSectionFunctionSetting, Nothing, f + "SKIN_MAGNIFY=0\n", "m_nSkinMagnify",
         "100"},
        {"negative magnification is 100", &Env::ReadSectionFunctionSetting, Nothing, f + "SKIN_MAGNIFY=-20\n",
         "m_nSkinMagnify", "100"},
        {"magnification as read", &Env::ReadSectionFunctionSetting, Nothing, f + "SKIN_MAGNIFY=175\n",
         "m_nSkinMagnify", "175"},
        {"unknown tool tip is normal", &Env::ReadSectionFunctionSetting, [](Env& e) { e.m_ToolTipType = B::TTT_NONE; },
         f + "ToolTipType=Balloon\n", "m_ToolTipType", "0"},
        {"missing black level is 0", &Env::ReadSectionFunctionSetting, [](Env& e) { e.m_fOneClickBlack = 2; }, f,
         "m_fOneClickBlack", "0.000000"},
        // templates through the miscellaneous group
        {"template type 7 is 1", &Env::ReadSectionMisc, Nothing, m + "Template_PixlType=7\n", "m_TemplatePixl",
         "1/1/0/"},
        {"one identifier value is the high half", &Env::ReadSectionMisc, Nothing, m + "Template_PixlUniqueID=ff\n",
         "m_TemplatePixl", "1/0/1095216660480/"},
        {"missing comment is emptied", &Env::ReadSectionMisc,
         [](Env& e) { e.SetTemplateInfo(0, 0, B::TEMPLATE_GOSEI_1, 5, KroZString("old")); }, m, "m_TemplatePixl",
         "0/0/0/"},
        // miscellaneous
        {"missing access method is memory-mapped", &Env::ReadSectionMisc,
         [](Env& e) { e.m_FileAccessMethod = 1; }, m, "m_FileAccessMethod", "3"},
        {"access method in lower case", &Env::ReadSectionMisc, Nothing, m + "FileAccessMethod=async\n",
         "m_FileAccessMethod", "2"},
        {"four numbers replace the sizes", &Env::ReadSectionMisc, sizes, m + "SaveSizeList=1,2,3,4\n",
         "m_SaveSizeList", "{1x2;3x4;}"},
        {"three numbers change nothing", &Env::ReadSectionMisc, sizes, m + "SaveSizeList=1,2,3\n", "m_SaveSizeList",
         "{9x9;}"},
        {"an empty size text changes nothing", &Env::ReadSectionMisc, sizes, m + "SaveSizeList=\n",
         "m_SaveSizeList", "{9x9;}"},
        {"a frame list replaces the frames", &Env::ReadSectionMisc, frames, m + "FrameSizeList=300,200\n",
         "m_FrameSizeList", "{300x200;}"},
        {"one title per frame, empty without its key", &Env::ReadSectionMisc, frames,
         m + "FrameSizeList=300,200,1,2\nFrameTitle:1=B\n", "m_FrameTitleList", "{;B;}"},
        {"titles follow the held frames without a list", &Env::ReadSectionMisc, frames, m + "FrameTitle:1=B\n",
         "m_FrameTitleList", "{;B;}"},
        {"limit of 2048 MiB", &Env::ReadSectionMisc, Nothing,
         m + "GlobalCacheIO=TRUE\nGlobalCacheIODirectory=c/\nGlobalCacheLimitMBytes=2048\n",
         "m_GlobalCacheLimitBytes", "2147483648"},
        {"cache with room stays on", &Env::ReadSectionMisc, Nothing,
         m + "GlobalCacheIO=TRUE\nGlobalCacheIODirectory=c/\nGlobalCacheLimitMBytes=1\n", "m_bGlobalCacheIO", "1"},
        {"limit 0 turns the cache off", &Env::ReadSectionMisc, Nothing,
         m + "GlobalCacheIO=TRUE\nGlobalCacheIODirectory=c/\nGlobalCacheLimitMBytes=0\n", "m_bGlobalCacheIO", "0"},
        {"negative limit turns the cache off", &Env::ReadSectionMisc, Nothing,
         m + "GlobalCacheIO=TRUE\nGlobalCacheIODirectory=c/\nGlobalCacheLimitMBytes=-4\n", "m_bGlobalCacheIO", "0"},
        {"missing folder turns the cache off", &Env::ReadSectionMisc, Nothing,
         m + "GlobalCacheIO=TRUE\nGlobalCacheLimitMBytes=4\n", "m_bGlobalCacheIO", "0"},
        {"one grid number changes nothing", &Env::ReadSectionMisc, Nothing, m + "GridPos=5\n", "m_GridPos",
         "1000,1000,"},
        {"two grid numbers", &Env::ReadSectionMisc, Nothing, m + "GridPos=5,6\n", "m_GridPos", "5,6,"},
        {"three dialog numbers change nothing", &Env::ReadSectionMisc, Nothing, m + "FileDlgPos=1,2,3\n",
         "m_FileDlgPos", "-1,-1,0,0,"},
        {"four dialog numbers", &Env::ReadSectionMisc, Nothing, m + "FileDlgPos=1,2,3,4\n", "m_FileDlgPos",
         "1,2,3,4,"},
        {"missing columns empty the buffer", &Env::ReadSectionMisc,
         [](Env& e) { e.m_ColumnExifInfoDialog.NewFunc(2, 1); }, m, "m_ColumnExifInfoDialog", "{}"},
        {"expanded groups are bytes", &Env::ReadSectionMisc, Nothing, m + "ExpandExifInfo=1,2,300\n",
         "m_ExpandExifList", "{1;2;44;}"},
        {"debug word rebuilt", &Env::ReadSectionMisc, [](Env& e) { e.m_uDebugMode = 0xFD; },
         m + "DebugModePERFORMANCE=TRUE\nDebugModeTCCBSTATUS=FALSE\n", "m_uDebugMode", "2"},
        {"rectangle missing", &Env::ReadSectionMisc, [](Env& e) { e.m_rctMainFrame = KroZRect(1, 2, 3, 4); }, m,
         "m_rctMainFrame", "-1,-1,0,0"},
        {"rectangle read", &Env::ReadSectionMisc, Nothing, m + "RectMainFrame=5, 6,7, 8\n", "m_rctMainFrame",
         "5,6,7,8"},
        {"automatic exposure read back", &Env::ReadSectionMisc, Nothing, m + "AutoExpAWB=TRUE\n", "m_bAutoExpAWB", "1"},
        {"sub-folder mode read back", &Env::ReadSectionMisc, Nothing, m + "nSubFolderMode=4\n", "m_nSubFolderMode",
         "4"},
        {"sub-folder mode kept when missing", &Env::ReadSectionMisc, [](Env& e) { e.m_nSubFolderMode = 6; }, m,
         "m_nSubFolderMode", "6"},
        {"non-numeric warning level is 0", &Env::ReadSectionMisc, Nothing,
         "ICCFile4sRGB=\nOneClickWBType=ALL\nColorOBWarningLevel=high\nICCFileDefaultAdobeRGB=\nCPULoadOnSlow=7\n",
         "m_nCPULoadOnSlow", "7"},
        {"unknown white-balance word is missing", &Env::ReadSectionMisc, Nothing,
         "ICCFile4sRGB=\nOneClickWBType=SOME\nColorOBWarningLevel=98\nICCFileDefaultAdobeRGB=\n", "m_nColorOBWarning",
         "98", -25000},
    };
    for (ReadCase const& c : cases) {
        SCOPED_TRACE(c.what);
        SectionText section(c.items);
        Env env;
        c.before(env);
        EXPECT_EQ((env.*c.read)(section.Get()), c.status);
        EXPECT_EQ(FieldOf(env, c.field), c.expected);
    }
}

TEST(KroGEnvironmentSections, ReadingTheSameSectionTwiceHoldsItsListsOnce)
{
    SectionText section(std::string(kMiscRequired) +
                        "SaveSizeList=1,2\nFrameTitle:0=A\nFrameSizeList=3,4,5,6\nExpandExifInfo=7\n");
    Env env;
    ASSERT_EQ(env.ReadSectionMisc(section.Get()), 0);
    const std::map<std::string, std::string> once = AllFields(env);
    ASSERT_EQ(env.ReadSectionMisc(section.Get()), 0);
    EXPECT_EQ(AllFields(env), once);
    EXPECT_EQ(FieldOf(env, "m_FrameTitleList"), "{A;;}");
}

TEST(KroGEnvironmentSections, WritersLeaveOutDefaultsAndFormTheirTexts)
{
    struct WriteCase {
        char const* what;
        Writer write;
        std::function<void(Env&)> set;
        char const* key;
        std::string expected;
    };
    const std::vector<WriteCase> cases = {
        {"limit as whole MiB", &Env::WriteSectionMisc, [](Env& e) { e.m_GlobalCacheLimitBytes = 3000000; },
         "GlobalCacheLimitMBytes", "2"},
        {"grid at 1000,1000 left out", &Env::WriteSectionMisc, Nothing, "GridPos", "<none>"},
        {"dialog unplaced left out", &Env::WriteSectionMisc, Nothing, "FileDlgPos", "<none>"},
        {"dialog with a height written", &Env::WriteSectionMisc,
         [](Env& e) { e.m_FileDlgPos[3] = 5; }, "FileDlgPos", "-1,-1,0,5"},
        {"empty frame title left out", &Env::WriteSectionMisc,
         [](Env& e) {
             e.m_FrameSizeList.Ins(0, KroZSize(300, 200));
             e.m_FrameTitleList.Ins(0, KroZString(""));
         },
         "FrameTitle:0", "<none>"},
        {"frame sizes", &Env::WriteSectionMisc, [](Env& e) { e.m_FrameSizeList.Ins(0, KroZSize(300, 200)); },
         "FrameSizeList", "300,200"},
        {"byte list", &Env::WriteSectionMisc,
         [](Env& e) {
             e.m_ExpandDefaultExifList.Ins(0, static_cast<unsigned char>(255));
             e.m_ExpandDefaultExifList.Ins(1, static_cast<unsigned char>(0));
         },
         "ExpandDefaultExifInfo", "255,0"},
        {"columns up to the valid length", &Env::WriteSectionMisc,
         [](Env& e) {
             e.m_ColumnExifInfoDialog.NewFunc(3, 1);
             for (int i = 0; i < 3; ++i)
                 e.m_ColumnExifInfoDialog.m_pBuffer[i] = 10 + i;
             e.m_ColumnExifInfoDialog.m_ValidSize = 2;
         },
         "ColumnExifInfoDialog", "10,11"},
        {"unsigned in hexadecimal", &Env::WriteSectionMisc, [](Env& e) { e.m_uDebugFlag = 255; }, "uDebugFlag", "ff"},
        {"debug bit 3", &Env::WriteSectionMisc, [](Env& e) { e.m_uDebugMode = 8; }, "DebugModeFLUSHDISKCACHE", "TRUE"},
        {"preview cache level 0 written", &Env::WriteSectionFunctionSetting, Nothing, "PreviewCacheLevel", "0"},
        {"preview cache level 5 left out", &Env::WriteSectionFunctionSetting,
         [](Env& e) { e.m_nPreviewCacheLevel = 5; }, "PreviewCacheLevel", "<none>"},
        {"scene batch type 4096 left out", &Env::WriteSectionSceneBatchDevelop, Nothing, "SaveFileType", "<none>"},
        {"main type 4096 named", &Env::WriteSectionDevelopSetting, [](Env& e) { e.m_FileType = B::TYPE_JPEG; },
         "FileType", "TYPE_JPEG"},
        {"same folder with its older key", &Env::WriteSectionDevelopSetting,
         [](Env& e) { e.m_SaveFolderType = B::RESULT_FOLDER_SAME; }, "bSaveRawFolder", "TRUE"},
        {"identifier halves", &Env::WriteSectionMisc,
         [](Env& e) { e.SetTemplateInfo(1, 1, B::TEMPLATE_GOSEI_0, 0xABC00000001ULL, KroZString()); },
         "Template_MMUniqueID", "abc,1"},
    };
    for (WriteCase const& c : cases) {
        SCOPED_TRACE(c.what);
        Env env;
        c.set(env);
        KroZIniFileIOSection section;
        EXPECT_EQ((env.*c.write)(section), 0);
        EXPECT_EQ(ValueOf(section, c.key), c.expected);
    }
}

TEST(KroGEnvironmentSections, UnnamedEnumeratedValueStopsTheWriterAfterTheEarlierItems)
{
    Env env;
    env.m_PrintColorSpace = static_cast<B::SAVE_COLOR_SPACE>(7);
    KroZIniFileIOSection misc;
    EXPECT_EQ(env.WriteSectionMisc(misc), -1);
    std::vector<std::string> keys = SectionKeys(misc);
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.back(), "AWBCalcType");
    EXPECT_EQ(keys.size(), 13u);

    Env develop;
    develop.m_TiffFileType = static_cast<B::FILE_TYPE>(99);
    KroZIniFileIOSection section;
    EXPECT_EQ(develop.WriteSectionDevelopSetting(section), -1);
    EXPECT_EQ(SectionKeys(section), std::vector<std::string>{"FileType"});
}

TEST(KroGEnvironmentSections, FunctionSettingPairWritesItsSecondFlagOnlyWhenSet)
{
    Env::KroGEnvFuncSetting setting;
    KroZIniFileIOSection section;
    ASSERT_EQ(setting.WriteSection(section), 0);
    EXPECT_EQ(SectionKeys(section), std::vector<std::string>{"StartLastAccessFolder"});

    setting.m_bStartLastAccessFolder = 1;
    setting.m_bEnLastAccessFolder = 1;
    ASSERT_EQ(setting.WriteSection(section), 0);
    Env::KroGEnvFuncSetting back;
    EXPECT_EQ(back.ReadSection(&section), 0);
    EXPECT_TRUE(back == setting);
    // Missing keys leave the flags as they are.
    EXPECT_EQ(back.ReadSection(SectionText("").Get()), 0);
    EXPECT_TRUE(back == setting);
}

}  // namespace
