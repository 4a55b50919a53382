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
