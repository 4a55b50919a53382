#include "KroGEnvironmentEnumTable.h"

#include <initializer_list>
#include <mutex>

#include "KroGStringTable.h"
#include "KroZStatus.h"

namespace {
using Entry = KroZInitFileIOTypeDefine::_ENUM_TABLE;
using S = KroGStringTable;

// Sizes include the closing entry (null name, -1).
Entry g_FileType[13];
Entry g_RotationType[3];
Entry g_FileAccessMethod[5];
Entry g_FileAccessRestrict[3];
Entry g_OneClickWBType[3];
Entry g_ResultFolderType[5];
Entry g_PixelSizeType[3];
Entry g_ResultFile[5];
Entry g_FileDlgListType[4];
Entry g_SaveColorSpace[5];
Entry g_ViewMode[5];
Entry g_ToolTipType[4];
Entry g_FolderOpenDispMode[4];
Entry g_AWBCalcType[5];

// Copies the rows and closes the table; the table holds one entry more than the rows.
void Fill(Entry* table, std::initializer_list<Entry> rows)
{
    Entry* out = table;
    for (Entry const& row : rows)
        *out++ = row;
    *out = {nullptr, -1};
}

void FillAll()
{
    // Several names differ from their members and from what a reader would guess; they are the
    // stored form and stay as they are ("GRTADUALLY", 6 "TIFF8LZWNOPREDICTION" beside 8 "TIFF8LZW").
    Fill(g_FileType, {{S::c_pET_ENV_FileType_EXIF_TIFF, 0},
                      {S::c_pET_ENV_FileType_TIFF8, 1},
                      {S::c_pET_ENV_FileType_TIFF16, 2},
                      {S::c_pET_ENV_FileType_EXIF_JPEG422, 3},
                      {S::c_pET_ENV_FileType_EXIF_JPEG420, 4},
                      {S::c_pET_ENV_FileType_JFIF444, 5},
                      {S::c_pET_ENV_FileType_TYPE_JPEG, 4096},
                      {S::c_pET_ENV_FileType_TYPE_TIFF, 4097},
                      {S::c_pET_ENV_FileType_TIFF8LZW, 6},
                      {S::c_pET_ENV_FileType_TIFF16LZW, 7},
                      {S::c_pET_ENV_FileType_TIFF8LZWPREDICTION, 8},
                      {S::c_pET_ENV_FileType_TIFF16LZWPREDICTION, 9}});
    Fill(g_RotationType, {{S::c_pET_ENV_RotationType_SAVE2QMD, 0}, {S::c_pET_ENV_RotationType_SAVE2EXIF, 1}});
    Fill(g_FileAccessMethod, {{S::c_pET_ENV_FileAccessMethod_STREAM, 0},
                              {S::c_pET_ENV_FileAccessMethod_NORMAL, 1},
                              {S::c_pET_ENV_FileAccessMethod_ASYNC, 2},
                              {S::c_pET_ENV_FileAccessMethod_MEMORYMAPPED, 3}});
    Fill(g_FileAccessRestrict,
         {{S::c_pET_ENV_FileAccessRestrict_NONE, 0}, {S::c_pET_ENV_FileAccessRestrict_ENABLE, 1}});
    Fill(g_OneClickWBType, {{S::c_pET_ENV_OneClickWBType_ALL, 0}, {S::c_pET_ENV_OneClickWBType_GRTADUALLY, 1}});
    Fill(g_ResultFolderType, {{S::c_pET_ENV_ResultFolderType_Same, 0},
                              {S::c_pET_ENV_ResultFolderType_Relative, 1},
                              {S::c_pET_ENV_ResultFolderType_Absolute, 2},
                              {S::c_pET_ENV_ResultFolderType_Previous, 3}});
    Fill(g_PixelSizeType, {{S::c_pET_ENV_PixelSizeType_Direct, 0}, {S::c_pET_ENV_PixelSizeType_Frame, 1}});
    Fill(g_ResultFile, {{S::c_pET_ENV_ResultFile_AutoExpand, 0},
                        {S::c_pET_ENV_ResultFile_Confirm, 1},
                        {S::c_pET_ENV_ResultFile_Overwrite, 2},
                        {S::c_pET_ENV_ResultFile_Skip, 3}});
    Fill(g_FileDlgListType,
         {{S::c_pET_ENV_ListType_Icon, 0}, {S::c_pET_ENV_ListType_Name, 1}, {S::c_pET_ENV_ListType_Detail, 2}});
    Fill(g_SaveColorSpace, {{S::c_pET_ENV_ColorSpace_Param, 0},
                            {S::c_pET_ENV_ColorSpace_sRGB, 1},
                            {S::c_pET_ENV_ColorSpace_AdobeRGB, 2},
                            {S::c_pET_ENV_ColorSpace_ICCProfile, 3}});
    // The first entry names -1, the closing entry's value too: the end is told by the null name.
    Fill(g_ViewMode, {{S::c_pET_ENV_ViewMode_Undefined, -1},
                      {S::c_pET_ENV_ViewMode_Thumbnail, 0},
                      {S::c_pET_ENV_ViewMode_Combination, 1},
                      {S::c_pET_ENV_ViewMode_Preview, 2}});
    Fill(g_ToolTipType, {{S::c_pAPP_ENV_ToolTipType_Normal, 0},
                         {S::c_pAPP_ENV_ToolTipType_NoInfo, 1},
                         {S::c_pAPP_ENV_ToolTipType_None, 2}});
    Fill(g_FolderOpenDispMode, {{S::c_pAPP_ENV_FolderOpenDispMode_NoChange, 0},
                                {S::c_pAPP_ENV_FolderOpenDispMode_Thumbnail, 1},
                                {S::c_pAPP_ENV_FolderOpenDispMode_Combination, 2}});
    Fill(g_AWBCalcType, {{S::c_pET_ENV_AWBCalcType_AWBCALC0, 0},
                         {S::c_pET_ENV_AWBCalcType_AWBCALC1, 1},
                         {S::c_pET_ENV_AWBCalcType_AWBCALC_K0, 2},
                         {S::c_pET_ENV_AWBCalcType_AWBSCANCALC_K0, 3}});
}
}

using T = KroGEnvironmentEnumTable;

Entry const* const T::s_FileTypeEnumTable = g_FileType;
Entry const* const T::s_RotationTypeEnumTable = g_RotationType;
Entry const* const T::s_FileAccessMethodEnumTable = g_FileAccessMethod;
Entry const* const T::s_FileAccessRestrictEnumTable = g_FileAccessRestrict;
Entry const* const T::s_OneClickWBTypeEnumTable = g_OneClickWBType;
Entry const* const T::s_ResultFolderTypeEnumTable = g_ResultFolderType;
Entry const* const T::s_PixelSizeTypeEnumTable = g_PixelSizeType;
Entry const* const T::s_ResultFileEnumTable = g_ResultFile;
Entry const* const T::s_FileDlgListTypeTable = g_FileDlgListType;
Entry const* const T::s_SaveColorSpaceEnumTable = g_SaveColorSpace;
Entry const* const T::s_ViewModeEnumTable = g_ViewMode;
Entry const* const T::s_ToolTipTypeEnumTable = g_ToolTipType;
Entry const* const T::s_FolderOpenDispModeTable = g_FolderOpenDispMode;
Entry const* const T::s_AWBCalcTypeEnumTable = g_AWBCalcType;

void KroGEnvironmentEnumTable::Init()
{
    static std::once_flag filled;
    std::call_once(filled, FillAll);
}

char const* KroGEnvironmentEnumTable::SearchEnumName(_ENUM_TABLE const* table, int32_t value)
{
    Init();
    for (; table != nullptr && table->m_pName != nullptr; ++table) {
        if (table->m_nValue == value)
            return table->m_pName;
    }
    return nullptr;
}

int16_t KroGEnvironmentEnumTable::SetEnum(KroZIniFileIOSection& section, char const* key, int32_t value,
                                          _ENUM_TABLE const* table)
{
    char const* name = SearchEnumName(table, value);
    if (name == nullptr)
        return KROZ_ERR_FAILED;
    return section.SetItem(key, name, -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
}
