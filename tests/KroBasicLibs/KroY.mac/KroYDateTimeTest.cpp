#include "KroYDateTime.h"

#include "KroYPathSpecA.h"
#include "KroZString.h"
#include "PlatformFileTempTree.h"
#include "TimeZoneScope.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include <ctime>
#include <gtest/gtest.h>

namespace {

std::string Written(KroYDateTime const& value)
{
    KroZString text("untouched");
    value.Write(&text);
    return static_cast<char const*>(text);
}

} // namespace

TEST(KroYDateTime, ClearedValueIsInvalid)
{
    KroYDateTime const cleared;
    EXPECT_FALSE(cleared.IsValid());
    for (int field : {cleared.GetYear(), cleared.GetMonth(), cleared.GetDay(), cleared.GetHour(), cleared.GetMinute(),
                      cleared.GetSecond()}) {
        EXPECT_EQ(-1, field);
    }
    KroZString text("untouched");
    EXPECT_EQ(-1, cleared.Write(&text));
    EXPECT_STREQ("untouched", text);
    EXPECT_EQ(-1, cleared.Write(nullptr));
    tm const fields = cleared.GetDateTime();
    EXPECT_EQ(-1, fields.tm_year);
    EXPECT_EQ(-1, fields.tm_mon);
    EXPECT_EQ(-2, fields.tm_wday);
}

TEST(KroYDateTime, SettersAndParsingAsATable)
{
    TimeZoneScope zone("Europe/Berlin");
    struct Row {
        char const* text;
        bool valid;
        char const* written;
    } const rows[] = {
        {"2011:05:17:09:03:07", true, "2011:05:17:09:03:07"},
        {"2011:05:17 09:03:07", true, "2011:05:17:09:03:07"},
        {"2011-05-17T09:03:07", true, "2011:05:17:09:03:07"},
        {"2011:05:17", true, "2011:05:17:00:00:00"},
        {"2012:02:29 12:00:00", true, "2012:02:29:12:00:00"},
        {"2011:02:29 12:00:00", false, "untouched"},
        {"2011:05:17 24:00:00", false, "untouched"},
        {"2011:05:17 23:60:00", false, "untouched"},
        {"2011:13:17 11:05:17", false, "untouched"},
        {"11:05:17", false, "untouched"},
        {"", false, "untouched"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.text);
        KroYDateTime value;
        EXPECT_EQ(row.valid ? 0 : -1, value.Read(row.text));
        EXPECT_EQ(row.valid, value.IsValid());
        EXPECT_EQ(row.written, Written(value));
    }

    KroYDateTime month13;
    month13.Read("2011:13:17");
    EXPECT_EQ(13, month13.GetGregorianDate().month);
    KroYDateTime kept(2011, 5, 17, 9, 3, 7);
    EXPECT_EQ(-1, kept.Read(nullptr));
    EXPECT_EQ("2011:05:17:09:03:07", Written(kept));

    CFGregorianDate fractional{2011, 5, 17, 9, 3, 7.9};
    KroYDateTime seconds;
    EXPECT_TRUE(seconds.SetDateTime(fractional));
    EXPECT_EQ(7, seconds.GetSecond());
    EXPECT_EQ("2011:05:17:09:03:07", Written(seconds));
    CFGregorianDate sixty{2011, 5, 17, 9, 3, 60.0};
    EXPECT_FALSE(seconds.SetDateTime(sixty));

    // A field beyond 8 bits is never wrapped into a valid value (257 would read as January).
    KroYDateTime wrapped;
    EXPECT_FALSE(wrapped.SetDateTime(2011, 257, 17, 9, 3, 7));
    EXPECT_FALSE(wrapped.SetDateTime(2011, 5, 17 + 256, 9, 3, 7));
    EXPECT_FALSE(wrapped.SetDateTime(2011, 5, 17, 9 + 256, 3, 7));

    tm fields{};
    fields.tm_year = 111;
    fields.tm_mon = 4;
    fields.tm_mday = 17;
    fields.tm_hour = 9;
    fields.tm_min = 3;
    fields.tm_sec = 7;
    KroYDateTime fromTm(fields);
    EXPECT_EQ("2011:05:17:09:03:07", Written(fromTm));
    tm const back = fromTm.GetDateTime();
    EXPECT_EQ(111, back.tm_year);
    EXPECT_EQ(4, back.tm_mon);
    EXPECT_EQ(-1, back.tm_isdst);
}

TEST(KroYDateTime, OrderingAndDifferences)
{
    TimeZoneScope zone("Europe/Berlin");
    KroYDateTime const late(2011, 5, 17, 23, 59, 59);
    KroYDateTime const next(2011, 5, 18, 0, 0, 0);
    EXPECT_TRUE(late < next);
    EXPECT_TRUE(late <= next);
    EXPECT_FALSE(late >= next);
    EXPECT_TRUE(next > late);
    EXPECT_TRUE(late != next);
    KroYDateTime a(2011, 5, 17, 9, 3, 7);
    KroYDateTime b = a;
    EXPECT_TRUE(a == b);
    b.SetDateTime(CFGregorianDate{2011, 5, 17, 9, 3, 7.5});
    EXPECT_TRUE(a < b);

    KroYDateTimeSpan const day = KroYDateTime(2011, 5, 18, 0, 0, 0) - KroYDateTime(2011, 5, 17, 0, 0, 0);
    EXPECT_EQ(86400.0, day.GetTotalSeconds());
    EXPECT_EQ(1, day.GetDays());
    EXPECT_EQ(0, day.GetHours());
    EXPECT_EQ(0, day.GetMinutes());
    EXPECT_EQ(0, day.GetSeconds());
    // Across the spring change the day is an hour short.
    KroYDateTimeSpan const spring = KroYDateTime(2011, 3, 28, 0, 0, 0) - KroYDateTime(2011, 3, 27, 0, 0, 0);
    EXPECT_EQ(82800.0, spring.GetTotalSeconds());
}

TEST(KroYDateTimeSpan, PartsAndArithmetic)
{
    struct Row {
        double seconds;
        int days, hours, minutes, secs;
    } const rows[] = {
        {-3661.0, 0, -1, -1, -1},
        {59.6, 0, 0, 0, 0},
        {90061.0, 1, 1, 1, 1},
        {1e10, 115740, 17, 46, 40},
        {-1e10, -115740, -17, -46, -40},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.seconds);
        KroYDateTimeSpan span;
        EXPECT_TRUE(span.SetDateTimeSpan(row.seconds));
        EXPECT_EQ(row.days, span.GetDays());
        EXPECT_EQ(row.hours, span.GetHours());
        EXPECT_EQ(row.minutes, span.GetMinutes());
        EXPECT_EQ(row.secs, span.GetSeconds());
    }
    // Summed in 64 bits: 30000 days do not wrap.
    KroYDateTimeSpan const long_(30000, 0, 0, 0);
    EXPECT_EQ(30000.0 * 86400.0, long_.GetTotalSeconds());
    KroYDateTimeSpan a(0, 1, 0, 0);
    KroYDateTimeSpan const b(0, 0, 30, 0);
    EXPECT_EQ(5400.0, (a + b).GetTotalSeconds());
    EXPECT_EQ(1800.0, (a - b).GetTotalSeconds());
    a += b;
    EXPECT_EQ(5400.0, a.GetTotalSeconds());
    a -= b;
    EXPECT_TRUE(a == KroYDateTimeSpan(0, 1, 0, 0));
    EXPECT_TRUE(b < a && b <= a && a >= b && !(a <= b));
    EXPECT_EQ(-3600.0, (-a).GetTotalSeconds());
}

TEST(KroYDateTime, GmtAndLocalDifferByTheOffset)
{
    TimeZoneScope zone("Asia/Tokyo");
    KroYDateTime const local = KroYDateTime::GetCurrentTime();
    KroYDateTime const gmt = KroYDateTime::GetSystemCurrentTime();
    ASSERT_TRUE(local.IsValid());
    ASSERT_TRUE(gmt.IsValid());
    TimeZoneScope utc("UTC");
    double const difference = (local - gmt).GetTotalSeconds();
    EXPECT_NEAR(9 * 3600.0, difference, 2.0);
    TimeZoneScope tokyo("Asia/Tokyo");
    EXPECT_EQ(9 * 3600, KroYDateTimeSpan::GetOffsetfromGMT());
}

TEST(KroYDateTime, FileTimes)
{
    TimeZoneScope zone("Europe/Berlin");
    PlatformFileTempTree tree;
    tree.WriteFile("image.jpg", "x");
    KroYPathSpecA path;
    ASSERT_EQ(0, path.Set(tree.Path("image.jpg").c_str()));

    KroYDateTime stamp(2011, 5, 17, 9, 3, 7);
    EXPECT_TRUE(stamp.SetFileTime(path, KroYDateTime::DATETIME_MODIFICATION, 0));
    struct stat info {};
    ASSERT_EQ(0, stat(tree.Path("image.jpg").c_str(), &info));
    EXPECT_EQ(1305615787, info.st_mtime);  // 2011-05-17 07:03:07 UTC
    KroYDateTime back;
    ASSERT_TRUE(back.GetFileTime(path, KroYDateTime::DATETIME_MODIFICATION));
    EXPECT_EQ("2011:05:17:09:03:07", Written(back));
    EXPECT_TRUE(stamp.SetFileTime(path, KroYDateTime::DATETIME_CREATION_AND_MODIFICATION, 0));

    // No settable creation date: nothing is written.
    KroYDateTime other(2012, 1, 2, 3, 4, 5);
    EXPECT_FALSE(other.SetFileTime(path, KroYDateTime::DATETIME_CREATION, 0));
    ASSERT_EQ(0, stat(tree.Path("image.jpg").c_str(), &info));
    EXPECT_EQ(1305615787, info.st_mtime);
    KroYDateTime created;
    EXPECT_TRUE(created.GetFileTime(path, KroYDateTime::DATETIME_CREATION));
    EXPECT_TRUE(created.IsValid());

    KroYDateTime unchanged(2000, 1, 1, 0, 0, 0);
    EXPECT_FALSE(unchanged.GetFileTime(path, static_cast<KroYDateTime::DATETIME_TYPE>(0)));
    KroYPathSpecA missing;
    missing.Set(tree.Path("missing.jpg").c_str());
    EXPECT_FALSE(unchanged.GetFileTime(missing, KroYDateTime::DATETIME_MODIFICATION));
    EXPECT_FALSE(unchanged.SetFileTime(missing, KroYDateTime::DATETIME_MODIFICATION, 0));
    EXPECT_EQ("2000:01:01:00:00:00", Written(unchanged));
}

TEST(KroYDateTime, InertOperations)
{
    KroYDateTime value(2011, 5, 17, 9, 3, 7);
    KroYDateTimeSpan const span(1, 0, 0, 0);
    EXPECT_EQ(-1, value.GetDayOfYear());
    EXPECT_EQ(-1, value.GetDayOfWeek());
    EXPECT_FALSE((value + span).IsValid());
    EXPECT_FALSE((value - span).IsValid());
    EXPECT_EQ(0, value.Format("%Y").GetLength());
    value += span;
    EXPECT_FALSE(value.IsValid());
}
