#include "KroYDateTimeSpan.h"

#include "CalendarTime.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Truncated toward zero and held inside 64 bits, so parts of any span stay defined.
int64_t Whole(double seconds)
{
    constexpr double kLimit = 9.0e18;
    if (std::isnan(seconds)) {
        return 0;
    }
    return int64_t(std::fmax(-kLimit, std::fmin(kLimit, seconds)));
}

int Narrow(int64_t value)
{
    if (value > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (value < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return int(value);
}

} // namespace

KroYDateTimeSpan::KroYDateTimeSpan(int days, int hours, int minutes, int seconds)
{
    SetDateTimeSpan(days, hours, minutes, seconds);
}

KroYDateTimeSpan::KroYDateTimeSpan(tm const& fields)
{
    SetDateTimeSpan(fields);
}

bool KroYDateTimeSpan::SetDateTimeSpan(KroYDateTimeSpan const& other)
{
    m_Seconds = other.m_Seconds;
    return true;
}

bool KroYDateTimeSpan::SetDateTimeSpan(int days, int hours, int minutes, int seconds)
{
    m_Seconds = double(int64_t(days) * 86400 + int64_t(hours) * 3600 + int64_t(minutes) * 60 + seconds);
    return true;
}

bool KroYDateTimeSpan::SetDateTimeSpan(tm const& fields)
{
    return SetDateTimeSpan(fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec);
}

bool KroYDateTimeSpan::SetDateTimeSpan(double const& seconds)
{
    m_Seconds = seconds;
    return true;
}

int KroYDateTimeSpan::GetDays() const
{
    return Narrow(Whole(m_Seconds / 24.0 / 60.0 / 60.0));
}

int KroYDateTimeSpan::GetHours() const
{
    return Narrow(Whole(m_Seconds) % 86400 / 3600);
}

int KroYDateTimeSpan::GetMinutes() const
{
    return Narrow(Whole(m_Seconds) % 3600 / 60);
}

int KroYDateTimeSpan::GetSeconds() const
{
    return Narrow(Whole(m_Seconds > 0 ? m_Seconds + 0.5 : m_Seconds - 0.5) % 60);
}

KroYDateTimeSpan KroYDateTimeSpan::operator+(KroYDateTimeSpan const& other) const
{
    KroYDateTimeSpan sum;
    sum.m_Seconds = m_Seconds + other.m_Seconds;
    return sum;
}

KroYDateTimeSpan KroYDateTimeSpan::operator-(KroYDateTimeSpan const& other) const
{
    KroYDateTimeSpan difference;
    difference.m_Seconds = m_Seconds - other.m_Seconds;
    return difference;
}

KroYDateTimeSpan KroYDateTimeSpan::operator-() const
{
    KroYDateTimeSpan negated;
    negated.m_Seconds = -m_Seconds;
    return negated;
}

KroYDateTimeSpan& KroYDateTimeSpan::operator+=(KroYDateTimeSpan const& other)
{
    m_Seconds += other.m_Seconds;
    return *this;
}

KroYDateTimeSpan& KroYDateTimeSpan::operator-=(KroYDateTimeSpan const& other)
{
    m_Seconds -= other.m_Seconds;
    return *this;
}

int KroYDateTimeSpan::GetOffsetfromGMT()
{
    CFAbsoluteTime const now = CFAbsoluteTimeGetCurrent();
    CFTimeZoneRef zone = CFTimeZoneCopyDefault();
    if (zone == nullptr) {
        return 0;
    }
    CFGregorianDate const local = CFAbsoluteTimeGetGregorianDate(now, zone);
    CFRelease(zone);
    // The local wall-clock reading taken as if it were GMT, minus the instant.
    return int(std::lround(CFGregorianDateGetAbsoluteTime(local, nullptr) - now));
}
