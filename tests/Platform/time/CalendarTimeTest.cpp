#include "CalendarTime.h"
#include "TimeZoneScope.h"

#include <climits>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(CalendarTime, UTCBreakdownWithWeekday)
{
    const struct {
        int64_t seconds;
        CalendarFields fields;
        int weekday;
    } cases[] = {
        {0, {1970, 1, 1, 0, 0, 0}, 4},
        {951782400, {2000, 2, 29, 0, 0, 0}, 2},
        {1700000000, {2023, 11, 14, 22, 13, 20}, 2},
        {-2082844800, {1904, 1, 1, 0, 0, 0}, 5},
        {1704585600, {2024, 1, 7, 0, 0, 0}, 7},
    };
    for (const auto& c : cases) {
        CalendarFields fields {};
        int weekday = 0;
        ASSERT_TRUE(UTCCalendarFromSeconds(c.seconds, fields, weekday)) << c.seconds;
        const int got[] = {fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second, weekday};
        const int want[] = {c.fields.year, c.fields.month, c.fields.day, c.fields.hour, c.fields.minute,
                            c.fields.second, c.weekday};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(got[i], want[i]) << c.seconds << " field " << i;
    }
    CalendarFields fields {};
    int weekday = 0;
    EXPECT_FALSE(UTCCalendarFromSeconds(INT64_MAX, fields, weekday));
}

TEST(CalendarTime, LocalRoundTripCarriesOverAndReportsTheOffset)
{
    TimeZoneScope zone("JST-9");
    int64_t seconds = 0;
    int64_t offset = 0;
    ASSERT_TRUE(SecondsFromLocalCalendar({2024, 1, 32, 9, 0, 0}, -1, seconds, offset));
    EXPECT_EQ(seconds, 1706745600);  // 1 February 2024 00:00 UTC
    EXPECT_EQ(offset, 9 * 3600);
    CalendarFields fields {};
    ASSERT_TRUE(LocalCalendarFromSeconds(seconds, fields));
    EXPECT_EQ(fields.month, 2);
    EXPECT_EQ(fields.day, 1);
    EXPECT_EQ(fields.hour, 9);
    EXPECT_FALSE(SecondsFromLocalCalendar({INT_MIN, 1, 1, 0, 0, 0}, -1, seconds, offset));
    EXPECT_FALSE(SecondsFromLocalCalendar({2024, INT_MIN, 1, 0, 0, 0}, -1, seconds, offset));
    EXPECT_FALSE(LocalCalendarFromSeconds(INT64_MAX, fields));
    EXPECT_TRUE(LocalCalendarNow(fields));
    EXPECT_GE(fields.year, 2024);
}

} // namespace

namespace {

TEST(CFGregorianDate, ConvertsBothWaysInGmtAndTheProcessZone)
{
    TimeZoneScope berlin("Europe/Berlin");
    // 2011-05-17 09:03:07.25 GMT.
    const CFAbsoluteTime at = 327315787.25;
    const CFGregorianDate gmt = CFAbsoluteTimeGetGregorianDate(at, nullptr);
    EXPECT_EQ(2011, gmt.year);
    EXPECT_EQ(5, gmt.month);
    EXPECT_EQ(17, gmt.day);
    EXPECT_EQ(9, gmt.hour);
    EXPECT_EQ(3, gmt.minute);
    EXPECT_DOUBLE_EQ(7.25, gmt.second);
    EXPECT_DOUBLE_EQ(at, CFGregorianDateGetAbsoluteTime(gmt, nullptr));

    CFTimeZoneRef zone = CFTimeZoneCopyDefault();
    ASSERT_NE(zone, nullptr);
    const CFGregorianDate local = CFAbsoluteTimeGetGregorianDate(at, zone);
    EXPECT_EQ(11, local.hour);  // summer time, two hours east
    EXPECT_DOUBLE_EQ(at, CFGregorianDateGetAbsoluteTime(local, zone));
    // Out-of-range fields carry over: 32 January is 1 February.
    CFGregorianDate carried{2011, 1, 32, 0, 0, 0.0};
    CFGregorianDate first{2011, 2, 1, 0, 0, 0.0};
    EXPECT_EQ(CFGregorianDateGetAbsoluteTime(first, nullptr), CFGregorianDateGetAbsoluteTime(carried, nullptr));
    EXPECT_EQ(CFGregorianDateGetAbsoluteTime(first, zone), CFGregorianDateGetAbsoluteTime(carried, zone));
    CFRelease(zone);
    EXPECT_DOUBLE_EQ(0.0, CFGregorianDateGetAbsoluteTime(CFGregorianDate{2001, 1, 1, 0, 0, 0.0}, nullptr));
    EXPECT_DOUBLE_EQ(-kCFAbsoluteTimeIntervalSince1970,
                     CFGregorianDateGetAbsoluteTime(CFGregorianDate{1970, 1, 1, 0, 0, 0.0}, nullptr));
    EXPECT_DOUBLE_EQ(-3061152000.0, CFGregorianDateGetAbsoluteTime(CFGregorianDate{1904, 1, 1, 0, 0, 0.0}, nullptr));
}

TEST(CFGregorianDate, ValidityPerUnit)
{
    struct Row {
        CFGregorianDate date;
        bool valid;
    } const rows[] = {
        {{2012, 2, 29, 0, 0, 0.0}, true},   {{2011, 2, 29, 0, 0, 0.0}, false}, {{2000, 2, 29, 0, 0, 0.0}, true},
        {{1900, 2, 29, 0, 0, 0.0}, false},  {{2011, 4, 31, 0, 0, 0.0}, false}, {{2011, 0, 1, 0, 0, 0.0}, false},
        {{2011, 13, 1, 0, 0, 0.0}, false},  {{2011, 1, 1, 24, 0, 0.0}, false}, {{2011, 1, 1, 23, 60, 0.0}, false},
        {{2011, 1, 1, 23, 59, 59.999}, true}, {{2011, 1, 1, 0, 0, 60.0}, false}, {{2011, 1, 1, 0, 0, -0.5}, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.valid, CFGregorianDateIsValid(row.date, kCFGregorianAllUnits) != 0)
            << row.date.year << "-" << int(row.date.month) << "-" << int(row.date.day) << " " << int(row.date.hour)
            << ":" << int(row.date.minute) << ":" << row.date.second;
    }
    EXPECT_TRUE(CFGregorianDateIsValid(CFGregorianDate{2011, 13, 1, 0, 0, 0.0}, kCFGregorianUnitsYears));
}

} // namespace
