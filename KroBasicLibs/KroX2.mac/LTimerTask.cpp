#include "LTimerTask.h"

#include <mutex>

EventLoopTimerUPP LTimerTask::sTimerUPP = nullptr;

LTimerTask::~LTimerTask()
{
    Remove();
}

OSStatus LTimerTask::Install(EventLoopRef loop, EventTimerInterval fireDelay, EventTimerInterval interval)
{
    static std::once_flag made;
    std::call_once(made, [] { sTimerUPP = NewEventLoopTimerUPP(&LTimerTask::TimerCallback); });
    Remove();
    EventLoopTimerRef timer = nullptr;
    const OSStatus status = InstallEventLoopTimer(loop, fireDelay, interval, sTimerUPP, this, &timer);
    if (status == noErr)
        m_Timer = timer;
    return status;
}

void LTimerTask::TimerCallback(EventLoopTimerRef, void* task)
{
    try {
        static_cast<LTimerTask*>(task)->RunTask();
    } catch (...) {
        // A task's failure must not unwind through the event loop.
    }
}

void LTimerTask::SetNextFireTime(EventTimerInterval nextFire)
{
    if (m_Timer)
        SetEventLoopTimerNextFireTime(m_Timer, nextFire);
}

void LTimerTask::Remove()
{
    if (m_Timer)
        RemoveEventLoopTimer(m_Timer);
    m_Timer = nullptr;
}
