#pragma once
// A length of time in seconds (may be negative or fractional), the difference of two
// KroYDateTime values.

#include <ctime>

class KroYDateTimeSpan {
public:
    KroYDateTimeSpan() = default;
    KroYDateTimeSpan(KroYDateTimeSpan const&) = default;
    KroYDateTimeSpan(int days, int hours, int minutes, int seconds);
    explicit KroYDateTimeSpan(tm const& fields);
    virtual ~KroYDateTimeSpan() = default;
    KroYDateTimeSpan& operator=(KroYDateTimeSpan const&) = default;

    bool SetDateTimeSpan(KroYDateTimeSpan const& other);
    // days x 86400 + hours x 3600 + minutes x 60 + seconds, summed in 64 bits.
    bool SetDateTimeSpan(int days, int hours, int minutes, int seconds);
    // The same sum from tm_mday (days), tm_hour, tm_min and tm_sec.
    bool SetDateTimeSpan(tm const& fields);
    bool SetDateTimeSpan(double const& seconds);

    bool IsValid() const { return true; }
    double GetTotalSeconds() const { return m_Seconds; }
    // Independent parts: GetSeconds rounds half away from zero while GetMinutes and GetHours
    // truncate, so 59.6 seconds give 0 seconds and 0 minutes. Computed in 64 bits.
    int GetDays() const;
    int GetHours() const;
    int GetMinutes() const;
    int GetSeconds() const;

    bool operator==(KroYDateTimeSpan const& other) const { return m_Seconds == other.m_Seconds; }
    bool operator!=(KroYDateTimeSpan const& other) const { return m_Seconds != other.m_Seconds; }
    bool operator<(KroYDateTimeSpan const& other) const { return m_Seconds < other.m_Seconds; }
    bool operator>(KroYDateTimeSpan const& other) const { return m_Seconds > other.m_Seconds; }
    bool operator<=(KroYDateTimeSpan const& other) const { return !(*this > other); }
    bool operator>=(KroYDateTimeSpan const& other) const { return !(other > *this); }
    KroYDateTimeSpan operator+(KroYDateTimeSpan const& other) const;
    KroYDateTimeSpan operator-(KroYDateTimeSpan const& other) const;
    KroYDateTimeSpan operator-() const;
    KroYDateTimeSpan& operator+=(KroYDateTimeSpan const& other);
    KroYDateTimeSpan& operator-=(KroYDateTimeSpan const& other);

    // Seconds east of GMT in force now in the process's time zone.
    static int GetOffsetfromGMT();

private:
    double m_Seconds = 0.0;
};
