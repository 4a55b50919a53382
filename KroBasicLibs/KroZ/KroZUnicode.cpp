#include "KroZUnicode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "KroZBuffer.h"
#include "KroZStringUni16.h"
#include "TextEncoding.h"

using CP = KroZStringTypeDefine;

namespace {

constexpr int16_t kFailed = -1;
constexpr int16_t kNotMarked = -10001;

// High halves of the four bytes of a UniShiftJIS group, most significant digit first.
constexpr unsigned char kGroupHighHalves[4] = {0x90, 0xA0, 0xE0, 0xB0};

int32_t CountUnits(unsigned short const* units)
{
    int32_t n = 0;
    while (units[n] != 0)
        ++n;
    return n;
}

// Runs one strict conversion into a caller's buffer; 0, or -1 for anything short of complete.
int16_t ConvertInto(TextEncoding from, TextEncoding to, void const* input, size_t inputBytes, void* output,
                    size_t room, size_t* written)
{
    TECObjectRef converter = nullptr;
    if (TECCreateConverter(&converter, from, to) != 0)
        return kFailed;
    ByteCount produced = 0;
    const OSStatus status = TECConvertText(converter, static_cast<ConstTextPtr>(input), inputBytes, nullptr,
                                           static_cast<TextPtr>(output), room, &produced);
    TECDisposeConverter(converter);
    if (status != 0)
        return kFailed;
    *written = produced;
    return 0;
}

bool IsValidGroup(unsigned char const* p)
{
    for (int i = 0; i < 4; ++i) {
        if ((p[i] & 0xF0) != kGroupHighHalves[i])
            return false;
    }
    return true;
}

unsigned short GroupUnit(unsigned char const* p)
{
    return static_cast<unsigned short>((p[0] & 0x0F) << 12 | (p[1] & 0x0F) << 8 | (p[2] & 0x0F) << 4 |
                                       (p[3] & 0x0F));
}

// Converts bytes of a code page to UTF-16 and back; the number of units, or -1 when either
// direction fails.
int32_t RoundTrip(std::string const& bytes, int codePage, std::string& back)
{
    KroZStringUni16 uni;
    if (KroZUnicode::MBCS2Unicode(&uni, bytes.c_str(), codePage) != 0)
        return -1;
    KroZString text;
    if (KroZUnicode::Unicode2MBCS_T(&text, uni.GetString(), 1, codePage) != 0)
        return -1;
    back = static_cast<char const*>(text);
    return uni.GetLength();
}

bool IsOneByteCharacter(int b, int codePage, bool const (&oneByte)[256], bool& pairFailed)
{
    std::string back;
    const std::string lead(1, static_cast<char>(b));
    for (int c = 0x20; c < 256; ++c) {
        if (!oneByte[c])
            continue;
        if (RoundTrip(lead + static_cast<char>(c), codePage, back) != 2 || back.empty() || back[0] != lead[0]) {
            pairFailed = true;
            return false;
        }
    }
    return RoundTrip(lead, codePage, back) == 1 && back == lead;
}

std::string Hex(int value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02x", value);
    return text;
}

} // namespace

int16_t KroZUnicode::WideCharToMultiByte(unsigned short const* src, char* dst, int dstBytes, unsigned char,
                                         int codePage, unsigned int)
{
    if (src == nullptr || dst == nullptr || dstBytes < 1)
        return kFailed;
    size_t written = 0;
    const size_t inputBytes = static_cast<size_t>(CountUnits(src)) * sizeof(unsigned short);
    if (ConvertInto(TextEncodingUTF16(), TextEncodingForCodePage(codePage), src, inputBytes, dst,
                    static_cast<size_t>(dstBytes) - 1, &written) != 0)
        return kFailed;
    dst[written] = '\0';
    return 0;
}

int16_t KroZUnicode::MultiByteToWideChar(char const* src, unsigned short* dst, int dstBytes, int* units,
                                         int codePage, unsigned int)
{
    if (src == nullptr || dst == nullptr || dstBytes < 2)
        return kFailed;
    size_t written = 0;
    if (ConvertInto(TextEncodingForCodePage(codePage), TextEncodingUTF16(), src, std::strlen(src), dst,
                    static_cast<size_t>(dstBytes) - 2, &written) != 0)
        return kFailed;
    const size_t count = written / sizeof(unsigned short);
    dst[count] = 0;
    if (units != nullptr)
        *units = static_cast<int>(count);
    return 0;
}

int16_t KroZUnicode::MBCS2Unicode(KroZStringUni16* uni, char const* text, int codePage)
{
    if (uni == nullptr)
        return kFailed;
    if (text == nullptr) {
        uni->Empty();
        return 0;
    }
    if (codePage == CP::CODEPAGE_SYSTEM && IsMarkedUniShiftJIS(text))
        return MarkedUniShiftJIS2Unicode(uni, text);
    const size_t length = std::strlen(text);
    if (length > static_cast<size_t>(std::numeric_limits<int32_t>::max() / 4 - 2))
        return kFailed;
    KroZBuffer<unsigned short> work;
    const int32_t workUnits = static_cast<int32_t>(2 * length + 2);
    if (work.NewFunc(workUnits, 1) == nullptr)
        return kFailed;
    if (length == 0) {
        uni->Empty();
        return 0;
    }
    if (codePage == CP::CODEPAGE_UNSET)
        codePage = CP::CODEPAGE_SYSTEM;
    if (MultiByteToWideChar(text, work.GetBuffer(), workUnits * 2, nullptr, codePage, 0) != 0)
        return kFailed;
    return uni->Set(work.GetBuffer());
}

int16_t KroZUnicode::UniShiftJIS2Unicode(KroZStringUni16* uni, char const* text)
{
    if (uni == nullptr)
        return kFailed;
    if (text == nullptr) {
        uni->Empty();
        return 0;
    }
    auto const* bytes = reinterpret_cast<unsigned char const*>(text);
    int32_t units = 0;
    for (size_t i = 0; bytes[i] != 0; ++units) {
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        // A group never holds a zero byte, so the check stops at the terminator.
        if (!IsValidGroup(bytes + i))
            return kFailed;
        i += 4;
    }
    unsigned short* work = uni->GetWorkBuffer(std::max(units + 2, uni->GetLength() + 1));
    if (work == nullptr)
        return kFailed;
    int32_t n = 0;
    for (size_t i = 0; bytes[i] != 0; ++n) {
        if (bytes[i] < 0x80) {
            work[n] = bytes[i++];
        } else {
            work[n] = GroupUnit(bytes + i);
            i += 4;
        }
    }
    work[n] = 0;
    return uni->Set(work);
}

int16_t KroZUnicode::MarkedUniShiftJIS2Unicode(KroZStringUni16* uni, char const* text)
{
    if (text != nullptr && text[0] != '\0') {
        if (!IsMarkedUniShiftJIS(text))
            return kNotMarked;
        return UniShiftJIS2Unicode(uni, text + 1);
    }
    if (uni == nullptr)
        return kNotMarked;
    uni->Empty();
    return 0;
}

bool KroZUnicode::IsMarkedUniShiftJIS(char const* text)
{
    return text != nullptr && static_cast<unsigned char>(text[0]) == UNISHIFTJIS_MARK;
}

void KroZUnicode::AppendUniShiftJIS(KroZString& dst, unsigned short const* units)
{
    std::string form;
    for (; units != nullptr && *units != 0; ++units) {
        const unsigned short u = *units;
        if (u < 0x80) {
            form += static_cast<char>(u);
            continue;
        }
        for (int digit = 0; digit < 4; ++digit) {
            const int shift = 12 - 4 * digit;
            form += static_cast<char>(kGroupHighHalves[digit] | ((u >> shift) & 0x0F));
        }
    }
    dst += form.c_str();
}

int16_t KroZUnicode::MBCS2MBCS(KroZString* dst, int dstCodePage, char const* src, int srcCodePage, unsigned char flag)
{
    if (dst == nullptr)
        return kFailed;
    if (dstCodePage == srcCodePage || srcCodePage == CP::CODEPAGE_UNSET) {
        *dst = src;
        return 0;
    }
    if (dstCodePage == CP::CODEPAGE_UNSET) {
        dst->SetCodePage(static_cast<CP::_CODEPAGE>(srcCodePage));
        *dst = src;
        return 0;
    }
    // A text labelled 65530 is the UniShiftJIS form; read as system-encoding bytes it would
    // turn into something else or fail.
    KroZStringUni16 uni;
    const int16_t status = srcCodePage == CP::CODEPAGE_UNISHIFTJIS ? UniShiftJIS2Unicode(&uni, src)
                                                                   : MBCS2Unicode(&uni, src, srcCodePage);
    if (status != 0)
        return status;
    if (dstCodePage == CP::CODEPAGE_UNISHIFTJIS)
        return Unicode2MBCS(dst, uni.GetString(), flag, dstCodePage);
    const int16_t converted = Unicode2MBCS_T(dst, uni.GetString(), flag, dstCodePage);
    if (converted == 0)
        dst->SetCodePage(static_cast<CP::_CODEPAGE>(dstCodePage));
    return converted;
}

template <class S>
int16_t KroZUnicode::Unicode2MBCS_T(S* dst, unsigned short const* units, unsigned char flag, int codePage)
{
    if (dst == nullptr)
        return kFailed;
    if (units == nullptr) {
        dst->Empty();
        return 0;
    }
    const int32_t n = CountUnits(units);
    if (n > (std::numeric_limits<int32_t>::max() - 6) / 6)
        return kFailed;
    KroZBufferAligned<char, 128> bytes;
    const int32_t room = 6 * n + 6;
    if (bytes.NewFunc(room, 1) == nullptr)
        return kFailed;
    if (n == 0) {
        dst->Empty();
        return 0;
    }
    const int16_t status = WideCharToMultiByte(units, bytes.GetBuffer(), room, flag, codePage, 0);
    if (status == 0)
        *dst = bytes.GetBuffer();
    return status;
}

template int16_t KroZUnicode::Unicode2MBCS_T<KroZString>(KroZString*, unsigned short const*, unsigned char, int);

int16_t KroZUnicode::Unicode2MBCS(KroZString* dst, unsigned short const* units, unsigned char flag, int codePage)
{
    if (dst == nullptr)
        return codePage == CP::CODEPAGE_UNISHIFTJIS ? 0 : kFailed;
    if (codePage == CP::CODEPAGE_UNISHIFTJIS) {
        dst->SetCodePage(CP::CODEPAGE_UNISHIFTJIS);
        dst->Empty();
        AppendUniShiftJIS(*dst, units);
        return 0;
    }
    const int16_t status = Unicode2MBCS_T(dst, units, flag, codePage);
    if (status == 0)
        dst->SetCodePage(static_cast<CP::_CODEPAGE>(codePage));
    return status;
}

int16_t KroZUnicode::Unicode2MarkedUniShiftJIS(KroZString* dst, unsigned short const* units)
{
    if (dst == nullptr)
        return 0;
    dst->SetCodePage(CP::CODEPAGE_UNISHIFTJIS);
    const char mark[2] = {static_cast<char>(UNISHIFTJIS_MARK), '\0'};
    *dst = mark;
    AppendUniShiftJIS(*dst, units);
    return 0;
}

int16_t KroZUnicode::MarkedUniShiftJIS2MBCS(KroZString* dst, char const* text, int codePage)
{
    KroZStringUni16 uni;
    const int16_t status = MarkedUniShiftJIS2Unicode(&uni, text);
    if (status != 0)
        return status;
    return Unicode2MBCS(dst, uni.GetString(), 1, codePage);
}

CFStringRef KroZUnicode::CreateStringRefWithMBCS(char const* text, int codePage)
{
    return CFStringCreateWithCString(kCFAllocatorDefault, text, TextEncodingForCodePage(codePage));
}

KroZString KroZUnicode::StringRef2MBCS(__CFString const* string, int codePage)
{
    KroZString result(CP::CODEPAGE_ENGINE_DEFAULT);
    const CFIndex length = CFStringGetLength(string);
    if (string == nullptr || length > (std::numeric_limits<int32_t>::max() - 1) / 6)
        return result;
    KroZBuffer<unsigned char> bytes;
    const int32_t size = static_cast<int32_t>(6 * length + 1);
    if (bytes.NewFunc(size, 1) == nullptr)
        return result;
    char* text = reinterpret_cast<char*>(bytes.GetBuffer());
    if (CFStringGetCString(string, text, size, TextEncodingForCodePage(codePage)))
        result = text;
    return result;
}

int16_t KroZUnicode::MakeUpCharterCodeTable(KroZString* report, int codePage, KroZString* list,
                                            unsigned char* hasTwoByte)
{
    if (report == nullptr)
        return kFailed;
    std::string back;
    if (RoundTrip("ABC", codePage, back) != 3 || back != "ABC")
        return kFailed;

    std::string text = "KroZUnicode::MakeUpCharterCodeTable() : Generate charcter code table.\r\n";
    text += "CodePage=" + std::to_string(codePage) + "\r\n";
    bool oneByte[256] = {};
    bool twoByte = false;
    for (int b = 0x20; b < 256; ++b)
        oneByte[b] = IsOneByteCharacter(b, codePage, oneByte, twoByte);

    auto isRunStart = [&oneByte](int b) { return oneByte[b] && (b == 0x20 || !oneByte[b - 1]); };
    int oneByteCount = 0;
    std::string runs;
    for (int b = 0x20; b < 256; ++b) {
        if (!oneByte[b])
            continue;
        ++oneByteCount;
        if (isRunStart(b))
            runs += (runs.empty() ? "" : ", ") + Hex(b) + "H - ";
        if (b == 255 || !oneByte[b + 1])
            runs += Hex(b) + "H";
    }
    text += "1 byte character " + runs + " Count=" + std::to_string(oneByteCount) + "\r\n";
    std::string ruler;
    std::string characters;
    for (int b = 0x20; b < 256; ++b) {
        if (!oneByte[b])
            continue;
        ruler += (b == 0x20 || b == 0xFF || b % 16 == 0 || isRunStart(b)) ? Hex(b) : "  ";
        characters += static_cast<char>(b);
        characters += ' ';
    }
    text += ruler + "\r\n" + characters + "\r\n";

    std::string collected;
    if (twoByte) {
        text += "2 byte character\r\n__:";
        for (int second = 1; second < 256; ++second)
            text += (second == 1 || second == 0xFF || second % 16 == 0) ? Hex(second) : "  ";
        text += "\r\n";
        int twoByteCount = 0;
        for (int lead = 0x20; lead < 256; ++lead) {
            if (oneByte[lead])
                continue;
            text += Hex(lead) + ":";
            for (int second = 1; second < 256; ++second) {
                const std::string pair = {static_cast<char>(lead), static_cast<char>(second)};
                if (RoundTrip(pair, codePage, back) == 1 && back == pair) {
                    text += pair;
                    ++twoByteCount;
                    if (second == 0x5C)
                        collected += pair;
                } else {
                    text += "##";
                }
            }
            text += "\r\n";
        }
        text += "Total 2 byte character Count=" + std::to_string(twoByteCount);
    } else {
        for (int b = 0x82; b <= 0x9F; ++b) {
            if (oneByte[b])
                collected += static_cast<char>(b);
        }
        text += "2 byte character is not exist.";
    }
    text += "\r\n";

    *report = text.c_str();
    if (list != nullptr)
        *list = collected.c_str();
    if (hasTwoByte != nullptr)
        *hasTwoByte = twoByte ? 1 : 0;
    return 0;
}
