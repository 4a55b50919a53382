#include "KroZIniFileIOCompareElm.h"

#include "KroZNoThrowAlloc.h"

KroZIniFileIOCompareElm* KroZIniFileIOCompareElm::Dup() const
{
    return KroZNewNoThrow<KroZIniFileIOCompareElm>(m_nData);
}

int KroZIniFileIOCompareElm::Compare(KroZIniFileIOCompareElm const&) const
{
    return 0;
}
