#include "CFString.h"

#include "NoThrowAlloc.h"

#include <cstring>
#include <string>

CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* text, CFStringEncoding encoding)
{
    if (text == nullptr)
        return nullptr;
    std::string units;
    if (TextEncodingConvert(encoding, TextEncodingUTF16(), text, std::strlen(text), units) != 0)
        return nullptr;
    auto* string = NewNoThrow<__CFString>();
    if (string == nullptr || !TryAllocate([&] { string->m_units.resize(units.size() / sizeof(UniChar)); })) {
        delete string;
        return nullptr;
    }
    if (!string->m_units.empty())
        std::memcpy(string->m_units.data(), units.data(), string->m_units.size() * sizeof(UniChar));
    return string;
}

CFStringRef CFStringCreateWithCharacters(CFAllocatorRef, const UniChar* units, CFIndex count)
{
    if (count < 0 || (units == nullptr && count > 0))
        return nullptr;
    auto* string = NewNoThrow<__CFString>();
    if (string == nullptr || !TryAllocate([&] { string->m_units.assign(units, units + count); })) {
        delete string;
        return nullptr;
    }
    return string;
}

CFIndex CFStringGetLength(CFStringRef string)
{
    return string == nullptr ? 0 : static_cast<CFIndex>(string->m_units.size());
}

Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex bufferSize, CFStringEncoding encoding)
{
    if (string == nullptr || buffer == nullptr || bufferSize < 1)
        return false;
    std::string bytes;
    if (TextEncodingConvert(TextEncodingUTF16(), encoding, string->m_units.data(),
                            string->m_units.size() * sizeof(UniChar), bytes) != 0)
        return false;
    if (bytes.size() + 1 > static_cast<size_t>(bufferSize))
        return false;
    std::memcpy(buffer, bytes.c_str(), bytes.size() + 1);
    return true;
}

const UniChar* CFStringGetCharactersPtr(CFStringRef string)
{
    return (string == nullptr || string->m_units.empty()) ? nullptr : string->m_units.data();
}
