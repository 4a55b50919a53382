#pragma once
// The Core Foundation and Foundation string operations the path classes use beyond creation and
// conversion: copies, exact comparison, substrings, joining, splitting at a separator and the
// path-component view of a string (last component, extension).
#include <vector>
#include "CFString.h"

using CFOptionFlags = unsigned long;
using CFComparisonResult = long;
enum : CFComparisonResult {
    kCFCompareLessThan = -1,
    kCFCompareEqualTo = 0,
    kCFCompareGreaterThan = 1,
};
struct CFRange {
    CFIndex location;
    CFIndex length;
};
inline CFRange CFRangeMake(CFIndex location, CFIndex length)
{
    return CFRange{location, length};
}

// Strings are immutable, so a copy shares the original (retained); null for null.
CFStringRef CFStringCreateCopy(CFAllocatorRef allocator, CFStringRef string);
// Unit by unit, letter case significant; options are not supported and must be 0. A null string
// sorts before any other.
CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, CFOptionFlags options);
// Null when the range lies outside the string.
CFStringRef CFStringCreateWithSubstring(CFAllocatorRef allocator, CFStringRef string, CFRange range);
// The two strings one after the other; a null one counts as empty.
CFStringRef CFStringCreateByJoining(CFStringRef first, CFStringRef second);
// The pieces between the separator units, empty pieces included ("a//b" gives three pieces).
std::vector<std::vector<UniChar>> CFStringSplitAtUnit(CFStringRef string, UniChar separator);

// The Foundation path view, on the string's units; the caller releases the result.
// Last component: trailing '/'s are ignored; "/" stays "/", an empty string stays empty.
CFStringRef CFStringCopyLastPathComponent(CFStringRef path);
// Extension of the last component, without its dot: empty when the component has no dot, when
// its only dot is its first unit (".profile") or when it ends in a dot ("name.").
CFStringRef CFStringCopyPathExtension(CFStringRef path);
