#include "KroZDateTime.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "KroZFileFormat.h"
#include "KroZFileSpecify.h"
#include "KroZStorageMemory.h"
#include "PlatformFileTempTree.h"

namespace {

// Pins the process time zone for one test.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(char const* tz)
    {
        if (char const* old = std::getenv("TZ")) {
            m_Saved = old;
        }
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_Saved) {
            ::setenv("TZ", m_Saved->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    std::optional<std::string> m_Saved;
};

constexpr char const* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr char const* kNewYork = "EST5EDT,M3.2.0,M11.1.0";

int64_t Utc(int y, int mo, int d, int h, int mi, int s)
{
    std::tm t {};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    return static_cast<int64_t>(::timegm(&t));
}

TEST(KroZDateTimeTest, FieldsAreTakenAsUtcWhateverTheSeason)
{
    struct Case {
        char const* tz;
        int y, mo, d, h;
        KroZDateTime::_ISDST dst;
        int64_t expected;
    };
    const Case cases[] = {
        {kBerlin, 2026, 1, 15, 12, KroZDateTime::ISDST_AUTO, Utc(2026, 1, 15, 12, 0, 0)},
        {kBerlin, 2026, 7, 1, 12, KroZDateTime::ISDST_AUTO, Utc(2026, 7, 1, 12, 0, 0)},
        {kNewYork, 2026, 1, 15, 12, KroZDateTime::ISDST_AUTO, Utc(2026, 1, 15, 12, 0, 0)},
        {kNewYork, 2026, 7, 1, 12, KroZDateTime::ISDST_AUTO, Utc(2026, 7, 1, 12, 0, 0)},
        // Daylight saving forced in winter: the fields are read one hour ahead.
        {kBerlin, 2026, 1, 15, 12, KroZDateTime::ISDST_DAYLIGHT, Utc(2026, 1, 15, 11, 0, 0)},
        {kBerlin, 2026, 7, 1, 12, KroZDateTime::ISDST_DAYLIGHT, Utc(2026, 7, 1, 12, 0, 0)},
        // Past January 2038 the seconds keep counting.
        {kBerlin, 2040, 6, 1, 0, KroZDateTime::ISDST_AUTO, Utc(2040, 6, 1, 0, 0, 0)},
        // Before the epoch east of UTC the value is not corrected.
        {kBerlin, 1969, 12, 31, 12, KroZDateTime::ISDST_AUTO, Utc(1969, 12, 31, 11, 0, 0)},
    };
    for (Case const& c : cases) {
        ScopedTimeZone zone(c.tz);
        KroZDateTime t;
        EXPECT_EQ(t.SetTime(c.y, c.mo, c.d, c.h, 0, 0, c.dst), 0) << c.tz << " " << c.y << "-" << c.mo;
        EXPECT_EQ(t.GetSeconds(), c.expected) << c.tz << " " << c.y << "-" << c.mo;
    }
    EXPECT_GT(Utc(2040, 6, 1, 0, 0, 0), int64_t{INT32_MAX});
}

TEST(KroZDateTimeTest, ReadsBackAsLocalFields)
{
    ScopedTimeZone zone(kBerlin);
    KroZDateTime summer;
    summer.SetTime(2026, 7, 1, 12, 30, 45, KroZDateTime::ISDST_AUTO);
    int f[6] = {};
    ASSERT_EQ(summer.GetTime(&f[0], &f[1], &f[2], &f[3], &f[4], &f[5]), 0);
    EXPECT_EQ(f[0], 2026);
    EXPECT_EQ(f[1], 7);
    EXPECT_EQ(f[2], 1);
    EXPECT_EQ(f[3], 14);  // CEST
    EXPECT_EQ(f[4], 30);
    EXPECT_EQ(f[5], 45);
    EXPECT_STREQ(static_cast<char const*>(summer.FormatString(nullptr)), "2026/07/01 14:30:45");
    EXPECT_STREQ(static_cast<char const*>(summer.FormatString("%d-%02d")), "2026-07");

    KroZDateTime winter;
    winter.SetTime(2026, 12, 31, 23, 0, 0, KroZDateTime::ISDST_AUTO);
    int year = 0;
    int hour = 0;
    ASSERT_EQ(winter.GetTime(&year, nullptr, nullptr, &hour, nullptr, nullptr), 0);
    EXPECT_EQ(year, 2027);
    EXPECT_EQ(hour, 0);  // CET
}

TEST(KroZDateTimeTest, AnInvalidValueSaysSo)
{
    KroZDateTime t;
    int year = 7;
    EXPECT_EQ(t.GetTime(&year, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(year, 7);
    EXPECT_STREQ(static_cast<char const*>(t.FormatString(nullptr)), "Invalid");

    ASSERT_EQ(t.SetNow(), 0);
    std::string now(static_cast<char const*>(t.FormatString(nullptr)));
    ASSERT_EQ(now.size(), 19u);
    for (size_t i : {4u, 7u}) {
        EXPECT_EQ(now[i], '/');
    }
    EXPECT_EQ(now[10], ' ');
    EXPECT_EQ(now[13], ':');
    EXPECT_EQ(now[16], ':');
}

TEST(KroZDateTimeTest, FieldsBeyondTheCalendarAreInvalid)
{
    ScopedTimeZone zone("UTC0");
    struct Case {
        int year;
        int month;
    } const cases[] = {
        {INT_MIN, 1},
        {INT_MIN + 1899, 1},
        {2000, INT_MIN},
    };
    for (auto const& c : cases) {
        KroZDateTime t;
        ASSERT_EQ(t.SetNow(), 0);
        EXPECT_EQ(t.SetTime(c.year, c.month, 1, 0, 0, 0, KroZDateTime::ISDST_STANDARD), -1) << c.year << "/" << c.month;
        EXPECT_STREQ(static_cast<char const*>(t.FormatString(nullptr)), "Invalid");
    }
    // A value whose calendar year does not fit an int cannot be read back.
    KroZDateTime last;
    last.SetTime(INT_MAX, 13, 1, 0, 0, 0, KroZDateTime::ISDST_STANDARD);
    int lastYear = 7;
    EXPECT_EQ(last.GetTime(&lastYear, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(lastYear, 7);
    EXPECT_STREQ(static_cast<char const*>(last.FormatString(nullptr)), "Invalid");

    // Months beyond the year still normalise as the calendar does.
    KroZDateTime t;
    ASSERT_EQ(t.SetTime(1999, 13, 1, 0, 0, 0, KroZDateTime::ISDST_STANDARD), 0);
    int year = 0;
    int month = 0;
    ASSERT_EQ(t.GetTime(&year, &month, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(year, 2000);
    EXPECT_EQ(month, 1);
}

TEST(KroZDateTimeTest, TakesAFilesModificationTime)
{
    char path[] = "/tmp/kroz_datetime_XXXXXX";
    int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    timespec times[2] = {{1700000000, 0}, {1800000000, 0}};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);

    KroZDateTime t;
    EXPECT_EQ(t.SetFileLastModifiedDateTime(path), 0);
    EXPECT_EQ(t.GetSeconds(), 1800000000);
    ::unlink(path);
    EXPECT_EQ(t.SetFileLastModifiedDateTime(path), -1);
    EXPECT_EQ(t.GetSeconds(), 1800000000);
}

TEST(KroZDateTimeTest, StoresA16ByteRecordInAContainerSession)
{
    PlatformFileTempTree tree;
    KroZFileSpecify spec(tree.Path("c").c_str());
    KroZDateTime written;
    written.SetTime(2026, 7, 1, 12, 0, 0, KroZDateTime::ISDST_AUTO);
    KroZDateTime late;
    late.SetTime(2040, 1, 1, 0, 0, 0, KroZDateTime::ISDST_AUTO);
    const uint8_t version2[16] = {2};
    {
        KroZFileFormat format;
        ASSERT_EQ(format.Create(&spec), 0);
        ASSERT_EQ(format.BeginSession(1, 0), 0);
        ASSERT_EQ(written.WriteTo(&format, nullptr), 0);
        ASSERT_EQ(format.Write(version2, 16), 0);
        EXPECT_EQ(late.WriteTo(&format, nullptr), -10002);  // does not fit the 32-bit word
        ASSERT_EQ(format.EndSession(), 0);
        ASSERT_EQ(format.Close(), 0);
    }
    std::string bytes = tree.ReadFile("c");
    ASSERT_EQ(bytes.size(), 76u + 20u + 32u);
    int64_t seconds = written.GetSeconds();
    std::string expected("\x01\0\0\0", 4);
    for (int i = 0; i < 4; ++i) {
        expected += static_cast<char>(seconds >> (8 * i));
    }
    expected += std::string(8, '\0');
    EXPECT_EQ(bytes.substr(96, 16), expected);

    KroZFileFormat format;
    ASSERT_EQ(format.OpenForRead(&spec), 0);
    ASSERT_EQ(format.ReadSessionHeader(nullptr, nullptr, nullptr), 0);
    KroZDateTime read;
    EXPECT_EQ(read.ReadFrom(&format, nullptr), 0);
    EXPECT_EQ(read.GetSeconds(), seconds);
    EXPECT_EQ(read.ReadFrom(&format, nullptr), -10708);
    EXPECT_EQ(read.GetSeconds(), seconds);
    EXPECT_NE(read.ReadFrom(&format, nullptr), 0);  // nothing left
}

TEST(KroZDateTimeTest, ReadsARecordWrittenBigEndian)
{
    auto be = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    std::string file = std::string("KRO Multi purpose file format.\x1A\0", 32) + std::string(32, '\0') +
                       be(0xFFFFFFFFu) + be(1) + be(76) + be(20 + 16) + be(1) + be(7) + be(0) + be(20) + be(1) +
                       be(1800000000u) + std::string(8, '\0');
    KroZStorageMemBrowse view(file.data(), static_cast<uint32_t>(file.size()));
    KroZFileFormat_Storage format(view);
    ASSERT_TRUE(format.IsNeedLBConv());
    ASSERT_EQ(format.ReadSessionHeader(nullptr, nullptr, nullptr), 0);
    KroZDateTime t;
    ASSERT_EQ(t.ReadFrom(&format, nullptr), 0);
    EXPECT_EQ(t.GetSeconds(), 1800000000);
}

}  // namespace
