#include "CalendarTime.h"

#include <cmath>
#include <ctime>
#include <new>

namespace {

bool FieldsFrom(const struct tm& broken, CalendarFields& fields)
{
    int year = 0;
    if (__builtin_add_overflow(broken.tm_year, 1900, &year))
        return false;
    fields = CalendarFields{year, broken.tm_mon + 1, broken.tm_mday, broken.tm_hour, broken.tm_min, broken.tm_sec};
    return true;
}

} // namespace

bool LocalCalendarNow(CalendarFields& fields)
{
    const time_t now = time(nullptr);
    return now != time_t(-1) && LocalCalendarFromSeconds(int64_t(now), fields);
}

bool LocalCalendarFromSeconds(int64_t seconds, CalendarFields& fields)
{
    const time_t value = time_t(seconds);
    struct tm local {};
    return localtime_r(&value, &local) != nullptr && FieldsFrom(local, fields);
}

bool UTCCalendarFromSeconds(int64_t seconds, CalendarFields& fields, int& weekday)
{
    const time_t value = time_t(seconds);
    struct tm utc {};
    if (gmtime_r(&value, &utc) == nullptr || !FieldsFrom(utc, fields))
        return false;
    weekday = utc.tm_wday == 0 ? 7 : utc.tm_wday;
    return true;
}

bool SecondsFromLocalCalendar(const CalendarFields& fields, int isDaylight, int64_t& seconds, int64_t& utcOffset)
{
    struct tm local {};
    if (__builtin_sub_overflow(fields.year, 1900, &local.tm_year) || __builtin_sub_overflow(fields.month, 1, &local.tm_mon))
        return false;
    local.tm_mday = fields.day;
    local.tm_hour = fields.hour;
    local.tm_min = fields.minute;
    local.tm_sec = fields.second;
    local.tm_isdst = isDaylight == 0 || isDaylight == 1 ? isDaylight : -1;
    const time_t value = mktime(&local);
    if (value == time_t(-1))
        return false;
    seconds = int64_t(value);
    // mktime has normalised the fields to the resulting instant, whose offset it reports.
    utcOffset = int64_t(local.tm_gmtoff);
    return true;
}

struct __CFTimeZone : __CFType {};

namespace {

CFGregorianDate DateFrom(const CalendarFields& fields, double fraction)
{
    CFGregorianDate date{};
    date.year = fields.year;
    date.month = int8_t(fields.month);
    date.day = int8_t(fields.day);
    date.hour = int8_t(fields.hour);
    date.minute = int8_t(fields.minute);
    date.second = fields.second + fraction;
    return date;
}

// Days from 1970-01-01 to the civil date (proleptic Gregorian), any month carried into years.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day)
{
    int64_t const shift = month >= 1 ? (month - 1) / 12 : -((12 - month) / 12);
    year += shift;
    month -= shift * 12;
    year -= month <= 2 ? 1 : 0;
    int64_t const era = (year >= 0 ? year : year - 399) / 400;
    int64_t const yoe = year - era * 400;
    int64_t const doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int64_t const doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool IsLeap(int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace

CFAbsoluteTime CFAbsoluteTimeGetCurrent()
{
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return double(now.tv_sec) - kCFAbsoluteTimeIntervalSince1970 + double(now.tv_nsec) / 1e9;
}

CFTimeZoneRef CFTimeZoneCopyDefault()
{
    return new (std::nothrow) __CFTimeZone();
}

CFGregorianDate CFAbsoluteTimeGetGregorianDate(CFAbsoluteTime at, CFTimeZoneRef tz)
{
    double const unix = at + kCFAbsoluteTimeIntervalSince1970;
    if (!(unix > -9.0e15 && unix < 9.0e15))
        return CFGregorianDate{};
    double const whole = std::floor(unix);
    CalendarFields fields{};
    int weekday = 0;
    bool const ok = tz != nullptr ? LocalCalendarFromSeconds(int64_t(whole), fields)
                                  : UTCCalendarFromSeconds(int64_t(whole), fields, weekday);
    return ok ? DateFrom(fields, unix - whole) : CFGregorianDate{};
}

CFAbsoluteTime CFGregorianDateGetAbsoluteTime(CFGregorianDate date, CFTimeZoneRef tz)
{
    if (!std::isfinite(date.second))
        return std::nan("");
    double const whole = std::floor(date.second);
    double const fraction = date.second - whole;
    if (tz == nullptr) {
        double const seconds = double(DaysFromCivil(date.year, date.month, date.day)) * 86400.0 + date.hour * 3600.0 +
                               date.minute * 60.0 + date.second;
        return seconds - kCFAbsoluteTimeIntervalSince1970;
    }
    if (!(whole > -2.0e9 && whole < 2.0e9))
        return std::nan("");
    CalendarFields fields{date.year, date.month, date.day, date.hour, date.minute, int(whole)};
    int64_t seconds = 0;
    int64_t offset = 0;
    if (!SecondsFromLocalCalendar(fields, -1, seconds, offset))
        return std::nan("");
    return double(seconds) - kCFAbsoluteTimeIntervalSince1970 + fraction;
}

Boolean CFGregorianDateIsValid(CFGregorianDate date, CFOptionFlags unitFlags)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if ((unitFlags & kCFGregorianUnitsMonths) && (date.month < 1 || date.month > 12))
        return false;
    if (unitFlags & kCFGregorianUnitsDays) {
        if (date.month < 1 || date.month > 12 || date.day < 1)
            return false;
        int const last = date.month == 2 && IsLeap(date.year) ? 29 : kDays[date.month - 1];
        if (date.day > last)
            return false;
    }
    if ((unitFlags & kCFGregorianUnitsHours) && (date.hour < 0 || date.hour > 23))
        return false;
    if ((unitFlags & kCFGregorianUnitsMinutes) && (date.minute < 0 || date.minute > 59))
        return false;
    if ((unitFlags & kCFGregorianUnitsSeconds) && !(date.second >= 0.0 && date.second < 60.0))
        return false;
    return true;
}
