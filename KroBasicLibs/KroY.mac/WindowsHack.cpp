#include "WindowsHack.h"

WindowsHack::GetCaptureProc WindowsHack::ms_GetCaptureProc = nullptr;
WindowsHack::SetCaptureProc WindowsHack::ms_SetCaptureProc = nullptr;
WindowsHack::ReleaseCaptureProc WindowsHack::ms_ReleaseCaptureProc = nullptr;
void* WindowsHack::ms_RefCon = nullptr;

void WindowsHack::InitCaptureInterface(GetCaptureProc get, SetCaptureProc set, ReleaseCaptureProc release, void* refCon)
{
    ms_GetCaptureProc = get;
    ms_SetCaptureProc = set;
    ms_ReleaseCaptureProc = release;
    ms_RefCon = refCon;
}

CWnd* WindowsHack::GetCapture()
{
    return ms_GetCaptureProc ? ms_GetCaptureProc(ms_RefCon) : nullptr;
}

CWnd* WindowsHack::SetCapture(CWnd* window)
{
    return ms_SetCaptureProc ? ms_SetCaptureProc(window, ms_RefCon) : nullptr;
}

int WindowsHack::ReleaseCapture()
{
    return ms_ReleaseCaptureProc ? int(ms_ReleaseCaptureProc(ms_RefCon)) : 0;
}

CWnd* GetCapture()
{
    return WindowsHack::GetCapture();
}

CWnd* SetCapture(CWnd* window)
{
    return WindowsHack::SetCapture(window);
}

int ReleaseCapture()
{
    return WindowsHack::ReleaseCapture();
}
