#include "KroZTiffExifBasicFunctions.h"

#include "KroZString.h"
#include "TimeZoneScope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

namespace {

std::time_t Utc(int year, int month, int day, int hour, int minute, int second)
{
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    return timegm(&fields);
}

std::string ExifText(std::time_t value)
{
    KroZString text("previous");
    KroZTiffExifBasicFunctions::TimeToExifString(&text, value);
    return static_cast<char const*>(text);
}

std::time_t ParseExif(char const* text)
{
    return KroZTiffExifBasicFunctions::ExifStringToTime(KroZString(text));
}

std::time_t ParseIptc(std::string const& date, std::string const& time)
{
    return KroZTiffExifBasicFunctions::IPTCIIMStringToTime(reinterpret_cast<uint8_t const*>(date.data()),
                                                           static_cast<int32_t>(date.size()),
                                                           reinterpret_cast<uint8_t const*>(time.data()),
                                                           static_cast<int32_t>(time.size()));
}

TEST(KroZTiffExifDateText, ExifTextsInBerlinAndUtc)
{
    struct Row {
        char const* zone;
        char const* text;
        std::time_t expected;
        char const* formatted;
    } const rows[] = {
        // Winter: the round trip is exact.
        {"Europe/Berlin", "2011:03:05 14:07:09", Utc(2011, 3, 5, 13, 7, 9), "2011:03:05 14:07:09"},
        // Summer: the text is taken as standard time, so the round trip moves an hour.
        {"Europe/Berlin", "2011:07:05 14:07:09", Utc(2011, 7, 5, 13, 7, 9), "2011:07:05 15:07:09"},
        {"UTC", "2011:03:05 14:07:09", Utc(2011, 3, 5, 14, 7, 9), "2011:03:05 14:07:09"},
        {"UTC", "2011:07:05 14:07:09", Utc(2011, 7, 5, 14, 7, 9), "2011:07:05 14:07:09"},
        // Separators are not checked; a short text leaves its missing fields at 0.
        {"UTC", "2011-03-05T14.07.09", Utc(2011, 3, 5, 14, 7, 9), "2011:03:05 14:07:09"},
        {"UTC", "2011:03:05 14", Utc(2011, 3, 5, 14, 0, 0), "2011:03:05 14:00:00"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(std::string(row.zone) + " " + row.text);
        TimeZoneScope zone(row.zone);
        std::time_t const value = ParseExif(row.text);
        EXPECT_EQ(row.expected, value);
        EXPECT_EQ(row.formatted, ExifText(value));
        KroZString xmp;
        KroZTiffExifBasicFunctions::TimeToIPTCXMPString(&xmp, value);
        EXPECT_STREQ(row.formatted, xmp);
    }
}

TEST(KroZTiffExifDateText, BlankExifDateHasNoFields)
{
    TimeZoneScope zone("Europe/Berlin");
    std::tm fields{};
    fields.tm_year = -1900;
    fields.tm_mon = -1;
    EXPECT_EQ(std::mktime(&fields), ParseExif("    :  :     :  :  "));
    EXPECT_EQ(ParseExif(""), ParseExif("    :  :     :  :  "));
}

TEST(KroZTiffExifDateText, GmtAndLocalDifferByTheOffset)
{
    std::time_t const value = Utc(2011, 3, 5, 13, 7, 9);
    std::string berlin;
    std::string utc;
    {
        TimeZoneScope zone("Europe/Berlin");
        berlin = ExifText(value);
    }
    {
        TimeZoneScope zone("UTC");
        utc = ExifText(value);
    }
    EXPECT_EQ("2011:03:05 14:07:09", berlin);
    EXPECT_EQ("2011:03:05 13:07:09", utc);
}

TEST(KroZTiffExifDateText, IptcFields)
{
    TimeZoneScope zone("Europe/Berlin");
    std::time_t const local = Utc(2011, 3, 5, 13, 7, 9);
    std::time_t const midnight = Utc(2011, 3, 4, 23, 0, 0);
    struct Row {
        char const* what;
        std::string date;
        std::string time;
        std::time_t expected;
    } const rows[] = {
        {"+0900 adds nine hours", "20110305", "140709+0900", local + 9 * 3600},
        {"-0530 takes five and a half", "20110305", "140709-0530", local - 5 * 3600 - 30 * 60},
        {"+0000", "20110305", "140709+0000", local},
        {"no zone leaves the time at 0", "20110305", "140709", midnight},
        {"an unknown sign gives no offset", "20110305", "140709 0900", local},
        {"a 300-byte date is read as its first 255", "20110305" + std::string(292, '9'), "140709+0000", local},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.expected, ParseIptc(row.date, row.time));
    }
    std::tm empty{};
    empty.tm_hour = 14;
    empty.tm_min = 7;
    empty.tm_sec = 9;
    EXPECT_EQ(std::mktime(&empty), ParseIptc("2011030", "140709+0000"));  // 7 characters: no date
}

TEST(KroZTiffExifDateText, IptcOutputAlwaysEndsInPlusZero)
{
    for (char const* zoneName : {"Europe/Berlin", "UTC"}) {
        TimeZoneScope zone(zoneName);
        KroZString date;
        KroZString time;
        KroZTiffExifBasicFunctions::TimeToIPTCIIMString(&date, &time, Utc(2011, 7, 5, 12, 0, 0));
        EXPECT_STREQ("20110705", date);
        EXPECT_EQ(std::string(zoneName) == "UTC" ? "120000+0000" : "140000+0000", std::string(time));
    }
}

TEST(KroZTiffExifDateText, ValuesWithoutLocalTimeLeaveOutputs)
{
    std::time_t const huge = std::numeric_limits<std::time_t>::max();
    EXPECT_EQ("", ExifText(huge));
    KroZString date("keep");
    KroZString time("keep too");
    KroZTiffExifBasicFunctions::TimeToIPTCIIMString(&date, &time, huge);
    EXPECT_STREQ("keep", date);
    EXPECT_STREQ("keep too", time);
    KroZString xmp("old");
    KroZTiffExifBasicFunctions::TimeToIPTCXMPString(&xmp, huge);
    EXPECT_STREQ("", xmp);
}

} // namespace
