#include "KroZTccbSaveTbl.h"

#include <climits>

#include "KroZMemAlloc.h"
#include "KroZNoThrowAlloc.h"

KroZTccbSaveTbl::KroZTccbSaveTbl() : m_pAlloc(KroZNewNoThrow<KroZMemAlloc>()) {}

KroZTccbSaveTbl::~KroZTccbSaveTbl()
{
    if (m_pAlloc != nullptr) {
        m_pAlloc->Free(m_pBlock);
        m_pAlloc->Free(m_pElement);
    }
    delete m_pAlloc;
}

bool KroZTccbSaveTbl::Reserve(void** ppArray, int nNum, int* pnCapacity, int nGrowth, unsigned long long nEntryBytes)
{
    if (nNum < *pnCapacity)
        return true;
    if (m_pAlloc == nullptr || *pnCapacity > INT_MAX - nGrowth)
        return false;
    const int capacity = *pnCapacity + nGrowth;
    void* p = m_pAlloc->Realloc(*ppArray, static_cast<unsigned long long>(capacity) * nEntryBytes);
    if (p == nullptr)
        return false;
    *ppArray = p;
    *pnCapacity = capacity;
    return true;
}

int KroZTccbSaveTbl::SetElement(int nBlock, int nLocation)
{
    void* p = m_pBlock;
    if (!Reserve(&p, m_nBlockNum, &m_nBlockCapacity, kBlockGrowth, sizeof(BlockEntry)))
        return -1;
    m_pBlock = static_cast<BlockEntry*>(p);
    m_pBlock[m_nBlockNum++] = {nBlock, nLocation};
    return 0;
}

int KroZTccbSaveTbl::ScanLocation(int nBlock, int* pnLocation) const
{
    for (int i = 0; i < m_nBlockNum; ++i) {
        if (m_pBlock[i].nBlock == nBlock) {
            *pnLocation = m_pBlock[i].nLocation;
            return 0;
        }
    }
    return -1;
}

int KroZTccbSaveTbl::ScanHandle(int nLocation, int* pnBlock) const
{
    for (int i = 0; i < m_nBlockNum; ++i) {
        if (m_pBlock[i].nLocation == nLocation) {
            *pnBlock = m_pBlock[i].nBlock;
            return 0;
        }
    }
    return -1;
}

int KroZTccbSaveTbl::ModifyHandle(int nOldBlock, int nNewBlock)
{
    for (int i = 0; i < m_nBlockNum; ++i) {
        if (m_pBlock[i].nBlock == nOldBlock) {
            m_pBlock[i].nBlock = nNewBlock;
            return 0;
        }
    }
    return -1;
}

int KroZTccbSaveTbl::SetElement(KroZTccbElement* pElement, int nNumber)
{
    void* p = m_pElement;
    if (!Reserve(&p, m_nElementNum, &m_nElementCapacity, kElementGrowth, sizeof(ElementEntry)))
        return -1;
    m_pElement = static_cast<ElementEntry*>(p);
    m_pElement[m_nElementNum++] = {pElement, nNumber};
    return 0;
}

int KroZTccbSaveTbl::ScanTccbElement(int nNumber, KroZTccbElement** ppElement) const
{
    for (int i = 0; i < m_nElementNum; ++i) {
        if (m_pElement[i].nNumber == nNumber) {
            *ppElement = m_pElement[i].pElement;
            return 0;
        }
    }
    return -1;
}

int KroZTccbSaveTbl::ModifyTccbElement(KroZTccbElement* pOld, KroZTccbElement* pNew)
{
    for (int i = 0; i < m_nElementNum; ++i) {
        if (m_pElement[i].pElement == pOld) {
            m_pElement[i].pElement = pNew;
            return 0;
        }
    }
    return -1;
}
