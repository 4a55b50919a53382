#pragma once
// A task run by a timer on a Carbon event loop, on the thread that runs that loop. A subclass
// supplies RunTask; an exception escaping it is dropped.
//
// Removing the timer (Remove, or the destructor) waits for a firing in progress on another thread.
// The base destructor runs after a subclass's members are gone, so a subclass whose RunTask uses
// its own members calls Remove() first thing in its destructor.

#include "EventLoop.h"

class LTimerTask {
public:
    LTimerTask() = default;
    LTimerTask(const LTimerTask&) = delete;
    LTimerTask& operator=(const LTimerTask&) = delete;
    virtual ~LTimerTask();

    // Replaces a timer already installed; answers InstallEventLoopTimer's status.
    OSStatus Install(EventLoopRef loop, EventTimerInterval fireDelay, EventTimerInterval interval);
    // Seconds from now.
    void SetNextFireTime(EventTimerInterval nextFire);
    void Remove();
    bool IsInstalled() const { return m_Timer != nullptr; }

    virtual void SetUserData(void* userData) { m_UserData = userData; }
    virtual void* GetUserData() const { return m_UserData; }
    virtual void RunTask() = 0;

    static void TimerCallback(EventLoopTimerRef timer, void* task);

    // The one callback every task's timer calls, made on the first Install.
    static EventLoopTimerUPP sTimerUPP;

private:
    EventLoopTimerRef m_Timer = nullptr;
    void* m_UserData = nullptr;
};
