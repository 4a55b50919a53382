#include "WindowsHack.h"

std::atomic<WindowsHack::GetCaptureProc> WindowsHack::ms_GetCaptureProc{nullptr};
std::atomic<WindowsHack::SetCaptureProc> WindowsHack::ms_SetCaptureProc{nullptr};
std::atomic<WindowsHack::ReleaseCaptureProc> WindowsHack::ms_ReleaseCaptureProc{nullptr};
std::atomic<void*> WindowsHack::ms_RefCon{nullptr};

void WindowsHack::InitCaptureInterface(GetCaptureProc get, SetCaptureProc set, ReleaseCaptureProc release, void* refCon)
{
    // The reference first: a procedure seen registered is never called with an older one.
    ms_RefCon.store(refCon);
    ms_GetCaptureProc.store(get);
    ms_SetCaptureProc.store(set);
    ms_ReleaseCaptureProc.store(release);
}

CWnd* WindowsHack::GetCapture()
{
    const GetCaptureProc get = ms_GetCaptureProc.load();
    return get ? get(ms_RefCon.load()) : nullptr;
}

CWnd* WindowsHack::SetCapture(CWnd* window)
{
    const SetCaptureProc set = ms_SetCaptureProc.load();
    return set ? set(window, ms_RefCon.load()) : nullptr;
}

int WindowsHack::ReleaseCapture()
{
    const ReleaseCaptureProc release = ms_ReleaseCaptureProc.load();
    return release ? int(release(ms_RefCon.load())) : 0;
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
