#pragma once
// The wall-clock date and time in the system's time zone, for time stamps that are stored or
// shown (never for measuring intervals).

#include <cstdint>

#include "CFBase.h"

struct CalendarFields {
    int year;
    int month;   // 1-12
    int day;     // 1-31
    int hour;    // 0-23
    int minute;
    int second;
};

// False when the clock or the time zone cannot be read.
bool LocalCalendarNow(CalendarFields& fields);
// Seconds since 1970 (UTC) broken down in the system's time zone, or in UTC with the weekday
// (1 Monday .. 7 Sunday). False when the instant has no calendar year that fits an int.
bool LocalCalendarFromSeconds(int64_t seconds, CalendarFields& fields);
bool UTCCalendarFromSeconds(int64_t seconds, CalendarFields& fields, int& weekday);
// The instant the fields name in the system's time zone (out-of-range fields carry over, as
// "32 January" is 1 February). isDaylight: 0 standard time, 1 daylight time, -1 whichever is in
// force then. utcOffset receives the offset east of UTC in force at that instant. False when
// the fields name no representable instant.
bool SecondsFromLocalCalendar(const CalendarFields& fields, int isDaylight, int64_t& seconds, int64_t& utcOffset);

// Core Foundation's calendar. Absolute times count seconds from 1 January 2001 00:00:00 GMT;
// a Gregorian date is a wall-clock reading in a time zone (null: GMT).
using CFAbsoluteTime = double;
using CFOptionFlags = unsigned long;

struct CFGregorianDate {
    int32_t year;
    int8_t month;
    int8_t day;
    int8_t hour;
    int8_t minute;
    double second;
};

enum : CFOptionFlags {
    kCFGregorianUnitsYears = 1u << 0,
    kCFGregorianUnitsMonths = 1u << 1,
    kCFGregorianUnitsDays = 1u << 2,
    kCFGregorianUnitsHours = 1u << 3,
    kCFGregorianUnitsMinutes = 1u << 4,
    kCFGregorianUnitsSeconds = 1u << 5,
    kCFGregorianAllUnits = 0x00FFFFFFu,
};

inline constexpr CFAbsoluteTime kCFAbsoluteTimeIntervalSince1970 = 978307200.0;

struct __CFTimeZone;
using CFTimeZoneRef = const __CFTimeZone*;

CFAbsoluteTime CFAbsoluteTimeGetCurrent();
// The process's time zone (TZ), released with CFRelease.
CFTimeZoneRef CFTimeZoneCopyDefault();
// A date with every field 0 when the time has no calendar form.
CFGregorianDate CFAbsoluteTimeGetGregorianDate(CFAbsoluteTime at, CFTimeZoneRef tz);
// Out-of-range fields carry over; NaN when the date names no representable instant.
CFAbsoluteTime CFGregorianDateGetAbsoluteTime(CFGregorianDate date, CFTimeZoneRef tz);
// Whether the named units are in range: month 1-12, day within its month, hour 0-23, minute
// 0-59, seconds at least 0 and below 60.
Boolean CFGregorianDateIsValid(CFGregorianDate date, CFOptionFlags unitFlags);
