#include "tTextConvert.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "KroZNoThrowAlloc.h"

tTextConvert::tTextConvert()
    : m_SystemEncoding(0), m_UTF8ToUTF16(nullptr), m_UTF16ToUTF8(nullptr), m_UTF8ToText(nullptr),
      m_UTF16ToText(nullptr), m_TextToUTF8(nullptr), m_TextToUTF16(nullptr)
{
    Initialize();
}

tTextConvert::~tTextConvert()
{
    Finalize();
}

OSStatus tTextConvert::Initialize()
{
    Finalize();
    m_SystemEncoding = CFStringGetSystemEncoding();
    const TextEncoding utf8 = CreateTextEncoding(kTextEncodingUnicodeDefault, kTextEncodingDefaultVariant, kUnicodeUTF8Format);
    const TextEncoding utf16 = CreateTextEncoding(kTextEncodingUnicodeDefault, kTextEncodingDefaultVariant, kUnicode16BitFormat);
    // The file system's own form: Unicode 2.1, canonically decomposed.
    const TextEncoding hfsUTF8 = CreateTextEncoding(kTextEncodingUnicodeV2_1, kUnicodeCanonicalDecompVariant, kUnicodeUTF8Format);
    const TextEncoding hfsUTF16 = CreateTextEncoding(kTextEncodingUnicodeV2_1, kUnicodeCanonicalDecompVariant, kUnicode16BitFormat);
    const struct {
        TECObjectRef* converter;
        TextEncoding from;
        TextEncoding to;
    } converters[] = {
        {&m_UTF8ToUTF16, utf8, utf16},
        {&m_UTF16ToUTF8, utf16, utf8},
        {&m_TextToUTF8, m_SystemEncoding, hfsUTF8},
        {&m_UTF8ToText, hfsUTF8, m_SystemEncoding},
        {&m_TextToUTF16, m_SystemEncoding, hfsUTF16},
        {&m_UTF16ToText, hfsUTF16, m_SystemEncoding},
    };
    for (const auto& c : converters) {
        const OSStatus status = TECCreateConverter(c.converter, c.from, c.to);
        if (status != 0) {
            Finalize();
            return status;
        }
    }
    return 0;
}

void tTextConvert::Finalize()
{
    for (TECObjectRef* converter : {&m_UTF8ToUTF16, &m_UTF16ToUTF8, &m_UTF8ToText, &m_UTF16ToText, &m_TextToUTF8, &m_TextToUTF16}) {
        if (*converter)
            TECDisposeConverter(*converter);
        *converter = nullptr;
    }
}

OSStatus tTextConvert::GrowingConvert(TECObjectRef converter, const void* input, size_t inputLength, size_t firstSize,
                                      size_t growth, std::string& output)
{
    std::string buffer;
    if (!KroZTryAllocate([&] { buffer.assign(std::max<size_t>(firstSize, 1), '\0'); }))
        return memFullErr;
    for (;;) {
        ByteCount written = 0;
        const OSStatus status = TECConvertText(converter, static_cast<ConstTextPtr>(input), inputLength, nullptr,
                                               reinterpret_cast<TextPtr>(buffer.data()), buffer.size(), &written);
        if (status == kTECOutputBufferFullStatus) {
            if (!KroZTryAllocate([&] { buffer.resize(buffer.size() + std::max<size_t>(growth, 1)); }))
                return memFullErr;
            continue;
        }
        buffer.resize(written);
        output = std::move(buffer);
        return status;
    }
}

void tTextConvert::UTF8StringToHFSUniStr255(const std::string& utf8, HFSUniStr255& name)
{
    HFSUniStr255 out;
    ByteCount written = 0;
    const OSStatus status = TECConvertText(m_UTF8ToUTF16, reinterpret_cast<ConstTextPtr>(utf8.data()), utf8.size(),
                                           nullptr, reinterpret_cast<TextPtr>(out.unicode), sizeof(out.unicode), &written);
    out.length = status == 0 ? uint16_t(written / sizeof(UniChar)) : 0;
    name = out;
}

OSStatus tTextConvert::HFSUniStr255ToUTF8String(const HFSUniStr255& name, std::string& utf8)
{
    const size_t units = std::min<size_t>(name.length, 255);
    std::string out(units * 5 + 1, '\0');
    ByteCount written = 0;
    const OSStatus status = TECConvertText(m_UTF16ToUTF8, reinterpret_cast<ConstTextPtr>(name.unicode),
                                           units * sizeof(UniChar), nullptr, reinterpret_cast<TextPtr>(out.data()),
                                           out.size(), &written);
    out.resize(written);
    utf8 = std::move(out);
    return status;
}

OSStatus tTextConvert::TextToUTF8String(const char* text, std::string& utf8)
{
    const size_t length = text ? std::strlen(text) : 0;
    return GrowingConvert(m_TextToUTF8, text, length, length * 5, length, utf8);
}

OSStatus tTextConvert::TextToUTF8String(std::string& inOut)
{
    const std::string copy = inOut;
    return GrowingConvert(m_TextToUTF8, copy.data(), copy.size(), copy.size() * 5, copy.size(), inOut);
}

OSStatus tTextConvert::UTF8StringToText(const std::string& utf8, std::string& text)
{
    return GrowingConvert(m_UTF8ToText, utf8.data(), utf8.size(), utf8.size(), utf8.size(), text);
}

OSStatus tTextConvert::UTF8StringToText(std::string& inOut)
{
    const std::string copy = inOut;
    return UTF8StringToText(copy, inOut);
}

OSStatus tTextConvert::HFSUniStr255ToText(const HFSUniStr255& name, std::string& text)
{
    const size_t units = std::min<size_t>(name.length, 255);
    return GrowingConvert(m_UTF16ToText, name.unicode, units * sizeof(UniChar), units, units, text);
}

OSStatus tTextConvert::PascalTextToUTF8String(const Str255 pascalText, std::string& utf8)
{
    const size_t length = pascalText[0];
    return GrowingConvert(m_TextToUTF8, pascalText + 1, length, length * 5, length, utf8);
}

OSStatus tTextConvert::UTF8StringToPascalText(const std::string& utf8, Str255 pascalText)
{
    std::string text;
    const OSStatus status = UTF8StringToText(utf8, text);
    if (status != 0) {
        pascalText[0] = 0;
        return status;
    }
    const size_t length = std::min<size_t>(text.size(), 255);
    pascalText[0] = static_cast<unsigned char>(length);
    std::memcpy(pascalText + 1, text.data(), length);
    return 0;
}

OSStatus tTextConvert::PascalTextToHFSUniStr255(const Str255 pascalText, HFSUniStr255& name)
{
    HFSUniStr255 out;
    ByteCount written = 0;
    const OSStatus status = TECConvertText(m_TextToUTF16, pascalText + 1, pascalText[0], nullptr,
                                           reinterpret_cast<TextPtr>(out.unicode), sizeof(out.unicode), &written);
    out.length = uint16_t(written / sizeof(UniChar));
    name = out;
    return status;
}

OSStatus tTextConvert::UTF8StringToCFString(const std::string& utf8, CFStringRef& string)
{
    string = CFStringCreateWithCString(kCFAllocatorDefault, utf8.c_str(), kCFStringEncodingUTF8);
    return 0;
}

OSStatus tTextConvert::CFStringToUTF8String(CFStringRef string, std::string& utf8)
{
    if (!string)
        return 1;
    // Four bytes per unit is the most UTF-8 can need.
    std::vector<char> buffer(size_t(CFStringGetLength(string)) * 4 + 1, '\0');
    if (!CFStringGetCString(string, buffer.data(), CFIndex(buffer.size()), kCFStringEncodingUTF8))
        return 1;
    utf8 = buffer.data();
    return 0;
}
