#include "KroYDateTime.h"

#include "FileManager.h"
#include "KroYPathSpecA.h"
#include "KroZString.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A field value that fits no record field, so every validity check refuses it.
constexpr int8_t kOutOfRange = INT8_MIN;

// File dates count seconds from 1904-01-01 00:00:00 UTC; absolute times from 2001-01-01 GMT.
constexpr double kSeconds1904To2001 = 3061152000.0;

int8_t Field8(int value)
{
    return value >= INT8_MIN && value <= INT8_MAX ? int8_t(value) : kOutOfRange;
}

// atoi of the width bytes at the position; positions past the end read as empty.
int PieceAt(char const* text, size_t length, size_t position, size_t width)
{
    if (position >= length) {
        return 0;
    }
    char piece[8] = {};
    std::memcpy(piece, text + position, std::min(width, length - position));
    return std::atoi(piece);
}

} // namespace

KroYDateTime::KroYDateTime() : m_Date{} {}

KroYDateTime::KroYDateTime(int year, int month, int day, int hour, int minute, int second) : m_Date{}
{
    SetDateTime(year, month, day, hour, minute, second);
}

KroYDateTime::KroYDateTime(tm const& fields) : m_Date{}
{
    SetDateTime(fields);
}

KroYDateTime& KroYDateTime::operator=(tm const& fields)
{
    SetDateTime(fields);
    return *this;
}

bool KroYDateTime::SetDateTime(KroYDateTime const& other)
{
    m_Date = other.m_Date;
    return IsValid();
}

bool KroYDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second)
{
    m_Date.year = year;
    m_Date.month = Field8(month);
    m_Date.day = Field8(day);
    m_Date.hour = Field8(hour);
    m_Date.minute = Field8(minute);
    m_Date.second = second;
    return IsValid();
}

bool KroYDateTime::SetDateTime(CFGregorianDate const& date)
{
    m_Date = date;
    return IsValid();
}

bool KroYDateTime::SetDateTime(tm const& fields)
{
    int year = 0;
    if (__builtin_add_overflow(fields.tm_year, 1900, &year)) {
        m_Date = CFGregorianDate{};
        return false;
    }
    int month = 0;
    if (__builtin_add_overflow(fields.tm_mon, 1, &month)) {
        month = 0;
    }
    return SetDateTime(year, month, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec);
}

bool KroYDateTime::SetDateTime(char const* text)
{
    size_t const length = text != nullptr ? std::strlen(text) : 0;
    return SetDateTime(PieceAt(text, length, 0, 4), PieceAt(text, length, 5, 2), PieceAt(text, length, 8, 2),
                       PieceAt(text, length, 11, 2), PieceAt(text, length, 14, 2), PieceAt(text, length, 17, 2));
}

bool KroYDateTime::SetCurrentTime()
{
    *this = GetCurrentTime();
    return IsValid();
}

bool KroYDateTime::IsValid() const
{
    return CFGregorianDateIsValid(m_Date, kCFGregorianAllUnits) != 0;
}

int KroYDateTime::GetYear() const { return IsValid() ? m_Date.year : -1; }
int KroYDateTime::GetMonth() const { return IsValid() ? m_Date.month : -1; }
int KroYDateTime::GetDay() const { return IsValid() ? m_Date.day : -1; }
int KroYDateTime::GetHour() const { return IsValid() ? m_Date.hour : -1; }
int KroYDateTime::GetMinute() const { return IsValid() ? m_Date.minute : -1; }
int KroYDateTime::GetSecond() const { return IsValid() ? int(m_Date.second) : -1; }

tm KroYDateTime::GetDateTime() const
{
    tm fields{};
    bool const valid = IsValid();
    fields.tm_sec = GetSecond();
    fields.tm_min = GetMinute();
    fields.tm_hour = GetHour();
    fields.tm_mday = GetDay();
    fields.tm_mon = valid ? m_Date.month - 1 : -1;
    fields.tm_year = valid ? m_Date.year - 1900 : -1;
    fields.tm_wday = GetDayOfWeek() - 1;
    fields.tm_yday = GetDayOfYear() - 1;
    fields.tm_isdst = -1;
    return fields;
}

KroYDateTime KroYDateTime::GetCurrentTime()
{
    KroYDateTime now;
    CFTimeZoneRef zone = CFTimeZoneCopyDefault();
    if (zone == nullptr) {
        return now;
    }
    now.m_Date = CFAbsoluteTimeGetGregorianDate(CFAbsoluteTimeGetCurrent(), zone);
    CFRelease(zone);
    return now;
}

KroYDateTime KroYDateTime::GetSystemCurrentTime()
{
    KroYDateTime now;
    now.m_Date = CFAbsoluteTimeGetGregorianDate(CFAbsoluteTimeGetCurrent(), nullptr);
    return now;
}

bool KroYDateTime::operator==(KroYDateTime const& other) const
{
    return m_Date.year == other.m_Date.year && m_Date.month == other.m_Date.month && m_Date.day == other.m_Date.day &&
           m_Date.hour == other.m_Date.hour && m_Date.minute == other.m_Date.minute &&
           m_Date.second == other.m_Date.second;
}

bool KroYDateTime::operator<(KroYDateTime const& other) const
{
    CFGregorianDate const& a = m_Date;
    CFGregorianDate const& b = other.m_Date;
    if (a.year != b.year) {
        return a.year < b.year;
    }
    if (a.month != b.month) {
        return a.month < b.month;
    }
    if (a.day != b.day) {
        return a.day < b.day;
    }
    if (a.hour != b.hour) {
        return a.hour < b.hour;
    }
    if (a.minute != b.minute) {
        return a.minute < b.minute;
    }
    return a.second < b.second;
}

KroYDateTimeSpan KroYDateTime::operator-(KroYDateTime const& other) const
{
    KroYDateTimeSpan span;
    CFTimeZoneRef zone = CFTimeZoneCopyDefault();
    if (zone == nullptr) {
        return span;
    }
    span.SetDateTimeSpan(CFGregorianDateGetAbsoluteTime(m_Date, zone) -
                         CFGregorianDateGetAbsoluteTime(other.m_Date, zone));
    CFRelease(zone);
    return span;
}

int16_t KroYDateTime::Write(KroZString* pText) const
{
    if (pText == nullptr || !IsValid()) {
        return -1;
    }
    pText->Format("%04d:%02d:%02d:%02d:%02d:%02d", m_Date.year, m_Date.month, m_Date.day, m_Date.hour, m_Date.minute,
                  int(m_Date.second));
    return 0;
}

int16_t KroYDateTime::Read(char const* text)
{
    if (text == nullptr) {
        return -1;
    }
    return SetDateTime(text) ? 0 : -1;
}

bool KroYDateTime::GetFileTime(KroYPathSpecA const& path, DATETIME_TYPE kind)
{
    if ((kind & DATETIME_CREATION_AND_MODIFICATION) == 0) {
        return false;
    }
    FSRef ref;
    if (!path.GetFSRef(ref)) {
        return false;
    }
    FSCatalogInfo info;
    if (FSGetCatalogInfo(&ref, kFSCatInfoCreateDate | kFSCatInfoContentMod, &info, nullptr, nullptr) != kFMNoErr) {
        return false;
    }
    UTCDateTime const& date = kind == DATETIME_CREATION ? info.createDate : info.contentModDate;
    CFTimeZoneRef zone = CFTimeZoneCopyDefault();
    if (zone == nullptr) {
        return false;
    }
    // The difference of the two epochs is fixed in UTC; only the result is read as local time.
    m_Date = CFAbsoluteTimeGetGregorianDate(double(date.seconds) - kSeconds1904To2001, zone);
    CFRelease(zone);
    return true;
}

bool KroYDateTime::SetFileTime(KroYPathSpecA const& path, DATETIME_TYPE kind, unsigned char)
{
    if ((kind & DATETIME_MODIFICATION) == 0) {
        return false;
    }
    FSRef ref;
    if (!path.GetFSRef(ref)) {
        return false;
    }
    CFTimeZoneRef zone = CFTimeZoneCopyDefault();
    if (zone == nullptr) {
        return false;
    }
    double const absolute = CFGregorianDateGetAbsoluteTime(m_Date, zone);
    CFRelease(zone);
    double const since1904 = absolute + kSeconds1904To2001;
    if (!(since1904 >= 0.0 && since1904 < 9.0e18)) {
        return false;
    }
    FSCatalogInfo info;
    info.contentModDate.seconds = int64_t(since1904);
    info.contentModDate.nanoseconds = 0;
    return FSSetCatalogInfo(&ref, kFSCatInfoContentMod, &info) == kFMNoErr;
}

int16_t KroYDateTime::SetFileTime(KroZListTemplate<KroYPathSpecA> const&, DATETIME_TYPE, unsigned char)
{
    return -1;
}

KroYDateTime KroYDateTime::operator+(KroYDateTimeSpan const&) const
{
    return KroYDateTime();
}

KroYDateTime KroYDateTime::operator-(KroYDateTimeSpan const&) const
{
    return KroYDateTime();
}

KroYDateTime& KroYDateTime::operator+=(KroYDateTimeSpan)
{
    m_Date = CFGregorianDate{};
    return *this;
}

KroYDateTime& KroYDateTime::operator-=(KroYDateTimeSpan)
{
    m_Date = CFGregorianDate{};
    return *this;
}

KroZString KroYDateTime::Format(char const*) const
{
    return KroZString();
}
