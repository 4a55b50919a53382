#include "KroGEnvironment.h"
#include "KroGEnvListCopy.h"

#include <cmath>

#include "KroZIniFileIOSection.h"
#include "KroZNoThrowAlloc.h"
#include "KroZStatus.h"

namespace {
constexpr int kDisplayTypeOwnBits = 2;
constexpr int kSaveListMax = 100;
constexpr int kSaveListOffered = 10;
constexpr int kFileKindJpeg = 101;
constexpr int kFileKindTiff = 100;

KroZSize Landscape(KroZSize const& size) { return size.cy > size.cx ? KroZSize(size.cy, size.cx) : size; }

KroZRect Unplaced() { return KroZRect(-1, -1, 0, 0); }
}

KroGEnvironment::KroGEnvironment()
    : KroGEnvironmentWndPos(0),
      m_FileType(EXIF_JPEG422),
      m_JpegFileType(EXIF_JPEG422),
      m_TiffFileType(EXIF_TIFF),
      m_SaveFileType(TYPE_JPEG),
      m_bEXIFIFD4TIFF(0),
      m_bEXIFIFD4JFIF(0),
      m_nJpegQuality(90),
      m_nJpegType(1),
      m_bTiffTypeCustom(0),
      m_bNoGrovenikInfo(0),
      m_bSaveNoThumbnail(0),
      m_bEnbeddingICC(0),
      m_nExifDpi(300),
      m_bSaveDafulatQmd(1),
      m_bCustomRendered(1),
      m_SaveColorSpace(COLOR_SPACE_PARAM),
      m_bUseDateTimeOriginal(0),
      m_bRotateOnDevelop(1),
      m_bWriteOrientation(1),
      m_bExtensionUpper(0),
      m_SaveFolderType(RESULT_FOLDER_PREVIOUS),
      m_nSaveWidthLimit(640),
      m_nSaveHeightLimit(640),
      m_bZoomSave(0),
      m_bAdjustFrameOrientation(0),
      m_nDevelopResizeKind(0),
      m_nSaveWidthLimitScene(640),
      m_nSaveHeightLimitScene(640),
      m_bZoomSaveScene(0),
      m_bAdjustFrameOrientationScene(0),
      m_nDevelopResizeKindScene(3),
      m_ResultFolderType(RESULT_FOLDER_SAME),
      m_ResultAutoRename(RESULT_FILE_AUTO_EXPAND),
      m_bEraseReserveMark(0),
      m_bEnICCFile(0),
      m_bEnableColorManagement(0),
      m_nDisplayType(0),
      m_nMultiPreview(1),
      m_nDblClkMode(0),
      m_ViewMode(VIEW_MODE_THUMBNAIL),
      m_nThumbKomaCount(6),
      m_nThumbPixelWidth(120),
      m_nThumbLineCount(1),
      m_nThumbDispType(0),
      m_nThumbScrollDir(0),
      m_bAutoGridDisplay(1),
      m_bDispGridDialog(1),
      m_bLightRendering(0),
      m_bHiQualityPreview(1),
      m_bEnSmoothScroll(1),
      m_FolderOpenDispMode(FOLDEROPEN_NOCHANGE),
      m_bBlinkPreviewFrame(1),
      m_bTransparentFloatingWindow(1),
      m_RotationType(SAVE2QMD),
      m_nOneClickEV(95),
      m_fOneClickBlack(0.0),
      m_nHilightWarning(98),
      m_nShadowWarning(5),
      m_bRawOnly(0),
      m_bTiffJpegDevelopUI(1),
      m_bDclckSlct(0),
      m_bEnableContinuousSpuit(0),
      m_bConfirm4Delete(1),
      m_bNoDispDlgRunningDevMgr(0),
      m_bSkipBatchErrMsg(0),
      m_ToolTipType(TTT_NORMAL),
      m_bEnablePreviewCache(1),
      m_nPreviewCacheLevel(0),
      m_bEnTempFolder(0),
      m_nSkinMagnify(100),
      m_FileAccessMethod(3),
      m_FileAccessRestrict(FILEACCESS_RESTRICT_NONE),
      m_bGlobalCacheIO(0),
      m_GlobalCacheLimitBytes(0),
      m_uGlobalCachePos(0),
      m_nGlobalCacheMax(0),
      m_bUseMultiThread(1),
      m_bSlowDevelopment(0),
      m_bLowPrioriy(0),
      m_bStripMakeTag(0),
      m_OneClickWBType(ONECLICK_WB_ALL),
      m_nColorOBWarning(98),
      m_bShowStartScreen(1),
      m_bAutoPreview(0),
      m_bAutoExpAWB(0),
      m_bDispScreennail(0),
      m_nCPULoadOnSlow(30),
      m_nSubFolderMode(0),
      m_GridPos{1000, 1000},
      m_nGridStepCoef(40),
      m_AWBCalcType(0),
      m_bPrintCMS(0),
      m_uColorIntent4Print(2),
      m_PrintColorSpace(COLOR_SPACE_SRGB),
      m_PrintWorkingColorSpace(COLOR_SPACE_PARAM),
      m_uPaperOrientation(0),
      m_bEnableTIFFDevelop(0),
      m_bEnableJPEGDevelop(0),
      m_uDebugMode(0),
      m_uDebugFlag(0),
      m_nCustomID(0),
      m_nTrimTypeIndex(0),
      m_nTrimStockIndex(0),
      m_nTrimRateX(1),
      m_nTrimRateY(1),
      m_bTrimRotate(0),
      m_bTrimOutputSize(1),
      m_FileDlgPos{-1, -1, 0, 0},
      m_FileDlgListType(LIST_TYPE_NAME),
      m_nIndexAreaB(0),
      m_nDigitAreaC(5),
      m_nStartNumAreaC(1),
      m_nExtensionMode(0),
      m_nAction4SameName(0),
      m_rctMainFrame(Unplaced()),
      m_rctMainDialog(Unplaced()),
      m_rctCombinationDialog(Unplaced()),
      m_nWidthAltControl(0),
      m_nWidthAltControlFloat(0),
      m_nHeightAltControlFloat(0),
      m_nHorzSplitBarThumbnailLine(2),
      m_bMainFrameMaximized(0),
      m_nHistMode(0),
      m_nHistSliderPos(10),
      m_bHistDialogShow(0),
      m_nModeExifInfoDialog(0),
      m_bDisableLiveResizing(0),
      m_nDisplayProfileType(0),
      m_uPatchFlag(0),
      m_bEnableBatchDevelop(0),
      m_nSortKey(2),
      m_PixelSizeType(PIXEL_SIZE_DIRECT),
      m_bDefaultParamFirstSet(0)
{
    KroGEnvironmentEnumTable::Init();
    strBaseFmt = "%N";
    m_strNetworkDevelopSetting.Empty();
}

KroGEnvironment::KroGEnvironment(KroGEnvironment const& other)
    : KroGEnvironment()
{
    *this = other;
}

KroGEnvironment::~KroGEnvironment() = default;

KroGEnvironment* KroGEnvironment::Dup() const { return KroZNewNoThrow<KroGEnvironment>(*this); }

KroGEnvironment& KroGEnvironment::operator=(KroGEnvironment const& other)
{
    // Several steps empty a list before copying the source's, which would lose a list of its own.
    if (this == &other)
        return *this;
    CopyDevelopSetting(other, 1);
    CopyDisplaySetting(other);
    CopyFunctionSetting(other);
    CopyKeySetting(other);
    m_SaveFileType = other.m_SaveFileType;
    CopyDevelopSetting(other, 0);
    CopyUsmBlock(USM_FOR_BATCH_DEVELOPING, other);
    m_TemplatePixl = other.m_TemplatePixl;
    CopyBatchDevelop(other, 1);
    CopySceneDevelop(other, 1);
    CopyMiscSetting(other);
    KroGEnvironmentWndPos::operator=(other);
    CopyUsmBlock(USM_FOR_PRINTING, other);
    CopyMiscPreset(PRESET_KIND_UNSHARP_MASK, other);
    CopyMiscPreset(PRESET_KIND_EXIF_EDIT_INFO, other);
    CopyStringHistory(other);
    KroGEnvListCopy(m_LensSetInfoList, other.m_LensSetInfoList);
    KroGEnvListCopy(m_LensInfoList, other.m_LensInfoList);
    m_WndPosSaveList = other.m_WndPosSaveList;
    m_nSkinMagnify = other.m_nSkinMagnify;
    KroGEnvListCopy(m_WndPosAsSkinSizeList, other.m_WndPosAsSkinSizeList);
    return *this;
}

void KroGEnvironment::CopyMiscSetting(KroGEnvironment const& other)
{
    m_TemplateMM = other.m_TemplateMM;
    KroGEnvListCopy(m_FrameSizeList, other.m_FrameSizeList);
    KroGEnvListCopy(m_FrameTitleList, other.m_FrameTitleList);
    KroGEnvListCopy(m_SaveSizeList, other.m_SaveSizeList);
    KroGEnvListCopy(m_SortKeyList, other.m_SortKeyList);
    KroGEnvListCopy(m_ExpandExifList, other.m_ExpandExifList);
    KroGEnvListCopy(m_ExpandDefaultExifList, other.m_ExpandDefaultExifList);
    m_SavePreviousFolder = other.m_SavePreviousFolder;
    m_FileAccessMethod = other.m_FileAccessMethod;
    m_FileAccessRestrict = other.m_FileAccessRestrict;
    m_bGlobalCacheIO = other.m_bGlobalCacheIO;
    m_GlobalCacheIODirectory = other.m_GlobalCacheIODirectory;
    m_GlobalCacheLimitBytes = other.m_GlobalCacheLimitBytes;
    m_uGlobalCachePos = other.m_uGlobalCachePos;
    m_nGlobalCacheMax = other.m_nGlobalCacheMax;
    m_bUseMultiThread = other.m_bUseMultiThread;
    m_bSlowDevelopment = other.m_bSlowDevelopment;
    m_bLowPrioriy = other.m_bLowPrioriy;
    m_bStripMakeTag = other.m_bStripMakeTag;
    m_ICCFile4sRGB = other.m_ICCFile4sRGB;
    m_OneClickWBType = other.m_OneClickWBType;
    m_nColorOBWarning = other.m_nColorOBWarning;
    m_bShowStartScreen = other.m_bShowStartScreen;
    m_bAutoPreview = other.m_bAutoPreview;
    m_bAutoExpAWB = other.m_bAutoExpAWB;
    m_DefaultQmdFolder = other.m_DefaultQmdFolder;
    m_DefaultSettingSaveLoadFolder = other.m_DefaultSettingSaveLoadFolder;
    m_bDispScreennail = other.m_bDispScreennail;
    m_nCPULoadOnSlow = other.m_nCPULoadOnSlow;
    m_nSubFolderMode = other.m_nSubFolderMode;
    m_GridPos[0] = other.m_GridPos[0];
    m_GridPos[1] = other.m_GridPos[1];
    m_nGridStepCoef = other.m_nGridStepCoef;
    m_ICCFileDefaultAdobeRGB = other.m_ICCFileDefaultAdobeRGB;
    m_AWBCalcType = other.m_AWBCalcType;
    m_ICCFile4Printer = other.m_ICCFile4Printer;
    m_bPrintCMS = other.m_bPrintCMS;
    m_uColorIntent4Print = other.m_uColorIntent4Print;
    m_PrintColorSpace = other.m_PrintColorSpace;
    m_PrintWorkingColorSpace = other.m_PrintWorkingColorSpace;
    m_strPrinterID = other.m_strPrinterID;
    m_strPaperID = other.m_strPaperID;
    m_uPaperOrientation = other.m_uPaperOrientation;
    m_bEnableTIFFDevelop = other.m_bEnableTIFFDevelop;
    m_bEnableJPEGDevelop = other.m_bEnableJPEGDevelop;
    m_uDebugMode = other.m_uDebugMode;
    m_uDebugFlag = other.m_uDebugFlag;
    m_nCustomID = other.m_nCustomID;
    m_strExtServer = other.m_strExtServer;
    m_strLastCheckedVersion = other.m_strLastCheckedVersion;
    m_strVersionSuffix = other.m_strVersionSuffix;
    m_nTrimTypeIndex = other.m_nTrimTypeIndex;
    m_nTrimStockIndex = other.m_nTrimStockIndex;
    m_nTrimRateX = other.m_nTrimRateX;
    m_nTrimRateY = other.m_nTrimRateY;
    m_bTrimRotate = other.m_bTrimRotate;
    m_bTrimOutputSize = other.m_bTrimOutputSize;
    for (int i = 0; i < 4; ++i)
        m_FileDlgPos[i] = other.m_FileDlgPos[i];
    m_FileDlgListType = other.m_FileDlgListType;
    m_strAreaA = other.m_strAreaA;
    m_nIndexAreaB = other.m_nIndexAreaB;
    m_nDigitAreaC = other.m_nDigitAreaC;
    m_nStartNumAreaC = other.m_nStartNumAreaC;
    m_nExtensionMode = other.m_nExtensionMode;
    m_nAction4SameName = other.m_nAction4SameName;
    m_rctMainFrame = other.m_rctMainFrame;
    m_rctMainDialog = other.m_rctMainDialog;
    m_rctCombinationDialog = other.m_rctCombinationDialog;
    m_nWidthAltControl = other.m_nWidthAltControl;
    m_nWidthAltControlFloat = other.m_nWidthAltControlFloat;
    m_nHeightAltControlFloat = other.m_nHeightAltControlFloat;
    m_nHorzSplitBarThumbnailLine = other.m_nHorzSplitBarThumbnailLine;
    m_bMainFrameMaximized = other.m_bMainFrameMaximized;
    m_nHistMode = other.m_nHistMode;
    m_nHistSliderPos = other.m_nHistSliderPos;
    m_bHistDialogShow = other.m_bHistDialogShow;
    m_nModeExifInfoDialog = other.m_nModeExifInfoDialog;
    m_ColumnExifInfoDialog = other.m_ColumnExifInfoDialog;
    m_SelectedSkinFile = other.m_SelectedSkinFile;
    m_bDisableLiveResizing = other.m_bDisableLiveResizing;
    m_bTransparentFloatingWindow = other.m_bTransparentFloatingWindow;
    m_nDisplayProfileType = other.m_nDisplayProfileType;
    m_SelectedDisplayProfileSystem = other.m_SelectedDisplayProfileSystem;
    m_SelectedDisplayProfileFile = other.m_SelectedDisplayProfileFile;
    m_uPatchFlag = other.m_uPatchFlag;
    m_strNetworkDevelopSetting = other.m_strNetworkDevelopSetting;
    m_bEnableBatchDevelop = other.m_bEnableBatchDevelop;
    m_nSortKey = other.m_nSortKey;
    m_PixelSizeType = other.m_PixelSizeType;
    m_bDefaultParamFirstSet = other.m_bDefaultParamFirstSet;
    m_strMarineURLLocal = other.m_strMarineURLLocal;
    m_strMarineURLWeb = other.m_strMarineURLWeb;
}

void KroGEnvironment::CopyStringHistory(KroGEnvironment const& other)
{
    KroGStringHistory const* source = other.m_StringHistory.Get();
    if (source == nullptr) {
        m_StringHistory.Set<KroGStringHistory>(nullptr);
        return;
    }
    if (KroGStringHistory* own = ReserveStringHistory())
        own->Copy(*source);
}

KroGStringHistory* KroGEnvironment::ReserveStringHistory()
{
    if (m_StringHistory.Get() == nullptr)
        m_StringHistory.Set(KroZNewNoThrow<KroGStringHistory>());
    return m_StringHistory.Get();
}

void KroGEnvironment::SetDisplayType(int displayType)
{
    if (displayType == m_nDisplayType)
        return;
    const int former = m_nDisplayType;
    m_nDisplayType = displayType;
    modifyCtrlState(displayType == kDisplayTypeOwnBits ? 1 : 0, former == kDisplayTypeOwnBits ? 1 : 0);
}

bool KroGEnvironment::IsFunctionMessage(FUNCTION function)
{
    return function >= FUNCTION_MESSAGE_FIRST && function <= FUNCTION_MESSAGE_LAST;
}

KroGEnvironmentBase::FILE_TYPE KroGEnvironment::GetFileType(FMT_INFO_TYPE type) const
{
    switch (type) {
    case FMT_INFO_DEVELOP:
        return m_FileType;
    case FMT_INFO_SAVE:
        return m_SaveFileType == TYPE_JPEG ? m_JpegFileType : m_TiffFileType;
    case FMT_INFO_JPEG:
        return m_JpegFileType;
    case FMT_INFO_TIFF:
        return m_TiffFileType;
    default:
        return FILE_TYPE_NONE;
    }
}

int KroGEnvironment::GetFileKind(FMT_INFO_TYPE type, KroZString* extension) const
{
    const FILE_TYPE fileType = GetFileType(type);
    const bool jpeg = fileType >= EXIF_JPEG422 && fileType <= JFIF444;
    if (extension != nullptr)
        *extension = jpeg ? c_pEXT_JPG : c_pEXT_TIF;
    return jpeg ? kFileKindJpeg : kFileKindTiff;
}

void KroGEnvironment::SetTemplateInfo(unsigned char bMM, unsigned char bUse, ETemplateGoseiType type,
                                      unsigned long long uniqueID, KroZString const& comment)
{
    TemplateSlot& slot = bMM != 0 ? m_TemplateMM : m_TemplatePixl;
    slot.m_bUse = bUse;
    slot.m_Type = type;
    slot.m_UniqueID = uniqueID;
    slot.m_strComment = comment;
}

void KroGEnvironment::GetTemplateInfo(unsigned char bMM, unsigned char* pUse, ETemplateGoseiType* pType,
                                      unsigned long long* pUniqueID, KroZString* pComment) const
{
    TemplateSlot const& slot = bMM != 0 ? m_TemplateMM : m_TemplatePixl;
    if (pUse != nullptr)
        *pUse = slot.m_bUse;
    if (pType != nullptr)
        *pType = slot.m_Type;
    if (pUniqueID != nullptr)
        *pUniqueID = slot.m_UniqueID;
    if (pComment != nullptr)
        *pComment = slot.m_strComment;
}

// ---------------------------------------------------------------------------------------------
// Key assignment

int16_t KroGEnvironment::WriteSectionKeySetting(KroZIniFileIOSection& section) const
{
    // Without a default only assigned keys are worth writing; with one, an assignment that has
    // lost every key still differs from it and is written.
    if (m_KeyAssign.GetDefault() == nullptr ? m_KeyAssign.GetKeyCount() <= 0 : m_KeyAssign.IsDefault())
        return KROZ_OK;
    KroZString assigned;
    KroZString deleted;
    int16_t status = m_KeyAssign.Write(assigned, deleted);
    if (status == KROZ_OK)
        status = section.SetItem(c_pTN_ENV_KeyAssign, assigned, -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
    if (status == KROZ_OK)
        status = section.SetItem(c_pTN_ENV_KeyAssignDel, deleted, -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
    return status;
}

int16_t KroGEnvironment::ReadSectionKeySetting(KroZIniFileIOSection const* section)
{
    KroZString assigned;
    KroZString deleted;
    if (section != nullptr) {
        section->SearchItem(c_pTN_ENV_KeyAssign, &assigned, nullptr);
        section->SearchItem(c_pTN_ENV_KeyAssignDel, &deleted, nullptr);
    }
    m_KeyAssign.Read(assigned, deleted);
    return KROZ_OK;
}

bool KroGEnvironment::IsExistSectionKeySetting(KroZIniFileIOSection const* section) const
{
    KroZString value;
    return section != nullptr && section->SearchItem(c_pTN_ENV_KeyAssign, &value, nullptr) == KROZ_OK;
}

void KroGEnvironment::CopyKeySetting(KroGEnvironment const& other)
{
    if (this == &other)
        return;
    m_KeyAssign = other.m_KeyAssign;
    if (other.m_KeyAssign.GetDefault() != nullptr)
        m_KeyAssign.SetDefault(*other.m_KeyAssign.GetDefault());
}

// ---------------------------------------------------------------------------------------------
// Remembered output sizes

bool KroGEnvironment::IsValidSize(KroZSize const& reference, KroZSize const& candidate)
{
    if (reference.cx == 0 || reference.cy == 0)
        return false;
    // Compared as doubles: the floor and ceiling of any quotient need not fit an int.
    const double height = static_cast<double>(candidate.cx) / reference.cx * reference.cy;
    if (candidate.cy == std::floor(height) || candidate.cy == std::ceil(height))
        return true;
    const double width = static_cast<double>(candidate.cy) / reference.cy * reference.cx;
    return candidate.cx == std::floor(width) || candidate.cx == std::ceil(width);
}

void KroGEnvironment::UpdateSaveList(KroZSize const& size)
{
    const KroZSize landscape = Landscape(size);
    for (int i = 0; i < m_SaveSizeList.GetNum(); ++i) {
        if (m_SaveSizeList.Get(i)->m_Value == landscape) {
            if (i == 0)
                return;
            m_SaveSizeList.Del(i);
            break;
        }
    }
    if (m_SaveSizeList.Ins(0, landscape) != KROZ_OK)
        return;
    while (m_SaveSizeList.GetNum() > kSaveListMax)
        m_SaveSizeList.Del(kSaveListMax);
}

int16_t KroGEnvironment::GetSaveList(KroZListTemplate<KroZSize>* list, KroZSize const& imageSize) const
{
    if (list == nullptr)
        return KROZ_ERR_FAILED;
    const bool portrait = imageSize.cy > imageSize.cx;
    const KroZSize reference = Landscape(imageSize);
    for (int i = 0; i < m_SaveSizeList.GetNum(); ++i) {
        const KroZSize size = m_SaveSizeList.Get(i)->m_Value;
        if (size.cx <= 0 || size.cy <= 0 || size == reference || !IsValidSize(reference, size))
            continue;
        if (list->Ins(list->GetNum(), portrait ? KroZSize(size.cy, size.cx) : size) != KROZ_OK)
            return KROZ_ERR_NO_MEMORY;
        if (list->GetNum() >= kSaveListOffered)
            break;
    }
    return KROZ_OK;
}
