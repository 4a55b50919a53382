#pragma once
// Pins the process's time zone (TZ) for one test and restores what was there.

#include <cstdlib>
#include <ctime>
#include <string>

class TimeZoneScope {
public:
    explicit TimeZoneScope(char const* zone)
    {
        char const* previous = std::getenv("TZ");
        m_bHadZone = previous != nullptr;
        if (m_bHadZone) {
            m_Previous = previous;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZoneScope()
    {
        if (m_bHadZone) {
            setenv("TZ", m_Previous.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    TimeZoneScope(TimeZoneScope const&) = delete;
    TimeZoneScope& operator=(TimeZoneScope const&) = delete;

private:
    bool m_bHadZone = false;
    std::string m_Previous;
};
