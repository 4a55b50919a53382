#pragma once
// The hook through which the application takes over mouse capture for the portable code. Until
// procedures are registered the capture calls answer null or 0. Registered before other threads
// call them; the hooks are atomic, so a later registration is seen by other threads without a
// data race, each hook as a whole.

#include <atomic>

class CWnd;

class WindowsHack {
public:
    using GetCaptureProc = CWnd* (*)(void* refCon);
    using SetCaptureProc = CWnd* (*)(CWnd* window, void* refCon);
    using ReleaseCaptureProc = signed char (*)(void* refCon);

    WindowsHack() = delete;

    static void InitCaptureInterface(GetCaptureProc get, SetCaptureProc set, ReleaseCaptureProc release, void* refCon);
    static CWnd* GetCapture();
    static CWnd* SetCapture(CWnd* window);
    static int ReleaseCapture();

    static std::atomic<GetCaptureProc> ms_GetCaptureProc;
    static std::atomic<SetCaptureProc> ms_SetCaptureProc;
    static std::atomic<ReleaseCaptureProc> ms_ReleaseCaptureProc;
    static std::atomic<void*> ms_RefCon;
};

CWnd* GetCapture();
CWnd* SetCapture(CWnd* window);
int ReleaseCapture();
