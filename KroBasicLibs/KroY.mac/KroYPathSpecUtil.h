#pragma once
// Static file-system utilities on path specifications, and the record in which a path is
// written into settings text: a tag character, three length characters (length / 256 as a digit
// or capital letter, then two upper-case hexadecimal digits) and that many bytes of text.
#include <cstdint>
#include "KroZString.h"

class KroYPathSpecUtil {
public:
    enum : int { SERIALIZE_MAX_BYTES = 9215 };  // the largest length whose high part is 'Z'

    // The record, in the text's code page; empty when the text is empty or too long.
    static KroZString CreateSerializeString(unsigned char tag, KroZString& text);

    // One record read from a run of records.
    enum _RECORD_STATUS : int16_t {
        RECORD_OK = 0,
        RECORD_BAD_TAG = 1,   // the tag is not '0' or '1'
        RECORD_OVERRUN = 2,   // the length runs past the end of the text
    };
    struct _RECORD {
        char tag;
        int32_t length;
        char const* payload;
    };
    // Reads the record at *cursor (within the end) and moves *cursor past it on success.
    static _RECORD_STATUS ReadSerializeRecord(char const** cursor, char const* end, _RECORD* record);
};
