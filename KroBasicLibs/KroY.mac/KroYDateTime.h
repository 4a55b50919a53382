#pragma once
// A Gregorian date and time in the system's time zone. A date-time that was never set is not
// valid, and its fields read -1.

#include "CalendarTime.h"

class KroYDateTime {
public:
    KroYDateTime() = default;
    KroYDateTime(const KroYDateTime&) = default;
    KroYDateTime& operator=(const KroYDateTime&) = default;

    static KroYDateTime GetSystemCurrentTime();
    void SetCurrentTime();
    bool IsValid() const { return m_bValid; }

    int GetYear() const { return m_bValid ? m_Fields.year : -1; }
    int GetMonth() const { return m_bValid ? m_Fields.month : -1; }
    int GetDay() const { return m_bValid ? m_Fields.day : -1; }
    int GetHour() const { return m_bValid ? m_Fields.hour : -1; }
    int GetMinute() const { return m_bValid ? m_Fields.minute : -1; }
    int GetSecond() const { return m_bValid ? m_Fields.second : -1; }

private:
    CalendarFields m_Fields{};
    bool m_bValid = false;
};
