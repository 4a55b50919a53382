#include "KroZBSPreviewBaseCache.h"

namespace {
constexpr const char* kSourcePath = "KroBasicLibs/KroZ/KroZBSPreviewBaseCache";
}

int KroZBSPreviewBaseCache::Lock4Modify(unsigned char bNoWait)
{
    if (bNoWait == 0) {
        m_sem.LockExclusive(__LINE__, kSourcePath);
        return 1;
    }
    // A lock taken without waiting records no source position.
    return m_sem.LockNoWaitExclusive(0, nullptr) ? 1 : 0;
}

int KroZBSPreviewBaseCache::Unlock4Modify()
{
    const int nCount = m_sem.GetLockCnt();
    if (nCount <= 0)
        return 0;
    m_sem.UnlockExclusive();
    return nCount - 1;
}
