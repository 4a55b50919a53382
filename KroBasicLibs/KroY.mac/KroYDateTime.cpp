#include "KroYDateTime.h"

KroYDateTime KroYDateTime::GetSystemCurrentTime()
{
    KroYDateTime now;
    now.SetCurrentTime();
    return now;
}

void KroYDateTime::SetCurrentTime()
{
    m_bValid = LocalCalendarNow(m_Fields);
}
