#pragma once
// The engine's date and time: seconds since 1970-01-01 00:00:00 UTC, set from the clock, a file's
// modification time or calendar fields, and read back as local calendar fields or text.
//
// The value is held in 64 bits, so dates after January 2038 neither wrap nor fail. An object is
// used by one thread at a time.

#include <cstdint>

#include "KroZString.h"

class KroZFileFormat;
class KroZProgress;

class KroZDateTime {
public:
    // Daylight-saving switch of SetTime; any other value lets the system decide.
    enum _ISDST : int32_t {
        ISDST_STANDARD = 0,
        ISDST_DAYLIGHT = 1,
        ISDST_AUTO = -1,
    };

    KroZDateTime();  // invalid (-1)

    int16_t SetNow();
    // -1, value unchanged, when the file's status cannot be read.
    int16_t SetFileLastModifiedDateTime(char const* path);
    // Takes the fields as UTC: the local conversion is corrected by the offset of local time at
    // that very date, so the season of the present moment does not matter. A date at or before
    // the epoch gets no correction. -1 when the time cannot be represented (the value is then
    // invalid).
    int16_t SetTime(int year, int month, int day, int hour, int minute, int second, _ISDST dst);
    // Local calendar fields (month 1-12); each pointer may be null. -1, outputs untouched, when
    // the value is invalid or cannot be converted.
    int16_t GetTime(int* pYear, int* pMonth, int* pDay, int* pHour, int* pMinute, int* pSecond) const;
    // The six fields (year first) through the format, "%04d/%02d/%02d %02d:%02d:%02d" when it is
    // null; "Invalid" for an invalid value.
    KroZString FormatString(void const* format) const;

    // The 16-byte container record: version 1, the seconds as a signed 32-bit word, 8 zero bytes.
    // A value that does not fit the 32-bit word is refused with -10002 rather than cut.
    int16_t WriteTo(KroZFileFormat* pFile, KroZProgress* pProgress);
    // -10708, value unchanged, for a version other than 1. Words written on a processor of the
    // other byte order are swapped.
    int16_t ReadFrom(KroZFileFormat* pFile, KroZProgress* pProgress);

    // Seconds since the epoch; -1 when invalid.
    int64_t GetSeconds() const { return m_Time; }

private:
    int64_t m_Time;
};
