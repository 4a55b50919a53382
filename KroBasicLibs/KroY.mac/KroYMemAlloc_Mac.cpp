#include "KroYMemAlloc_Mac.h"

#include <cstddef>
#include <new>

unsigned char KroYMemAlloc_Mac::sUseTempMem = 0;

KroYMemAlloc_Mac::~KroYMemAlloc_Mac()
{
    AutomaticAllFree();
}

void* KroYMemAlloc_Mac::AllocInternal(unsigned long long size)
{
    if (size > static_cast<unsigned long long>(PTRDIFF_MAX))
        return nullptr;
    return new (std::nothrow) unsigned char[static_cast<size_t>(size)];
}

void* KroYMemAlloc_Mac::ReallocInternal(void*, unsigned long long, unsigned long long)
{
    return nullptr;
}

void KroYMemAlloc_Mac::FreeInternal(void* p, unsigned long long)
{
    delete[] static_cast<unsigned char*>(p);
}
