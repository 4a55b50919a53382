#pragma once
// A Gregorian date and time (the platform's Gregorian-date record) without a time zone: a
// wall-clock reading, local or GMT according to where it came from. Validity is judged afresh
// by every getter and writer, never stored; the cleared value (all fields 0) is invalid.

#include <cstdint>
#include <ctime>

#include "CalendarTime.h"
#include "KroYDateTimeSpan.h"

class KroYPathSpecA;
class KroZString;
template <class T>
class KroZListTemplate;

class KroYDateTime {
public:
    // File-time kinds, a bit set.
    enum DATETIME_TYPE : int32_t {
        DATETIME_CREATION = 1,
        DATETIME_MODIFICATION = 2,
        DATETIME_CREATION_AND_MODIFICATION = 3,
    };

    KroYDateTime();
    KroYDateTime(KroYDateTime const& other) = default;
    KroYDateTime(int year, int month, int day, int hour, int minute, int second);
    explicit KroYDateTime(tm const& fields);
    virtual ~KroYDateTime() = default;
    KroYDateTime& operator=(KroYDateTime const& other) = default;
    KroYDateTime& operator=(tm const& fields);

    // Each setter answers the validity of the new value. A month, day, hour or minute that does
    // not fit the record's 8 bits makes the value invalid (it is never wrapped into range).
    bool SetDateTime(KroYDateTime const& other);
    bool SetDateTime(int year, int month, int day, int hour, int minute, int second);
    bool SetDateTime(CFGregorianDate const& date);
    bool SetDateTime(tm const& fields);
    // The fixed text form read at fixed positions (year 0-3, month 5-6, day 8-9, hour 11-12,
    // minute 14-15, seconds 17-18); separators are not examined.
    bool SetDateTime(char const* text);
    bool SetCurrentTime();

    bool IsValid() const;
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;  // truncated toward zero
    tm GetDateTime() const;
    CFGregorianDate const& GetGregorianDate() const { return m_Date; }

    // The local wall-clock time now, and the GMT reading of the same instant.
    static KroYDateTime GetCurrentTime();
    static KroYDateTime GetSystemCurrentTime();

    // Field by field: year, month, day, hour, minute, then the seconds.
    bool operator==(KroYDateTime const& other) const;
    bool operator!=(KroYDateTime const& other) const { return !(*this == other); }
    bool operator<(KroYDateTime const& other) const;
    bool operator>(KroYDateTime const& other) const { return other < *this; }
    bool operator<=(KroYDateTime const& other) const { return !(*this > other); }
    bool operator>=(KroYDateTime const& other) const { return !(*this < other); }
    // This minus the other, both read in the process's time zone.
    KroYDateTimeSpan operator-(KroYDateTime const& other) const;

    // "YYYY:MM:DD:HH:MM:SS"; -1 (string untouched) for a null string or an invalid value.
    int16_t Write(KroZString* pText) const;
    // -1 for a null text (nothing changes) or an invalid result (the fields stay as read).
    int16_t Read(char const* text);

    // Reads the file's creation time (kind 1: its birth time where the file system keeps one,
    // else its modification time) or modification time (kinds 2, 3) as local time. False, with
    // nothing changed, for a kind without either bit or a path that names nothing.
    bool GetFileTime(KroYPathSpecA const& path, DATETIME_TYPE kind);
    // Writes this local date-time as the file's modification time for kinds 2 and 3. Linux keeps
    // no settable creation date: kind 1 writes nothing and answers false. The flag has no effect.
    bool SetFileTime(KroYPathSpecA const& path, DATETIME_TYPE kind, unsigned char flag);
    int16_t SetFileTime(KroZListTemplate<KroYPathSpecA> const& paths, DATETIME_TYPE kind, unsigned char flag);

    // In the interface but computing nothing: nothing in the system calls them.
    int GetDayOfYear() const { return -1; }
    int GetDayOfWeek() const { return -1; }
    KroYDateTime operator+(KroYDateTimeSpan const& span) const;
    KroYDateTime operator-(KroYDateTimeSpan const& span) const;
    KroYDateTime& operator+=(KroYDateTimeSpan span);
    KroYDateTime& operator-=(KroYDateTimeSpan span);
    KroZString Format(char const* format) const;

private:
    CFGregorianDate m_Date;
};
