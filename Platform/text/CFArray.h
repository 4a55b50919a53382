#pragma once
// CFArray stand-in: an immutable array of Core Foundation objects, each retained while the array
// holds it (the kCFTypeArrayCallBacks behaviour; no other callbacks are offered).

#include <vector>

#include "CFBase.h"

using CFArrayRef = const struct __CFArray*;

struct __CFArray : __CFType {
    ~__CFArray() override;
    std::vector<CFTypeRef> m_values;
};

// Null for a negative count or null values with a positive count.
CFArrayRef CFArrayCreate(CFAllocatorRef allocator, const void** values, CFIndex count);
// 0 for null.
CFIndex CFArrayGetCount(CFArrayRef array);
// Null for an index outside the array.
const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index);
