#include "CWinApp.h"
#include "WindowsHack.h"

#include <gtest/gtest.h>

TEST(CWinApp, InstanceAndMessageBoxHook)
{
    EXPECT_EQ(AfxGetApp(), nullptr);
    {
        CWinApp app;
        EXPECT_EQ(AfxGetApp(), &app);
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
    EXPECT_EQ(AfxMessageBox("text"), 2);
    InitAfxMessageBox([](const char*, unsigned type, unsigned, AfxMessageBoxCallback, void*) { return int(type) + 40; });
    EXPECT_EQ(AfxMessageBox("text", 2), 42);
    InitAfxMessageBox(nullptr);
    EXPECT_EQ(AfxMessageBox("text"), 2);
}

TEST(WindowsHack, CaptureCallsReachTheRegisteredProcedures)
{
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(ReleaseCapture(), 0);
    static int refCon = 0;
    WindowsHack::InitCaptureInterface(
        [](void* ref) { return static_cast<CWnd*>(ref); },
        [](CWnd* window, void*) { return window; },
        [](void*) { return static_cast<signed char>(-1); }, &refCon);
    CWnd* window = reinterpret_cast<CWnd*>(&refCon + 1);
    EXPECT_EQ(GetCapture(), reinterpret_cast<CWnd*>(&refCon));
    EXPECT_EQ(SetCapture(window), window);
    EXPECT_EQ(ReleaseCapture(), -1);  // widened from signed char
    WindowsHack::InitCaptureInterface(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(SetCapture(window), nullptr);
}
