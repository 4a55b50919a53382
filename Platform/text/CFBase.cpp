#include "CFBase.h"

CFTypeRef CFRetain(CFTypeRef object)
{
    if (object != nullptr)
        static_cast<const __CFType*>(object)->m_retainCount.fetch_add(1, std::memory_order_relaxed);
    return object;
}

void CFRelease(CFTypeRef object)
{
    if (object == nullptr)
        return;
    const __CFType* type = static_cast<const __CFType*>(object);
    if (type->m_retainCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete type;
}
