#pragma once
// The name tables of the environment's enumerated settings: the settings file stores every
// enumerated value by name. Readers hand a table to KroZIniFileIOSection::SearchEnum; writers
// look the name up here and fail with -1 for a value the table does not name.
//
// The tables point at the texts of KroGStringTable, which live in another translation unit, so
// they are filled at run time: once, by Init, which every environment's constructor calls. After
// that they never change and any thread may read them.

#include <cstdint>

#include "KroZIniFileIOSection.h"

class KroGEnvironmentEnumTable : public KroZInitFileIOTypeDefine {
public:
    // Fills every table once; safe to call from several threads.
    static void Init();

    static _ENUM_TABLE const* const s_FileTypeEnumTable;
    static _ENUM_TABLE const* const s_RotationTypeEnumTable;
    static _ENUM_TABLE const* const s_FileAccessMethodEnumTable;
    static _ENUM_TABLE const* const s_FileAccessRestrictEnumTable;
    static _ENUM_TABLE const* const s_OneClickWBTypeEnumTable;
    static _ENUM_TABLE const* const s_ResultFolderTypeEnumTable;
    static _ENUM_TABLE const* const s_PixelSizeTypeEnumTable;
    static _ENUM_TABLE const* const s_ResultFileEnumTable;
    static _ENUM_TABLE const* const s_FileDlgListTypeTable;
    static _ENUM_TABLE const* const s_SaveColorSpaceEnumTable;
    static _ENUM_TABLE const* const s_ViewModeEnumTable;
    static _ENUM_TABLE const* const s_ToolTipTypeEnumTable;
    static _ENUM_TABLE const* const s_FolderOpenDispModeTable;
    static _ENUM_TABLE const* const s_AWBCalcTypeEnumTable;

    // The first name the table gives the value, scanning while entries have a name; null when
    // it names no entry with that value.
    static char const* SearchEnumName(_ENUM_TABLE const* table, int32_t value);
    // Stores the value's name under the key; -1, with nothing stored, for an unnamed value.
    static int16_t SetEnum(KroZIniFileIOSection& section, char const* key, int32_t value, _ENUM_TABLE const* table);
};
