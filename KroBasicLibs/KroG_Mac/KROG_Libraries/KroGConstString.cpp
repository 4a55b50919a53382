#include "KroGConstString.h"

#include <cstring>
#include <limits>
#include <map>
#include <mutex>

#include "KroZConstStringTable.h"
#include "TextEncoding.h"

KroZConstStringTable const* KroGConstString::s_pTable = nullptr;
bool KroGConstString::s_bInit = false;
unsigned int KroGConstString::ms_macEncoding = kTextEncodingMacRoman;
unsigned int KroGConstString::ms_winEncoding = kTextEncodingWindowsLatin1;

namespace {

// Looked-up value text to its re-encoded text. Entries are never removed or replaced, so the
// texts handed out stay valid until exit.
struct MacintoshCache {
    std::mutex lock;
    std::map<std::string, std::string> ms_stringTableForMacintosh;
};

MacintoshCache& TheCache()
{
    static MacintoshCache cache;
    return cache;
}

constexpr char kMarkerOpen[] = "<<:";
constexpr int kMarkerOpenLength = 3;

} // namespace

KroGConstString::ConvertPart::ConvertPart() : m_pTop(nullptr), m_nLength(0), m_ConvertString("") {}

KroGConstString::ConvertPart::ConvertPart(ConvertPart const& other) : ConvertPart()
{
    *this = other;
}

KroGConstString::ConvertPart& KroGConstString::ConvertPart::operator=(ConvertPart const& other)
{
    m_pTop = other.m_pTop;
    m_nLength = other.m_nLength;
    m_ConvertString = other.m_ConvertString;
    return *this;
}

void KroGConstString::ConvertPart::SetTop(char const* top)
{
    m_pTop = top;
    m_ConvertString.Empty();
}

void KroGConstString::ConvertPart::SetLength(int length)
{
    m_nLength = length;
    m_ConvertString.Empty();
}

void KroGConstString::ConvertPart::SetConvertString(char const* text)
{
    m_ConvertString = text ? text : "";
    m_nLength = 0;
}

int KroGConstString::ConvertPart::GetLength() const
{
    return m_nLength > 0 ? m_nLength : m_ConvertString.GetLength();
}

char* KroGConstString::ConvertPart::CatString(char* dst) const
{
    if (m_nLength > 0) {
        std::memcpy(dst, m_pTop, size_t(m_nLength));
        return dst + m_nLength;
    }
    const int length = m_ConvertString.GetLength();
    std::memcpy(dst, static_cast<char const*>(m_ConvertString), size_t(length));
    return dst + length;
}

bool KroGConstString::Init(KroZConstStringTable const* pTable)
{
    if (pTable) {
        s_pTable = pTable;
        s_bInit = true;
    }
    return s_bInit;
}

void KroGConstString::SetTextEncoding(unsigned int macEncoding, unsigned int winEncoding)
{
    ms_macEncoding = macEncoding;
    ms_winEncoding = winEncoding;
}

bool KroGConstString::IsKeyString(KroZString const& text)
{
    char const* p = text;
    return std::strncmp(p, "TVQ_G_", 6) == 0 || std::strncmp(p, "<@TVQ_G_", 8) == 0;
}

char const* KroGConstString::MyLoadString(char const* key)
{
    if (!s_bInit || !s_pTable)
        return key;
    char const* value = s_pTable->Convert2(key);
    if (!value)
        return key;
    MacintoshCache& cache = TheCache();
    std::lock_guard<std::mutex> guard(cache.lock);
    auto found = cache.ms_stringTableForMacintosh.find(value);
    if (found == cache.ms_stringTableForMacintosh.end())
        found = cache.ms_stringTableForMacintosh.emplace(value, ConvertStringMacToWin(value)).first;
    return found->second.c_str();
}

std::string KroGConstString::ConvertStringMacToWin(std::string const& text)
{
    std::string converted;
    if (TextEncodingConvert(ms_macEncoding, ms_winEncoding, text.data(), text.size(), converted) != noErr)
        return std::string();
    return converted.substr(0, converted.find('\0'));
}

int KroGConstString::searchKW(char const* text, int& end)
{
    const int length = int(std::strlen(text));
    for (char const* open = std::strstr(text, kMarkerOpen); open; open = std::strstr(open + 1, kMarkerOpen)) {
        if (open[kMarkerOpenLength] == '\0')
            break;
        char const* close = std::strstr(open + kMarkerOpenLength, ">>");
        // Without a closing pair after this opening, none after a later one either.
        if (!close)
            break;
        end = int(close - text) + 2;
        return int(open - text);
    }
    end = length;
    return -1;
}

KroZString KroGConstString::ConvertString(char const* text)
{
    KroZString result("");
    if (!text)
        return result;
    KroZListTemplate<ConvertPart> parts;
    char const* position = text;
    while (*position) {
        int end = 0;
        const int start = searchKW(position, end);
        ConvertPart part;
        if (start < 0) {
            part.SetTop(position);
            part.SetLength(end);
            parts.InsBottom(part);
            break;
        }
        if (start > 0) {
            part.SetTop(position);
            part.SetLength(start);
            parts.InsBottom(part);
        }
        const std::string key(position + start + kMarkerOpenLength, position + end - 2);
        if (!key.empty()) {
            ConvertPart converted;
            converted.SetConvertString(MyLoadString(key.c_str()));
            parts.InsBottom(converted);
        }
        position += end;
    }
    size_t total = 0;
    for (int i = 0; i < parts.GetNum(); ++i)
        total += size_t(parts.Get(i)->m_Value.GetLength());
    if (total >= size_t(std::numeric_limits<int>::max()))
        return result;
    char* out = result.GetBuffer(int(total) + 1);
    for (int i = 0; i < parts.GetNum(); ++i)
        out = parts.Get(i)->m_Value.CatString(out);
    *out = '\0';
    result.ReleaseBuffer();
    return result;
}
