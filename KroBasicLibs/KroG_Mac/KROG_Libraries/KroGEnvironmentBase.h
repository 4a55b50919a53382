#pragma once
// The scope of the environment's enumeration types. No data: the environment, its window
// layout and its key assignment derive from it to use the types unqualified.

#include <cstdint>

class KroGEnvironmentBase {
public:
    enum FILE_TYPE : int32_t {
        EXIF_TIFF = 0,
        TIFF8 = 1,
        TIFF16 = 2,
        EXIF_JPEG422 = 3,
        EXIF_JPEG420 = 4,
        JFIF444 = 5,
        TIFF8LZW = 6,
        TIFF16LZW = 7,
        TIFF8LZWPREDICTION = 8,
        TIFF16LZWPREDICTION = 9,
        TYPE_JPEG = 4096,
        TYPE_TIFF = 4097,
        FILE_TYPE_NONE = -1,
    };
    enum ROTATION_TYPE : int32_t { SAVE2QMD = 0, SAVE2EXIF = 1 };
    enum ONECLICK_WB_TYPE : int32_t { ONECLICK_WB_ALL = 0, ONECLICK_WB_GRADUALLY = 1 };
    enum FILEACCESS_RESTRICT : int32_t { FILEACCESS_RESTRICT_NONE = 0, FILEACCESS_RESTRICT_ENABLE = 1 };
    enum RESULT_FOLDER : int32_t {
        RESULT_FOLDER_SAME = 0,
        RESULT_FOLDER_RELATIVE = 1,
        RESULT_FOLDER_ABSOLUTE = 2,
        RESULT_FOLDER_PREVIOUS = 3,
    };
    enum PIXEL_SIZE_TYPE : int32_t { PIXEL_SIZE_DIRECT = 0, PIXEL_SIZE_FRAME = 1 };
    enum RESULT_FILE : int32_t {
        RESULT_FILE_AUTO_EXPAND = 0,
        RESULT_FILE_CONFIRM = 1,
        RESULT_FILE_OVERWRITE = 2,
        RESULT_FILE_SKIP = 3,
    };
    enum SAVE_COLOR_SPACE : int32_t {
        COLOR_SPACE_PARAM = 0,
        COLOR_SPACE_SRGB = 1,
        COLOR_SPACE_ADOBE_RGB = 2,
        COLOR_SPACE_ICC_PROFILE = 3,
    };
    enum DVS_VIEW_MODE : int32_t {
        VIEW_MODE_UNDEFINED = -1,
        VIEW_MODE_THUMBNAIL = 0,
        VIEW_MODE_COMBINATION = 1,
        VIEW_MODE_PREVIEW = 2,
    };
    enum TOOLTIP_TYPE : int32_t { TTT_NORMAL = 0, TTT_NOINFO = 1, TTT_NONE = 2 };
    enum FOLDEROPEN_DISPMODE : int32_t {
        FOLDEROPEN_NOCHANGE = 0,
        FOLDEROPEN_THUMBNAIL = 1,
        FOLDEROPEN_COMBINATION = 2,
    };
    enum FILE_DLG_LIST_TYPE : int32_t { LIST_TYPE_ICON = 0, LIST_TYPE_NAME = 1, LIST_TYPE_DETAIL = 2 };

    // Dialog slots of the window layout.
    enum DLG_INDEX : int32_t {
        DLG_INDEX_NONE = -1,
        // Bits 1 and 2 of this slot's tag follow the display type.
        DLG_INDEX_DISPLAY_TYPE = 20,
        DLG_INDEX_NUM = 79,
    };

    // Assignable functions and keys, in the user interface's codes.
    enum FUNCTION : int32_t {
        FUNCTION_NONE = -1,
        FUNCTION_NUM = 1000,
        FUNCTION_MESSAGE_FIRST = 20000,
        FUNCTION_MESSAGE_LAST = 29999,
    };
    enum FUNCTION_KEY : int32_t { FUNCTION_KEY_NONE = -1, FUNCTION_KEY_NUM = 1000 };

    enum USM_FOR : int32_t { USM_FOR_PRINTING = 0, USM_FOR_BATCH_DEVELOPING = 1, USM_FOR_NUM = 2 };

    enum ETemplateGoseiType : int32_t { TEMPLATE_GOSEI_0 = 0, TEMPLATE_GOSEI_1 = 1 };

    // Which output type a description or file kind is about.
    enum FMT_INFO_TYPE : int32_t {
        FMT_INFO_DEVELOP = 0,
        FMT_INFO_SAVE = 1,
        FMT_INFO_JPEG = 2,
        FMT_INFO_TIFF = 3,
    };
};
