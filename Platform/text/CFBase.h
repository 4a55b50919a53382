#pragma once
// Core Foundation object base: reference-counted values released with CFRelease. Every CF-shaped
// type of the platform layer derives from __CFType.

#include <atomic>
#include <cstdint>

#include "MacTypes.h"

using CFIndex = long;
using CFTypeRef = const void*;
using CFAllocatorRef = const struct __CFAllocator*;

inline constexpr CFAllocatorRef kCFAllocatorDefault = nullptr;

struct __CFType {
    __CFType() = default;
    __CFType(__CFType const&) = delete;
    __CFType& operator=(__CFType const&) = delete;
    virtual ~__CFType() = default;

    mutable std::atomic<long> m_retainCount{1};
};

// Both take null quietly: null is what a failed creation returns.
CFTypeRef CFRetain(CFTypeRef object);
void CFRelease(CFTypeRef object);
