#include "CalendarTime.h"

#include <ctime>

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
