#pragma once
// The environment's persisted settings as "name=value" texts, and an environment with every one
// of them away from its default, so that tests compare whole environments field by field and
// see at once which field differs.

#include <functional>
#include <string>
#include <vector>

#include "KroGEnvironment.h"

namespace envfields {

using Env = KroGEnvironment;
using B = KroGEnvironmentBase;

inline std::string Show(int v) { return std::to_string(v); }
inline std::string Show(unsigned int v) { return std::to_string(v); }
inline std::string Show(long long v) { return std::to_string(v); }
inline std::string Show(long v) { return std::to_string(v); }
inline std::string Show(unsigned long long v) { return std::to_string(v); }
inline std::string Show(unsigned char v) { return std::to_string(v); }
inline std::string Show(double v) { return std::to_string(v); }
inline std::string Show(KroZString const& v) { return static_cast<char const*>(v); }
inline std::string Show(KroZRect const& r)
{
    return Show(r.left) + "," + Show(r.top) + "," + Show(r.right) + "," + Show(r.bottom);
}
inline std::string Show(KroZSize const& s) { return Show(s.cx) + "x" + Show(s.cy); }
inline std::string Show(KroYPathSpecA const& p)
{
    KroZString text;
    p.Write(&text, 0);
    return Show(text);
}
inline std::string Show(KroYPathSpecString const& p)
{
    KroZString text;
    p.Write(&text);
    return Show(text);
}
template <class T>
std::string Show(KroZListTemplate<T> const& list)
{
    std::string out = "{";
    for (int i = 0; i < list.GetNum(); ++i)
        out += Show(list.Get(i)->m_Value) + ";";
    return out + "}";
}
inline std::string Show(KroZBuffer<int> const& buffer)
{
    std::string out = "{";
    for (int i = 0; i < buffer.GetCount(); ++i)
        out += Show(buffer.m_pBuffer[i]) + ";";
    return out + "}";
}
template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
std::string Show(E v)
{
    return Show(static_cast<int>(v));
}
template <class T, size_t N>
std::string Show(T const (&values)[N])
{
    std::string out;
    for (T const& v : values)
        out += Show(v) + ",";
    return out;
}
inline std::string Show(Env::TemplateSlot const& slot)
{
    return Show(slot.m_bUse) + "/" + Show(slot.m_Type) + "/" + Show(slot.m_UniqueID) + "/" + Show(slot.m_strComment);
}

struct Field {
    std::string name;
    std::function<std::string(Env const&)> show;
};

#define ENV_FIELD(member) Field{#member, [](Env const& e) { return Show(e.member); }}

// Every field the settings file carries both ways.
inline std::vector<Field> const& PersistedFields()
{
    static std::vector<Field> const fields = {
        // develop
        ENV_FIELD(m_FileType), ENV_FIELD(m_JpegFileType), ENV_FIELD(m_TiffFileType), ENV_FIELD(m_SaveFileType),
        ENV_FIELD(m_bEXIFIFD4TIFF), ENV_FIELD(m_bEXIFIFD4JFIF), ENV_FIELD(m_nJpegQuality), ENV_FIELD(m_nJpegType),
        ENV_FIELD(m_bTiffTypeCustom), ENV_FIELD(m_bNoGrovenikInfo), ENV_FIELD(m_bSaveNoThumbnail),
        ENV_FIELD(strBaseFmt), ENV_FIELD(m_bEnbeddingICC), ENV_FIELD(m_nExifDpi), ENV_FIELD(m_bCustomRendered),
        ENV_FIELD(m_SaveColorSpace), ENV_FIELD(m_ICCFile4Output), ENV_FIELD(m_bUseDateTimeOriginal),
        ENV_FIELD(m_bRotateOnDevelop), ENV_FIELD(m_bWriteOrientation), ENV_FIELD(m_bExtensionUpper),
        ENV_FIELD(m_SaveFolderType), ENV_FIELD(m_SaveRelativeFolder), ENV_FIELD(m_SaveAbsoluteFolder),
        // batch and scene
        ENV_FIELD(m_nSaveWidthLimit), ENV_FIELD(m_nSaveHeightLimit), ENV_FIELD(m_bZoomSave),
        ENV_FIELD(m_bAdjustFrameOrientation), ENV_FIELD(m_nDevelopResizeKind), ENV_FIELD(m_nSaveWidthLimitScene),
        ENV_FIELD(m_nSaveHeightLimitScene), ENV_FIELD(m_bZoomSaveScene), ENV_FIELD(m_bAdjustFrameOrientationScene),
        ENV_FIELD(m_nDevelopResizeKindScene), ENV_FIELD(m_ResultFolderType), ENV_FIELD(m_ResultRelativeFolder),
        ENV_FIELD(m_ResultAbsoluteFolder), ENV_FIELD(m_ResultAutoRename), ENV_FIELD(m_bEraseReserveMark),
        // display
        ENV_FIELD(m_bEnICCFile), ENV_FIELD(m_bEnableColorManagement), ENV_FIELD(m_ICCFileDefaultOthers),
        ENV_FIELD(m_nDisplayType), ENV_FIELD(m_nMultiPreview), ENV_FIELD(m_nDblClkMode), ENV_FIELD(m_ViewMode),
        ENV_FIELD(m_nThumbKomaCount), ENV_FIELD(m_nThumbPixelWidth), ENV_FIELD(m_nThumbLineCount),
        ENV_FIELD(m_nThumbDispType), ENV_FIELD(m_nThumbScrollDir), ENV_FIELD(m_SortKeyList),
        ENV_FIELD(m_bAutoGridDisplay), ENV_FIELD(m_bDispGridDialog), ENV_FIELD(m_bLightRendering),
        ENV_FIELD(m_bHiQualityPreview), ENV_FIELD(m_bEnSmoothScroll), ENV_FIELD(m_FolderOpenDispMode),
        ENV_FIELD(m_bBlinkPreviewFrame), ENV_FIELD(m_bTransparentFloatingWindow),
        // function
        ENV_FIELD(m_RotationType), ENV_FIELD(m_nOneClickEV), ENV_FIELD(m_fOneClickBlack), ENV_FIELD(m_nHilightWarning),
        ENV_FIELD(m_nShadowWarning), ENV_FIELD(m_bSaveDafulatQmd), ENV_FIELD(m_bRawOnly), ENV_FIELD(m_bTiffJpegDevelopUI),
        ENV_FIELD(m_bDclckSlct), ENV_FIELD(m_bEnableContinuousSpuit), ENV_FIELD(m_bConfirm4Delete),
        ENV_FIELD(m_bNoDispDlgRunningDevMgr), ENV_FIELD(m_bSkipBatchErrMsg), ENV_FIELD(m_ToolTipType),
        ENV_FIELD(m_bEnablePreviewCache), ENV_FIELD(m_bEnTempFolder), ENV_FIELD(m_TempFolder),
        ENV_FIELD(m_nSkinMagnify), ENV_FIELD(m_FuncSetting.m_bStartLastAccessFolder),
        ENV_FIELD(m_FuncSetting.m_bEnLastAccessFolder), ENV_FIELD(m_TemplateMM), ENV_FIELD(m_TemplatePixl),
        // miscellaneous
        ENV_FIELD(m_SaveSizeList), ENV_FIELD(m_FrameSizeList), ENV_FIELD(m_FrameTitleList),
        ENV_FIELD(m_SavePreviousFolder), ENV_FIELD(m_FileAccessMethod), ENV_FIELD(m_FileAccessRestrict),
        ENV_FIELD(m_bGlobalCacheIO), ENV_FIELD(m_GlobalCacheIODirectory), ENV_FIELD(m_GlobalCacheLimitBytes),
        ENV_FIELD(m_bUseMultiThread), ENV_FIELD(m_bSlowDevelopment), ENV_FIELD(m_bStripMakeTag),
        ENV_FIELD(m_ICCFile4sRGB), ENV_FIELD(m_OneClickWBType), ENV_FIELD(m_nColorOBWarning),
        ENV_FIELD(m_bShowStartScreen), ENV_FIELD(m_bAutoExpAWB), ENV_FIELD(m_DefaultQmdFolder),
        ENV_FIELD(m_DefaultSettingSaveLoadFolder), ENV_FIELD(m_bDispScreennail), ENV_FIELD(m_nCPULoadOnSlow),
        ENV_FIELD(m_nSubFolderMode), ENV_FIELD(m_GridPos), ENV_FIELD(m_nGridStepCoef),
        ENV_FIELD(m_ICCFileDefaultAdobeRGB), ENV_FIELD(m_AWBCalcType), ENV_FIELD(m_ICCFile4Printer),
        ENV_FIELD(m_bPrintCMS), ENV_FIELD(m_uColorIntent4Print), ENV_FIELD(m_PrintColorSpace),
        ENV_FIELD(m_PrintWorkingColorSpace), ENV_FIELD(m_strPrinterID), ENV_FIELD(m_strPaperID),
        ENV_FIELD(m_uPaperOrientation), ENV_FIELD(m_bEnableTIFFDevelop), ENV_FIELD(m_bEnableJPEGDevelop),
        ENV_FIELD(m_uDebugMode), ENV_FIELD(m_uDebugFlag), ENV_FIELD(m_nCustomID), ENV_FIELD(m_strExtServer),
        ENV_FIELD(m_strLastCheckedVersion), ENV_FIELD(m_nTrimTypeIndex), ENV_FIELD(m_nTrimStockIndex),
        ENV_FIELD(m_nTrimRateX), ENV_FIELD(m_nTrimRateY), ENV_FIELD(m_bTrimRotate), ENV_FIELD(m_bTrimOutputSize),
        ENV_FIELD(m_FileDlgPos), ENV_FIELD(m_FileDlgListType), ENV_FIELD(m_strAreaA), ENV_FIELD(m_nIndexAreaB),
        ENV_FIELD(m_nDigitAreaC), ENV_FIELD(m_nStartNumAreaC), ENV_FIELD(m_nExtensionMode),
        ENV_FIELD(m_nAction4SameName), ENV_FIELD(m_rctMainFrame), ENV_FIELD(m_rctMainDialog),
        ENV_FIELD(m_rctCombinationDialog), ENV_FIELD(m_nWidthAltControl), ENV_FIELD(m_nWidthAltControlFloat),
        ENV_FIELD(m_nHeightAltControlFloat), ENV_FIELD(m_nHorzSplitBarThumbnailLine),
        ENV_FIELD(m_bMainFrameMaximized), ENV_FIELD(m_nHistMode), ENV_FIELD(m_nHistSliderPos),
        ENV_FIELD(m_bHistDialogShow), ENV_FIELD(m_nModeExifInfoDialog), ENV_FIELD(m_ColumnExifInfoDialog),
        ENV_FIELD(m_SelectedSkinFile), ENV_FIELD(m_bDisableLiveResizing), ENV_FIELD(m_nDisplayProfileType),
        ENV_FIELD(m_SelectedDisplayProfileSystem), ENV_FIELD(m_SelectedDisplayProfileFile),
        ENV_FIELD(m_uPatchFlag), ENV_FIELD(m_strNetworkDevelopSetting), ENV_FIELD(m_bEnableBatchDevelop),
        ENV_FIELD(m_nSortKey), ENV_FIELD(m_PixelSizeType), ENV_FIELD(m_ExpandExifList),
        ENV_FIELD(m_ExpandDefaultExifList), ENV_FIELD(m_bDefaultParamFirstSet), ENV_FIELD(m_rctHistgramDialog),
        ENV_FIELD(m_AreaCIndex),
    };
    return fields;
}

#undef ENV_FIELD

// One entry per field that differs, "name: a | b"; empty when all agree.
inline std::vector<std::string> Differences(Env const& a, Env const& b)
{
    std::vector<std::string> out;
    for (Field const& field : PersistedFields()) {
        const std::string x = field.show(a);
        const std::string y = field.show(b);
        if (x != y)
            out.push_back(field.name + ": " + x + " | " + y);
    }
    return out;
}

// Every persisted field away from its default; paths name folders that exist.
inline void SetOffDefault(Env& e)
{
    e.m_FileType = B::TIFF16;
    e.m_JpegFileType = B::EXIF_JPEG420;
    e.m_TiffFileType = B::TIFF8;
    e.m_SaveFileType = B::TYPE_TIFF;
    e.m_bEXIFIFD4TIFF = 1;
    e.m_bEXIFIFD4JFIF = 1;
    e.m_nJpegQuality = 71;
    e.m_nJpegType = 2;
    e.m_bTiffTypeCustom = 1;
    e.m_bNoGrovenikInfo = 1;
    e.m_bSaveNoThumbnail = 1;
    e.strBaseFmt = "IMG_%N";
    e.m_bEnbeddingICC = 1;
    e.m_nExifDpi = 240;
    e.m_bCustomRendered = 0;
    e.m_SaveColorSpace = B::COLOR_SPACE_ADOBE_RGB;
    e.m_ICCFile4Output.Set("/tmp/out.icc");
    e.m_bUseDateTimeOriginal = 1;
    e.m_bRotateOnDevelop = 0;
    e.m_bWriteOrientation = 0;
    e.m_bExtensionUpper = 1;
    e.m_SaveFolderType = B::RESULT_FOLDER_ABSOLUTE;
    e.m_SaveRelativeFolder.Set("developed/");
    e.m_SaveAbsoluteFolder.Set("/tmp/");
    e.m_nSaveWidthLimit = 800;
    e.m_nSaveHeightLimit = 600;
    e.m_bZoomSave = 1;
    e.m_bAdjustFrameOrientation = 1;
    e.m_nDevelopResizeKind = 2;
    e.m_nSaveWidthLimitScene = 1024;
    e.m_nSaveHeightLimitScene = 768;
    e.m_bZoomSaveScene = 1;
    e.m_bAdjustFrameOrientationScene = 1;
    e.m_nDevelopResizeKindScene = 1;
    e.m_ResultFolderType = B::RESULT_FOLDER_RELATIVE;
    e.m_ResultRelativeFolder.Set("batch/out/");
    e.m_ResultAbsoluteFolder.Set("/usr/");
    e.m_ResultAutoRename = B::RESULT_FILE_SKIP;
    e.m_bEraseReserveMark = 1;
    e.m_bEnICCFile = 1;
    e.m_bEnableColorManagement = 1;
    e.m_ICCFileDefaultOthers.Set("/tmp/others.icc");
    e.m_nDisplayType = 1;
    e.m_nMultiPreview = 4;
    e.m_nDblClkMode = 1;
    e.m_ViewMode = B::VIEW_MODE_PREVIEW;
    e.m_nThumbKomaCount = 9;
    e.m_nThumbPixelWidth = 160;
    e.m_nThumbLineCount = 3;
    e.m_nThumbDispType = 2;
    e.m_nThumbScrollDir = 1;
    e.m_SortKeyList.Ins(0, 4u);
    e.m_SortKeyList.Ins(1, 1u);
    e.m_bAutoGridDisplay = 0;
    e.m_bDispGridDialog = 0;
    e.m_bLightRendering = 1;
    e.m_bHiQualityPreview = 0;
    e.m_bEnSmoothScroll = 0;
    e.m_FolderOpenDispMode = B::FOLDEROPEN_COMBINATION;
    e.m_bBlinkPreviewFrame = 0;
    e.m_bTransparentFloatingWindow = 0;
    e.m_RotationType = B::SAVE2EXIF;
    e.m_nOneClickEV = 80;
    e.m_fOneClickBlack = 0.25;
    e.m_nHilightWarning = 90;
    e.m_nShadowWarning = 7;
    e.m_bSaveDafulatQmd = 0;
    e.m_bRawOnly = 1;
    e.m_bTiffJpegDevelopUI = 0;
    e.m_bDclckSlct = 1;
    e.m_bEnableContinuousSpuit = 1;
    e.m_bConfirm4Delete = 0;
    e.m_bNoDispDlgRunningDevMgr = 1;
    e.m_bSkipBatchErrMsg = 1;
    e.m_ToolTipType = B::TTT_NONE;
    e.m_bEnablePreviewCache = 0;
    e.m_bEnTempFolder = 1;
    e.m_TempFolder.Set("/tmp/");
    e.m_nSkinMagnify = 150;
    e.m_FuncSetting.m_bStartLastAccessFolder = 1;
    e.m_FuncSetting.m_bEnLastAccessFolder = 1;
    e.SetTemplateInfo(1, 0, B::TEMPLATE_GOSEI_1, 0x0000000100000002ULL, KroZString("mm note"));
    e.SetTemplateInfo(0, 0, B::TEMPLATE_GOSEI_1, 0xFFFFFFFFFFFFFFFFULL, KroZString("pixl note"));
    e.m_SaveSizeList.Ins(0, KroZSize(1600, 1200));
    e.m_SaveSizeList.Ins(1, KroZSize(800, 600));
    e.m_FrameSizeList.Ins(0, KroZSize(300, 200));
    e.m_FrameSizeList.Ins(1, KroZSize(640, 480));
    e.m_FrameTitleList.Ins(0, KroZString(""));
    e.m_FrameTitleList.Ins(1, KroZString("VGA"));
    e.m_SavePreviousFolder.Set("/tmp/");
    e.m_FileAccessMethod = 2;
    e.m_FileAccessRestrict = B::FILEACCESS_RESTRICT_ENABLE;
    e.m_bGlobalCacheIO = 1;
    e.m_GlobalCacheIODirectory.Set("cache/");
    e.m_GlobalCacheLimitBytes = 3LL << 30;
    e.m_bUseMultiThread = 0;
    e.m_bSlowDevelopment = 1;
    e.m_bStripMakeTag = 1;
    e.m_ICCFile4sRGB.Set("/tmp/srgb.icc");
    e.m_OneClickWBType = B::ONECLICK_WB_GRADUALLY;
    e.m_nColorOBWarning = 77;
    e.m_bShowStartScreen = 0;
    e.m_bAutoExpAWB = 1;
    e.m_DefaultQmdFolder.Set("/usr/");
    e.m_DefaultSettingSaveLoadFolder.Set("/tmp/");
    e.m_bDispScreennail = 1;
    e.m_nCPULoadOnSlow = 55;
    e.m_nSubFolderMode = 3;
    e.m_GridPos[0] = 12;
    e.m_GridPos[1] = 34;
    e.m_nGridStepCoef = 25;
    e.m_ICCFileDefaultAdobeRGB.Set("/tmp/adobe.icc");
    e.m_AWBCalcType = 1;
    e.m_ICCFile4Printer.Set("/tmp/printer.icc");
    e.m_bPrintCMS = 1;
    e.m_uColorIntent4Print = 0x1f;
    e.m_PrintColorSpace = B::COLOR_SPACE_ICC_PROFILE;
    e.m_PrintWorkingColorSpace = B::COLOR_SPACE_ADOBE_RGB;
    e.m_strPrinterID = "printer 1";
    e.m_strPaperID = "A4";
    e.m_uPaperOrientation = 1;
    e.m_bEnableTIFFDevelop = 1;
    e.m_bEnableJPEGDevelop = 1;
    e.m_uDebugMode = 0xA;
    e.m_uDebugFlag = 0xbeef;
    e.m_nCustomID = 42;
    e.m_strExtServer = "server";
    e.m_strLastCheckedVersion = "2.5";
    e.m_nTrimTypeIndex = 2;
    e.m_nTrimStockIndex = 3;
    e.m_nTrimRateX = 3;
    e.m_nTrimRateY = 2;
    e.m_bTrimRotate = 1;
    e.m_bTrimOutputSize = 0;
    const int32_t dialog[4] = {10, 20, 300, 400};
    for (int i = 0; i < 4; ++i)
        e.m_FileDlgPos[i] = dialog[i];
    e.m_FileDlgListType = B::LIST_TYPE_DETAIL;
    e.m_strAreaA = "area";
    e.m_nIndexAreaB = 4;
    e.m_nDigitAreaC = 3;
    e.m_nStartNumAreaC = 7;
    e.m_nExtensionMode = 1;
    e.m_nAction4SameName = 2;
    e.m_rctMainFrame = KroZRect(1, 2, 801, 602);
    e.m_rctMainDialog = KroZRect(-5, 6, 7, 8);
    e.m_rctCombinationDialog = KroZRect(9, 10, 11, 12);
    e.m_nWidthAltControl = 33;
    e.m_nWidthAltControlFloat = 44;
    e.m_nHeightAltControlFloat = 55;
    e.m_nHorzSplitBarThumbnailLine = 5;
    e.m_bMainFrameMaximized = 1;
    e.m_nHistMode = 2;
    e.m_nHistSliderPos = 60;
    e.m_bHistDialogShow = 1;
    e.m_nModeExifInfoDialog = 1;
    e.m_ColumnExifInfoDialog.NewFunc(3, 1);
    e.m_ColumnExifInfoDialog.m_pBuffer[0] = 100;
    e.m_ColumnExifInfoDialog.m_pBuffer[1] = -2;
    e.m_ColumnExifInfoDialog.m_pBuffer[2] = 300;
    e.m_SelectedSkinFile.SetFileName("dark.skin");
    e.m_bDisableLiveResizing = 1;
    e.m_nDisplayProfileType = 2;
    e.m_SelectedDisplayProfileSystem.Set("/tmp/system.icc");
    e.m_SelectedDisplayProfileFile.Set("/tmp/display.icc");
    e.m_uPatchFlag = 0x10;
    e.m_strNetworkDevelopSetting = "net";
    e.m_bEnableBatchDevelop = 1;
    e.m_nSortKey = 5;
    e.m_PixelSizeType = B::PIXEL_SIZE_FRAME;
    e.m_ExpandExifList.Ins(0, static_cast<unsigned char>(1));
    e.m_ExpandExifList.Ins(1, static_cast<unsigned char>(200));
    e.m_ExpandDefaultExifList.Ins(0, static_cast<unsigned char>(3));
    e.m_bDefaultParamFirstSet = 1;
    e.m_rctHistgramDialog = KroZRect(4, 3, 2, 1);
    e.m_AreaCIndex.Ins(0, 6);
}

}  // namespace envfields
