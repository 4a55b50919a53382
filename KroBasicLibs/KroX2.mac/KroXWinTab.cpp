#include "KroXWinTab.h"

bool KroXWinTab::Tablet_Open(CWnd*)
{
    return false;
}

int KroXWinTab::Tablet_Close()
{
    return 0;
}

int KroXWinTab::Tablet_GetPrs(int*, int*, int*)
{
    return 0;
}
