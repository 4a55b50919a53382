#pragma once
// Types shared by the TIFF/EXIF classes: field types, tag-name tables, the on-disk directory
// entry and the EXIF orientations.

#include <cstdint>

class KroZTiffExifTypeDefine {
public:
    // TIFF field types (the spelling is the engine's). 0 and codes above 13 are invalid.
    enum _FiledType : int32_t {
        FIELD_BYTE = 1,
        FIELD_ASCII = 2,
        FIELD_SHORT = 3,
        FIELD_LONG = 4,
        FIELD_RATIONAL = 5,
        FIELD_SBYTE = 6,
        FIELD_UNDEFINED = 7,
        FIELD_SSHORT = 8,
        FIELD_SLONG = 9,
        FIELD_SRATIONAL = 10,
        FIELD_FLOAT = 11,
        FIELD_DOUBLE = 12,
        FIELD_IFD = 13,
    };

    // One row of a tag-name table; a table ends with a row whose number is 0.
    struct _TAG_STRING_TBL {
        uint16_t nTag;
        char const* pString;
    };

    // A 12-byte directory entry exactly as stored, every field in the file's byte order. The
    // value field holds the value itself when it takes at most 4 bytes (left-justified, rest
    // zero), else the value's offset from the TIFF header.
    struct _KROZTIFFEXIF_IFDENTRY {
        uint8_t Tag[2];
        uint8_t Type[2];
        uint8_t Count[4];
        uint8_t Value[4];
    };
    static_assert(sizeof(_KROZTIFFEXIF_IFDENTRY) == 12, "a directory entry is 12 bytes");

    // The eight EXIF orientations (tag 274): how the stored image is turned to be shown upright.
    enum _ORIENTATION : int32_t {
        ORIENTATION_TOPLEFT_TO_TOPRIGHT = 1,
        ORIENTATION_TOPRIGHT_TO_TOPLEFT = 2,
        ORIENTATION_BOTTOMRIGHT_TO_BOTTOMLEFT = 3,
        ORIENTATION_BOTTOMLEFT_TO_BOTTOMRIGHT = 4,
        ORIENTATION_TOPLEFT_TO_BOTTOMLEFT = 5,
        ORIENTATION_TOPRIGHT_TO_BOTTOMRIGHT = 6,
        ORIENTATION_BOTTOMRIGHT_TO_TOPRIGHT = 7,
        ORIENTATION_BOTTOMLEFT_TO_TOPLEFT = 8,
    };

    // The colour space an image's pixels are stored in (EXIF ColorSpace and its interoperability
    // index: 1 sRGB, 2 Adobe RGB).
    enum _COLORSPACE : int32_t {
        COLORSPACE_SRGB = 1,
        COLORSPACE_ADOBERGB = 2,
    };

    // Fields of the EXIF Flash value: bits 3 and 4, bit 5, bit 6.
    enum _EXIF_FLASH_STORBEMODE : int32_t {
        EXIF_FLASH_STORBEMODE_UNKNOWN = 0,
        EXIF_FLASH_STORBEMODE_FIRING = 1,
        EXIF_FLASH_STORBEMODE_SUPPRESSION = 2,
        EXIF_FLASH_STORBEMODE_AUTO = 3,
    };
    enum _EXIF_FLASH_STORBEEXIST : int32_t {
        EXIF_FLASH_STORBEEXIST_PRESENT = 0,
        EXIF_FLASH_STORBEEXIST_NONE = 1,
    };
    enum _EXIF_FLASH_REDEYE : int32_t {
        EXIF_FLASH_REDEYE_NONE = 0,
        EXIF_FLASH_REDEYE_SUPPORTED = 1,
    };

    // Character codes of the EXIF user comment; AUTO picks ASCII for printable text, else
    // UNDEFINED.
    enum _CCODE : int32_t {
        CCODE_UNDEFINED = 0,
        CCODE_ASCII = 1,
        CCODE_JIS = 2,
        CCODE_UNICODE = 3,
        CCODE_AUTO = 32,
    };

    // Multi-picture index layouts: a primary image alone, or with one large thumbnail.
    enum _WRITE_BASELINEMPF_TYPE : int32_t {
        WRITE_BASELINEMPF_PRIMARY = 0,
        WRITE_BASELINEMPF_LARGETHUMBNAIL1 = 1,
        WRITE_BASELINEMPF_LARGETHUMBNAIL2 = 2,
    };

    // The colour of a 2 x 2 colour-filter pattern's cells, named by the top-left one (row order).
    enum _TOPLEFTCOLOR : int32_t {
        TOPLEFTCOLOR_RGGB = 0,
        TOPLEFTCOLOR_GRBG = 1,
        TOPLEFTCOLOR_GBRG = 2,
        TOPLEFTCOLOR_BGGR = 3,
        TOPLEFTCOLOR_CMYG = 4,
        TOPLEFTCOLOR_MCGY = 5,
        TOPLEFTCOLOR_YGCM = 6,
        TOPLEFTCOLOR_GYMC = 7,
        TOPLEFTCOLOR_CYMG = 8,
        TOPLEFTCOLOR_YCGM = 9,
        TOPLEFTCOLOR_MGCY = 10,
        TOPLEFTCOLOR_GMYC = 11,
    };
};
