#include "CFStringOperations.h"

#include <algorithm>

namespace {

constexpr UniChar kSlash = '/';
constexpr UniChar kDot = '.';

CFStringRef MakeString(std::vector<UniChar>::const_iterator first, std::vector<UniChar>::const_iterator last)
{
    auto* string = new __CFString;
    string->m_units.assign(first, last);
    return string;
}

// The units of the last component: [begin, end) of the string without trailing slashes.
void LastComponentBounds(const std::vector<UniChar>& units, size_t& begin, size_t& end)
{
    end = units.size();
    while (end > 1 && units[end - 1] == kSlash)
        --end;
    if (end == 1 && units[0] == kSlash) {
        begin = 0;
        return;
    }
    begin = end;
    while (begin > 0 && units[begin - 1] != kSlash)
        --begin;
}

} // namespace

CFStringRef CFStringCreateCopy(CFAllocatorRef, CFStringRef string)
{
    return static_cast<CFStringRef>(CFRetain(string));
}

CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, CFOptionFlags)
{
    if (a == nullptr || b == nullptr)
        return a == b ? kCFCompareEqualTo : (a == nullptr ? kCFCompareLessThan : kCFCompareGreaterThan);
    const auto order = std::lexicographical_compare_three_way(a->m_units.begin(), a->m_units.end(),
                                                              b->m_units.begin(), b->m_units.end());
    if (order < 0)
        return kCFCompareLessThan;
    return order > 0 ? kCFCompareGreaterThan : kCFCompareEqualTo;
}

CFStringRef CFStringCreateWithSubstring(CFAllocatorRef, CFStringRef string, CFRange range)
{
    const CFIndex length = CFStringGetLength(string);
    if (string == nullptr || range.location < 0 || range.length < 0 || range.location > length ||
        range.length > length - range.location)
        return nullptr;
    const auto first = string->m_units.begin() + range.location;
    return MakeString(first, first + range.length);
}

CFStringRef CFStringCreateByJoining(CFStringRef first, CFStringRef second)
{
    auto* string = new __CFString;
    if (first != nullptr)
        string->m_units = first->m_units;
    if (second != nullptr)
        string->m_units.insert(string->m_units.end(), second->m_units.begin(), second->m_units.end());
    return string;
}

std::vector<std::vector<UniChar>> CFStringSplitAtUnit(CFStringRef string, UniChar separator)
{
    std::vector<std::vector<UniChar>> pieces(1);
    if (string == nullptr)
        return pieces;
    for (UniChar unit : string->m_units) {
        if (unit == separator)
            pieces.emplace_back();
        else
            pieces.back().push_back(unit);
    }
    return pieces;
}

CFStringRef CFStringCopyLastPathComponent(CFStringRef path)
{
    if (path == nullptr)
        return nullptr;
    size_t begin = 0;
    size_t end = 0;
    LastComponentBounds(path->m_units, begin, end);
    return MakeString(path->m_units.begin() + static_cast<long>(begin), path->m_units.begin() + static_cast<long>(end));
}

CFStringRef CFStringCopyPathExtension(CFStringRef path)
{
    if (path == nullptr)
        return nullptr;
    size_t begin = 0;
    size_t end = 0;
    LastComponentBounds(path->m_units, begin, end);
    const auto first = path->m_units.begin() + static_cast<long>(begin);
    const auto last = path->m_units.begin() + static_cast<long>(end);
    auto dot = std::find(std::make_reverse_iterator(last), std::make_reverse_iterator(first), kDot);
    if (dot == std::make_reverse_iterator(first) || dot.base() - 1 == first || dot.base() == last)
        return MakeString(last, last);
    return MakeString(dot.base(), last);
}
