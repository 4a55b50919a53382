#include "KroZcmsValueDateTime.h"

#include "CalendarTime.h"
#include "KroZEndian.h"

uint16_t KroZcmsValueDateTime::Get(int index) const
{
    return KroZEndianBig::GetWORD(&m_Words[index]);
}

void KroZcmsValueDateTime::Set(int index, uint16_t value)
{
    KroZEndianBig::Set(&m_Words[index], static_cast<unsigned short>(value));
}

void KroZcmsValueDateTime::MakeCurrentLocalTime()
{
    CalendarFields now{};
    if (!LocalCalendarNow(now)) {
        return;
    }
    Year(static_cast<uint16_t>(now.year));
    Month(static_cast<uint16_t>(now.month));
    Day(static_cast<uint16_t>(now.day));
    Hours(static_cast<uint16_t>(now.hour));
    Minutes(static_cast<uint16_t>(now.minute));
    Seconds(static_cast<uint16_t>(now.second));
}
