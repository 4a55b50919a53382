#include <cstring>

#include "KroZMemVirtual.h"
#include "KroZTccbSaveTbl.h"

namespace {

const char* const kSourcePath = "KroBasicLibs/KroZ/KroZMemVirtualOptimize";

} // namespace

int KroZMemVirtual::Optimize(int a, int b, unsigned char bSwapIn, KroZTccbSaveTbl* pSaveTbl)
{
    KroZStBlock<KroZBlockSemaphoreX> guard(&m_Lock, __LINE__, kSourcePath);
    if (!IsValid(a) || !IsValid(b))
        return KROZ_ERR_VM_BAD_BLOCK;
    if (a == b)
        return a;
    if (GetCheckCode(a, 1, bSwapIn) != GetCheckCode(b, 1, bSwapIn))
        return KROZ_ERR_VM_DIFFERENT;
    KroZMemVirtualHandle& ha = m_pHandle[a];
    KroZMemVirtualHandle& hb = m_pHandle[b];
    if (ha.m_nState == KroZMemVirtualHandle::STATE_EMPTY || hb.m_nState == KroZMemVirtualHandle::STATE_EMPTY ||
        ha.m_nShareCount <= 0 || hb.m_nShareCount <= 0)
        return KROZ_ERR_VM_BAD_BLOCK;
    // A locked block may be written right now: its holders keep it.
    if (ha.m_nLockCount > 0 || hb.m_nLockCount > 0)
        return KROZ_ERR_VM_BLOCK_LOCKED;
    if (!bSwapIn && (ha.m_pMemory == nullptr || hb.m_pMemory == nullptr))
        return KROZ_ERR_VM_DIFFERENT;
    // Both stay locked while compared: bringing one in must not page the other out.
    const void* pa = LockForReference(a);
    if (pa == nullptr)
        return KROZ_ERR_VM_DIFFERENT;
    const void* pb = LockForReference(b);
    const bool bEqual = pb != nullptr && std::memcmp(pa, pb, static_cast<size_t>(m_nBlockSize)) == 0;
    if (pb != nullptr)
        UnlockForReference(b);
    UnlockForReference(a);
    if (!bEqual)
        return KROZ_ERR_VM_DIFFERENT;
    const int survivor = hb.m_nShareCount < ha.m_nShareCount ? a : b;
    const int other = survivor == a ? b : a;
    ++m_pHandle[survivor].m_nShareCount;
    Free(other);
    if (pSaveTbl != nullptr)
        pSaveTbl->ModifyHandle(other, survivor);
    return survivor;
}
