#include "KroZMemAlloc.h"

#include <cstdlib>
#include <new>

void* KroZMemAlloc::AllocInternal(unsigned long long size) { return std::malloc(size); }

void* KroZMemAlloc::ReallocInternal(void* p, unsigned long long newSize, unsigned long long /*oldSize*/)
{
    return std::realloc(p, newSize);
}

void KroZMemAlloc::FreeInternal(void* p, unsigned long long /*size*/) { std::free(p); }

void KroZMemAlloc::AutomaticAllFree()
{
    const int n = m_AllocList.GetNum();
    for (int i = 0; i < n; ++i) {
        Element* pElem = m_AllocList.DelTop();
        FreeInternal(pElem->m_Value.pMemory, pElem->m_Value.nSize);
        delete pElem;
    }
}

KroZMemAlloc::~KroZMemAlloc() { AutomaticAllFree(); }

int KroZMemAlloc::Find(const void* p) const
{
    const int n = m_AllocList.GetNum();
    for (int i = 0; i < n; ++i) {
        if (m_AllocList.Get(i)->m_Value.pMemory == p)
            return i;
    }
    return -1;
}

bool KroZMemAlloc::Track(void* p, unsigned long long size)
{
    auto* pElem = new (std::nothrow) Element(_KROZMEMALLOC_ELEMENT{p, size});
    if (pElem == nullptr)
        return false;
    m_AllocList.InsTop(pElem);
    return true;
}

unsigned long long KroZMemAlloc::GetAllocSize(const void* p) const
{
    const int i = p != nullptr ? Find(p) : -1;
    return i >= 0 ? m_AllocList.Get(i)->m_Value.nSize : 0;
}

void* KroZMemAlloc::Alloc(unsigned long long size)
{
    void* p = AllocInternal(size);
    if (p != nullptr && !Track(p, size)) {
        FreeInternal(p, size);
        return nullptr;
    }
    return p;
}

void KroZMemAlloc::Free(void* p)
{
    if (p == nullptr)
        return;
    const int i = Find(p);
    if (i < 0)
        return;
    Element* pElem = m_AllocList.Del(i);
    FreeInternal(pElem->m_Value.pMemory, pElem->m_Value.nSize);
    delete pElem;
}

void* KroZMemAlloc::Realloc(void* p, unsigned long long size)
{
    if (size == 0) {
        Free(p);
        return nullptr;
    }
    if (p == nullptr)
        return Alloc(size);
    const int i = Find(p);
    if (i < 0)
        return nullptr;
    Element* pElem = m_AllocList.Get(i);
    void* q = ReallocInternal(p, size, pElem->m_Value.nSize);
    if (q == nullptr)
        return nullptr;
    // The record moves to the front: it is now the most recent allocation.
    m_AllocList.Del(i);
    pElem->m_Value = _KROZMEMALLOC_ELEMENT{q, size};
    m_AllocList.InsTop(pElem);
    return q;
}

void KroZMemAlloc::BeginAccess(void* /*p*/, unsigned long long /*size*/) {}
void KroZMemAlloc::EndAccess(void* /*p*/, unsigned long long /*size*/) {}
unsigned char KroZMemAlloc::IsAddressChangeIfModify() const { return 1; }
int KroZMemAlloc::SetReserveFact(double /*fact*/, int /*n*/) { return -1; }
unsigned long long KroZMemAlloc::GetMaxAllocSpace() const { return 0; }
long long KroZMemAlloc::GetAvailablePhysicalMemoryBytes() const { return -1; }
