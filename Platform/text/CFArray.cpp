#include "CFArray.h"

#include <new>

__CFArray::~__CFArray()
{
    for (CFTypeRef value : m_values)
        CFRelease(value);
}

CFArrayRef CFArrayCreate(CFAllocatorRef, const void** values, CFIndex count)
{
    if (count < 0 || (!values && count > 0))
        return nullptr;
    auto* array = new (std::nothrow) __CFArray;
    if (!array)
        return nullptr;
    try {
        array->m_values.reserve(size_t(count));
    } catch (const std::bad_alloc&) {
        delete array;
        return nullptr;
    }
    for (CFIndex i = 0; i < count; ++i)
        array->m_values.push_back(CFRetain(values[i]));
    return array;
}

CFIndex CFArrayGetCount(CFArrayRef array)
{
    return array ? CFIndex(array->m_values.size()) : 0;
}

const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index)
{
    if (!array || index < 0 || size_t(index) >= array->m_values.size())
        return nullptr;
    return array->m_values[size_t(index)];
}
