#include "KroGEnvironmentEnumTable.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "KroGEnvironmentBase.h"
#include "KroZIniFileIOSection.h"

namespace {

using T = KroGEnvironmentEnumTable;
using Entry = KroZInitFileIOTypeDefine::_ENUM_TABLE;

struct Table {
    char const* label;
    Entry const* table;
    std::vector<std::pair<int, char const*>> rows;
};

std::vector<Table> AllTables()
{
    T::Init();
    return {
        {"FileType",
         T::s_FileTypeEnumTable,
         {{0, "EXIF_TIFFRGB"},
          {1, "TIFFRGB8"},
          {2, "TIFFRGB16"},
          {3, "EXIF_JPEG422"},
          {4, "EXIF_JPEG420"},
          {5, "JFIF444"},
          {4096, "TYPE_JPEG"},
          {4097, "TYPE_TIFF"},
          {6, "TIFF8LZWNOPREDICTION"},
          {7, "TIFF16LZWNOPREDICTION"},
          {8, "TIFF8LZW"},
          {9, "TIFF16LZW"}}},
        {"RotationType", T::s_RotationTypeEnumTable, {{0, "SAVE2QMD"}, {1, "SAVE2TAG"}}},
        {"FileAccessMethod",
         T::s_FileAccessMethodEnumTable,
         {{0, "STREAM"}, {1, "NORMAL"}, {2, "ASYNC"}, {3, "MEMORYMAPPED"}}},
        {"FileAccessRestrict", T::s_FileAccessRestrictEnumTable, {{0, "NONE"}, {1, "ENABLE"}}},
        {"OneClickWBType", T::s_OneClickWBTypeEnumTable, {{0, "ALL"}, {1, "GRTADUALLY"}}},
        {"ResultFolderType",
         T::s_ResultFolderTypeEnumTable,
         {{0, "SAME"}, {1, "RELATIVE"}, {2, "ABSOLUTE"}, {3, "PREVIOUS"}}},
        {"PixelSizeType", T::s_PixelSizeTypeEnumTable, {{0, "DIRECT"}, {1, "FRAME"}}},
        {"ResultFile", T::s_ResultFileEnumTable, {{0, "AUTO_EXPAND"}, {1, "CONFIRM"}, {2, "OVERWRITE"}, {3, "SKIP"}}},
        {"FileDlgListType",
         T::s_FileDlgListTypeTable,
         {{0, "ListTypeIcon"}, {1, "ListTypeName"}, {2, "ListTypeDetail"}}},
        {"SaveColorSpace",
         T::s_SaveColorSpaceEnumTable,
         {{0, "ColorSpaceParam"}, {1, "ColorSpacesRGB"}, {2, "ColorSpaceAdobeRGB"}, {3, "ColorSpaceICCProfile"}}},
        {"ViewMode",
         T::s_ViewModeEnumTable,
         {{-1, "ViewMode_Undefined"},
          {0, "ViewMode_Thumbnail"},
          {1, "ViewMode_Combination"},
          {2, "ViewMode_Preview"}}},
        {"ToolTipType", T::s_ToolTipTypeEnumTable, {{0, "TTT_Normal"}, {1, "TTT_NoInfo"}, {2, "TTT_None"}}},
        {"FolderOpenDispMode",
         T::s_FolderOpenDispModeTable,
         {{0, "FolderOpenDispModeNoChange"},
          {1, "FolderOpenDispModeThumbnail"},
          {2, "FolderOpenDispModeCombination"}}},
        {"AWBCalcType", T::s_AWBCalcTypeEnumTable, {{0, "CALC0"}, {1, "CALC1"}, {2, "CALC_K0"}, {3, "SCANCALC_K0"}}},
    };
}

TEST(KroGEnvironmentEnumTableTest, EveryTableHoldsItsRowsInOrderAndEndsWithANullName)
{
    for (Table const& t : AllTables()) {
        SCOPED_TRACE(t.label);
        size_t i = 0;
        for (; t.table[i].m_pName != nullptr; ++i) {
            ASSERT_LT(i, t.rows.size());
            EXPECT_STREQ(t.table[i].m_pName, t.rows[i].second);
            EXPECT_EQ(t.table[i].m_nValue, t.rows[i].first);
        }
        EXPECT_EQ(i, t.rows.size());
        EXPECT_EQ(t.table[i].m_nValue, -1);
    }
}

TEST(KroGEnvironmentEnumTableTest, EveryNameReadsBackAsItsValueAndEveryValueWritesItsName)
{
    for (Table const& t : AllTables()) {
        SCOPED_TRACE(t.label);
        for (auto const& [value, name] : t.rows) {
            KroZIniFileIOSection section;
            ASSERT_EQ(T::SetEnum(section, "Key", value, t.table), 0);
            KroZString written;
            ASSERT_EQ(section.SearchItem("Key", &written, nullptr), 0);
            EXPECT_STREQ(static_cast<char const*>(written), name);
            int read = 12345;
            EXPECT_EQ(section.SearchEnum("Key", &read, t.table, 1), 1);
            EXPECT_EQ(read, value);
        }
    }
}

TEST(KroGEnvironmentEnumTableTest, NamesReadWithoutCaseButOnlyAsSpelledInTheTable)
{
    T::Init();
    struct Case {
        char const* text;
        Entry const* table;
        int count;
        int value;
    } const cases[] = {
        {"tiff8lzw", T::s_FileTypeEnumTable, 1, 8},
        {"TIFF8LZWNOPREDICTION", T::s_FileTypeEnumTable, 1, 6},
        {"ViewMode_Undefined", T::s_ViewModeEnumTable, 1, -1},
        {"GRTADUALLY", T::s_OneClickWBTypeEnumTable, 1, 1},
        {"GRADUALLY", T::s_OneClickWBTypeEnumTable, 0, 77},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        KroZIniFileIOSection section;
        section.SetItem("Key", c.text, -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
        int value = 77;
        EXPECT_EQ(section.SearchEnum("Key", &value, c.table, 1), c.count);
        EXPECT_EQ(value, c.value);
    }
    // The readers' instances store the table value into the field's own type.
    KroZIniFileIOSection section;
    section.SetItem("FileType", "tiff8lzw", -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
    section.SetItem("ViewMode", "viewmode_undefined", -1, 1, KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
    KroGEnvironmentBase::FILE_TYPE fileType = KroGEnvironmentBase::EXIF_TIFF;
    KroGEnvironmentBase::DVS_VIEW_MODE viewMode = KroGEnvironmentBase::VIEW_MODE_PREVIEW;
    EXPECT_EQ(section.SearchEnum("FileType", &fileType, T::s_FileTypeEnumTable, 1), 1);
    EXPECT_EQ(section.SearchEnum("ViewMode", &viewMode, T::s_ViewModeEnumTable, 1), 1);
    EXPECT_EQ(fileType, KroGEnvironmentBase::TIFF8LZWPREDICTION);
    EXPECT_EQ(viewMode, KroGEnvironmentBase::VIEW_MODE_UNDEFINED);
}

TEST(KroGEnvironmentEnumTableTest, AValueWithoutANameFailsTheWriterAndStoresNothing)
{
    T::Init();
    struct Case {
        Entry const* table;
        int value;
    } const cases[] = {{T::s_ViewModeEnumTable, 3}, {T::s_FileTypeEnumTable, 10}, {T::s_FileTypeEnumTable, -1}};
    for (Case const& c : cases) {
        KroZIniFileIOSection section;
        EXPECT_EQ(T::SetEnum(section, "Key", c.value, c.table), -1);
        EXPECT_EQ(section.GetItemNum(), 0);
        EXPECT_EQ(T::SearchEnumName(c.table, c.value), nullptr);
    }
    EXPECT_STREQ(T::SearchEnumName(T::s_FileTypeEnumTable, 4096), "TYPE_JPEG");
}

TEST(KroGEnvironmentEnumTableConcurrencyTest, TablesFilledFromManyThreadsAtOnceReadTheSame)
{
    std::vector<std::thread> threads;
    std::vector<std::string> names(8);
    for (size_t i = 0; i < names.size(); ++i) {
        threads.emplace_back([&names, i] {
            T::Init();
            char const* name = T::SearchEnumName(T::s_AWBCalcTypeEnumTable, 3);
            names[i] = name != nullptr ? name : "<null>";
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (std::string const& name : names)
        EXPECT_EQ(name, "SCANCALC_K0");
}

}  // namespace
