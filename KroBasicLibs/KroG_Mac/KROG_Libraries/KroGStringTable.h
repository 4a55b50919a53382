#pragma once
// The engine's display texts by index and language, and the named texts (settings-file names,
// sections, keys, enumeration names, extensions) that the engine's settings readers and writers
// share. Everything is static: the classes that need the texts derive from this one and use
// them unqualified.
//
// The text table is filled by Init and changed only by Init and SetStringList, each under
// ms_Lock; both run at engine start before other threads look texts up, so GetKroGString reads
// a slot without the lock.

#include <atomic>
#include <cstdint>

#include "KroZList.h"
#include "KroZSemaphoreX.h"
#include "KroZString.h"
#include "KroZStringList.h"

class KroGStringTable {
public:
    enum KROG_LANGUAGE : int32_t {
        KROG_LANGUAGE_JAPANESE = 0,
        KROG_LANGUAGE_ENGLISH = 1,
        KROG_LANGUAGE_GERMAN = 2,
        KROG_LANGUAGE_KEYED = 3,
        KROG_LANGUAGE_ENGLISH_ALT = 4,
        KROG_LANGUAGE_NUM = 5,
    };
    // Slots per language; the built-in texts fill the first STR_BUILTIN_NUM.
    enum STR_INDEX : int32_t {
        STR_INDEX_FILE_TYPE = 0,
        STR_BUILTIN_NUM = 348,
        STR_INDEX_NUM = 355,
    };

    // One supplied text of a record list.
    class KroGStringElm {
    public:
        KroGStringElm() : m_Index(STR_INDEX_FILE_TYPE) {}
        KroGStringElm(STR_INDEX index, char const* text) : m_Index(index), m_Text(text) {}
        bool operator==(KroGStringElm const& other) const
        {
            return m_Index == other.m_Index && m_Text == other.m_Text;
        }

        STR_INDEX m_Index;
        KroZString m_Text;
    };

    // One row of the built-in texts; an empty German or keyed text falls back to the English.
    struct TableElm {
        int32_t m_Index;
        char const* m_pJapanese;
        char const* m_pEnglish;
        char const* m_pGerman;
        char const* m_pKeyed;
    };

    // Fills the table from the built-in texts when it is not filled yet, or always with bForce.
    static void Init(uint8_t bForce);
    // A copy of the slot's text; empty for an empty slot or an index or language out of range.
    // Japanese texts come back tagged UTF-8.
    static KroZString GetKroGString(STR_INDEX index, KROG_LANGUAGE language);
    // Texts for chosen indices of one language, taken once per language: -1 for a bad language,
    // a second list or an index above the table; nothing changes then.
    static int16_t SetStringList(KroZListTemplate<KroGStringElm>& list, KROG_LANGUAGE language);
    // The texts of one language by position; false for a bad language or too many texts.
    static bool SetStringList(KroZStringList& list, KROG_LANGUAGE language);

    static TableElm const TableElmList[STR_BUILTIN_NUM];

    // Named texts.
    static char const* const c_pFN_Ini;
    static char const* const c_pFN_Ini30;
    static char const* const c_pFN_Ini40;
    static char const* const c_pFN_Ini50;
    static char const* const c_pFN_IniKRO;
    static char const* const c_pFN_IniUser0;
    static char const* const c_pFN_IniUser1;
    static char const* const c_pFN_UserDefaultQMD;
    static char const* const c_pFN_UserDefaultQMD4TiffJpegDevelop;
    static char const* const c_pSN_ENVIRONMENT;
    static char const* const c_pSN_ENV_USMForBatchDeveloping;
    static char const* const c_pSN_ENV_USMForPrinting;
    static char const* const c_pSN_ICCPROFILE;
    static char const* const c_pSN_QMD_DEFAULT;
    static char const* const c_pSN_TRIMMING_ASPECTS;
    static char const* const c_pTN_ENV_AWBCalcType;
    static char const* const c_pTN_ENV_CPULoadOnSlow;
    static char const* const c_pTN_ENV_DebugModeEXCEPTIONVIEW;
    static char const* const c_pTN_ENV_DebugModeFLUSHDISKCACHE;
    static char const* const c_pTN_ENV_DebugModePERFORMANCE;
    static char const* const c_pTN_ENV_DebugModeTCCBSTATUS;
    static char const* const c_pTN_ENV_DefaultQmdFolder;
    static char const* const c_pTN_ENV_DefaultSettingSaveLoadFolder;
    static char const* const c_pTN_ENV_EnableJPEGDevelop;
    static char const* const c_pTN_ENV_EnableTIFFDevelop;
    static char const* const c_pTN_ENV_FileAccessMethod;
    static char const* const c_pTN_ENV_FileAccessRestrict;
    static char const* const c_pTN_ENV_FileDlgListType;
    static char const* const c_pTN_ENV_FileDlgPos;
    static char const* const c_pTN_ENV_FileType;
    static char const* const c_pTN_ENV_FrameSizeList;
    static char const* const c_pTN_ENV_FrameTitle_Format;
    static char const* const c_pTN_ENV_GlobalCacheIODirectory;
    static char const* const c_pTN_ENV_GlobalCacheLimitBytes;
    static char const* const c_pTN_ENV_GlobalCacheMax;
    static char const* const c_pTN_ENV_GlobalCachePos;
    static char const* const c_pTN_ENV_GridPos;
    static char const* const c_pTN_ENV_GridStepCoef;
    static char const* const c_pTN_ENV_ICCFile4Output;
    static char const* const c_pTN_ENV_ICCFile4Printer;
    static char const* const c_pTN_ENV_ICCFile4sRGB;
    static char const* const c_pTN_ENV_ICCFileDefaultAdobeRGB;
    static char const* const c_pTN_ENV_ICCFileDefaultOthers;
    static char const* const c_pTN_ENV_JpegFileType;
    static char const* const c_pTN_ENV_KeyAssign;
    static char const* const c_pTN_ENV_KeyAssignDel;
    static char const* const c_pTN_ENV_OneClickWBType;
    static char const* const c_pTN_ENV_PaperID;
    static char const* const c_pTN_ENV_PixelSizeType;
    static char const* const c_pTN_ENV_PresetBatchDevelopMakerEnableFmt;
    static char const* const c_pTN_ENV_PresetBatchDevelopMakerEnableNum;
    static char const* const c_pTN_ENV_PresetDevelopSettingMakerEnableFmt;
    static char const* const c_pTN_ENV_PresetDevelopSettingMakerEnableNum;
    static char const* const c_pTN_ENV_PresetExifEditInfoMakerEnableFmt;
    static char const* const c_pTN_ENV_PresetExifEditInfoMakerEnableNum;
    static char const* const c_pTN_ENV_PresetSceneDevelopMakerEnableFmt;
    static char const* const c_pTN_ENV_PresetSceneDevelopMakerEnableNum;
    static char const* const c_pTN_ENV_PresetUnSharpMaskMakerEnableFmt;
    static char const* const c_pTN_ENV_PresetUnSharpMaskMakerEnableNum;
    static char const* const c_pTN_ENV_PrintColorSpace;
    static char const* const c_pTN_ENV_PrintWorkingColorSpace;
    static char const* const c_pTN_ENV_PrinterID;
    static char const* const c_pTN_ENV_ResultAbsoluteFolder;
    static char const* const c_pTN_ENV_ResultAutoRename;
    static char const* const c_pTN_ENV_ResultFolderType;
    static char const* const c_pTN_ENV_ResultRelativeFolder;
    static char const* const c_pTN_ENV_RotationType;
    static char const* const c_pTN_ENV_SaveAbsoluteFolder;
    static char const* const c_pTN_ENV_SaveColorSpace;
    static char const* const c_pTN_ENV_SaveFileType;
    static char const* const c_pTN_ENV_SaveFolderType;
    static char const* const c_pTN_ENV_SavePreviousFolder;
    static char const* const c_pTN_ENV_SaveRelativeFolder;
    static char const* const c_pTN_ENV_TempFolder;
    static char const* const c_pTN_ENV_TiffFileType;
    static char const* const c_pTN_ENV_TiffJpegDevelopUI;
    static char const* const c_pTN_ENV_UseMultiThread;
    static char const* const c_pTN_ENV_ViewMode;
    static char const* const c_pTN_ENV_bAdjustFrameOrientation;
    static char const* const c_pTN_ENV_bAdjustFrameOrientationScene;
    static char const* const c_pTN_ENV_bAutoExpAWB;
    static char const* const c_pTN_ENV_bAutoGridDisplay;
    static char const* const c_pTN_ENV_bAutoPreview;
    static char const* const c_pTN_ENV_bBlinkPreviewFrame;
    static char const* const c_pTN_ENV_bConfirm4Delete;
    static char const* const c_pTN_ENV_bCustomRendered;
    static char const* const c_pTN_ENV_bDclckSlct;
    static char const* const c_pTN_ENV_bDispGridDialog;
    static char const* const c_pTN_ENV_bDispScreennail;
    static char const* const c_pTN_ENV_bEnICCFile;
    static char const* const c_pTN_ENV_bEnLastAccessFolder;
    static char const* const c_pTN_ENV_bEnSmoothScroll;
    static char const* const c_pTN_ENV_bEnTempFolder;
    static char const* const c_pTN_ENV_bEnableColorManagement;
    static char const* const c_pTN_ENV_bEnableContinuousSpuit;
    static char const* const c_pTN_ENV_bEnablePreviewCache;
    static char const* const c_pTN_ENV_bEnbedICCProfile;
    static char const* const c_pTN_ENV_bEraseReserveMark;
    static char const* const c_pTN_ENV_bGlobalCacheIO;
    static char const* const c_pTN_ENV_bHiQualityPreview;
    static char const* const c_pTN_ENV_bLightRendering;
    static char const* const c_pTN_ENV_bLowPrioriy;
    static char const* const c_pTN_ENV_bNoGrovenikInfo;
    static char const* const c_pTN_ENV_bPrintCMS;
    static char const* const c_pTN_ENV_bRawOnly;
    static char const* const c_pTN_ENV_bRotateOnDevelop;
    static char const* const c_pTN_ENV_bSaveDafulatQmd;
    static char const* const c_pTN_ENV_bSaveNoThumbnail;
    static char const* const c_pTN_ENV_bSlowDevelopment;
    static char const* const c_pTN_ENV_bStartLastAccessFolder;
    static char const* const c_pTN_ENV_bStripMakeTag;
    static char const* const c_pTN_ENV_bTiffTypeCustom;
    static char const* const c_pTN_ENV_bTrimOutputSize;
    static char const* const c_pTN_ENV_bTrimRotate;
    static char const* const c_pTN_ENV_bUseDateTimeOriginal;
    static char const* const c_pTN_ENV_bWriteOrientation;
    static char const* const c_pTN_ENV_bZoomSave;
    static char const* const c_pTN_ENV_bZoomSaveScene;
    static char const* const c_pTN_ENV_bwIFD4JFIF;
    static char const* const c_pTN_ENV_bwIFD4TIFF;
    static char const* const c_pTN_ENV_fOneClickBlack;
    static char const* const c_pTN_ENV_nAction4SameName;
    static char const* const c_pTN_ENV_nColorOBWarning;
    static char const* const c_pTN_ENV_nCustomID;
    static char const* const c_pTN_ENV_nDblClkMode;
    static char const* const c_pTN_ENV_nDevelopResizeKind;
    static char const* const c_pTN_ENV_nDevelopResizeKindScene;
    static char const* const c_pTN_ENV_nDigitAreaC;
    static char const* const c_pTN_ENV_nDisplayType;
    static char const* const c_pTN_ENV_nExifDpi;
    static char const* const c_pTN_ENV_nExtensionMode;
    static char const* const c_pTN_ENV_nFolderOpenDispMode;
    static char const* const c_pTN_ENV_nHilightWarning;
    static char const* const c_pTN_ENV_nIndexAreaB;
    static char const* const c_pTN_ENV_nJpegQuality;
    static char const* const c_pTN_ENV_nJpegType;
    static char const* const c_pTN_ENV_nMultiPreview;
    static char const* const c_pTN_ENV_nOneClickEV;
    static char const* const c_pTN_ENV_nPreviewCacheLevel;
    static char const* const c_pTN_ENV_nSaveHeightLimit;
    static char const* const c_pTN_ENV_nSaveHeightLimitScene;
    static char const* const c_pTN_ENV_nSaveWidthLimit;
    static char const* const c_pTN_ENV_nSaveWidthLimitScene;
    static char const* const c_pTN_ENV_nShadowWarning;
    static char const* const c_pTN_ENV_nSortKey;
    static char const* const c_pTN_ENV_nSortKeyList;
    static char const* const c_pTN_ENV_nStartNumAreaC;
    static char const* const c_pTN_ENV_nSubFolderMode;
    static char const* const c_pTN_ENV_nThumbDispType;
    static char const* const c_pTN_ENV_nThumbKomaCount;
    static char const* const c_pTN_ENV_nThumbLineCount;
    static char const* const c_pTN_ENV_nThumbPixelWidth;
    static char const* const c_pTN_ENV_nThumbScrollDir;
    static char const* const c_pTN_ENV_nTrimRateX;
    static char const* const c_pTN_ENV_nTrimRateY;
    static char const* const c_pTN_ENV_nTrimStockIndex;
    static char const* const c_pTN_ENV_nTrimTypeIndex;
    static char const* const c_pTN_ENV_strAreaA;
    static char const* const c_pTN_ENV_strBaseFmt;
    static char const* const c_pTN_ENV_strExtServer;
    static char const* const c_pTN_ENV_strLastCheckedVersion;
    static char const* const c_pTN_ENV_strVersionSuffix;
    static char const* const c_pTN_ENV_szSaveSizeList;
    static char const* const c_pTN_ENV_uColorIntent4Print;
    static char const* const c_pTN_ENV_uDebugFlag;
    static char const* const c_pTN_ENV_uPaperOrientation;
    static char const* const c_pTN_ICCPATHR_KRORGB;
    static char const* const c_pTN_ICCPATHR_sRGB;
    static char const* const c_pET_ENV_AWBCalcType_AWBCALC0;
    static char const* const c_pET_ENV_AWBCalcType_AWBCALC1;
    static char const* const c_pET_ENV_AWBCalcType_AWBCALC_K0;
    static char const* const c_pET_ENV_AWBCalcType_AWBSCANCALC_K0;
    static char const* const c_pET_ENV_ColorSpace_AdobeRGB;
    static char const* const c_pET_ENV_ColorSpace_ICCProfile;
    static char const* const c_pET_ENV_ColorSpace_Param;
    static char const* const c_pET_ENV_ColorSpace_sRGB;
    static char const* const c_pET_ENV_FileAccessMethod_ASYNC;
    static char const* const c_pET_ENV_FileAccessMethod_MEMORYMAPPED;
    static char const* const c_pET_ENV_FileAccessMethod_NORMAL;
    static char const* const c_pET_ENV_FileAccessMethod_STREAM;
    static char const* const c_pET_ENV_FileAccessRestrict_ENABLE;
    static char const* const c_pET_ENV_FileAccessRestrict_NONE;
    static char const* const c_pET_ENV_FileType_EXIF_JPEG420;
    static char const* const c_pET_ENV_FileType_EXIF_JPEG422;
    static char const* const c_pET_ENV_FileType_EXIF_TIFF;
    static char const* const c_pET_ENV_FileType_JFIF444;
    static char const* const c_pET_ENV_FileType_TIFF16;
    static char const* const c_pET_ENV_FileType_TIFF16LZW;
    static char const* const c_pET_ENV_FileType_TIFF16LZWPREDICTION;
    static char const* const c_pET_ENV_FileType_TIFF8;
    static char const* const c_pET_ENV_FileType_TIFF8LZW;
    static char const* const c_pET_ENV_FileType_TIFF8LZWPREDICTION;
    static char const* const c_pET_ENV_FileType_TYPE_JPEG;
    static char const* const c_pET_ENV_FileType_TYPE_TIFF;
    static char const* const c_pET_ENV_ListType_Detail;
    static char const* const c_pET_ENV_ListType_Icon;
    static char const* const c_pET_ENV_ListType_Name;
    static char const* const c_pET_ENV_OneClickWBType_ALL;
    static char const* const c_pET_ENV_OneClickWBType_GRTADUALLY;
    static char const* const c_pET_ENV_PixelSizeType_Direct;
    static char const* const c_pET_ENV_PixelSizeType_Frame;
    static char const* const c_pET_ENV_ResultFile_AutoExpand;
    static char const* const c_pET_ENV_ResultFile_Confirm;
    static char const* const c_pET_ENV_ResultFile_Overwrite;
    static char const* const c_pET_ENV_ResultFile_Skip;
    static char const* const c_pET_ENV_ResultFolderType_Absolute;
    static char const* const c_pET_ENV_ResultFolderType_Previous;
    static char const* const c_pET_ENV_ResultFolderType_Relative;
    static char const* const c_pET_ENV_ResultFolderType_Same;
    static char const* const c_pET_ENV_RotationType_SAVE2EXIF;
    static char const* const c_pET_ENV_RotationType_SAVE2QMD;
    static char const* const c_pET_ENV_ViewMode_Combination;
    static char const* const c_pET_ENV_ViewMode_Preview;
    static char const* const c_pET_ENV_ViewMode_Thumbnail;
    static char const* const c_pET_ENV_ViewMode_Undefined;
    static char const* const c_pAPP_AreaCIndex;
    static char const* const c_pAPP_DlgRectFmt;
    static char const* const c_pAPP_DlgTabHeightDeltaFmt;
    static char const* const c_pAPP_DlgTagFmt;
    static char const* const c_pAPP_END_bMainFrameMaximized;
    static char const* const c_pAPP_ENV_DefaultParamFirstSet;
    static char const* const c_pAPP_ENV_EnableBatchDevelop;
    static char const* const c_pAPP_ENV_ExpandExifList;
    static char const* const c_pAPP_ENV_FolderOpenDispMode_Combination;
    static char const* const c_pAPP_ENV_FolderOpenDispMode_NoChange;
    static char const* const c_pAPP_ENV_FolderOpenDispMode_Thumbnail;
    static char const* const c_pAPP_ENV_NetworkDevelopSetting;
    static char const* const c_pAPP_ENV_NoDispDlgRunningDevMgr;
    static char const* const c_pAPP_ENV_ShowStartScreen;
    static char const* const c_pAPP_ENV_SkipBatchErrMsg;
    static char const* const c_pAPP_ENV_Template_MMComment;
    static char const* const c_pAPP_ENV_Template_MMType;
    static char const* const c_pAPP_ENV_Template_MMUniqueID;
    static char const* const c_pAPP_ENV_Template_MMUse;
    static char const* const c_pAPP_ENV_Template_PixComment;
    static char const* const c_pAPP_ENV_Template_PixlType;
    static char const* const c_pAPP_ENV_Template_PixlUniqueID;
    static char const* const c_pAPP_ENV_Template_PixlUse;
    static char const* const c_pAPP_ENV_ToolTipType;
    static char const* const c_pAPP_ENV_ToolTipType_NoInfo;
    static char const* const c_pAPP_ENV_ToolTipType_None;
    static char const* const c_pAPP_ENV_ToolTipType_Normal;
    static char const* const c_pAPP_ENV_bDisableLiveResizing;
    static char const* const c_pAPP_ENV_bExtensionUpper;
    static char const* const c_pAPP_ENV_bHistDialogShow;
    static char const* const c_pAPP_ENV_bSaveRawFolder;
    static char const* const c_pAPP_ENV_bTransparentFloatingWindow;
    static char const* const c_pAPP_ENV_cExpandDefaultExifList;
    static char const* const c_pAPP_ENV_clmExifInfoDialog;
    static char const* const c_pAPP_ENV_displayProfileType;
    static char const* const c_pAPP_ENV_modExifInfoDialog;
    static char const* const c_pAPP_ENV_nHeightAltControlFloat;
    static char const* const c_pAPP_ENV_nHorzSplitBarThumbnailLine;
    static char const* const c_pAPP_ENV_nWidthAltControl;
    static char const* const c_pAPP_ENV_nWidthAltControlFloat;
    static char const* const c_pAPP_ENV_patchFlag;
    static char const* const c_pAPP_ENV_rctCombinationDialog;
    static char const* const c_pAPP_ENV_rctHistMode;
    static char const* const c_pAPP_ENV_rctHistSliderPos;
    static char const* const c_pAPP_ENV_rctMainDialog;
    static char const* const c_pAPP_ENV_rctMainFrame;
    static char const* const c_pAPP_ENV_selectedDisplayProfileFile;
    static char const* const c_pAPP_ENV_selectedDisplayProfileSystem;
    static char const* const c_pAPP_ENV_selectedSkinFile;
    static char const* const c_pAPP_ListColumnFmt;
    static char const* const c_pAPP_ListIdxFmt;
    static char const* const c_pAPP_ListInfoCount;
    static char const* const c_pAPP_ListNumColumnFmt;
    static char const* const c_pAPP_ListTypeFmt;
    static char const* const c_pAPP_RectHistgramDialog;
    static char const* const c_pApp_ENV_MarineURLLocal;
    static char const* const c_pApp_ENV_MarineURLWeb;
    static char const* const m_pAPP_ENV_LensInfoAuto;
    static char const* const m_pAPP_ENV_LensInfoEnable;
    static char const* const m_pAPP_ENV_LensInfoID;
    static char const* const m_pAPP_ENV_LensInfoLensName;
    static char const* const m_pAPP_ENV_LensInfoNum;
    static char const* const m_pAPP_ENV_LensSetInfoID;
    static char const* const m_pAPP_ENV_LensSetInfoName;
    static char const* const m_pAPP_ENV_LensSetInfoNum;
    static char const* const c_pEXT_JPG;
    static char const* const c_pEXT_Q3D;
    static char const* const c_pEXT_QMD;
    static char const* const c_pEXT_QMF;
    static char const* const c_pEXT_QMI;
    static char const* const c_pEXT_QMJ;
    static char const* const c_pEXT_QMO;
    static char const* const c_pEXT_QMP;
    static char const* const c_pEXT_QMQ;
    static char const* const c_pEXT_QMT;
    static char const* const c_pEXT_QMX;
    static char const* const c_pEXT_TIF;
    static char const* const c_pDIR_QMD;
    static char const* const c_pDIR_QMI;

private:
    // Slot (language, index) at language * STR_INDEX_NUM + index; null reads as empty. Guarded by
    // ms_Lock while it changes.
    static constexpr int kSlotCount = static_cast<int>(KROG_LANGUAGE_NUM) * static_cast<int>(STR_INDEX_NUM);
    static std::atomic<char const*> m_KroGStringData[kSlotCount];
    // Owners of the supplied texts, one per language; they live until process end.
    static KroZStringList g_zStringList[KROG_LANGUAGE_NUM];
    static KroZSemaphoreX ms_Lock;
    static std::atomic<uint8_t> ms_bInit;

    static char const* BuiltInText(int language, int index);
    static void InitLocked(uint8_t bForce);
};
