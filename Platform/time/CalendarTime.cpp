#include "CalendarTime.h"

#include <ctime>

bool LocalCalendarNow(CalendarFields& fields)
{
    const time_t now = time(nullptr);
    struct tm local;
    if (now == time_t(-1) || !localtime_r(&now, &local))
        return false;
    fields = CalendarFields{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                            local.tm_hour, local.tm_min, local.tm_sec};
    return true;
}
