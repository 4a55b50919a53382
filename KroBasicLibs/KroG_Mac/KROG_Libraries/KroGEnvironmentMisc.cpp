// The miscellaneous group of the environment section: remembered sizes, file access and the
// global disk cache, ICC profiles, printing, trimming, file naming, dialog geometry, debug
// switches, and, in their places, the window keys, the template slots and the lens lists.
#include <cstdint>
#include <cstdio>
#include <string>

#include "KroGEnvSectionReader.h"
#include "KroGEnvSectionWriter.h"
#include "KroGEnvTextScan.h"
#include "KroGEnvironment.h"
#include "KroZBase.h"
#include "KroZIniFileIOSection.h"
#include "KroZNoThrowAlloc.h"
#include "KroZStatus.h"

namespace {
using Tables = KroGEnvironmentEnumTable;
using S = KroGStringTable;

constexpr int kListValuesRead = 16;
constexpr int kMegaByteShift = 20;

struct FrameTitleKey {
    explicit FrameTitleKey(int index) { std::snprintf(text, sizeof text, S::c_pTN_ENV_FrameTitle_Format, index); }
    char text[48];
};

void AppendNumber(std::string& text, int value)
{
    if (!text.empty())
        text += ',';
    text += std::to_string(value);
}

std::string SizeListText(KroZListTemplate<KroZSize> const& list)
{
    std::string text;
    for (int i = 0; i < list.GetNum(); ++i) {
        AppendNumber(text, list.Get(i)->m_Value.cx);
        AppendNumber(text, list.Get(i)->m_Value.cy);
    }
    return text;
}

std::string ByteListText(KroZListTemplate<unsigned char> const& list)
{
    std::string text;
    for (int i = 0; i < list.GetNum(); ++i)
        AppendNumber(text, list.Get(i)->m_Value);
    return text;
}

// A present list of whole pairs replaces the held one; an odd count of numbers changes nothing.
void ReadSizeList(KroZIniFileIOSection const* section, char const* key, KroZListTemplate<KroZSize>& list)
{
    KroZString text;
    if (section == nullptr || section->SearchItem(key, &text, nullptr) != KROZ_OK)
        return;
    KroZListTemplate<int> numbers;
    const int count = KroZBase::Str2INT32SList(text, &numbers);
    if (count < 2 || count % 2 != 0 || numbers.GetNum() != count)
        return;
    list.DelAll();
    for (int i = 0; i + 1 < count; i += 2)
        list.Ins(list.GetNum(), KroZSize(numbers.Get(i)->m_Value, numbers.Get(i + 1)->m_Value));
}

void ReadByteList(KroZIniFileIOSection const* section, char const* key, KroZListTemplate<unsigned char>& list)
{
    list.DelAll();
    int values[kListValuesRead] = {};
    const int count = section != nullptr ? section->SearchINT32S(key, values, kListValuesRead) : 0;
    for (int i = 0; i < count; ++i)
        list.Ins(list.GetNum(), static_cast<unsigned char>(values[i] & 0xFF));
}

KroZRect ReadRect(KroGEnvSectionReader const& reader, char const* key)
{
    KroZString text;
    return reader.Find(key, &text) ? KroGEnvTextScan::ScanRect(text) : KroZRect(-1, -1, 0, 0);
}

// Each reads its values only when exactly that many are present.
template <int N>
void ReadExactly(KroZIniFileIOSection const* section, char const* key, int32_t (&field)[N])
{
    int values[N + 1] = {};
    if (section != nullptr && section->SearchINT32S(key, values, N + 1) == N) {
        for (int i = 0; i < N; ++i)
            field[i] = values[i];
    }
}

struct DebugModeKey {
    char const* key;
    uint32_t bit;
};

DebugModeKey const kDebugModeKeys[] = {
    {S::c_pTN_ENV_DebugModeTCCBSTATUS, 1u << 0},
    {S::c_pTN_ENV_DebugModePERFORMANCE, 1u << 1},
    {S::c_pTN_ENV_DebugModeEXCEPTIONVIEW, 1u << 2},
    {S::c_pTN_ENV_DebugModeFLUSHDISKCACHE, 1u << 3},
};
}  // namespace

int16_t KroGEnvironment::WriteFrameSizes(KroZIniFileIOSection& section) const
{
    KroGEnvSectionWriter writer(section);
    for (int n = 0; n < m_FrameSizeList.GetNum(); ++n) {
        KroZString const* title = n < m_FrameTitleList.GetNum() ? &m_FrameTitleList.Get(n)->m_Value : nullptr;
        writer.Text(FrameTitleKey(n).text, title != nullptr ? static_cast<char const*>(*title) : "",
                    title != nullptr && !title->IsEmpty());
    }
    return writer.Text(c_pTN_ENV_FrameSizeList, SizeListText(m_FrameSizeList).c_str(), m_FrameSizeList.GetNum() > 0)
        .Status();
}

int16_t KroGEnvironment::WriteSectionMisc(KroZIniFileIOSection& section) const
{
    return KroZTryAllocateStatus([&] { return WriteMiscItems(section); }, KROZ_ERR_NO_MEMORY);
}

int16_t KroGEnvironment::WriteMiscItems(KroZIniFileIOSection& section) const
{
    const int32_t limitMBytes =
        static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(m_GlobalCacheLimitBytes) >> kMegaByteShift));
    const bool fileDlgPlaced =
        !(m_FileDlgPos[0] < 0 && m_FileDlgPos[1] < 0 && m_FileDlgPos[2] < 1 && m_FileDlgPos[3] < 1);
    const int columns = m_ColumnExifInfoDialog.GetCount();
    KroGEnvSectionWriter writer(section);
    writer.Text(c_pTN_ENV_szSaveSizeList, SizeListText(m_SaveSizeList).c_str(), m_SaveSizeList.GetNum() > 0)
        .Path(c_pTN_ENV_SavePreviousFolder, m_SavePreviousFolder, m_SavePreviousFolder.IsValid())
        .Enum(c_pTN_ENV_FileAccessMethod, m_FileAccessMethod, Tables::s_FileAccessMethodEnumTable)
        .Enum(c_pTN_ENV_FileAccessRestrict, m_FileAccessRestrict, Tables::s_FileAccessRestrictEnumTable,
              m_FileAccessRestrict != FILEACCESS_RESTRICT_NONE)
        .Boolean(c_pTN_ENV_bGlobalCacheIO, m_bGlobalCacheIO)
        .Path(c_pTN_ENV_GlobalCacheIODirectory, m_GlobalCacheIODirectory)
        .Int(c_pTN_ENV_GlobalCacheLimitBytes, limitMBytes)
        .Boolean(c_pTN_ENV_UseMultiThread, m_bUseMultiThread)
        .Boolean(c_pTN_ENV_bSlowDevelopment, m_bSlowDevelopment, m_bSlowDevelopment != 0)
        .Boolean(c_pTN_ENV_bStripMakeTag, m_bStripMakeTag, m_bStripMakeTag != 0)
        .Path(c_pTN_ENV_ICCFile4sRGB, m_ICCFile4sRGB)
        .Enum(c_pTN_ENV_OneClickWBType, m_OneClickWBType, Tables::s_OneClickWBTypeEnumTable)
        .Int(c_pTN_ENV_nColorOBWarning, m_nColorOBWarning)
        .Boolean(c_pAPP_ENV_ShowStartScreen, m_bShowStartScreen)
        .Boolean(c_pTN_ENV_bAutoPreview, 0, m_bAutoPreview == 0)
        .Boolean(c_pTN_ENV_bAutoExpAWB, 1, m_bAutoExpAWB != 0)
        .Path(c_pTN_ENV_DefaultQmdFolder, m_DefaultQmdFolder, m_DefaultQmdFolder.IsValid())
        .Path(c_pTN_ENV_DefaultSettingSaveLoadFolder, m_DefaultSettingSaveLoadFolder,
              m_DefaultSettingSaveLoadFolder.IsValid())
        .Boolean(c_pTN_ENV_bDispScreennail, m_bDispScreennail, m_bDispScreennail != 0)
        .Int(c_pTN_ENV_CPULoadOnSlow, m_nCPULoadOnSlow)
        .Int(c_pTN_ENV_nSubFolderMode, m_nSubFolderMode, m_nSubFolderMode != 0)
        .Ints(c_pTN_ENV_GridPos, m_GridPos, 2, m_GridPos[0] != 1000 || m_GridPos[1] != 1000)
        .Int(c_pTN_ENV_GridStepCoef, m_nGridStepCoef, m_nGridStepCoef != 40)
        .Path(c_pTN_ENV_ICCFileDefaultAdobeRGB, m_ICCFileDefaultAdobeRGB)
        .Enum(c_pTN_ENV_AWBCalcType, m_AWBCalcType, Tables::s_AWBCalcTypeEnumTable)
        .Path(c_pTN_ENV_ICCFile4Printer, m_ICCFile4Printer, m_ICCFile4Printer.IsValid())
        .Boolean(c_pTN_ENV_bPrintCMS, m_bPrintCMS, m_bPrintCMS != 0)
        .Unsigned(c_pTN_ENV_uColorIntent4Print, m_uColorIntent4Print, m_uColorIntent4Print != 2)
        .Enum(c_pTN_ENV_PrintColorSpace, m_PrintColorSpace, Tables::s_SaveColorSpaceEnumTable,
              m_PrintColorSpace != COLOR_SPACE_SRGB)
        .Enum(c_pTN_ENV_PrintWorkingColorSpace, m_PrintWorkingColorSpace, Tables::s_SaveColorSpaceEnumTable,
              m_PrintWorkingColorSpace != COLOR_SPACE_PARAM)
        .Text(c_pTN_ENV_PrinterID, m_strPrinterID, !m_strPrinterID.IsEmpty())
        .Text(c_pTN_ENV_PaperID, m_strPaperID, !m_strPaperID.IsEmpty())
        .Unsigned(c_pTN_ENV_uPaperOrientation, m_uPaperOrientation, m_uPaperOrientation != 0)
        .Boolean(c_pTN_ENV_EnableTIFFDevelop, m_bEnableTIFFDevelop, m_bEnableTIFFDevelop != 0)
        .Boolean(c_pTN_ENV_EnableJPEGDevelop, m_bEnableJPEGDevelop, m_bEnableJPEGDevelop != 0)
        .Boolean(c_pTN_ENV_TiffJpegDevelopUI, m_bTiffJpegDevelopUI)
        .Then([&] { return WriteFrameSizes(section); });
    for (DebugModeKey const& debug : kDebugModeKeys)
        writer.Boolean(debug.key, 1, (m_uDebugMode & debug.bit) != 0);
    writer.Unsigned(c_pTN_ENV_uDebugFlag, m_uDebugFlag, m_uDebugFlag != 0)
        .Int(c_pTN_ENV_nCustomID, m_nCustomID, m_nCustomID != 0)
        .Text(c_pTN_ENV_strExtServer, m_strExtServer, !m_strExtServer.IsEmpty())
        .Text(c_pTN_ENV_strLastCheckedVersion, m_strLastCheckedVersion, !m_strLastCheckedVersion.IsEmpty())
        .Int(c_pTN_ENV_nTrimTypeIndex, m_nTrimTypeIndex, m_nTrimTypeIndex != 0)
        .Int(c_pTN_ENV_nTrimStockIndex, m_nTrimStockIndex, m_nTrimStockIndex != 0)
        .Int(c_pTN_ENV_nTrimRateX, m_nTrimRateX, m_nTrimRateX != 1)
        .Int(c_pTN_ENV_nTrimRateY, m_nTrimRateY, m_nTrimRateY != 1)
        .Boolean(c_pTN_ENV_bTrimRotate, m_bTrimRotate, m_bTrimRotate != 0)
        .Boolean(c_pTN_ENV_bTrimOutputSize, 0, m_bTrimOutputSize == 0)
        .Ints(c_pTN_ENV_FileDlgPos, m_FileDlgPos, 4, fileDlgPlaced)
        .Enum(c_pTN_ENV_FileDlgListType, m_FileDlgListType, Tables::s_FileDlgListTypeTable,
              m_FileDlgListType != LIST_TYPE_NAME)
        .Text(c_pTN_ENV_strAreaA, m_strAreaA, !m_strAreaA.IsEmpty())
        .Int(c_pTN_ENV_nIndexAreaB, m_nIndexAreaB, m_nIndexAreaB != 0)
        .Int(c_pTN_ENV_nDigitAreaC, m_nDigitAreaC, m_nDigitAreaC != 5)
        .Int(c_pTN_ENV_nStartNumAreaC, m_nStartNumAreaC, m_nStartNumAreaC != 1)
        .Int(c_pTN_ENV_nExtensionMode, m_nExtensionMode, m_nExtensionMode != 0)
        .Int(c_pTN_ENV_nAction4SameName, m_nAction4SameName, m_nAction4SameName != 0)
        .Text(c_pAPP_ENV_rctMainFrame, KroGEnvTextScan::FormatRect(m_rctMainFrame).c_str())
        .Text(c_pAPP_ENV_rctMainDialog, KroGEnvTextScan::FormatRect(m_rctMainDialog).c_str())
        .Int(c_pAPP_ENV_nWidthAltControl, m_nWidthAltControl)
        .Int(c_pAPP_ENV_nWidthAltControlFloat, m_nWidthAltControlFloat)
        .Int(c_pAPP_ENV_nHeightAltControlFloat, m_nHeightAltControlFloat)
        .Text(c_pAPP_ENV_rctCombinationDialog, KroGEnvTextScan::FormatRect(m_rctCombinationDialog).c_str())
        .Int(c_pAPP_ENV_nHorzSplitBarThumbnailLine, m_nHorzSplitBarThumbnailLine)
        .Boolean(c_pAPP_END_bMainFrameMaximized, m_bMainFrameMaximized)
        .Int(c_pAPP_ENV_rctHistMode, m_nHistMode)
        .Int(c_pAPP_ENV_rctHistSliderPos, m_nHistSliderPos)
        .Boolean(c_pAPP_ENV_bHistDialogShow, m_bHistDialogShow)
        .Int(c_pAPP_ENV_modExifInfoDialog, m_nModeExifInfoDialog)
        .Ints(c_pAPP_ENV_clmExifInfoDialog, m_ColumnExifInfoDialog.m_pBuffer, columns, columns > 0)
        .Path(c_pAPP_ENV_selectedSkinFile, m_SelectedSkinFile, m_SelectedSkinFile.KroYPathSpecString::IsValid())
        .Boolean(c_pAPP_ENV_bDisableLiveResizing, m_bDisableLiveResizing, m_bDisableLiveResizing != 0)
        .Boolean(c_pAPP_ENV_bTransparentFloatingWindow, m_bTransparentFloatingWindow)
        .Int(c_pAPP_ENV_displayProfileType, m_nDisplayProfileType, m_nDisplayProfileType != 0)
        .Path(c_pAPP_ENV_selectedDisplayProfileSystem, m_SelectedDisplayProfileSystem,
              m_SelectedDisplayProfileSystem.IsValid())
        .Path(c_pAPP_ENV_selectedDisplayProfileFile, m_SelectedDisplayProfileFile,
              m_SelectedDisplayProfileFile.IsValid())
        .Unsigned(c_pAPP_ENV_patchFlag, m_uPatchFlag, m_uPatchFlag != 0)
        .Text(c_pAPP_ENV_NetworkDevelopSetting, m_strNetworkDevelopSetting, !m_strNetworkDevelopSetting.IsEmpty())
        .Boolean(c_pAPP_ENV_EnableBatchDevelop, m_bEnableBatchDevelop, m_bEnableBatchDevelop != 0)
        .Then([&] { return KroGEnvironmentWndPos::WriteSectionMisc(section); })
        .Int(c_pTN_ENV_nSortKey, m_nSortKey, m_nSortKey != 2)
        .Enum(c_pTN_ENV_PixelSizeType, m_PixelSizeType, Tables::s_PixelSizeTypeEnumTable,
              m_PixelSizeType != PIXEL_SIZE_DIRECT)
        .Text(c_pAPP_ENV_ExpandExifList, ByteListText(m_ExpandExifList).c_str(), m_ExpandExifList.GetNum() > 0)
        .Text(c_pAPP_ENV_cExpandDefaultExifList, ByteListText(m_ExpandDefaultExifList).c_str(),
              m_ExpandDefaultExifList.GetNum() > 0)
        .Then([&] { return WriteSectionTemplate(1, section); })
        .Then([&] { return WriteSectionTemplate(0, section); })
        .Boolean(c_pAPP_ENV_DefaultParamFirstSet, m_bDefaultParamFirstSet, m_bDefaultParamFirstSet != 0)
        .Then([&] { return WriteSectionLensInfo(section); });
    return writer.Status();
}

void KroGEnvironment::ReadGlobalCache(KroZIniFileIOSection const* section)
{
    KroGEnvSectionReader reader(section);
    reader.Unsigned(c_pTN_ENV_GlobalCachePos, m_uGlobalCachePos, 0x3FFF)
        .Int(c_pTN_ENV_GlobalCacheMax, m_nGlobalCacheMax, -1)
        .Boolean(c_pTN_ENV_bGlobalCacheIO, m_bGlobalCacheIO, 0);
    KroZString folder;
    if (!reader.Find(c_pTN_ENV_GlobalCacheIODirectory, &folder) || m_GlobalCacheIODirectory.Read(folder) != KROZ_OK) {
        m_GlobalCacheIODirectory.Set("");
        m_bGlobalCacheIO = 0;
    }
    int32_t limitMBytes = 0;
    reader.Int(c_pTN_ENV_GlobalCacheLimitBytes, limitMBytes, 0);
    m_GlobalCacheLimitBytes = static_cast<int64_t>(limitMBytes) << kMegaByteShift;
    // A cache without room, or with a negative limit, is no cache.
    if (m_GlobalCacheLimitBytes <= 0)
        m_bGlobalCacheIO = 0;
}

void KroGEnvironment::ReadDebugMode(KroZIniFileIOSection const* section)
{
    m_uDebugMode = 0;
    for (DebugModeKey const& debug : kDebugModeKeys) {
        uint8_t on = 0;
        if (section != nullptr && section->SearchBoolean(debug.key, &on, 1) == 1 && on != 0)
            m_uDebugMode |= debug.bit;
    }
}

void KroGEnvironment::ReadColumnExifInfoDialog(KroZIniFileIOSection const* section)
{
    m_ColumnExifInfoDialog.DeleteFunc();
    int values[kListValuesRead] = {};
    const int count = section != nullptr ? section->SearchINT32S(c_pAPP_ENV_clmExifInfoDialog, values, kListValuesRead) : 0;
    if (count < 1 || m_ColumnExifInfoDialog.NewFunc(count, 1) == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        m_ColumnExifInfoDialog.m_pBuffer[i] = values[i];
}

void KroGEnvironment::ReadFrameSizes(KroZIniFileIOSection const* section)
{
    ReadSizeList(section, c_pTN_ENV_FrameSizeList, m_FrameSizeList);
    // One title per frame, from this section alone.
    m_FrameTitleList.DelAll();
    for (int n = 0; n < m_FrameSizeList.GetNum(); ++n) {
        KroZString title;
        if (section != nullptr)
            section->SearchItem(FrameTitleKey(n).text, &title, nullptr);
        m_FrameTitleList.Ins(m_FrameTitleList.GetNum(), title);
    }
}

int16_t KroGEnvironment::ReadSectionMisc(KroZIniFileIOSection const* section)
{
    return KroZTryAllocateStatus([&] { return ReadMiscItems(section); }, KROZ_ERR_NO_MEMORY);
}

int16_t KroGEnvironment::ReadMiscItems(KroZIniFileIOSection const* section)
{
    KroGEnvSectionReader reader(section);
    ReadSizeList(section, c_pTN_ENV_szSaveSizeList, m_SaveSizeList);
    reader.Path(c_pTN_ENV_SavePreviousFolder, m_SavePreviousFolder)
        .Enum(c_pTN_ENV_FileAccessMethod, m_FileAccessMethod, Tables::s_FileAccessMethodEnumTable, 3)
        .Enum(c_pTN_ENV_FileAccessRestrict, m_FileAccessRestrict, Tables::s_FileAccessRestrictEnumTable,
              FILEACCESS_RESTRICT_NONE)
        .Boolean(c_pTN_ENV_UseMultiThread, m_bUseMultiThread, 1)
        .Boolean(c_pTN_ENV_bSlowDevelopment, m_bSlowDevelopment)
        .Boolean(c_pTN_ENV_bStripMakeTag, m_bStripMakeTag)
        .RequiredPath(c_pTN_ENV_ICCFile4sRGB, m_ICCFile4sRGB)
        .RequiredEnum(c_pTN_ENV_OneClickWBType, m_OneClickWBType, Tables::s_OneClickWBTypeEnumTable)
        .RequiredInt(c_pTN_ENV_nColorOBWarning, m_nColorOBWarning)
        .Enum(c_pTN_ENV_AWBCalcType, m_AWBCalcType, Tables::s_AWBCalcTypeEnumTable, 0)
        .Boolean(c_pAPP_ENV_ShowStartScreen, m_bShowStartScreen, 1)
        .Boolean(c_pTN_ENV_bAutoPreview, m_bAutoPreview)
        .Boolean(c_pTN_ENV_bAutoExpAWB, m_bAutoExpAWB)
        .Text(c_pTN_ENV_strExtServer, m_strExtServer)
        .Text(c_pTN_ENV_strLastCheckedVersion, m_strLastCheckedVersion)
        .Text(c_pTN_ENV_strVersionSuffix, m_strVersionSuffix)
        .Path(c_pTN_ENV_DefaultQmdFolder, m_DefaultQmdFolder)
        .Path(c_pTN_ENV_DefaultSettingSaveLoadFolder, m_DefaultSettingSaveLoadFolder)
        .Boolean(c_pTN_ENV_bDispScreennail, m_bDispScreennail)
        .Boolean(c_pTN_ENV_bLowPrioriy, m_bLowPrioriy)
        .Int(c_pTN_ENV_CPULoadOnSlow, m_nCPULoadOnSlow)
        .Int(c_pTN_ENV_nSubFolderMode, m_nSubFolderMode)
        .Then([this](KroZIniFileIOSection const* s) { ReadExactly(s, c_pTN_ENV_GridPos, m_GridPos); })
        .Int(c_pTN_ENV_GridStepCoef, m_nGridStepCoef)
        .RequiredPath(c_pTN_ENV_ICCFileDefaultAdobeRGB, m_ICCFileDefaultAdobeRGB);
    if (reader.Failed())
        return reader.Status();
    KroZString printerProfile;
    if (reader.Find(c_pTN_ENV_ICCFile4Printer, &printerProfile) && !printerProfile.IsEmpty())
        m_ICCFile4Printer.Read(printerProfile, 0);
    reader.Boolean(c_pTN_ENV_bPrintCMS, m_bPrintCMS)
        .Unsigned(c_pTN_ENV_uColorIntent4Print, m_uColorIntent4Print)
        .Enum(c_pTN_ENV_PrintColorSpace, m_PrintColorSpace, Tables::s_SaveColorSpaceEnumTable)
        .Enum(c_pTN_ENV_PrintWorkingColorSpace, m_PrintWorkingColorSpace, Tables::s_SaveColorSpaceEnumTable)
        .Text(c_pTN_ENV_PrinterID, m_strPrinterID)
        .Text(c_pTN_ENV_PaperID, m_strPaperID)
        .Unsigned(c_pTN_ENV_uPaperOrientation, m_uPaperOrientation)
        .Then([this](KroZIniFileIOSection const* s) { ReadGlobalCache(s); })
        .Boolean(c_pTN_ENV_EnableTIFFDevelop, m_bEnableTIFFDevelop, 0)
        .Boolean(c_pTN_ENV_EnableJPEGDevelop, m_bEnableJPEGDevelop, 0)
        .Boolean(c_pTN_ENV_TiffJpegDevelopUI, m_bTiffJpegDevelopUI, 1)
        .Int(c_pTN_ENV_nTrimTypeIndex, m_nTrimTypeIndex)
        .Int(c_pTN_ENV_nTrimStockIndex, m_nTrimStockIndex)
        .Int(c_pTN_ENV_nTrimRateX, m_nTrimRateX)
        .Int(c_pTN_ENV_nTrimRateY, m_nTrimRateY)
        .Boolean(c_pTN_ENV_bTrimRotate, m_bTrimRotate)
        .Boolean(c_pTN_ENV_bTrimOutputSize, m_bTrimOutputSize)
        .Then([this](KroZIniFileIOSection const* s) { ReadExactly(s, c_pTN_ENV_FileDlgPos, m_FileDlgPos); })
        .Enum(c_pTN_ENV_FileDlgListType, m_FileDlgListType, Tables::s_FileDlgListTypeTable)
        .Text(c_pTN_ENV_strAreaA, m_strAreaA)
        .Int(c_pTN_ENV_nIndexAreaB, m_nIndexAreaB)
        .Int(c_pTN_ENV_nDigitAreaC, m_nDigitAreaC)
        .Int(c_pTN_ENV_nStartNumAreaC, m_nStartNumAreaC)
        .Int(c_pTN_ENV_nExtensionMode, m_nExtensionMode)
        .Int(c_pTN_ENV_nAction4SameName, m_nAction4SameName)
        .Then([this](KroZIniFileIOSection const* s) { ReadDebugMode(s); })
        .Unsigned(c_pTN_ENV_uDebugFlag, m_uDebugFlag)
        .Int(c_pTN_ENV_nCustomID, m_nCustomID);
    m_rctMainFrame = ReadRect(reader, c_pAPP_ENV_rctMainFrame);
    m_rctMainDialog = ReadRect(reader, c_pAPP_ENV_rctMainDialog);
    int32_t floatWidth = 0;
    int32_t floatHeight = 0;
    reader.Int(c_pAPP_ENV_nWidthAltControl, m_nWidthAltControl, 0)
        .Int(c_pAPP_ENV_nWidthAltControlFloat, floatWidth, 0)
        .Int(c_pAPP_ENV_nHeightAltControlFloat, floatHeight, 0);
    m_nWidthAltControlFloat = floatWidth;
    m_nHeightAltControlFloat = floatHeight;
    m_rctCombinationDialog = ReadRect(reader, c_pAPP_ENV_rctCombinationDialog);
    reader.Int(c_pAPP_ENV_nHorzSplitBarThumbnailLine, m_nHorzSplitBarThumbnailLine, 2)
        .Boolean(c_pAPP_END_bMainFrameMaximized, m_bMainFrameMaximized, 0)
        .Int(c_pAPP_ENV_rctHistMode, m_nHistMode, 0)
        .Int(c_pAPP_ENV_rctHistSliderPos, m_nHistSliderPos, 10)
        .Boolean(c_pAPP_ENV_bHistDialogShow, m_bHistDialogShow)
        .Int(c_pAPP_ENV_modExifInfoDialog, m_nModeExifInfoDialog, 0)
        .Then([this](KroZIniFileIOSection const* s) { ReadColumnExifInfoDialog(s); })
        .PathAlways(c_pAPP_ENV_selectedSkinFile, m_SelectedSkinFile)
        .Then([this](KroZIniFileIOSection const* s) { ReadFrameSizes(s); })
        .Boolean(c_pAPP_ENV_bDisableLiveResizing, m_bDisableLiveResizing)
        .Boolean(c_pAPP_ENV_bTransparentFloatingWindow, m_bTransparentFloatingWindow)
        .Int(c_pAPP_ENV_displayProfileType, m_nDisplayProfileType)
        .PathAlways(c_pAPP_ENV_selectedDisplayProfileSystem, m_SelectedDisplayProfileSystem)
        .PathAlways(c_pAPP_ENV_selectedDisplayProfileFile, m_SelectedDisplayProfileFile)
        .Unsigned(c_pAPP_ENV_patchFlag, m_uPatchFlag)
        .Text(c_pAPP_ENV_NetworkDevelopSetting, m_strNetworkDevelopSetting)
        .Boolean(c_pAPP_ENV_EnableBatchDevelop, m_bEnableBatchDevelop, 0)
        .Then([this](KroZIniFileIOSection const* s) { KroGEnvironmentWndPos::ReadSectionMisc(s); })
        .Int(c_pTN_ENV_nSortKey, m_nSortKey)
        .Enum(c_pTN_ENV_PixelSizeType, m_PixelSizeType, Tables::s_PixelSizeTypeEnumTable)
        .Text(c_pApp_ENV_MarineURLLocal, m_strMarineURLLocal)
        .Text(c_pApp_ENV_MarineURLWeb, m_strMarineURLWeb)
        .Then([this](KroZIniFileIOSection const* s) {
            ReadByteList(s, c_pAPP_ENV_ExpandExifList, m_ExpandExifList);
            ReadByteList(s, c_pAPP_ENV_cExpandDefaultExifList, m_ExpandDefaultExifList);
            ReadSectionTemplate(1, s);
            ReadSectionTemplate(0, s);
        })
        .Boolean(c_pAPP_ENV_DefaultParamFirstSet, m_bDefaultParamFirstSet)
        .Then([this](KroZIniFileIOSection const* s) { ReadSectionLensInfo(s); });
    return KROZ_OK;
}
