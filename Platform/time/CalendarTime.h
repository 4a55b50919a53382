#pragma once
// The wall-clock date and time in the system's time zone, for time stamps that are stored or
// shown (never for measuring intervals).

#include <cstdint>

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
