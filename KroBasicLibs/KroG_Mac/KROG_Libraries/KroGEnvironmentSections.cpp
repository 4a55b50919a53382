// The develop-related groups of the environment section: display, develop, batch-develop,
// scene-develop and scene batch-develop settings, the two template slots and the function
// settings. Each group also stands alone as the whole form of a preset, so a section holding one
// group reads back into exactly that group's fields.
#include <string>

#include "KroGEnvSectionReader.h"
#include "KroGEnvSectionWriter.h"
#include "KroGEnvironment.h"
#include "KroZIniFileIOSection.h"
#include "KroZNoThrowAlloc.h"
#include "KroZStatus.h"

namespace {
using Tables = KroGEnvironmentEnumTable;

// The one key without a string-table constant.
constexpr char kSkinMagnifyKey[] = "SKIN_MAGNIFY";
constexpr int kSkinMagnifyDefault = 100;
constexpr int kSortKeysRead = 56;

std::string SortKeyText(KroZListTemplate<unsigned int> const& list)
{
    std::string text;
    for (int i = 0; i < list.GetNum(); ++i) {
        if (i > 0)
            text += ',';
        text += std::to_string(static_cast<int>(list.Get(i)->m_Value));
    }
    return text;
}

struct TemplateKeys {
    char const* use;
    char const* type;
    char const* uniqueID;
    char const* comment;
};

TemplateKeys KeysOfSlot(unsigned char bMM)
{
    using S = KroGStringTable;
    if (bMM != 0)
        return {S::c_pAPP_ENV_Template_MMUse, S::c_pAPP_ENV_Template_MMType, S::c_pAPP_ENV_Template_MMUniqueID,
                S::c_pAPP_ENV_Template_MMComment};
    return {S::c_pAPP_ENV_Template_PixlUse, S::c_pAPP_ENV_Template_PixlType, S::c_pAPP_ENV_Template_PixlUniqueID,
            S::c_pAPP_ENV_Template_PixComment};
}
}  // namespace

int16_t KroGEnvironment::KroGEnvFuncSetting::WriteSection(KroZIniFileIOSection& section) const
{
    return KroGEnvSectionWriter(section)
        .Boolean(c_pTN_ENV_bStartLastAccessFolder, m_bStartLastAccessFolder)
        .Boolean(c_pTN_ENV_bEnLastAccessFolder, m_bEnLastAccessFolder, m_bEnLastAccessFolder != 0)
        .Status();
}

int16_t KroGEnvironment::KroGEnvFuncSetting::ReadSection(KroZIniFileIOSection const* section)
{
    KroGEnvSectionReader(section)
        .Boolean(c_pTN_ENV_bStartLastAccessFolder, m_bStartLastAccessFolder)
        .Boolean(c_pTN_ENV_bEnLastAccessFolder, m_bEnLastAccessFolder);
    return KROZ_OK;
}

int16_t KroGEnvironment::WriteSectionDisplaySetting(KroZIniFileIOSection& section) const
{
    return KroZTryAllocateStatus([&] { return WriteDisplayItems(section); }, KROZ_ERR_NO_MEMORY);
}

int16_t KroGEnvironment::WriteDisplayItems(KroZIniFileIOSection& section) const
{
    return KroGEnvSectionWriter(section)
        .Boolean(c_pTN_ENV_bEnICCFile, m_bEnICCFile, m_bEnICCFile != 0)
        .Boolean(c_pTN_ENV_bEnableColorManagement, m_bEnableColorManagement)
        .Path(c_pTN_ENV_ICCFileDefaultOthers, m_ICCFileDefaultOthers)
        .Int(c_pTN_ENV_nDisplayType, m_nDisplayType)
        .Int(c_pTN_ENV_nMultiPreview, m_nMultiPreview, m_nMultiPreview != 1)
        .Int(c_pTN_ENV_nDblClkMode, m_nDblClkMode, m_nDblClkMode != 0)
        .Enum(c_pTN_ENV_ViewMode, m_ViewMode, Tables::s_ViewModeEnumTable, m_ViewMode != VIEW_MODE_THUMBNAIL)
        .Int(c_pTN_ENV_nThumbKomaCount, m_nThumbKomaCount, m_nThumbKomaCount != 6)
        .Int(c_pTN_ENV_nThumbPixelWidth, m_nThumbPixelWidth, m_nThumbPixelWidth != 120)
        .Int(c_pTN_ENV_nThumbLineCount, m_nThumbLineCount, m_nThumbLineCount != 1)
        .Int(c_pTN_ENV_nThumbDispType, m_nThumbDispType, m_nThumbDispType != 0)
        .Int(c_pTN_ENV_nThumbScrollDir, m_nThumbScrollDir, m_nThumbScrollDir != 0)
        .Boolean(c_pAPP_ENV_bTransparentFloatingWindow, m_bTransparentFloatingWindow)
        .Text(c_pTN_ENV_nSortKeyList, SortKeyText(m_SortKeyList).c_str())
        .Boolean(c_pTN_ENV_bAutoGridDisplay, m_bAutoGridDisplay, m_bAutoGridDisplay == 0)
        .Boolean(c_pTN_ENV_bDispGridDialog, m_bDispGridDialog, m_bDispGridDialog == 0)
        .Boolean(c_pTN_ENV_bLightRendering, m_bLightRendering)
        .Boolean(c_pTN_ENV_bHiQualityPreview, m_bHiQualityPreview, m_bHiQualityPreview == 0)
        .Boolean(c_pTN_ENV_bEnSmoothScroll, m_bEnSmoothScroll, m_bEnSmoothScroll == 0)
        .Enum(c_pTN_ENV_nFolderOpenDispMode, m_FolderOpenDispMode, Tables::s_FolderOpenDispModeTable,
              m_FolderOpenDispMode != FOLDEROPEN_NOCHANGE)
        .Boolean(c_pTN_ENV_bBlinkPreviewFrame, m_bBlinkPreviewFrame, m_bBlinkPreviewFrame == 0)
        .Status();
}

int16_t KroGEnvironment::ReadSectionDisplaySetting(KroZIniFileIOSection const* section)
{
    return KroGEnvSectionReader(section)
        .RequiredBoolean(c_pTN_ENV_bEnableColorManagement, m_bEnableColorManagement)
        .Boolean(c_pTN_ENV_bEnICCFile, m_bEnICCFile)
        .RequiredPath(c_pTN_ENV_ICCFileDefaultOthers, m_ICCFileDefaultOthers)
        .RequiredInt(c_pTN_ENV_nDisplayType, m_nDisplayType)
        .Int(c_pTN_ENV_nMultiPreview, m_nMultiPreview)
        .Int(c_pTN_ENV_nDblClkMode, m_nDblClkMode)
        .Enum(c_pTN_ENV_ViewMode, m_ViewMode, Tables::s_ViewModeEnumTable)
        .Int(c_pTN_ENV_nThumbKomaCount, m_nThumbKomaCount)
        .Int(c_pTN_ENV_nThumbPixelWidth, m_nThumbPixelWidth)
        .Int(c_pTN_ENV_nThumbLineCount, m_nThumbLineCount)
        .Int(c_pTN_ENV_nThumbDispType, m_nThumbDispType)
        .Int(c_pTN_ENV_nThumbScrollDir, m_nThumbScrollDir)
        .Boolean(c_pAPP_ENV_bTransparentFloatingWindow, m_bTransparentFloatingWindow)
        .Then([this](KroZIniFileIOSection const* s) {
            int values[kSortKeysRead] = {};
            const int count = s != nullptr ? s->SearchINT32S(c_pTN_ENV_nSortKeyList, values, kSortKeysRead) : 0;
            m_SortKeyList.DelAll();
            for (int i = 0; i < count; ++i)
                m_SortKeyList.Ins(m_SortKeyList.GetNum(), static_cast<unsigned int>(values[i]));
        })
        .Boolean(c_pTN_ENV_bAutoGridDisplay, m_bAutoGridDisplay)
        .Boolean(c_pTN_ENV_bDispGridDialog, m_bDispGridDialog)
        .Boolean(c_pTN_ENV_bLightRendering, m_bLightRendering)
        .Boolean(c_pTN_ENV_bHiQualityPreview, m_bHiQualityPreview)
        .Boolean(c_pTN_ENV_bEnSmoothScroll, m_bEnSmoothScroll)
        .Enum(c_pTN_ENV_nFolderOpenDispMode, m_FolderOpenDispMode, Tables::s_FolderOpenDispModeTable)
        .Boolean(c_pTN_ENV_bBlinkPreviewFrame, m_bBlinkPreviewFrame)
        .Status();
}

int16_t KroGEnvironment::WriteSectionDevelopSetting(KroZIniFileIOSection& section) const
{
    return KroGEnvSectionWriter(section)
        .Enum(c_pTN_ENV_FileType, m_FileType, Tables::s_FileTypeEnumTable)
        .Enum(c_pTN_ENV_JpegFileType, m_JpegFileType, Tables::s_FileTypeEnumTable, m_JpegFileType != EXIF_JPEG422)
        .Enum(c_pTN_ENV_TiffFileType, m_TiffFileType, Tables::s_FileTypeEnumTable, m_TiffFileType != EXIF_TIFF)
        .Boolean(c_pTN_ENV_bwIFD4TIFF, m_bEXIFIFD4TIFF)
        .Boolean(c_pTN_ENV_bwIFD4JFIF, m_bEXIFIFD4JFIF)
        .Int(c_pTN_ENV_nJpegQuality, m_nJpegQuality)
        .Enum(c_pTN_ENV_SaveFolderType, m_SaveFolderType, Tables::s_ResultFolderTypeEnumTable,
              m_SaveFolderType != RESULT_FOLDER_PREVIOUS)
        .Boolean(c_pAPP_ENV_bSaveRawFolder, 1, m_SaveFolderType == RESULT_FOLDER_SAME)
        .Path(c_pTN_ENV_SaveRelativeFolder, m_SaveRelativeFolder, m_SaveRelativeFolder.IsValid())
        .Path(c_pTN_ENV_SaveAbsoluteFolder, m_SaveAbsoluteFolder, m_SaveAbsoluteFolder.IsValid())
        .Boolean(c_pTN_ENV_bNoGrovenikInfo, m_bNoGrovenikInfo, m_bNoGrovenikInfo != 0)
        .Boolean(c_pTN_ENV_bTiffTypeCustom, m_bTiffTypeCustom, m_bTiffTypeCustom != 0)
        .Int(c_pTN_ENV_nJpegType, m_nJpegType, m_nJpegType != 1)
        .Boolean(c_pTN_ENV_bSaveNoThumbnail, m_bSaveNoThumbnail, m_bSaveNoThumbnail != 0)
        .Boolean(c_pTN_ENV_bEnbedICCProfile, m_bEnbeddingICC)
        .Boolean(c_pTN_ENV_bWriteOrientation, m_bWriteOrientation)
        .Int(c_pTN_ENV_nExifDpi, m_nExifDpi, m_nExifDpi != 300)
        .Boolean(c_pTN_ENV_bCustomRendered, m_bCustomRendered, m_bCustomRendered == 0)
        .Boolean(c_pTN_ENV_bUseDateTimeOriginal, m_bUseDateTimeOriginal, m_bUseDateTimeOriginal != 0)
        .Text(c_pTN_ENV_strBaseFmt, strBaseFmt, strBaseFmt.Compare("%N") != 0)
        .Enum(c_pTN_ENV_SaveColorSpace, m_SaveColorSpace, Tables::s_SaveColorSpaceEnumTable,
              m_SaveColorSpace != COLOR_SPACE_PARAM)
        .Path(c_pTN_ENV_ICCFile4Output, m_ICCFile4Output)
        .Boolean(c_pTN_ENV_bRotateOnDevelop, m_bRotateOnDevelop)
        .Boolean(c_pAPP_ENV_bExtensionUpper, m_bExtensionUpper, m_bExtensionUpper != 0)
        .Status();
}

int16_t KroGEnvironment::ReadSectionDevelopSetting(KroZIniFileIOSection const* section)
{
    KroGEnvSectionReader reader(section);
    reader.RequiredEnum(c_pTN_ENV_FileType, m_FileType, Tables::s_FileTypeEnumTable)
        .Enum(c_pTN_ENV_JpegFileType, m_JpegFileType, Tables::s_FileTypeEnumTable)
        .Enum(c_pTN_ENV_TiffFileType, m_TiffFileType, Tables::s_FileTypeEnumTable)
        .RequiredBoolean(c_pTN_ENV_bwIFD4TIFF, m_bEXIFIFD4TIFF)
        .RequiredBoolean(c_pTN_ENV_bwIFD4JFIF, m_bEXIFIFD4JFIF)
        .RequiredInt(c_pTN_ENV_nJpegQuality, m_nJpegQuality)
        .Boolean(c_pTN_ENV_bNoGrovenikInfo, m_bNoGrovenikInfo)
        .Boolean(c_pTN_ENV_bTiffTypeCustom, m_bTiffTypeCustom)
        .Int(c_pTN_ENV_nJpegType, m_nJpegType)
        .Boolean(c_pTN_ENV_bSaveNoThumbnail, m_bSaveNoThumbnail)
        .RequiredBoolean(c_pTN_ENV_bEnbedICCProfile, m_bEnbeddingICC)
        .Int(c_pTN_ENV_nExifDpi, m_nExifDpi)
        .Boolean(c_pTN_ENV_bCustomRendered, m_bCustomRendered)
        .Boolean(c_pTN_ENV_bWriteOrientation, m_bWriteOrientation, 1)
        .Boolean(c_pAPP_ENV_bExtensionUpper, m_bExtensionUpper)
        .Boolean(c_pTN_ENV_bUseDateTimeOriginal, m_bUseDateTimeOriginal);
    if (reader.Failed())
        return reader.Status();
    // The older boolean decides alone when it reads; otherwise the named type is read.
    uint8_t sameFolder = 0;
    if (section != nullptr && section->SearchBoolean(c_pAPP_ENV_bSaveRawFolder, &sameFolder, 1) == 1)
        m_SaveFolderType = sameFolder != 0 ? RESULT_FOLDER_SAME : RESULT_FOLDER_PREVIOUS;
    else
        reader.Enum(c_pTN_ENV_SaveFolderType, m_SaveFolderType, Tables::s_ResultFolderTypeEnumTable);
    return reader.Path(c_pTN_ENV_SaveRelativeFolder, m_SaveRelativeFolder)
        .Path(c_pTN_ENV_SaveAbsoluteFolder, m_SaveAbsoluteFolder)
        .KeepText(c_pTN_ENV_strBaseFmt, strBaseFmt)
        .Enum(c_pTN_ENV_SaveColorSpace, m_SaveColorSpace, Tables::s_SaveColorSpaceEnumTable)
        .Path(c_pTN_ENV_ICCFile4Output, m_ICCFile4Output)
        .RequiredBoolean(c_pTN_ENV_bRotateOnDevelop, m_bRotateOnDevelop)
        .Status();
}

int16_t KroGEnvironment::WriteSectionBatchDevelop(KroZIniFileIOSection& section) const
{
    return KroGEnvSectionWriter(section)
        .Enum(c_pTN_ENV_ResultAutoRename, m_ResultAutoRename, Tables::s_ResultFileEnumTable,
              m_ResultAutoRename != RESULT_FILE_AUTO_EXPAND)
        .Enum(c_pTN_ENV_ResultFolderType, m_ResultFolderType, Tables::s_ResultFolderTypeEnumTable,
              m_ResultFolderType != RESULT_FOLDER_SAME)
        .Path(c_pTN_ENV_ResultRelativeFolder, m_ResultRelativeFolder, m_ResultRelativeFolder.IsValid())
        .Path(c_pTN_ENV_ResultAbsoluteFolder, m_ResultAbsoluteFolder, m_ResultAbsoluteFolder.IsValid())
        .Int(c_pTN_ENV_nSaveWidthLimit, m_nSaveWidthLimit, m_nSaveWidthLimit != 640)
        .Int(c_pTN_ENV_nSaveHeightLimit, m_nSaveHeightLimit, m_nSaveHeightLimit != 640)
        .Boolean(c_pTN_ENV_bZoomSave, m_bZoomSave, m_bZoomSave != 0)
        .Boolean(c_pTN_ENV_bAdjustFrameOrientation, m_bAdjustFrameOrientation, m_bAdjustFrameOrientation != 0)
        .Int(c_pTN_ENV_nDevelopResizeKind, m_nDevelopResizeKind, m_nDevelopResizeKind != 0)
        .Boolean(c_pTN_ENV_bEraseReserveMark, m_bEraseReserveMark, m_bEraseReserveMark != 0)
        .Status();
}

int16_t KroGEnvironment::ReadSectionBatchDevelop(KroZIniFileIOSection const* section)
{
    KroGEnvSectionReader(section)
        .Enum(c_pTN_ENV_ResultFolderType, m_ResultFolderType, Tables::s_ResultFolderTypeEnumTable)
        .Path(c_pTN_ENV_ResultRelativeFolder, m_ResultRelativeFolder)
        .Path(c_pTN_ENV_ResultAbsoluteFolder, m_ResultAbsoluteFolder)
        .Enum(c_pTN_ENV_ResultAutoRename, m_ResultAutoRename, Tables::s_ResultFileEnumTable)
        .Int(c_pTN_ENV_nSaveWidthLimit, m_nSaveWidthLimit)
        .Int(c_pTN_ENV_nSaveHeightLimit, m_nSaveHeightLimit)
        .Boolean(c_pTN_ENV_bZoomSave, m_bZoomSave)
        .Boolean(c_pTN_ENV_bAdjustFrameOrientation, m_bAdjustFrameOrientation)
        .Int(c_pTN_ENV_nDevelopResizeKind, m_nDevelopResizeKind, 0)
        .Boolean(c_pTN_ENV_bEraseReserveMark, m_bEraseReserveMark);
    return KROZ_OK;
}

int16_t KroGEnvironment::WriteSectionSceneDevelop(KroZIniFileIOSection& section) const
{
    return KroGEnvSectionWriter(section)
        .Int(c_pTN_ENV_nSaveWidthLimitScene, m_nSaveWidthLimitScene, m_nSaveWidthLimitScene != 640)
        .Int(c_pTN_ENV_nSaveHeightLimitScene, m_nSaveHeightLimitScene, m_nSaveHeightLimitScene != 640)
        .Boolean(c_pTN_ENV_bZoomSaveScene, m_bZoomSaveScene, m_bZoomSaveScene != 0)
        .Boolean(c_pTN_ENV_bAdjustFrameOrientationScene, m_bAdjustFrameOrientationScene,
                 m_bAdjustFrameOrientationScene != 0)
        .Int(c_pTN_ENV_nDevelopResizeKindScene, m_nDevelopResizeKindScene, m_nDevelopResizeKindScene != 3)
        .Status();
}

int16_t KroGEnvironment::ReadSectionSceneDevelop(KroZIniFileIOSection const* section)
{
    KroGEnvSectionReader(section)
        .Int(c_pTN_ENV_nSaveWidthLimitScene, m_nSaveWidthLimitScene)
        .Int(c_pTN_ENV_nSaveHeightLimitScene, m_nSaveHeightLimitScene)
        .Boolean(c_pTN_ENV_bZoomSaveScene, m_bZoomSaveScene)
        .Boolean(c_pTN_ENV_bAdjustFrameOrientationScene, m_bAdjustFrameOrientationScene)
        .Int(c_pTN_ENV_nDevelopResizeKindScene, m_nDevelopResizeKindScene, 3);
    return KROZ_OK;
}

int16_t KroGEnvironment::WriteSectionSceneBatchDevelop(KroZIniFileIOSection& section) const
{
    return KroGEnvSectionWriter(section)
        .Enum(c_pTN_ENV_SaveFileType, m_SaveFileType, Tables::s_FileTypeEnumTable, m_SaveFileType != TYPE_JPEG)
        .Status();
}

int16_t KroGEnvironment::ReadSectionSceneBatchDevelop(KroZIniFileIOSection const* section)
{
    KroGEnvSectionReader(section).Enum(c_pTN_ENV_SaveFileType, m_SaveFileType, Tables::s_FileTypeEnumTable);
    return KROZ_OK;
}

int16_t KroGEnvironment::WriteSectionTemplate(unsigned char bMM, KroZIniFileIOSection& section) const
{
    TemplateSlot const& slot = bMM != 0 ? m_TemplateMM : m_TemplatePixl;
    const TemplateKeys keys = KeysOfSlot(bMM);
    // High half first.
    const unsigned int halves[2] = {static_cast<unsigned int>(slot.m_UniqueID >> 32),
                                    static_cast<unsigned int>(slot.m_UniqueID & 0xFFFFFFFFu)};
    return KroGEnvSectionWriter(section)
        .Boolean(keys.use, slot.m_bUse)
        .Int(keys.type, slot.m_Type)
        .Then([&] { return section.SetINT32U(keys.uniqueID, halves, 2, -1); })
        .Text(keys.comment, slot.m_strComment)
        .Status();
}

int16_t KroGEnvironment::ReadSectionTemplate(unsigned char bMM, KroZIniFileIOSection const* section)
{
    TemplateSlot& slot = bMM != 0 ? m_TemplateMM : m_TemplatePixl;
    const TemplateKeys keys = KeysOfSlot(bMM);
    int32_t type = 0;
    KroGEnvSectionReader(section).Boolean(keys.use, slot.m_bUse).Int(keys.type, type, 0).Text(keys.comment, slot.m_strComment);
    slot.m_Type = type == 0 ? TEMPLATE_GOSEI_0 : TEMPLATE_GOSEI_1;
    unsigned int halves[2] = {0, 0};
    if (section != nullptr)
        section->SearchINT32U(keys.uniqueID, halves, 2);
    slot.m_UniqueID = static_cast<unsigned long long>(halves[0]) << 32 | halves[1];
    return KROZ_OK;
}

int16_t KroGEnvironment::WriteSectionFunctionSetting(KroZIniFileIOSection& section) const
{
    return KroGEnvSectionWriter(section)
        .Enum(c_pTN_ENV_RotationType, m_RotationType, Tables::s_RotationTypeEnumTable)
        .Int(c_pTN_ENV_nOneClickEV, m_nOneClickEV)
        .Real(c_pTN_ENV_fOneClickBlack, m_fOneClickBlack)
        .Int(c_pTN_ENV_nHilightWarning, m_nHilightWarning)
        .Int(c_pTN_ENV_nShadowWarning, m_nShadowWarning)
        .Boolean(c_pTN_ENV_bSaveDafulatQmd, m_bSaveDafulatQmd, m_bSaveDafulatQmd == 0)
        .Boolean(c_pTN_ENV_bRawOnly, m_bRawOnly, m_bRawOnly != 0)
        .Boolean(c_pTN_ENV_TiffJpegDevelopUI, m_bTiffJpegDevelopUI)
        .Boolean(c_pTN_ENV_bDclckSlct, m_bDclckSlct, m_bDclckSlct != 0)
        .Boolean(c_pTN_ENV_bEnableContinuousSpuit, m_bEnableContinuousSpuit, m_bEnableContinuousSpuit != 0)
        .Boolean(c_pTN_ENV_bConfirm4Delete, m_bConfirm4Delete, m_bConfirm4Delete == 0)
        .Boolean(c_pAPP_ENV_NoDispDlgRunningDevMgr, m_bNoDispDlgRunningDevMgr, m_bNoDispDlgRunningDevMgr != 0)
        .Boolean(c_pAPP_ENV_SkipBatchErrMsg, m_bSkipBatchErrMsg, m_bSkipBatchErrMsg != 0)
        .Enum(c_pAPP_ENV_ToolTipType, m_ToolTipType, Tables::s_ToolTipTypeEnumTable, m_ToolTipType != TTT_NORMAL)
        .Boolean(c_pTN_ENV_bEnablePreviewCache, m_bEnablePreviewCache, m_bEnablePreviewCache == 0)
        // Left out at 5 although the default is 0: the level the user interface offers first.
        .Int(c_pTN_ENV_nPreviewCacheLevel, m_nPreviewCacheLevel, m_nPreviewCacheLevel != 5)
        .Boolean(c_pTN_ENV_bEnTempFolder, m_bEnTempFolder, m_bEnTempFolder != 0)
        .Path(c_pTN_ENV_TempFolder, m_TempFolder, m_TempFolder.IsValid())
        .Int(kSkinMagnifyKey, m_nSkinMagnify)
        .Boolean(c_pTN_ENV_bStartLastAccessFolder, m_FuncSetting.m_bStartLastAccessFolder)
        .Boolean(c_pTN_ENV_bEnLastAccessFolder, m_FuncSetting.m_bEnLastAccessFolder,
                 m_FuncSetting.m_bEnLastAccessFolder != 0)
        .Status();
}

int16_t KroGEnvironment::ReadSectionFunctionSetting(KroZIniFileIOSection const* section)
{
    return KroGEnvSectionReader(section)
        .RequiredEnum(c_pTN_ENV_RotationType, m_RotationType, Tables::s_RotationTypeEnumTable)
        .RequiredInt(c_pTN_ENV_nOneClickEV, m_nOneClickEV)
        .Real(c_pTN_ENV_fOneClickBlack, m_fOneClickBlack, 0.0)
        .RequiredInt(c_pTN_ENV_nHilightWarning, m_nHilightWarning)
        .RequiredInt(c_pTN_ENV_nShadowWarning, m_nShadowWarning)
        .Boolean(c_pTN_ENV_bSaveDafulatQmd, m_bSaveDafulatQmd)
        .Boolean(c_pTN_ENV_bRawOnly, m_bRawOnly)
        .Boolean(c_pTN_ENV_TiffJpegDevelopUI, m_bTiffJpegDevelopUI, 1)
        .Boolean(c_pTN_ENV_bDclckSlct, m_bDclckSlct)
        .Boolean(c_pTN_ENV_bEnableContinuousSpuit, m_bEnableContinuousSpuit)
        .Boolean(c_pTN_ENV_bConfirm4Delete, m_bConfirm4Delete)
        .Boolean(c_pTN_ENV_bEnablePreviewCache, m_bEnablePreviewCache)
        .Int(c_pTN_ENV_nPreviewCacheLevel, m_nPreviewCacheLevel)
        .Boolean(c_pTN_ENV_bEnTempFolder, m_bEnTempFolder)
        .Path(c_pTN_ENV_TempFolder, m_TempFolder)
        .Boolean(c_pAPP_ENV_NoDispDlgRunningDevMgr, m_bNoDispDlgRunningDevMgr, 0)
        .Boolean(c_pAPP_ENV_SkipBatchErrMsg, m_bSkipBatchErrMsg, 0)
        .Enum(c_pAPP_ENV_ToolTipType, m_ToolTipType, Tables::s_ToolTipTypeEnumTable, TTT_NORMAL)
        .Int(kSkinMagnifyKey, m_nSkinMagnify, kSkinMagnifyDefault)
        .Then([this](KroZIniFileIOSection const* s) {
            // 0 and below name no magnification: layouts filed under them would land in the
            // environment's own sections.
            if (m_nSkinMagnify <= 0)
                m_nSkinMagnify = kSkinMagnifyDefault;
            m_FuncSetting.ReadSection(s);
        })
        .Status();
}
