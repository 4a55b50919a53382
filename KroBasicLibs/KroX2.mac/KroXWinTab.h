#pragma once
// The pen-tablet interface of the tiled-image host. No tablet is supported on this platform:
// opening fails, so the host never sees an open tablet and never asks it for pressure.

class CWnd;

class KroXWinTab {
public:
    KroXWinTab() = default;
    ~KroXWinTab() = default;

    // false: the tablet stays closed.
    bool Tablet_Open(CWnd* pWnd);
    // 0.
    int Tablet_Close();
    // 0; the three outputs are left as they were.
    int Tablet_GetPrs(int* pPressure, int* pX, int* pY);

    bool m_bOpen = false;  // true while a tablet is open; nothing here ever opens one
};
