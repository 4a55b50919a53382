#include "KroGStringTable.h"

#include <vector>

std::atomic<char const*> KroGStringTable::m_KroGStringData[kSlotCount];
KroZStringList KroGStringTable::g_zStringList[KROG_LANGUAGE_NUM];
KroZSemaphoreX KroGStringTable::ms_Lock;
std::atomic<uint8_t> KroGStringTable::ms_bInit{0};

namespace {
std::atomic<char const*>& Slot(std::atomic<char const*>* data, int language, int index)
{
    return data[language * KroGStringTable::STR_INDEX_NUM + index];
}

bool IsLanguage(int language) { return language >= 0 && language < KroGStringTable::KROG_LANGUAGE_NUM; }
}

char const* KroGStringTable::BuiltInText(int language, int index)
{
    if (index < 0 || index >= STR_BUILTIN_NUM)
        return nullptr;
    TableElm const& row = TableElmList[index];
    switch (language) {
    case KROG_LANGUAGE_JAPANESE:
        return row.m_pJapanese;
    case KROG_LANGUAGE_GERMAN:
        return row.m_pGerman[0] != '\0' ? row.m_pGerman : row.m_pEnglish;
    case KROG_LANGUAGE_KEYED:
        return row.m_pKeyed[0] != '\0' ? row.m_pKeyed : row.m_pEnglish;
    default:
        return row.m_pEnglish;
    }
}

void KroGStringTable::InitLocked(uint8_t bForce)
{
    if (ms_bInit.load(std::memory_order_acquire) != 0 && bForce == 0)
        return;
    for (int language = 0; language < KROG_LANGUAGE_NUM; ++language) {
        for (int index = 0; index < STR_INDEX_NUM; ++index)
            Slot(m_KroGStringData, language, index).store(BuiltInText(language, index), std::memory_order_relaxed);
    }
    ms_bInit.store(1, std::memory_order_release);
}

void KroGStringTable::Init(uint8_t bForce)
{
    KroZStBlock<KroZSemaphoreX> hold(&ms_Lock, __LINE__, __FILE__);
    InitLocked(bForce);
}

KroZString KroGStringTable::GetKroGString(STR_INDEX index, KROG_LANGUAGE language)
{
    KroZString text;
    if (!IsLanguage(language) || index < 0 || index >= STR_INDEX_NUM)
        return text;
    text = Slot(m_KroGStringData, language, index).load(std::memory_order_acquire);
    if (language == KROG_LANGUAGE_JAPANESE)
        text.SetCodePage(KroZStringTypeDefine::CODEPAGE_UTF8);
    return text;
}

int16_t KroGStringTable::SetStringList(KroZListTemplate<KroGStringElm>& list, KROG_LANGUAGE language)
{
    if (!IsLanguage(language))
        return -1;
    {
        KroZStBlock<KroZSemaphoreX> hold(&ms_Lock, __LINE__, __FILE__);
        if (g_zStringList[language].GetNum() > 0)
            return -1;
        InitLocked(0);
    }
    const int count = list.GetNum();
    KroZStringList texts;
    for (int j = 0; j < count; ++j) {
        KroGStringElm const& elm = list.Get(j)->m_Value;
        if (elm.m_Index < 0 || elm.m_Index >= STR_INDEX_NUM)
            return -1;
        if (!texts.InsBottom(elm.m_Text))
            return -1;
    }

    KroZStBlock<KroZSemaphoreX> hold(&ms_Lock, __LINE__, __FILE__);
    if (g_zStringList[language].GetNum() > 0)
        return -1;
    KroZStringList& owned = g_zStringList[language];
    for (int j = 0; j < count; ++j) {
        if (!owned.InsBottom(texts.Get(j))) {
            // Nothing points at the partial copy yet, so it can go.
            while (owned.GetNum() > 0)
                owned.Del(0);
            return -1;
        }
    }
    // Later records win: they are stored last.
    for (int j = 0; j < count; ++j)
        Slot(m_KroGStringData, language, list.Get(j)->m_Value.m_Index).store(owned.Get(j), std::memory_order_release);
    return 0;
}

bool KroGStringTable::SetStringList(KroZStringList& list, KROG_LANGUAGE language)
{
    KroZStBlock<KroZSemaphoreX> hold(&ms_Lock, __LINE__, __FILE__);
    InitLocked(0);
    const int count = list.GetNum();
    if (!IsLanguage(language) || count > STR_INDEX_NUM)
        return false;

    // Slots that point at texts of the list about to be replaced fall back to the built-in
    // text unless the new list supplies them, so none is left pointing at a released text.
    KroZStringList& owned = g_zStringList[language];
    std::vector<uint8_t> supplied(STR_INDEX_NUM, 0);
    for (int index = 0; index < STR_INDEX_NUM; ++index) {
        char const* p = Slot(m_KroGStringData, language, index).load(std::memory_order_relaxed);
        for (int j = 0; j < owned.GetNum() && supplied[index] == 0; ++j)
            supplied[index] = p == static_cast<char const*>(owned.Get(j)) ? 1 : 0;
    }
    for (int index = 0; index < STR_INDEX_NUM; ++index) {
        if (supplied[index] != 0)
            Slot(m_KroGStringData, language, index).store(BuiltInText(language, index), std::memory_order_release);
    }
    while (owned.GetNum() > 0)
        owned.Del(0);
    for (int i = 0; i < count; ++i) {
        if (!owned.InsBottom(list.Get(i)))
            return false;
        Slot(m_KroGStringData, language, i).store(owned.Get(i), std::memory_order_release);
    }
    return true;
}

char const* const KroGStringTable::c_pFN_Ini = "QMD15.ini";
char const* const KroGStringTable::c_pFN_Ini30 = "QMD30.ini";
char const* const KroGStringTable::c_pFN_Ini40 = "QMD40.ini";
char const* const KroGStringTable::c_pFN_Ini50 = "QMD50.ini";
char const* const KroGStringTable::c_pFN_IniKRO = "KROUser0.ini";
char const* const KroGStringTable::c_pFN_IniUser0 = "QMDUser0.ini";
char const* const KroGStringTable::c_pFN_IniUser1 = "QMDUser1.ini";
char const* const KroGStringTable::c_pFN_UserDefaultQMD = "UserDefault.qmd";
char const* const KroGStringTable::c_pFN_UserDefaultQMD4TiffJpegDevelop = "UserDefaultForJ.qmd";
char const* const KroGStringTable::c_pSN_ENVIRONMENT = "ENVIRONMENT";
char const* const KroGStringTable::c_pSN_ENV_USMForBatchDeveloping = "USM_FOR_BATCH_DEVELOPING";
char const* const KroGStringTable::c_pSN_ENV_USMForPrinting = "USM_FOR_PRINTING";
char const* const KroGStringTable::c_pSN_ICCPROFILE = "ICC_PROFILE";
char const* const KroGStringTable::c_pSN_QMD_DEFAULT = "QMD_DEFAULT";
char const* const KroGStringTable::c_pSN_TRIMMING_ASPECTS = "TRIMMING_ASPECTS";
char const* const KroGStringTable::c_pTN_ENV_AWBCalcType = "AWBCalcType";
char const* const KroGStringTable::c_pTN_ENV_CPULoadOnSlow = "CPULoadOnSlow";
char const* const KroGStringTable::c_pTN_ENV_DebugModeEXCEPTIONVIEW = "DebugModeEXCEPTIONVIEW";
char const* const KroGStringTable::c_pTN_ENV_DebugModeFLUSHDISKCACHE = "DebugModeFLUSHDISKCACHE";
char const* const KroGStringTable::c_pTN_ENV_DebugModePERFORMANCE = "DebugModePERFORMANCE";
char const* const KroGStringTable::c_pTN_ENV_DebugModeTCCBSTATUS = "DebugModeTCCBSTATUS";
char const* const KroGStringTable::c_pTN_ENV_DefaultQmdFolder = "DefaultQmdFolder";
char const* const KroGStringTable::c_pTN_ENV_DefaultSettingSaveLoadFolder = "DefaultSettingSaveLoadFolder";
char const* const KroGStringTable::c_pTN_ENV_EnableJPEGDevelop = "EnableJPEGDevelop";
char const* const KroGStringTable::c_pTN_ENV_EnableTIFFDevelop = "EnableTIFFDevelop";
char const* const KroGStringTable::c_pTN_ENV_FileAccessMethod = "FileAccessMethod";
char const* const KroGStringTable::c_pTN_ENV_FileAccessRestrict = "FileAccessRestrict";
char const* const KroGStringTable::c_pTN_ENV_FileDlgListType = "FileDlgListType";
char const* const KroGStringTable::c_pTN_ENV_FileDlgPos = "FileDlgPos";
char const* const KroGStringTable::c_pTN_ENV_FileType = "FileType";
char const* const KroGStringTable::c_pTN_ENV_FrameSizeList = "FrameSizeList";
char const* const KroGStringTable::c_pTN_ENV_FrameTitle_Format = "FrameTitle:%d";
char const* const KroGStringTable::c_pTN_ENV_GlobalCacheIODirectory = "GlobalCacheIODirectory";
char const* const KroGStringTable::c_pTN_ENV_GlobalCacheLimitBytes = "GlobalCacheLimitMBytes";
char const* const KroGStringTable::c_pTN_ENV_GlobalCacheMax = "GlobalCacheMax";
char const* const KroGStringTable::c_pTN_ENV_GlobalCachePos = "GlobalCachePos";
char const* const KroGStringTable::c_pTN_ENV_GridPos = "GridPos";
char const* const KroGStringTable::c_pTN_ENV_GridStepCoef = "GridStepCoef";
char const* const KroGStringTable::c_pTN_ENV_ICCFile4Output = "ICCFile4Output";
char const* const KroGStringTable::c_pTN_ENV_ICCFile4Printer = "ICCFile4Printer";
char const* const KroGStringTable::c_pTN_ENV_ICCFile4sRGB = "ICCFile4sRGB";
char const* const KroGStringTable::c_pTN_ENV_ICCFileDefaultAdobeRGB = "ICCFileDefaultAdobeRGB";
char const* const KroGStringTable::c_pTN_ENV_ICCFileDefaultOthers = "ICCFileDefaultOthers";
char const* const KroGStringTable::c_pTN_ENV_JpegFileType = "JpegFileType";
char const* const KroGStringTable::c_pTN_ENV_KeyAssign = "KeyAssign";
char const* const KroGStringTable::c_pTN_ENV_KeyAssignDel = "KeyAssignDel";
char const* const KroGStringTable::c_pTN_ENV_OneClickWBType = "OneClickWBType";
char const* const KroGStringTable::c_pTN_ENV_PaperID = "PaperID";
char const* const KroGStringTable::c_pTN_ENV_PixelSizeType = "PixelSizeType";
char const* const KroGStringTable::c_pTN_ENV_PresetBatchDevelopMakerEnableFmt = "PresetBatchDevelopMakerEnableFmt";
char const* const KroGStringTable::c_pTN_ENV_PresetBatchDevelopMakerEnableNum = "PresetBatchDevelopMakerEnableNum";
char const* const KroGStringTable::c_pTN_ENV_PresetDevelopSettingMakerEnableFmt = "PresetDevelopSettingMakerEnableFmt";
char const* const KroGStringTable::c_pTN_ENV_PresetDevelopSettingMakerEnableNum = "PresetDevelopSettingMakerEnableNum";
char const* const KroGStringTable::c_pTN_ENV_PresetExifEditInfoMakerEnableFmt = "PresetExifEditInfoMakerEnableFmt";
char const* const KroGStringTable::c_pTN_ENV_PresetExifEditInfoMakerEnableNum = "PresetExifEditInfoMakerEnableNum";
char const* const KroGStringTable::c_pTN_ENV_PresetSceneDevelopMakerEnableFmt = "PresetSceneDevelopMakerEnableFmt";
char const* const KroGStringTable::c_pTN_ENV_PresetSceneDevelopMakerEnableNum = "PresetSceneDevelopMakerEnableNum";
char const* const KroGStringTable::c_pTN_ENV_PresetUnSharpMaskMakerEnableFmt = "PresetUnSharpMaskMakerEnableFmt";
char const* const KroGStringTable::c_pTN_ENV_PresetUnSharpMaskMakerEnableNum = "PresetUnSharpMaskMakerEnableNum";
char const* const KroGStringTable::c_pTN_ENV_PrintColorSpace = "PrintColorSpace";
char const* const KroGStringTable::c_pTN_ENV_PrintWorkingColorSpace = "PrintWorkingColorSpace";
char const* const KroGStringTable::c_pTN_ENV_PrinterID = "PrinterID";
char const* const KroGStringTable::c_pTN_ENV_ResultAbsoluteFolder = "ResultAbsoluteFolder";
char const* const KroGStringTable::c_pTN_ENV_ResultAutoRename = "ResultAutoRename";
char const* const KroGStringTable::c_pTN_ENV_ResultFolderType = "ResultFolderType";
char const* const KroGStringTable::c_pTN_ENV_ResultRelativeFolder = "ResultRelativeFolder";
char const* const KroGStringTable::c_pTN_ENV_RotationType = "RotationType";
char const* const KroGStringTable::c_pTN_ENV_SaveAbsoluteFolder = "SaveAbsoluteFolder";
char const* const KroGStringTable::c_pTN_ENV_SaveColorSpace = "SaveColorSpace";
char const* const KroGStringTable::c_pTN_ENV_SaveFileType = "SaveFileType";
char const* const KroGStringTable::c_pTN_ENV_SaveFolderType = "SaveFolderType";
char const* const KroGStringTable::c_pTN_ENV_SavePreviousFolder = "SavePreviousFolder";
char const* const KroGStringTable::c_pTN_ENV_SaveRelativeFolder = "SaveRelativeFolder";
char const* const KroGStringTable::c_pTN_ENV_TempFolder = "TempFolder";
char const* const KroGStringTable::c_pTN_ENV_TiffFileType = "TiffFileType";
char const* const KroGStringTable::c_pTN_ENV_TiffJpegDevelopUI = "TiffJpegDevelopUI";
char const* const KroGStringTable::c_pTN_ENV_UseMultiThread = "UseMultiThread";
char const* const KroGStringTable::c_pTN_ENV_ViewMode = "ViewMode";
char const* const KroGStringTable::c_pTN_ENV_bAdjustFrameOrientation = "AdjustFrameOrientation";
char const* const KroGStringTable::c_pTN_ENV_bAdjustFrameOrientationScene = "AdjustFrameOrientationScene";
char const* const KroGStringTable::c_pTN_ENV_bAutoExpAWB = "AutoExpAWB";
char const* const KroGStringTable::c_pTN_ENV_bAutoGridDisplay = "bAutoGridDisplay";
char const* const KroGStringTable::c_pTN_ENV_bAutoPreview = "AutoPreview";
char const* const KroGStringTable::c_pTN_ENV_bBlinkPreviewFrame = "BlinkPreviewFrame";
char const* const KroGStringTable::c_pTN_ENV_bConfirm4Delete = "bConfirm4Delete";
char const* const KroGStringTable::c_pTN_ENV_bCustomRendered = "CustomRendered";
char const* const KroGStringTable::c_pTN_ENV_bDclckSlct = "DclckSlct";
char const* const KroGStringTable::c_pTN_ENV_bDispGridDialog = "bDispGridDialog";
char const* const KroGStringTable::c_pTN_ENV_bDispScreennail = "bDispScreennail";
char const* const KroGStringTable::c_pTN_ENV_bEnICCFile = "EnICCFile";
char const* const KroGStringTable::c_pTN_ENV_bEnLastAccessFolder = "EnLastAccessFolder";
char const* const KroGStringTable::c_pTN_ENV_bEnSmoothScroll = "SmoothScroll";
char const* const KroGStringTable::c_pTN_ENV_bEnTempFolder = "bEnTempFolder";
char const* const KroGStringTable::c_pTN_ENV_bEnableColorManagement = "EnableColorManagement";
char const* const KroGStringTable::c_pTN_ENV_bEnableContinuousSpuit = "EnableContinuousSpuit";
char const* const KroGStringTable::c_pTN_ENV_bEnablePreviewCache = "EnablePreviewCache";
char const* const KroGStringTable::c_pTN_ENV_bEnbedICCProfile = "EnbeddingICC";
char const* const KroGStringTable::c_pTN_ENV_bEraseReserveMark = "EraseReserveMark";
char const* const KroGStringTable::c_pTN_ENV_bGlobalCacheIO = "GlobalCacheIO";
char const* const KroGStringTable::c_pTN_ENV_bHiQualityPreview = "HiQualityPreview";
char const* const KroGStringTable::c_pTN_ENV_bLightRendering = "LightRendering";
char const* const KroGStringTable::c_pTN_ENV_bLowPrioriy = "bLowPrioriy";
char const* const KroGStringTable::c_pTN_ENV_bNoGrovenikInfo = "bNoGrovenikInfo";
char const* const KroGStringTable::c_pTN_ENV_bPrintCMS = "bPrintCMS";
char const* const KroGStringTable::c_pTN_ENV_bRawOnly = "bRawOnly";
char const* const KroGStringTable::c_pTN_ENV_bRotateOnDevelop = "RotateOnDevelop";
char const* const KroGStringTable::c_pTN_ENV_bSaveDafulatQmd = "SaveDafulatQmd";
char const* const KroGStringTable::c_pTN_ENV_bSaveNoThumbnail = "bSaveNoThumbnail";
char const* const KroGStringTable::c_pTN_ENV_bSlowDevelopment = "bSlowDevelopment";
char const* const KroGStringTable::c_pTN_ENV_bStartLastAccessFolder = "StartLastAccessFolder";
char const* const KroGStringTable::c_pTN_ENV_bStripMakeTag = "StripMakeTag";
char const* const KroGStringTable::c_pTN_ENV_bTiffTypeCustom = "bTiffTypeCustom";
char const* const KroGStringTable::c_pTN_ENV_bTrimOutputSize = "TrimOutputSize";
char const* const KroGStringTable::c_pTN_ENV_bTrimRotate = "TrimRotate";
char const* const KroGStringTable::c_pTN_ENV_bUseDateTimeOriginal = "UseDateTimeOriginal";
char const* const KroGStringTable::c_pTN_ENV_bWriteOrientation = "WriteOrientation";
char const* const KroGStringTable::c_pTN_ENV_bZoomSave = "ZoomSave";
char const* const KroGStringTable::c_pTN_ENV_bZoomSaveScene = "ZoomSaveScene";
char const* const KroGStringTable::c_pTN_ENV_bwIFD4JFIF = "EXIFIFD4JFIF";
char const* const KroGStringTable::c_pTN_ENV_bwIFD4TIFF = "EXIFIFD4TIFF";
char const* const KroGStringTable::c_pTN_ENV_fOneClickBlack = "OneClickBlack";
char const* const KroGStringTable::c_pTN_ENV_nAction4SameName = "nAction4SameName";
char const* const KroGStringTable::c_pTN_ENV_nColorOBWarning = "ColorOBWarningLevel";
char const* const KroGStringTable::c_pTN_ENV_nCustomID = "nCustomID";
char const* const KroGStringTable::c_pTN_ENV_nDblClkMode = "DblClkMode";
char const* const KroGStringTable::c_pTN_ENV_nDevelopResizeKind = "DevelopResizeKind";
char const* const KroGStringTable::c_pTN_ENV_nDevelopResizeKindScene = "DevelopResizeKindScene";
char const* const KroGStringTable::c_pTN_ENV_nDigitAreaC = "nDigitAreaC";
char const* const KroGStringTable::c_pTN_ENV_nDisplayType = "DisplayType";
char const* const KroGStringTable::c_pTN_ENV_nExifDpi = "ExifDpi";
char const* const KroGStringTable::c_pTN_ENV_nExtensionMode = "nExtensionMode";
char const* const KroGStringTable::c_pTN_ENV_nFolderOpenDispMode = "FolderOpenDispMode";
char const* const KroGStringTable::c_pTN_ENV_nHilightWarning = "HilightWarningLevel";
char const* const KroGStringTable::c_pTN_ENV_nIndexAreaB = "nIndexAreaB";
char const* const KroGStringTable::c_pTN_ENV_nJpegQuality = "JpegQuality";
char const* const KroGStringTable::c_pTN_ENV_nJpegType = "nJpegType";
char const* const KroGStringTable::c_pTN_ENV_nMultiPreview = "MultiPreview";
char const* const KroGStringTable::c_pTN_ENV_nOneClickEV = "OneClickEV";
char const* const KroGStringTable::c_pTN_ENV_nPreviewCacheLevel = "PreviewCacheLevel";
char const* const KroGStringTable::c_pTN_ENV_nSaveHeightLimit = "SaveHeightLimit";
char const* const KroGStringTable::c_pTN_ENV_nSaveHeightLimitScene = "SaveHeightLimitScene";
char const* const KroGStringTable::c_pTN_ENV_nSaveWidthLimit = "SaveWidthLimit";
char const* const KroGStringTable::c_pTN_ENV_nSaveWidthLimitScene = "SaveWidthLimitScene";
char const* const KroGStringTable::c_pTN_ENV_nShadowWarning = "ShadowWarningLevel";
char const* const KroGStringTable::c_pTN_ENV_nSortKey = "nSortKey";
char const* const KroGStringTable::c_pTN_ENV_nSortKeyList = "SortKeyList";
char const* const KroGStringTable::c_pTN_ENV_nStartNumAreaC = "nStartNumAreaC";
char const* const KroGStringTable::c_pTN_ENV_nSubFolderMode = "nSubFolderMode";
char const* const KroGStringTable::c_pTN_ENV_nThumbDispType = "nThumbDispType";
char const* const KroGStringTable::c_pTN_ENV_nThumbKomaCount = "nThumbKomaCount";
char const* const KroGStringTable::c_pTN_ENV_nThumbLineCount = "nThumbLineCount";
char const* const KroGStringTable::c_pTN_ENV_nThumbPixelWidth = "nThumbPixelWidth";
char const* const KroGStringTable::c_pTN_ENV_nThumbScrollDir = "nThumbScrollDir";
char const* const KroGStringTable::c_pTN_ENV_nTrimRateX = "TrimRateX";
char const* const KroGStringTable::c_pTN_ENV_nTrimRateY = "TrimRateY";
char const* const KroGStringTable::c_pTN_ENV_nTrimStockIndex = "TrimStockIndex";
char const* const KroGStringTable::c_pTN_ENV_nTrimTypeIndex = "TrimTypeIndex";
char const* const KroGStringTable::c_pTN_ENV_strAreaA = "strAreaA";
char const* const KroGStringTable::c_pTN_ENV_strBaseFmt = "strBaseFmt";
char const* const KroGStringTable::c_pTN_ENV_strExtServer = "ExtServer";
char const* const KroGStringTable::c_pTN_ENV_strLastCheckedVersion = "LastCheckedVersion";
char const* const KroGStringTable::c_pTN_ENV_strVersionSuffix = "VersionSuffix";
char const* const KroGStringTable::c_pTN_ENV_szSaveSizeList = "SaveSizeList";
char const* const KroGStringTable::c_pTN_ENV_uColorIntent4Print = "uColorIntent4Print";
char const* const KroGStringTable::c_pTN_ENV_uDebugFlag = "uDebugFlag";
char const* const KroGStringTable::c_pTN_ENV_uPaperOrientation = "PaperOrientation";
char const* const KroGStringTable::c_pTN_ICCPATHR_KRORGB = "KRORGB";
char const* const KroGStringTable::c_pTN_ICCPATHR_sRGB = "sRGB";
char const* const KroGStringTable::c_pET_ENV_AWBCalcType_AWBCALC0 = "CALC0";
char const* const KroGStringTable::c_pET_ENV_AWBCalcType_AWBCALC1 = "CALC1";
char const* const KroGStringTable::c_pET_ENV_AWBCalcType_AWBCALC_K0 = "CALC_K0";
char const* const KroGStringTable::c_pET_ENV_AWBCalcType_AWBSCANCALC_K0 = "SCANCALC_K0";
char const* const KroGStringTable::c_pET_ENV_ColorSpace_AdobeRGB = "ColorSpaceAdobeRGB";
char const* const KroGStringTable::c_pET_ENV_ColorSpace_ICCProfile = "ColorSpaceICCProfile";
char const* const KroGStringTable::c_pET_ENV_ColorSpace_Param = "ColorSpaceParam";
char const* const KroGStringTable::c_pET_ENV_ColorSpace_sRGB = "ColorSpacesRGB";
char const* const KroGStringTable::c_pET_ENV_FileAccessMethod_ASYNC = "ASYNC";
char const* const KroGStringTable::c_pET_ENV_FileAccessMethod_MEMORYMAPPED = "MEMORYMAPPED";
char const* const KroGStringTable::c_pET_ENV_FileAccessMethod_NORMAL = "NORMAL";
char const* const KroGStringTable::c_pET_ENV_FileAccessMethod_STREAM = "STREAM";
char const* const KroGStringTable::c_pET_ENV_FileAccessRestrict_ENABLE = "ENABLE";
char const* const KroGStringTable::c_pET_ENV_FileAccessRestrict_NONE = "NONE";
char const* const KroGStringTable::c_pET_ENV_FileType_EXIF_JPEG420 = "EXIF_JPEG420";
char const* const KroGStringTable::c_pET_ENV_FileType_EXIF_JPEG422 = "EXIF_JPEG422";
char const* const KroGStringTable::c_pET_ENV_FileType_EXIF_TIFF = "EXIF_TIFFRGB";
char const* const KroGStringTable::c_pET_ENV_FileType_JFIF444 = "JFIF444";
char const* const KroGStringTable::c_pET_ENV_FileType_TIFF16 = "TIFFRGB16";
char const* const KroGStringTable::c_pET_ENV_FileType_TIFF16LZW = "TIFF16LZWNOPREDICTION";
char const* const KroGStringTable::c_pET_ENV_FileType_TIFF16LZWPREDICTION = "TIFF16LZW";
char const* const KroGStringTable::c_pET_ENV_FileType_TIFF8 = "TIFFRGB8";
char const* const KroGStringTable::c_pET_ENV_FileType_TIFF8LZW = "TIFF8LZWNOPREDICTION";
char const* const KroGStringTable::c_pET_ENV_FileType_TIFF8LZWPREDICTION = "TIFF8LZW";
char const* const KroGStringTable::c_pET_ENV_FileType_TYPE_JPEG = "TYPE_JPEG";
char const* const KroGStringTable::c_pET_ENV_FileType_TYPE_TIFF = "TYPE_TIFF";
char const* const KroGStringTable::c_pET_ENV_ListType_Detail = "ListTypeDetail";
char const* const KroGStringTable::c_pET_ENV_ListType_Icon = "ListTypeIcon";
char const* const KroGStringTable::c_pET_ENV_ListType_Name = "ListTypeName";
char const* const KroGStringTable::c_pET_ENV_OneClickWBType_ALL = "ALL";
char const* const KroGStringTable::c_pET_ENV_OneClickWBType_GRTADUALLY = "GRTADUALLY";
char const* const KroGStringTable::c_pET_ENV_PixelSizeType_Direct = "DIRECT";
char const* const KroGStringTable::c_pET_ENV_PixelSizeType_Frame = "FRAME";
char const* const KroGStringTable::c_pET_ENV_ResultFile_AutoExpand = "AUTO_EXPAND";
char const* const KroGStringTable::c_pET_ENV_ResultFile_Confirm = "CONFIRM";
char const* const KroGStringTable::c_pET_ENV_ResultFile_Overwrite = "OVERWRITE";
char const* const KroGStringTable::c_pET_ENV_ResultFile_Skip = "SKIP";
char const* const KroGStringTable::c_pET_ENV_ResultFolderType_Absolute = "ABSOLUTE";
char const* const KroGStringTable::c_pET_ENV_ResultFolderType_Previous = "PREVIOUS";
char const* const KroGStringTable::c_pET_ENV_ResultFolderType_Relative = "RELATIVE";
char const* const KroGStringTable::c_pET_ENV_ResultFolderType_Same = "SAME";
char const* const KroGStringTable::c_pET_ENV_RotationType_SAVE2EXIF = "SAVE2TAG";
char const* const KroGStringTable::c_pET_ENV_RotationType_SAVE2QMD = "SAVE2QMD";
char const* const KroGStringTable::c_pET_ENV_ViewMode_Combination = "ViewMode_Combination";
char const* const KroGStringTable::c_pET_ENV_ViewMode_Preview = "ViewMode_Preview";
char const* const KroGStringTable::c_pET_ENV_ViewMode_Thumbnail = "ViewMode_Thumbnail";
char const* const KroGStringTable::c_pET_ENV_ViewMode_Undefined = "ViewMode_Undefined";
char const* const KroGStringTable::c_pAPP_AreaCIndex = "AreaCIndex";
char const* const KroGStringTable::c_pAPP_DlgRectFmt = "DialogRect%d";
char const* const KroGStringTable::c_pAPP_DlgTabHeightDeltaFmt = "DialogTabHeightDelta%d";
char const* const KroGStringTable::c_pAPP_DlgTagFmt = "DialogTag%d";
char const* const KroGStringTable::c_pAPP_END_bMainFrameMaximized = "MainFrameMax";
char const* const KroGStringTable::c_pAPP_ENV_DefaultParamFirstSet = "DefaultParamFirstSet";
char const* const KroGStringTable::c_pAPP_ENV_EnableBatchDevelop = "EnableBatchDevelop";
char const* const KroGStringTable::c_pAPP_ENV_ExpandExifList = "ExpandExifInfo";
char const* const KroGStringTable::c_pAPP_ENV_FolderOpenDispMode_Combination = "FolderOpenDispModeCombination";
char const* const KroGStringTable::c_pAPP_ENV_FolderOpenDispMode_NoChange = "FolderOpenDispModeNoChange";
char const* const KroGStringTable::c_pAPP_ENV_FolderOpenDispMode_Thumbnail = "FolderOpenDispModeThumbnail";
char const* const KroGStringTable::c_pAPP_ENV_NetworkDevelopSetting = "NetworkDevelopSetting";
char const* const KroGStringTable::c_pAPP_ENV_NoDispDlgRunningDevMgr = "NoDispDlgRunningDevMgr";
char const* const KroGStringTable::c_pAPP_ENV_ShowStartScreen = "ShowStartScreen";
char const* const KroGStringTable::c_pAPP_ENV_SkipBatchErrMsg = "SkipBatchErrMsg";
char const* const KroGStringTable::c_pAPP_ENV_Template_MMComment = "Template_MMComment";
char const* const KroGStringTable::c_pAPP_ENV_Template_MMType = "Template_MMType";
char const* const KroGStringTable::c_pAPP_ENV_Template_MMUniqueID = "Template_MMUniqueID";
char const* const KroGStringTable::c_pAPP_ENV_Template_MMUse = "Template_MMUse";
char const* const KroGStringTable::c_pAPP_ENV_Template_PixComment = "Template_PixComment";
char const* const KroGStringTable::c_pAPP_ENV_Template_PixlType = "Template_PixlType";
char const* const KroGStringTable::c_pAPP_ENV_Template_PixlUniqueID = "Template_PixlUniqueID";
char const* const KroGStringTable::c_pAPP_ENV_Template_PixlUse = "Template_PixlUse";
char const* const KroGStringTable::c_pAPP_ENV_ToolTipType = "ToolTipType";
char const* const KroGStringTable::c_pAPP_ENV_ToolTipType_NoInfo = "TTT_NoInfo";
char const* const KroGStringTable::c_pAPP_ENV_ToolTipType_None = "TTT_None";
char const* const KroGStringTable::c_pAPP_ENV_ToolTipType_Normal = "TTT_Normal";
char const* const KroGStringTable::c_pAPP_ENV_bDisableLiveResizing = "DisableLiveResizing";
char const* const KroGStringTable::c_pAPP_ENV_bExtensionUpper = "ExtensionUpper";
char const* const KroGStringTable::c_pAPP_ENV_bHistDialogShow = "HistogramShow";
char const* const KroGStringTable::c_pAPP_ENV_bSaveRawFolder = "bSaveRawFolder";
char const* const KroGStringTable::c_pAPP_ENV_bTransparentFloatingWindow = "TransparentFloatingWindow";
char const* const KroGStringTable::c_pAPP_ENV_cExpandDefaultExifList = "ExpandDefaultExifInfo";
char const* const KroGStringTable::c_pAPP_ENV_clmExifInfoDialog = "ColumnExifInfoDialog";
char const* const KroGStringTable::c_pAPP_ENV_displayProfileType = "DisplayProfileType";
char const* const KroGStringTable::c_pAPP_ENV_modExifInfoDialog = "ModeExifInfoDialog";
char const* const KroGStringTable::c_pAPP_ENV_nHeightAltControlFloat = "AltCtrlFloatHeight";
char const* const KroGStringTable::c_pAPP_ENV_nHorzSplitBarThumbnailLine = "HorzSplitBarThumbnailLine";
char const* const KroGStringTable::c_pAPP_ENV_nWidthAltControl = "AltCtrlWidth";
char const* const KroGStringTable::c_pAPP_ENV_nWidthAltControlFloat = "AltCtrlFloatWidth";
char const* const KroGStringTable::c_pAPP_ENV_patchFlag = "PatchFlag";
char const* const KroGStringTable::c_pAPP_ENV_rctCombinationDialog = "RectCombinationDialog";
char const* const KroGStringTable::c_pAPP_ENV_rctHistMode = "HistogramMode";
char const* const KroGStringTable::c_pAPP_ENV_rctHistSliderPos = "HistogramSliderPos";
char const* const KroGStringTable::c_pAPP_ENV_rctMainDialog = "RectMainDialog";
char const* const KroGStringTable::c_pAPP_ENV_rctMainFrame = "RectMainFrame";
char const* const KroGStringTable::c_pAPP_ENV_selectedDisplayProfileFile = "SelectedDisplayProfileFile";
char const* const KroGStringTable::c_pAPP_ENV_selectedDisplayProfileSystem = "SelectedDisplayProfileSystem";
char const* const KroGStringTable::c_pAPP_ENV_selectedSkinFile = "SelectedSkinFile";
char const* const KroGStringTable::c_pAPP_ListColumnFmt = "LIST_COLUMN%02d";
char const* const KroGStringTable::c_pAPP_ListIdxFmt = "LIST_IDX%02d";
char const* const KroGStringTable::c_pAPP_ListInfoCount = "LIST_INFO_COUNT";
char const* const KroGStringTable::c_pAPP_ListNumColumnFmt = "LIST_NUM_COLUMN%02d";
char const* const KroGStringTable::c_pAPP_ListTypeFmt = "LIST_TYPE%02d";
char const* const KroGStringTable::c_pAPP_RectHistgramDialog = "RectHistgramDialog";
char const* const KroGStringTable::c_pApp_ENV_MarineURLLocal = "MarineURLLocal";
char const* const KroGStringTable::c_pApp_ENV_MarineURLWeb = "MarineURLWeb";
char const* const KroGStringTable::m_pAPP_ENV_LensInfoAuto = "LensInfoAuto%03d";
char const* const KroGStringTable::m_pAPP_ENV_LensInfoEnable = "LensInfoEnable%03d";
char const* const KroGStringTable::m_pAPP_ENV_LensInfoID = "LensInfoID%03d";
char const* const KroGStringTable::m_pAPP_ENV_LensInfoLensName = "LensInfoLensName%03d";
char const* const KroGStringTable::m_pAPP_ENV_LensInfoNum = "LensInfoListNum";
char const* const KroGStringTable::m_pAPP_ENV_LensSetInfoID = "LensSetInfoID%03d";
char const* const KroGStringTable::m_pAPP_ENV_LensSetInfoName = "LensSetInfoName%03d";
char const* const KroGStringTable::m_pAPP_ENV_LensSetInfoNum = "LensSetInfoListNum";
char const* const KroGStringTable::c_pEXT_JPG = ".jpg";
char const* const KroGStringTable::c_pEXT_Q3D = ".q3d";
char const* const KroGStringTable::c_pEXT_QMD = ".qmd";
char const* const KroGStringTable::c_pEXT_QMF = ".qmf";
char const* const KroGStringTable::c_pEXT_QMI = ".qmi";
char const* const KroGStringTable::c_pEXT_QMJ = ".qmj";
char const* const KroGStringTable::c_pEXT_QMO = ".qmo";
char const* const KroGStringTable::c_pEXT_QMP = ".qmp";
char const* const KroGStringTable::c_pEXT_QMQ = ".qmq";
char const* const KroGStringTable::c_pEXT_QMT = ".qmt";
char const* const KroGStringTable::c_pEXT_QMX = ".qmx";
char const* const KroGStringTable::c_pEXT_TIF = ".tif";
char const* const KroGStringTable::c_pDIR_QMD = "GROVENIK_DS";
char const* const KroGStringTable::c_pDIR_QMI = "GROVENIK_DS";
