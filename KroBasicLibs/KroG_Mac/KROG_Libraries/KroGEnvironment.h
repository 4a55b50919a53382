#pragma once
// The engine's environment: the user's preferences kept from one run to the next. Output,
// display and function settings, key assignment, miscellaneous preferences, window layout,
// remembered output sizes and the two unsharp-mask settings, each with its constructor default.
//
// Environments are shared between holders through KroZObjContainer; an environment is used by
// one thread at a time, and none of its operations takes the object's lock. Holders other than
// the front object keep duplicates of their own (Dup).
//
// Preset lists and the string history are shared objects held through containers; the
// environment only copies contents in and out of its own, so two environments never share one.

#include <cstdint>

#include "KroGDPUSM.h"
#include "KroGEnvLensInfo.h"
#include "KroGEnvPresetKind.h"
#include "KroGEnvironmentBase.h"
#include "KroGEnvironmentEnumTable.h"
#include "KroGEnvironmentWndPos.h"
#include "KroGEnvironmentWndPosSaved.h"
#include "KroGKeyAssign.h"
#include "KroGStringHistory.h"
#include "KroGStringTable.h"
#include "KroYPathSpecA.h"
#include "KroYPathSpecDirA.h"
#include "KroYPathSpecFile.h"
#include "KroZBuffer.h"
#include "KroZList.h"
#include "KroZObjContainer.h"
#include "KroZRect.h"
#include "KroZSize.h"
#include "KroZString.h"

class KroGMiscPresetBatchDevelopList;
class KroGMiscPresetDevelopSettingList;
class KroGMiscPresetExifEditInfoList;
class KroGMiscPresetSceneDevelopList;
class KroGMiscPresetUnSharpMaskList;
class KroZIniFileIO;
class KroZIniFileIOSection;

class KroGEnvironment : public KroGStringTable,
                        public KroZObjContents,
                        public KroGEnvironmentBase,
                        public KroGEnvironmentWndPos {
public:
    // The layout names the same two types; one name each.
    using KroGEnvironmentBase::DLG_INDEX;
    using KroGEnvironmentBase::FILE_DLG_LIST_TYPE;

    using KroGEnvLensSetInfo = ::KroGEnvLensSetInfo;
    using KroGEnvLensInfo = ::KroGEnvLensInfo;
    using KroGEnvLensSetInfoList = ::KroGEnvLensSetInfoList;
    using KroGEnvironmentWndPosSaved = ::KroGEnvironmentWndPosSaved;
    using KroGEnvironmentWndPosSaveList = ::KroGEnvironmentWndPosSaveList;
    using WndPosAsSkinSize = ::WndPosAsSkinSize;
    using WndPosAsSkinSizeList = ::WndPosAsSkinSizeList;

    // Where the file browser starts.
    class KroGEnvFuncSetting {
    public:
        KroGEnvFuncSetting() : m_bStartLastAccessFolder(0), m_bEnLastAccessFolder(0) {}
        KroGEnvFuncSetting& operator=(KroGEnvFuncSetting const& other) = default;
        bool operator==(KroGEnvFuncSetting const& other) const
        {
            return m_bStartLastAccessFolder == other.m_bStartLastAccessFolder &&
                   m_bEnLastAccessFolder == other.m_bEnLastAccessFolder;
        }

        // "StartLastAccessFolder" always, "EnLastAccessFolder" only when set; the first failing
        // status, else 0.
        int16_t WriteSection(KroZIniFileIOSection& section) const;
        // Each flag unchanged when its key is missing; always 0.
        int16_t ReadSection(KroZIniFileIOSection const* section);

        uint8_t m_bStartLastAccessFolder;
        uint8_t m_bEnLastAccessFolder;
    };

    // One template slot ("MM" or "Pixl").
    struct TemplateSlot {
        uint8_t m_bUse = 1;
        ETemplateGoseiType m_Type = TEMPLATE_GOSEI_0;
        unsigned long long m_UniqueID = 0;
        KroZString m_strComment;
    };

    KroGEnvironment();
    // Every member constructed, then the source assigned.
    KroGEnvironment(KroGEnvironment const& other);
    ~KroGEnvironment() override;

    // A new environment made from this one, owned by the caller; null when memory is short.
    virtual KroGEnvironment* Dup() const;
    // Copies every group; assigning an environment to itself changes nothing.
    virtual KroGEnvironment& operator=(KroGEnvironment const& other);

    // Stores the display type and keeps the display-type bits of the window layout in step.
    void SetDisplayType(int displayType);
    int GetDisplayType() const { return m_nDisplayType; }
    static bool IsFunctionMessage(FUNCTION function);

    // The file type a description or file kind of that kind is about; -1 for an unknown kind.
    FILE_TYPE GetFileType(FMT_INFO_TYPE type) const;
    // The file kind of that output: ".jpg" with 101 for the JPEG types (3 to 5), else ".tif"
    // with 100. The extension goes to *extension when it is not null.
    int GetFileKind(FMT_INFO_TYPE type, KroZString* extension) const;

    // Template slots: non-zero selects "MM", zero "Pixl".
    void SetTemplateInfo(unsigned char bMM, unsigned char bUse, ETemplateGoseiType type, unsigned long long uniqueID,
                         KroZString const& comment);
    void GetTemplateInfo(unsigned char bMM, unsigned char* pUse, ETemplateGoseiType* pType,
                         unsigned long long* pUniqueID, KroZString* pComment) const;

    // The whole environment into an ini object and back: the environment section with every
    // group, the extension section of the saved window position, both unsharp-mask sections,
    // the preset lists, the string history and the saved layouts. Write changes only the ini
    // object; Read answers -25002 without an environment section (nothing changes) and -25000
    // for a required key missing (the groups before it, both unsharp-mask settings and the
    // maker-enable flags are read).
    int16_t Write(KroZIniFileIO* io) const;
    int16_t Read(KroZIniFileIO const* io);

    // One group each, in a section the caller supplies. Writers stop at the first failing item
    // (-1 for an enumerated value its table does not name), keeping the items before it;
    // readers of the display, develop, function and miscellaneous groups answer -25000 for a
    // required key missing, keeping what they read before it. The other readers answer 0.
    int16_t WriteSectionDisplaySetting(KroZIniFileIOSection& section) const;
    int16_t ReadSectionDisplaySetting(KroZIniFileIOSection const* section);
    int16_t WriteSectionDevelopSetting(KroZIniFileIOSection& section) const;
    int16_t ReadSectionDevelopSetting(KroZIniFileIOSection const* section);
    int16_t WriteSectionBatchDevelop(KroZIniFileIOSection& section) const;
    int16_t ReadSectionBatchDevelop(KroZIniFileIOSection const* section);
    int16_t WriteSectionSceneDevelop(KroZIniFileIOSection& section) const;
    int16_t ReadSectionSceneDevelop(KroZIniFileIOSection const* section);
    int16_t WriteSectionSceneBatchDevelop(KroZIniFileIOSection& section) const;
    int16_t ReadSectionSceneBatchDevelop(KroZIniFileIOSection const* section);
    // Non-zero selects the "MM" slot, zero "Pixl".
    int16_t WriteSectionTemplate(unsigned char bMM, KroZIniFileIOSection& section) const;
    int16_t ReadSectionTemplate(unsigned char bMM, KroZIniFileIOSection const* section);
    int16_t WriteSectionFunctionSetting(KroZIniFileIOSection& section) const;
    int16_t ReadSectionFunctionSetting(KroZIniFileIOSection const* section);
    // The miscellaneous settings, with the window keys, both template slots and the lens lists.
    // Hides the window layout's own section pair, which it calls.
    int16_t WriteSectionMisc(KroZIniFileIOSection& section) const;
    int16_t ReadSectionMisc(KroZIniFileIOSection const* section);

    // How an image is saved under the output settings, in one line or two ("\r\n"): labels from
    // the string table in a language, or from the caller's list (indices 0 to 15; a missing
    // label is empty, and labels 8 and 9 are used as formats only when they hold exactly one
    // "%d" and no other conversion).
    KroZString GetSaveInfo(unsigned char bLineBreak, KROG_LANGUAGE language, FMT_INFO_TYPE type) const;
    KroZString GetSaveInfo(KroZStringList const& labels, unsigned char bLineBreak, FMT_INFO_TYPE type) const;

    // Key assignment in the environment section.
    int16_t WriteSectionKeySetting(KroZIniFileIOSection& section) const;
    int16_t ReadSectionKeySetting(KroZIniFileIOSection const* section);
    bool IsExistSectionKeySetting(KroZIniFileIOSection const* section) const;
    void CopyKeySetting(KroGEnvironment const& other);

    // Selections: groups copied from, or compared with, another environment. With `all` the
    // group's preset list and maker-enable flags go along (a missing flag counts as enabled).
    void CopyDisplaySetting(KroGEnvironment const& other);
    void CopyFunctionSetting(KroGEnvironment const& other);
    void CopyDevelopSetting(KroGEnvironment const& other, unsigned char all);
    void CopyBatchDevelop(KroGEnvironment const& other, unsigned char all);
    void CopySceneDevelop(KroGEnvironment const& other, unsigned char all);
    void CopySceneBatchDevelop(KroGEnvironment const& other, unsigned char all);
    void SetSelectionDevelopSetting(KroGEnvironment const& other, unsigned char all);
    void SetSelectionBatchDevelop(KroGEnvironment const& other, unsigned char all);
    void SetSelectionSceneDevelop(KroGEnvironment const& other, unsigned char all);
    void SetSelectionUnSharpMask(USM_FOR usmFor, KroGEnvironment const& other);
    unsigned char CompareSelectionDevelopSetting(KroGEnvironment const& other, unsigned char all) const;
    unsigned char CompareSelectionBatchDevelop(KroGEnvironment const& other, unsigned char all) const;
    unsigned char CompareSelectionSceneDevelop(KroGEnvironment const& other, unsigned char all) const;
    unsigned char CompareSelectionUnSharpMask(USM_FOR usmFor, KroGEnvironment const& other,
                                              unsigned char all) const;
    // The block's numbers in user-interface form (threshold 0-255); setters ignore values out of
    // range one by one.
    void SetUsmUiParamFor(USM_FOR usmFor, int fact, double radius, int threshold);
    void GetUsmUiParamFor(USM_FOR usmFor, int* fact, double* radius, int* threshold) const;
    KroGDPUSM const& GetUsm(USM_FOR usmFor) const { return m_USM[usmFor]; }
    KroGDPUSM& GetUsm(USM_FOR usmFor) { return m_USM[usmFor]; }

    // Preset lists. A kind's classes register its steps once at start (null unregisters); the
    // environment holds no list of a kind that is not registered. The kinds' typed members
    // forward to the kind-neutral steps below.
    static void RegisterPresetKind(KroGEnvPresetKind kind, KroGEnvPresetKindOps const* ops);
    static KroGEnvPresetKindOps const* GetPresetKindOps(KroGEnvPresetKind kind);
    // The list held, or null; valid while the environment keeps it.
    KroGMiscPresetListBase* GetMiscPresetListPointer(KroGEnvPresetKind kind) const;
    // The environment's list becomes a copy of the given one (made first when it has none).
    void SetMiscPresetList(KroGEnvPresetKind kind, KroGMiscPresetListBase const& list);
    // The given list becomes a copy of the environment's, or empty when it holds none.
    void GetMiscPresetList(KroGEnvPresetKind kind, KroGMiscPresetListBase& list) const;
    // Maker-enable flags by list position: rebuilt from a list's presets, applied to a list's
    // presets (positions past the flags become enabled), or copied out.
    void SetPresetMakerEnable(KroGEnvPresetKind kind, KroGMiscPresetListBase const& list);
    void GetPresetMakerEnable(KroGEnvPresetKind kind, KroGMiscPresetListBase& list) const;
    void GetPresetMakerEnable(KroGEnvPresetKind kind, KroZBuffer<unsigned char>& flags) const;
    // The typed members live with the kinds' list classes and forward to the steps above.
    void SetMiscPresetUnSharpMaskList(KroGMiscPresetUnSharpMaskList const& list);
    void SetMiscPresetDevelopSettingList(KroGMiscPresetDevelopSettingList const& list);
    void SetMiscPresetSceneDevelopList(KroGMiscPresetSceneDevelopList const& list);
    void SetMiscPresetBatchDevelopList(KroGMiscPresetBatchDevelopList const& list);
    void SetMiscPresetExifEditInfoList(KroGMiscPresetExifEditInfoList const& list);
    void GetMiscPresetUnSharpMaskList(KroGMiscPresetUnSharpMaskList& list) const;
    void GetMiscPresetDevelopSettingList(KroGMiscPresetDevelopSettingList& list) const;
    void GetMiscPresetSceneDevelopList(KroGMiscPresetSceneDevelopList& list) const;
    void GetMiscPresetBatchDevelopList(KroGMiscPresetBatchDevelopList& list) const;
    void GetMiscPresetExifEditInfoList(KroGMiscPresetExifEditInfoList& list) const;
    void SetPresetUnSharpMaskMakerEnable(KroGMiscPresetUnSharpMaskList const& list);
    void SetPresetDevelopSettingMakerEnable(KroGMiscPresetDevelopSettingList const& list);
    void SetPresetSceneDevelopMakerEnable(KroGMiscPresetSceneDevelopList const& list);
    void SetPresetBatchDevelopMakerEnable(KroGMiscPresetBatchDevelopList const& list);
    void SetPresetExifEditInfoMakerEnable(KroGMiscPresetExifEditInfoList const& list);
    void GetPresetUnSharpMaskMakerEnable(KroGMiscPresetUnSharpMaskList& list) const;
    void GetPresetDevelopSettingMakerEnable(KroGMiscPresetDevelopSettingList& list) const;
    void GetPresetSceneDevelopMakerEnable(KroGMiscPresetSceneDevelopList& list) const;
    void GetPresetBatchDevelopMakerEnable(KroGMiscPresetBatchDevelopList& list) const;
    void GetPresetExifEditInfoMakerEnable(KroGMiscPresetExifEditInfoList& list) const;
    // The flags copied out need no list class.
    void GetPresetUnSharpMaskMakerEnable(KroZBuffer<unsigned char>& flags) const;
    void GetPresetDevelopSettingMakerEnable(KroZBuffer<unsigned char>& flags) const;
    void GetPresetSceneDevelopMakerEnable(KroZBuffer<unsigned char>& flags) const;
    void GetPresetBatchDevelopMakerEnable(KroZBuffer<unsigned char>& flags) const;
    void GetPresetExifEditInfoMakerEnable(KroZBuffer<unsigned char>& flags) const;
    // Appends copies of the other's user presets of every kind (from itself too: each once); 0.
    int16_t AddSettingTaste(KroGEnvironment const& other);
    // The count and flag keys of the five kinds in the environment section. Reading never fails;
    // a count past the section's items is cut to them.
    int16_t WriteSectionPresetMakerEnable(KroZIniFileIOSection& section) const;
    void ReadSectionPresetMakerEnable(KroZIniFileIOSection const* section);
    // The lists' own sections: each list held writes itself; reading makes the registered
    // kinds' lists where missing and replaces their presets by the file's (statuses not used).
    int16_t WriteMiscPresetLists(KroZIniFileIO* io) const;
    void ReadMiscPresetLists(KroZIniFileIO const* io);

    // String history: null until one is read or assigned.
    KroGStringHistory* GetStringHistory() const { return m_StringHistory.Get(); }
    // Makes an empty history when there is none; null only when memory is short.
    KroGStringHistory* ReserveStringHistory();

    // Lens lists.
    int GetLensSetInfoNum() const { return m_LensSetInfoList.GetLensSetInfoNum(); }
    int16_t GetLensSetInfo(KroZString const& id, KroZString& name) const;
    int16_t GetLensSetInfo(int position, KroZString& id, KroZString& name) const;
    int16_t SetLensSetInfo(KroZString const& id, KroZString const& name);
    int16_t DelLensSetInfo(KroZString const& id);
    int16_t GetLensSetInfoList(KroGEnvLensSetInfoList& list) const;
    int16_t SetLensSetInfoList(KroGEnvLensSetInfoList const& list);
    int16_t GetLensInfoList(KroZListTemplate<KroGEnvLensInfo>& list) const;
    int16_t SetLensInfoList(KroZListTemplate<KroGEnvLensInfo> const& list);
    // Both lists as the last items of the environment section; only a failed count item is
    // reported. Reading never fails: entries that cannot be whole are skipped.
    int16_t WriteSectionLensInfo(KroZIniFileIOSection& section) const;
    void ReadSectionLensInfo(KroZIniFileIOSection const* section);

    // Saved layouts and skin magnification.
    void GetWndPosSaved(KroGEnvironmentWndPosSaved& saved) const;
    void SetWndPosSaved(KroGEnvironmentWndPosSaved const& saved);
    KroGEnvironmentWndPosSaveList const& GetWndPosSaveList() const { return m_WndPosSaveList; }
    void SetWndPosSaveList(KroGEnvironmentWndPosSaveList const& list);
    WndPosAsSkinSizeList const& GetWndPosAsSkinSizeList() const { return m_WndPosAsSkinSizeList; }
    // Files the current layout under the current magnification and brings back the one filed
    // under the new: 0 when it is the current one, 1 when nothing was filed under it, 2 when
    // restored; -1, changing nothing, for a magnification not above 0.
    int SetSkinMagnify(int magnify);
    int GetSkinMagnify() const { return m_nSkinMagnify; }
    // The window record's reset, then display type 0 and thumbnail display type 0.
    void ResetDlgInfo();
    // The saved-layout list under magnification 0, then the magnification list; reading
    // answers the magnification list's status.
    int16_t WriteSectionsWndPosSaved(KroZIniFileIO* io) const;
    int16_t ReadSectionsWndPosSaved(KroZIniFileIO const* io);

    // Remembered output sizes, most recent first, landscape form, at most 100.
    static bool IsValidSize(KroZSize const& reference, KroZSize const& candidate);
    void UpdateSaveList(KroZSize const& size);
    // Appends up to ten remembered sizes of the image's proportions; -1 for a null list.
    int16_t GetSaveList(KroZListTemplate<KroZSize>* list, KroZSize const& imageSize) const;

    // Develop (output) settings.
    FILE_TYPE m_FileType;
    FILE_TYPE m_JpegFileType;
    FILE_TYPE m_TiffFileType;
    FILE_TYPE m_SaveFileType;
    uint8_t m_bEXIFIFD4TIFF;
    uint8_t m_bEXIFIFD4JFIF;
    int32_t m_nJpegQuality;
    int32_t m_nJpegType;
    uint8_t m_bTiffTypeCustom;
    uint8_t m_bNoGrovenikInfo;
    uint8_t m_bSaveNoThumbnail;
    KroZString strBaseFmt;
    uint8_t m_bEnbeddingICC;
    int32_t m_nExifDpi;
    uint8_t m_bSaveDafulatQmd;
    uint8_t m_bCustomRendered;
    SAVE_COLOR_SPACE m_SaveColorSpace;
    KroYPathSpecA m_ICCFile4Output;
    uint8_t m_bUseDateTimeOriginal;
    uint8_t m_bRotateOnDevelop;
    uint8_t m_bWriteOrientation;
    uint8_t m_bExtensionUpper;
    RESULT_FOLDER m_SaveFolderType;
    KroYPathSpecDirR m_SaveRelativeFolder;
    KroYPathSpecDirA m_SaveAbsoluteFolder;

    // Batch and scene develop.
    int32_t m_nSaveWidthLimit;
    int32_t m_nSaveHeightLimit;
    uint8_t m_bZoomSave;
    uint8_t m_bAdjustFrameOrientation;
    int32_t m_nDevelopResizeKind;
    int32_t m_nSaveWidthLimitScene;
    int32_t m_nSaveHeightLimitScene;
    uint8_t m_bZoomSaveScene;
    uint8_t m_bAdjustFrameOrientationScene;
    int32_t m_nDevelopResizeKindScene;
    RESULT_FOLDER m_ResultFolderType;
    KroYPathSpecDirR m_ResultRelativeFolder;
    KroYPathSpecDirA m_ResultAbsoluteFolder;
    RESULT_FILE m_ResultAutoRename;
    uint8_t m_bEraseReserveMark;

    // Display settings.
    uint8_t m_bEnICCFile;
    uint8_t m_bEnableColorManagement;
    KroYPathSpecA m_ICCFileDefaultOthers;
    int32_t m_nDisplayType;
    int32_t m_nMultiPreview;
    int32_t m_nDblClkMode;
    DVS_VIEW_MODE m_ViewMode;
    int32_t m_nThumbKomaCount;
    int32_t m_nThumbPixelWidth;
    int32_t m_nThumbLineCount;
    int32_t m_nThumbDispType;
    int32_t m_nThumbScrollDir;
    KroZListTemplate<unsigned int> m_SortKeyList;
    uint8_t m_bAutoGridDisplay;
    uint8_t m_bDispGridDialog;
    uint8_t m_bLightRendering;
    uint8_t m_bHiQualityPreview;
    uint8_t m_bEnSmoothScroll;
    FOLDEROPEN_DISPMODE m_FolderOpenDispMode;
    uint8_t m_bBlinkPreviewFrame;
    uint8_t m_bTransparentFloatingWindow;

    // Function settings.
    ROTATION_TYPE m_RotationType;
    int32_t m_nOneClickEV;
    double m_fOneClickBlack;
    int32_t m_nHilightWarning;
    int32_t m_nShadowWarning;
    uint8_t m_bRawOnly;
    uint8_t m_bTiffJpegDevelopUI;
    uint8_t m_bDclckSlct;
    uint8_t m_bEnableContinuousSpuit;
    uint8_t m_bConfirm4Delete;
    uint8_t m_bNoDispDlgRunningDevMgr;
    uint8_t m_bSkipBatchErrMsg;
    TOOLTIP_TYPE m_ToolTipType;
    uint8_t m_bEnablePreviewCache;
    int32_t m_nPreviewCacheLevel;
    uint8_t m_bEnTempFolder;
    KroYPathSpecDirA m_TempFolder;
    int32_t m_nSkinMagnify;
    KroGEnvFuncSetting m_FuncSetting;

    // Template slots.
    TemplateSlot m_TemplateMM;
    TemplateSlot m_TemplatePixl;

    KroGKeyAssign m_KeyAssign;

    // Miscellaneous settings.
    KroZListTemplate<KroZSize> m_FrameSizeList;
    KroZListTemplate<KroZString> m_FrameTitleList;
    KroYPathSpecDirA m_SavePreviousFolder;
    int32_t m_FileAccessMethod;
    FILEACCESS_RESTRICT m_FileAccessRestrict;
    uint8_t m_bGlobalCacheIO;
    KroYPathSpecDirR m_GlobalCacheIODirectory;
    int64_t m_GlobalCacheLimitBytes;
    uint32_t m_uGlobalCachePos;
    int32_t m_nGlobalCacheMax;
    uint8_t m_bUseMultiThread;
    uint8_t m_bSlowDevelopment;
    uint8_t m_bLowPrioriy;
    uint8_t m_bStripMakeTag;
    KroYPathSpecA m_ICCFile4sRGB;
    ONECLICK_WB_TYPE m_OneClickWBType;
    int32_t m_nColorOBWarning;
    uint8_t m_bShowStartScreen;
    uint8_t m_bAutoPreview;
    uint8_t m_bAutoExpAWB;
    KroYPathSpecDirA m_DefaultQmdFolder;
    KroYPathSpecDirA m_DefaultSettingSaveLoadFolder;
    uint8_t m_bDispScreennail;
    int32_t m_nCPULoadOnSlow;
    int32_t m_nSubFolderMode;
    int32_t m_GridPos[2];
    int32_t m_nGridStepCoef;
    KroYPathSpecA m_ICCFileDefaultAdobeRGB;
    int32_t m_AWBCalcType;
    KroYPathSpecA m_ICCFile4Printer;
    uint8_t m_bPrintCMS;
    uint32_t m_uColorIntent4Print;
    SAVE_COLOR_SPACE m_PrintColorSpace;
    SAVE_COLOR_SPACE m_PrintWorkingColorSpace;
    KroZString m_strPrinterID;
    KroZString m_strPaperID;
    uint32_t m_uPaperOrientation;
    uint8_t m_bEnableTIFFDevelop;
    uint8_t m_bEnableJPEGDevelop;
    uint32_t m_uDebugMode;
    uint32_t m_uDebugFlag;
    int32_t m_nCustomID;
    KroZString m_strExtServer;
    KroZString m_strLastCheckedVersion;
    KroZString m_strVersionSuffix;
    int32_t m_nTrimTypeIndex;
    int32_t m_nTrimStockIndex;
    int32_t m_nTrimRateX;
    int32_t m_nTrimRateY;
    uint8_t m_bTrimRotate;
    uint8_t m_bTrimOutputSize;
    int32_t m_FileDlgPos[4];
    FILE_DLG_LIST_TYPE m_FileDlgListType;
    KroZString m_strAreaA;
    int32_t m_nIndexAreaB;
    int32_t m_nDigitAreaC;
    int32_t m_nStartNumAreaC;
    int32_t m_nExtensionMode;
    int32_t m_nAction4SameName;
    KroZRect m_rctMainFrame;
    KroZRect m_rctMainDialog;
    KroZRect m_rctCombinationDialog;
    int32_t m_nWidthAltControl;
    int32_t m_nWidthAltControlFloat;
    int32_t m_nHeightAltControlFloat;
    int32_t m_nHorzSplitBarThumbnailLine;
    uint8_t m_bMainFrameMaximized;
    int32_t m_nHistMode;
    int32_t m_nHistSliderPos;
    uint8_t m_bHistDialogShow;
    int32_t m_nModeExifInfoDialog;
    KroZBuffer<int> m_ColumnExifInfoDialog;
    KroYPathSpecFile m_SelectedSkinFile;
    uint8_t m_bDisableLiveResizing;
    int32_t m_nDisplayProfileType;
    KroYPathSpecA m_SelectedDisplayProfileSystem;
    KroYPathSpecA m_SelectedDisplayProfileFile;
    uint32_t m_uPatchFlag;
    KroZString m_strNetworkDevelopSetting;
    uint8_t m_bEnableBatchDevelop;
    int32_t m_nSortKey;
    PIXEL_SIZE_TYPE m_PixelSizeType;
    KroZListTemplate<unsigned char> m_ExpandExifList;
    KroZListTemplate<unsigned char> m_ExpandDefaultExifList;
    uint8_t m_bDefaultParamFirstSet;
    KroZString m_strMarineURLLocal;
    KroZString m_strMarineURLWeb;

    KroZListTemplate<KroZSize> m_SaveSizeList;

    // Indexed by USM_FOR.
    KroGDPUSM m_USM[USM_FOR_NUM];

private:
    // Copies the kind's list (made first when missing) and, from another environment, its flags.
    void CopyMiscPreset(KroGEnvPresetKind kind, KroGEnvironment const& other);
    // The kind's lists are equal and its flags agree (a missing flag counts as enabled).
    bool SameMiscPreset(KroGEnvPresetKind kind, KroGEnvironment const& other) const;
    // The kind's list, made and held when missing; null for an unregistered kind or short memory.
    KroGMiscPresetListBase* ReserveMiscPresetList(KroGEnvPresetKind kind);
    void CopyStringHistory(KroGEnvironment const& other);
    // Writes the current layout's values into a saved layout, and takes them back.
    void RestoreLayout(KroGEnvironmentWndPosSaved const& saved);
    void ResetLayoutForMagnify(int magnify);
    void FileLayoutUnderMagnify(int magnify);

    // Indexed by KroGEnvPresetKind.
    KroZObjContainer<KroGMiscPresetListBase> m_MiscPresetList[PRESET_KIND_NUM];
    KroZBuffer<unsigned char> m_PresetMakerEnable[PRESET_KIND_NUM];
    KroZObjContainer<KroGStringHistory> m_StringHistory;
    KroGEnvLensSetInfoList m_LensSetInfoList;
    KroZListTemplate<KroGEnvLensInfo> m_LensInfoList;
    KroGEnvironmentWndPosSaveList m_WndPosSaveList;
    WndPosAsSkinSizeList m_WndPosAsSkinSizeList;

    void CopyMiscSetting(KroGEnvironment const& other);
    // The extension section holding the saved window position.
    int16_t WriteSavedWndPosSection(KroZIniFileIO* io) const;
    int16_t ReadSavedWndPosSection(KroZIniFileIO const* io);
    // A setting whose section is missing or unreadable becomes a new one.
    void ReadUsmSections(KroZIniFileIO const* io);
    // The writers' and readers' bodies; their entry points turn a failed allocation into a status.
    int16_t WriteDisplayItems(KroZIniFileIOSection& section) const;
    int16_t WriteMiscItems(KroZIniFileIOSection& section) const;
    int16_t ReadMiscItems(KroZIniFileIOSection const* section);
    // Parts of the miscellaneous group.
    int16_t WriteFrameSizes(KroZIniFileIOSection& section) const;
    void ReadFrameSizes(KroZIniFileIOSection const* section);
    void ReadGlobalCache(KroZIniFileIOSection const* section);
    void ReadDebugMode(KroZIniFileIOSection const* section);
    void ReadColumnExifInfoDialog(KroZIniFileIOSection const* section);
    // The text of the save information from labels, any of which may be missing.
    template <class Label>
    KroZString BuildSaveInfo(Label const& label, unsigned char bLineBreak, FMT_INFO_TYPE type,
                             KroZString const* iccLabel) const;
    // Valid flag and name always; the three numbers only when all lie in range.
    void CopyUsmBlock(USM_FOR usmFor, KroGEnvironment const& other);
    bool SamePixlTemplate(KroGEnvironment const& other) const;
};
