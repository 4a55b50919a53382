#pragma once
// The hook through which the application takes over mouse capture for the portable code. Until
// procedures are registered the capture calls answer null or 0. Registered before other threads
// call them.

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

    static GetCaptureProc ms_GetCaptureProc;
    static SetCaptureProc ms_SetCaptureProc;
    static ReleaseCaptureProc ms_ReleaseCaptureProc;
    static void* ms_RefCon;
};

CWnd* GetCapture();
CWnd* SetCapture(CWnd* window);
int ReleaseCapture();
