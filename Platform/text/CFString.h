#pragma once
// CFString stand-in: an immutable UTF-16 text. Creation from bytes is strict: bytes that are not
// valid in the encoding give null, never a partly converted string.

#include <vector>

#include "CFBase.h"
#include "TextEncoding.h"

using CFStringRef = const struct __CFString*;

struct __CFString : __CFType {
    std::vector<UniChar> m_units;
};

CFStringRef CFStringCreateWithCString(CFAllocatorRef allocator, const char* text, CFStringEncoding encoding);
CFStringRef CFStringCreateWithCharacters(CFAllocatorRef allocator, const UniChar* units, CFIndex count);
// Number of UTF-16 units; 0 for null.
CFIndex CFStringGetLength(CFStringRef string);
// Writes the zero-terminated text in the encoding; false when it cannot be represented there or
// does not fit `bufferSize` bytes with its terminator.
Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex bufferSize, CFStringEncoding encoding);
// The units themselves, or null for null or an empty string.
const UniChar* CFStringGetCharactersPtr(CFStringRef string);
