#include "KroZTiffExifBasicFunctions.h"

#include "CalendarTime.h"
#include "KroZString.h"

#include <cstdlib>
#include <cstring>

namespace {

uint64_t ReadUnsigned(void const* pSrc, int bytes, uint8_t bBigEndian)
{
    auto const* p = static_cast<uint8_t const*>(pSrc);
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        int const at = bBigEndian != 0 ? i : bytes - 1 - i;
        value = (value << 8) | p[at];
    }
    return value;
}

void WriteUnsigned(void* pDst, uint64_t value, int bytes, uint8_t bBigEndian)
{
    auto* p = static_cast<uint8_t*>(pDst);
    for (int i = 0; i < bytes; ++i) {
        int const at = bBigEndian != 0 ? bytes - 1 - i : i;
        p[at] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// A decimal number at a fixed position of a date text as atoi reads it (leading blanks and a
// sign allowed, stops at the first other character, 0 without digits); positions past the end
// of the text read as empty.
int FieldAt(char const* text, std::size_t length, std::size_t position, std::size_t width)
{
    if (position >= length) {
        return 0;
    }
    char field[8] = {};
    std::size_t const n = std::min(width, length - position);
    std::memcpy(field, text + position, n);
    return std::atoi(field);
}

// Local time of the value broken down; false when it has no local-time form.
bool LocalFields(std::time_t value, CalendarFields* pFields)
{
    return LocalCalendarFromSeconds(static_cast<int64_t>(value), *pFields);
}

// The value of a local wall-clock reading taken as standard time (out-of-range fields carry
// over); -1 when it names no representable instant.
std::time_t StandardTimeValue(CalendarFields const& fields)
{
    int64_t seconds = 0;
    int64_t offset = 0;
    return SecondsFromLocalCalendar(fields, 0, seconds, offset) ? static_cast<std::time_t>(seconds) : std::time_t(-1);
}

// "%Y:%m:%d %H:%M:%S" as strftime writes it (the year unpadded).
void SetExifText(KroZString* pOut, std::time_t value)
{
    CalendarFields fields{};
    if (!LocalFields(value, &fields)) {
        return;
    }
    pOut->Format("%d:%02d:%02d %02d:%02d:%02d", fields.year, fields.month, fields.day, fields.hour, fields.minute,
                 fields.second);
}

} // namespace

uint16_t KroZTiffExifBasicFunctions::Cnv_ShortToINT16U(void const* pSrc, uint8_t bBigEndian)
{
    return static_cast<uint16_t>(ReadUnsigned(pSrc, 2, bBigEndian));
}

uint32_t KroZTiffExifBasicFunctions::Cnv_LongToINT32U(void const* pSrc, uint8_t bBigEndian)
{
    return static_cast<uint32_t>(ReadUnsigned(pSrc, 4, bBigEndian));
}

float KroZTiffExifBasicFunctions::Cnv_FloatToFLT32(void const* pSrc, uint8_t bBigEndian)
{
    uint32_t const bits = Cnv_LongToINT32U(pSrc, bBigEndian);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double KroZTiffExifBasicFunctions::Cnv_DoubleToFLT64(void const* pSrc, uint8_t bBigEndian)
{
    uint64_t const bits = ReadUnsigned(pSrc, 8, bBigEndian);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void KroZTiffExifBasicFunctions::Cnv_INT16UToShort(void* pDst, uint16_t value, uint8_t bBigEndian)
{
    WriteUnsigned(pDst, value, 2, bBigEndian);
}

void KroZTiffExifBasicFunctions::Cnv_INT32UToLong(void* pDst, uint32_t value, uint8_t bBigEndian)
{
    WriteUnsigned(pDst, value, 4, bBigEndian);
}

void KroZTiffExifBasicFunctions::Cnv_FLT32ToFloat(void* pDst, float value, uint8_t bBigEndian)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteUnsigned(pDst, bits, 4, bBigEndian);
}

void KroZTiffExifBasicFunctions::Cnv_FLT64ToDouble(void* pDst, double value, uint8_t bBigEndian)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteUnsigned(pDst, bits, 8, bBigEndian);
}

void KroZTiffExifBasicFunctions::TimeToExifString(KroZString* pOut, std::time_t value)
{
    pOut->Empty();
    SetExifText(pOut, value);
}

std::time_t KroZTiffExifBasicFunctions::ExifStringToTime(KroZString const& text)
{
    char const* p = text;
    std::size_t const length = p != nullptr ? std::strlen(p) : 0;
    CalendarFields const fields{FieldAt(p, length, 0, 4), FieldAt(p, length, 5, 2), FieldAt(p, length, 8, 2),
                                FieldAt(p, length, 11, 2), FieldAt(p, length, 14, 2), FieldAt(p, length, 17, 2)};
    return StandardTimeValue(fields);  // the text is taken as standard time
}

void KroZTiffExifBasicFunctions::TimeToIPTCIIMString(KroZString* pDate, KroZString* pTime, std::time_t value)
{
    CalendarFields fields{};
    if (!LocalFields(value, &fields)) {
        return;
    }
    pDate->Format("%d%02d%02d", fields.year, fields.month, fields.day);
    // The zone designator is a fixed +0000 whatever the local zone.
    pTime->Format("%02d%02d%02d+0000", fields.hour, fields.minute, fields.second);
}

std::time_t KroZTiffExifBasicFunctions::IPTCIIMStringToTime(uint8_t const* pDate, int32_t dateLength,
                                                            uint8_t const* pTime, int32_t timeLength)
{
    // Each field is taken as text of at most 255 bytes, as it stands in the record (no NUL).
    constexpr int32_t kMaxField = 255;
    // Every broken-down field starts at 0: year 1900, January, day 0.
    CalendarFields fields{1900, 1, 0, 0, 0, 0};
    long zoneOffset = 0;
    if (pDate != nullptr && dateLength >= 8) {
        auto const* date = reinterpret_cast<char const*>(pDate);
        std::size_t const n = static_cast<std::size_t>(std::min(dateLength, kMaxField));
        fields.year = FieldAt(date, n, 0, 4);
        fields.month = FieldAt(date, n, 4, 2);
        fields.day = FieldAt(date, n, 6, 2);
    }
    if (pTime != nullptr && timeLength >= 11) {
        auto const* time = reinterpret_cast<char const*>(pTime);
        std::size_t const n = static_cast<std::size_t>(std::min(timeLength, kMaxField));
        fields.hour = FieldAt(time, n, 0, 2);
        fields.minute = FieldAt(time, n, 2, 2);
        fields.second = FieldAt(time, n, 4, 2);
        long const zone = FieldAt(time, n, 7, 2) * 3600L + FieldAt(time, n, 9, 2) * 60L;
        if (time[6] == '+') {
            zoneOffset = zone;
        } else if (time[6] == '-') {
            zoneOffset = -zone;
        }
    }
    return StandardTimeValue(fields) + zoneOffset;
}

void KroZTiffExifBasicFunctions::TimeToIPTCXMPString(KroZString* pOut, std::time_t value)
{
    pOut->Empty();
    SetExifText(pOut, value);
}
