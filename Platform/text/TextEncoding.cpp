#include "TextEncoding.h"

#include "NoThrowAlloc.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <utility>
#include <vector>

struct OpaqueTECObjectRef {
    iconv_t cd;
    TextEncoding from;
    TextEncoding to;
};

namespace {

constexpr uint32_t kBaseMask = 0xFFFF;
constexpr uint32_t kVariantMask = 0x3FF;
constexpr uint32_t kFormatShift = 26;
constexpr uint32_t kVariantShift = 16;

std::atomic<TextEncoding> g_systemEncoding{kCFStringEncodingUTF8};

bool IsUnicodeBase(TextEncodingBase base)
{
    return base == kTextEncodingUnicodeDefault || base == kTextEncodingUnicodeV2_1;
}

// The iconv name of an encoding, or null when we do not convert it.
const char* IconvName(TextEncoding encoding)
{
    const TextEncodingBase base = GetTextEncodingBase(encoding);
    if (IsUnicodeBase(base)) {
        switch (GetTextEncodingFormat(encoding)) {
        case kUnicode16BitFormat:
            return __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? "UTF-16LE" : "UTF-16BE";
        case kUnicodeUTF8Format:
            return "UTF-8";
        default:
            return nullptr;
        }
    }
    switch (base) {
    case kTextEncodingMacRoman:
        return "MACINTOSH";
    case kTextEncodingDOSJapanese:
        return "CP932";
    case kTextEncodingWindowsLatin1:
        return "CP1252";
    default:
        return nullptr;
    }
}

// Variants do not change what iconv does, so converters are cached by base and format only.
uint32_t CacheKey(TextEncoding encoding)
{
    return encoding & ~(kVariantMask << kVariantShift);
}

// Idle converters of the calling thread; closed when the thread ends.
class ConverterCache {
public:
    ~ConverterCache()
    {
        for (auto& entry : m_idle) {
            for (OpaqueTECObjectRef* converter : entry.second) {
                iconv_close(converter->cd);
                delete converter;
            }
        }
    }

    OpaqueTECObjectRef* Take(TextEncoding from, TextEncoding to)
    {
        auto it = m_idle.find({CacheKey(from), CacheKey(to)});
        if (it == m_idle.end() || it->second.empty())
            return nullptr;
        OpaqueTECObjectRef* converter = it->second.back();
        it->second.pop_back();
        return converter;
    }

    void Give(OpaqueTECObjectRef* converter)
    {
        iconv(converter->cd, nullptr, nullptr, nullptr, nullptr);
        m_idle[{CacheKey(converter->from), CacheKey(converter->to)}].push_back(converter);
    }

private:
    std::map<std::pair<uint32_t, uint32_t>, std::vector<OpaqueTECObjectRef*>> m_idle;
};

ConverterCache& ThreadCache()
{
    thread_local ConverterCache cache;
    return cache;
}

} // namespace

TextEncoding CreateTextEncoding(TextEncodingBase base, TextEncodingVariant variant, TextEncodingFormat format)
{
    return (base & kBaseMask) | ((variant & kVariantMask) << kVariantShift) | (format << kFormatShift);
}

TextEncodingBase GetTextEncodingBase(TextEncoding encoding)
{
    return encoding & kBaseMask;
}

TextEncodingFormat GetTextEncodingFormat(TextEncoding encoding)
{
    return encoding >> kFormatShift;
}

OSStatus TECCreateConverter(TECObjectRef* converter, TextEncoding from, TextEncoding to)
{
    if (converter == nullptr)
        return kTECNullObjectErr;
    *converter = nullptr;
    if (OpaqueTECObjectRef* cached = ThreadCache().Take(from, to)) {
        *converter = cached;
        return 0;
    }
    const char* fromName = IconvName(from);
    const char* toName = IconvName(to);
    if (fromName == nullptr || toName == nullptr)
        return kTECNoConversionPathErr;
    iconv_t cd = iconv_open(toName, fromName);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return kTECNoConversionPathErr;
    *converter = NewNoThrow<OpaqueTECObjectRef>(OpaqueTECObjectRef{cd, from, to});
    if (*converter == nullptr) {
        iconv_close(cd);
        return memFullErr;
    }
    return 0;
}

OSStatus TECConvertText(TECObjectRef converter, ConstTextPtr input, ByteCount inputLength, ByteCount* inputRead,
                        TextPtr output, ByteCount outputLength, ByteCount* outputWritten)
{
    if (inputRead != nullptr)
        *inputRead = 0;
    if (outputWritten != nullptr)
        *outputWritten = 0;
    if (converter == nullptr || (input == nullptr && inputLength > 0) || (output == nullptr && outputLength > 0))
        return kTECNullObjectErr;

    // Every call converts a complete text: start from the initial shift state.
    iconv(converter->cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(reinterpret_cast<const char*>(input));
    size_t inLeft = inputLength;
    char* out = reinterpret_cast<char*>(output);
    size_t outLeft = outputLength;
    OSStatus status = 0;
    if (iconv(converter->cd, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) {
        switch (errno) {
        case E2BIG:
            status = kTECOutputBufferFullStatus;
            break;
        case EINVAL:
            status = kTECPartialCharErr;
            break;
        default:
            status = kTextMalformedInputErr;
            break;
        }
    } else if (iconv(converter->cd, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1)) {
        status = kTECOutputBufferFullStatus;
    }
    if (inputRead != nullptr)
        *inputRead = inputLength - inLeft;
    if (outputWritten != nullptr)
        *outputWritten = outputLength - outLeft;
    return status;
}

OSStatus TECDisposeConverter(TECObjectRef converter)
{
    if (converter == nullptr)
        return kTECNullObjectErr;
    ThreadCache().Give(converter);
    return 0;
}

CFStringEncoding CFStringGetSystemEncoding()
{
    return g_systemEncoding.load(std::memory_order_relaxed);
}

void SetSystemTextEncoding(TextEncoding encoding)
{
    g_systemEncoding.store(encoding, std::memory_order_relaxed);
}

TextEncoding TextEncodingForCodePage(int32_t codePage)
{
    switch (codePage) {
    case 65001:
        return kCFStringEncodingUTF8;
    case 932:
        return kTextEncodingDOSJapanese;
    case 1252:
        return kTextEncodingWindowsLatin1;
    case 10000:
        return kTextEncodingMacRoman;
    default:
        return CFStringGetSystemEncoding();
    }
}

bool TextEncodingIsUTF8(TextEncoding encoding)
{
    return IsUnicodeBase(GetTextEncodingBase(encoding)) && GetTextEncodingFormat(encoding) == kUnicodeUTF8Format;
}

bool TextEncodingIsShiftJIS(TextEncoding encoding)
{
    return GetTextEncodingBase(encoding) == kTextEncodingDOSJapanese;
}

TextEncoding TextEncodingUTF16()
{
    return CreateTextEncoding(kTextEncodingUnicodeDefault, kTextEncodingDefaultVariant, kUnicode16BitFormat);
}

OSStatus TextEncodingConvert(TextEncoding from, TextEncoding to, const void* input, size_t inputLength,
                             std::string& output)
{
    TECObjectRef converter = nullptr;
    OSStatus status = TECCreateConverter(&converter, from, to);
    if (status != 0)
        return status;
    // Four output bytes per input byte covers every pair we convert (one CP932 byte can become
    // three UTF-8 bytes; one UTF-8 byte at most two UTF-16 bytes); grow in case it does not.
    std::string buffer(inputLength * 4 + 4, '\0');
    for (;;) {
        ByteCount written = 0;
        status = TECConvertText(converter, static_cast<ConstTextPtr>(input), inputLength, nullptr,
                                reinterpret_cast<TextPtr>(buffer.data()), buffer.size(), &written);
        if (status == kTECOutputBufferFullStatus) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (status == 0) {
            buffer.resize(written);
            output = std::move(buffer);
        }
        break;
    }
    TECDisposeConverter(converter);
    return status;
}
