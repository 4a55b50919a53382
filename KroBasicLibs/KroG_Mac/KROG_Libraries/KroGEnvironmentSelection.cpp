// Copying and comparing groups of settings between environments, and the unsharp-mask blocks.
#include "KroGEnvironment.h"
#include "KroGEnvListCopy.h"

void KroGEnvironment::CopyDisplaySetting(KroGEnvironment const& other)
{
    if (this == &other)
        return;
    m_bEnableColorManagement = other.m_bEnableColorManagement;
    m_bEnICCFile = other.m_bEnICCFile;
    m_ICCFileDefaultOthers = other.m_ICCFileDefaultOthers;
    SetDisplayType(other.m_nDisplayType);
    m_nMultiPreview = other.m_nMultiPreview;
    m_nDblClkMode = other.m_nDblClkMode;
    m_ViewMode = other.m_ViewMode;
    m_nThumbKomaCount = other.m_nThumbKomaCount;
    m_nThumbPixelWidth = other.m_nThumbPixelWidth;
    m_nThumbLineCount = other.m_nThumbLineCount;
    m_nThumbDispType = other.m_nThumbDispType;
    m_nThumbScrollDir = other.m_nThumbScrollDir;
    KroGEnvListCopy(m_SortKeyList, other.m_SortKeyList);
    m_bAutoGridDisplay = other.m_bAutoGridDisplay;
    m_bDispGridDialog = other.m_bDispGridDialog;
    m_bHiQualityPreview = other.m_bHiQualityPreview;
    m_bBlinkPreviewFrame = other.m_bBlinkPreviewFrame;
    m_bEnSmoothScroll = other.m_bEnSmoothScroll;
    m_bLightRendering = other.m_bLightRendering;
    m_FolderOpenDispMode = other.m_FolderOpenDispMode;
    m_bTransparentFloatingWindow = other.m_bTransparentFloatingWindow;
}

void KroGEnvironment::CopyFunctionSetting(KroGEnvironment const& other)
{
    if (this == &other)
        return;
    m_RotationType = other.m_RotationType;
    m_nOneClickEV = other.m_nOneClickEV;
    m_fOneClickBlack = other.m_fOneClickBlack;
    m_nHilightWarning = other.m_nHilightWarning;
    m_nShadowWarning = other.m_nShadowWarning;
    m_bSaveDafulatQmd = other.m_bSaveDafulatQmd;
    m_bRawOnly = other.m_bRawOnly;
    m_bDclckSlct = other.m_bDclckSlct;
    m_bEnableContinuousSpuit = other.m_bEnableContinuousSpuit;
    m_bConfirm4Delete = other.m_bConfirm4Delete;
    m_bEnablePreviewCache = other.m_bEnablePreviewCache;
    m_nPreviewCacheLevel = other.m_nPreviewCacheLevel;
    m_bEnTempFolder = other.m_bEnTempFolder;
    m_TempFolder = other.m_TempFolder;
    m_bNoDispDlgRunningDevMgr = other.m_bNoDispDlgRunningDevMgr;
    m_bSkipBatchErrMsg = other.m_bSkipBatchErrMsg;
    m_ToolTipType = other.m_ToolTipType;
    m_FuncSetting = other.m_FuncSetting;
    m_bTiffJpegDevelopUI = other.m_bTiffJpegDevelopUI;
}

void KroGEnvironment::CopyDevelopSetting(KroGEnvironment const& other, unsigned char all)
{
    if (this == &other)
        return;
    m_FileType = other.m_FileType;
    m_JpegFileType = other.m_JpegFileType;
    m_TiffFileType = other.m_TiffFileType;
    m_bEXIFIFD4TIFF = other.m_bEXIFIFD4TIFF;
    m_bEXIFIFD4JFIF = other.m_bEXIFIFD4JFIF;
    m_nJpegQuality = other.m_nJpegQuality;
    m_bTiffTypeCustom = other.m_bTiffTypeCustom;
    m_nJpegType = other.m_nJpegType;
    m_bNoGrovenikInfo = other.m_bNoGrovenikInfo;
    m_bSaveNoThumbnail = other.m_bSaveNoThumbnail;
    strBaseFmt = other.strBaseFmt;
    m_bEnbeddingICC = other.m_bEnbeddingICC;
    m_nExifDpi = other.m_nExifDpi;
    m_bCustomRendered = other.m_bCustomRendered;
    m_SaveColorSpace = other.m_SaveColorSpace;
    m_ICCFile4Output = other.m_ICCFile4Output;
    m_bRotateOnDevelop = other.m_bRotateOnDevelop;
    m_bWriteOrientation = other.m_bWriteOrientation;
    m_bExtensionUpper = other.m_bExtensionUpper;
    m_SaveFolderType = other.m_SaveFolderType;
    m_SaveRelativeFolder = other.m_SaveRelativeFolder;
    m_SaveAbsoluteFolder = other.m_SaveAbsoluteFolder;
    m_bUseDateTimeOriginal = other.m_bUseDateTimeOriginal;
    if (all != 0)
        CopyMiscPreset(PRESET_KIND_DEVELOP_SETTING, other);
}

void KroGEnvironment::CopyBatchDevelop(KroGEnvironment const& other, unsigned char all)
{
    if (this == &other)
        return;
    m_nSaveWidthLimit = other.m_nSaveWidthLimit;
    m_nSaveHeightLimit = other.m_nSaveHeightLimit;
    m_bZoomSave = other.m_bZoomSave;
    m_bAdjustFrameOrientation = other.m_bAdjustFrameOrientation;
    m_nDevelopResizeKind = other.m_nDevelopResizeKind;
    m_ResultFolderType = other.m_ResultFolderType;
    m_ResultRelativeFolder = other.m_ResultRelativeFolder;
    m_ResultAbsoluteFolder = other.m_ResultAbsoluteFolder;
    m_ResultAutoRename = other.m_ResultAutoRename;
    if (all != 0)
        CopyMiscPreset(PRESET_KIND_BATCH_DEVELOP, other);
    m_bEraseReserveMark = other.m_bEraseReserveMark;
}

void KroGEnvironment::CopySceneDevelop(KroGEnvironment const& other, unsigned char all)
{
    if (this == &other)
        return;
    m_nSaveWidthLimitScene = other.m_nSaveWidthLimitScene;
    m_nSaveHeightLimitScene = other.m_nSaveHeightLimitScene;
    m_bZoomSaveScene = other.m_bZoomSaveScene;
    m_bAdjustFrameOrientationScene = other.m_bAdjustFrameOrientationScene;
    m_nDevelopResizeKindScene = other.m_nDevelopResizeKindScene;
    if (all != 0)
        CopyMiscPreset(PRESET_KIND_SCENE_DEVELOP, other);
}

void KroGEnvironment::CopyUsmBlock(USM_FOR usmFor, KroGEnvironment const& other)
{
    KroGDPUSM& usm = m_USM[usmFor];
    KroGDPUSM const& source = other.m_USM[usmFor];
    usm.m_bValid = source.m_bValid;
    usm.m_strTitle = source.m_strTitle;
    if (source.IsConsistent()) {
        usm.m_Fact = source.m_Fact;
        usm.m_Radius = source.m_Radius;
        usm.m_Threshold = source.m_Threshold;
    }
}

void KroGEnvironment::CopySceneBatchDevelop(KroGEnvironment const& other, unsigned char /*all*/)
{
    if (this == &other)
        return;
    m_SaveFileType = other.m_SaveFileType;
    CopyDevelopSetting(other, 0);
    CopyUsmBlock(USM_FOR_BATCH_DEVELOPING, other);
    m_TemplatePixl = other.m_TemplatePixl;
}

void KroGEnvironment::SetSelectionDevelopSetting(KroGEnvironment const& other, unsigned char all)
{
    CopyDevelopSetting(other, all);
}

void KroGEnvironment::SetSelectionBatchDevelop(KroGEnvironment const& other, unsigned char all)
{
    CopySceneBatchDevelop(other, all);
    CopyBatchDevelop(other, all);
}

void KroGEnvironment::SetSelectionSceneDevelop(KroGEnvironment const& other, unsigned char all)
{
    CopySceneBatchDevelop(other, all);
    CopySceneDevelop(other, all);
}

void KroGEnvironment::SetSelectionUnSharpMask(USM_FOR usmFor, KroGEnvironment const& other)
{
    int fact = 0;
    double radius = 0.0;
    int threshold = 0;
    other.GetUsmUiParamFor(usmFor, &fact, &radius, &threshold);
    SetUsmUiParamFor(usmFor, fact, radius, threshold);
}

void KroGEnvironment::SetUsmUiParamFor(USM_FOR usmFor, int fact, double radius, int threshold)
{
    KroGDPUSM* usm = &m_USM[usmFor];
    KroGDPUSM::SetUsmFact(usm, fact);
    KroGDPUSM::SetUsmRadius(usm, radius);
    KroGDPUSM::SetUsmThreshold(usm, threshold);
}

void KroGEnvironment::GetUsmUiParamFor(USM_FOR usmFor, int* fact, double* radius, int* threshold) const
{
    KroGDPUSM const* usm = &m_USM[usmFor];
    *fact = KroGDPUSM::GetUsmFact(usm);
    *radius = KroGDPUSM::GetUsmRadius(usm);
    *threshold = KroGDPUSM::GetUsmThreshold(usm);
}

unsigned char KroGEnvironment::CompareSelectionUnSharpMask(USM_FOR usmFor, KroGEnvironment const& other,
                                                           unsigned char all) const
{
    if (all != 0 && !SameMiscPreset(PRESET_KIND_UNSHARP_MASK, other))
        return 0;
    int fact = 0;
    double radius = 0.0;
    int threshold = 0;
    int otherFact = 0;
    double otherRadius = 0.0;
    int otherThreshold = 0;
    GetUsmUiParamFor(usmFor, &fact, &radius, &threshold);
    other.GetUsmUiParamFor(usmFor, &otherFact, &otherRadius, &otherThreshold);
    // An amount of 0 switches the mask off: radius and threshold then do not matter.
    if (fact == 0)
        return otherFact == 0 ? 1 : 0;
    return fact == otherFact && radius == otherRadius && threshold == otherThreshold ? 1 : 0;
}

unsigned char KroGEnvironment::CompareSelectionDevelopSetting(KroGEnvironment const& other,
                                                              unsigned char all) const
{
    const bool same = m_FileType == other.m_FileType && m_nJpegType == other.m_nJpegType &&
                      m_JpegFileType == other.m_JpegFileType && m_nJpegQuality == other.m_nJpegQuality &&
                      m_bTiffTypeCustom == other.m_bTiffTypeCustom && m_TiffFileType == other.m_TiffFileType &&
                      m_bEXIFIFD4TIFF == other.m_bEXIFIFD4TIFF && m_bEXIFIFD4JFIF == other.m_bEXIFIFD4JFIF &&
                      m_nExifDpi == other.m_nExifDpi && m_bEnbeddingICC == other.m_bEnbeddingICC &&
                      m_bNoGrovenikInfo == other.m_bNoGrovenikInfo &&
                      m_bSaveNoThumbnail == other.m_bSaveNoThumbnail &&
                      m_bWriteOrientation == other.m_bWriteOrientation &&
                      m_bCustomRendered == other.m_bCustomRendered && m_bExtensionUpper == other.m_bExtensionUpper &&
                      m_bRotateOnDevelop == other.m_bRotateOnDevelop && m_SaveColorSpace == other.m_SaveColorSpace &&
                      m_SaveFolderType == other.m_SaveFolderType &&
                      m_SaveRelativeFolder == other.m_SaveRelativeFolder &&
                      m_SaveAbsoluteFolder == other.m_SaveAbsoluteFolder && strBaseFmt == other.strBaseFmt &&
                      m_bUseDateTimeOriginal == other.m_bUseDateTimeOriginal &&
                      (all == 0 || SameMiscPreset(PRESET_KIND_DEVELOP_SETTING, other));
    return same ? 1 : 0;
}

bool KroGEnvironment::SamePixlTemplate(KroGEnvironment const& other) const
{
    return m_TemplatePixl.m_Type == other.m_TemplatePixl.m_Type &&
           m_TemplatePixl.m_UniqueID == other.m_TemplatePixl.m_UniqueID &&
           m_TemplatePixl.m_strComment == other.m_TemplatePixl.m_strComment;
}

unsigned char KroGEnvironment::CompareSelectionBatchDevelop(KroGEnvironment const& other, unsigned char all) const
{
    bool same = m_ResultFolderType == other.m_ResultFolderType && m_ResultAutoRename == other.m_ResultAutoRename &&
                m_bEraseReserveMark == other.m_bEraseReserveMark && m_SaveFileType == other.m_SaveFileType &&
                m_bZoomSave == other.m_bZoomSave && SamePixlTemplate(other) &&
                CompareSelectionDevelopSetting(other, all) != 0 &&
                m_nDevelopResizeKind == other.m_nDevelopResizeKind &&
                CompareSelectionUnSharpMask(USM_FOR_BATCH_DEVELOPING, other, all) != 0;
    if (same && m_ResultFolderType == RESULT_FOLDER_RELATIVE)
        same = m_ResultRelativeFolder == other.m_ResultRelativeFolder;
    if (same && m_ResultFolderType == RESULT_FOLDER_ABSOLUTE)
        same = m_ResultAbsoluteFolder == other.m_ResultAbsoluteFolder;
    if (same && other.m_bZoomSave != 0)
        same = m_nSaveWidthLimit == other.m_nSaveWidthLimit && m_nSaveHeightLimit == other.m_nSaveHeightLimit &&
               m_bAdjustFrameOrientation == other.m_bAdjustFrameOrientation;
    if (same && all != 0)
        same = SameMiscPreset(PRESET_KIND_BATCH_DEVELOP, other);
    return same ? 1 : 0;
}

unsigned char KroGEnvironment::CompareSelectionSceneDevelop(KroGEnvironment const& other, unsigned char all) const
{
    bool same = m_SaveFileType == other.m_SaveFileType && m_bZoomSaveScene == other.m_bZoomSaveScene &&
                m_nDevelopResizeKindScene == other.m_nDevelopResizeKindScene && SamePixlTemplate(other) &&
                CompareSelectionDevelopSetting(other, all) != 0 &&
                CompareSelectionUnSharpMask(USM_FOR_BATCH_DEVELOPING, other, all) != 0;
    if (same && other.m_bZoomSaveScene != 0)
        same = m_nSaveWidthLimitScene == other.m_nSaveWidthLimitScene &&
               m_nSaveHeightLimitScene == other.m_nSaveHeightLimitScene &&
               m_bAdjustFrameOrientationScene == other.m_bAdjustFrameOrientationScene;
    if (same && all != 0)
        same = SameMiscPreset(PRESET_KIND_SCENE_DEVELOP, other);
    return same ? 1 : 0;
}
