#include "KroZString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "KroZTextScan.h"
#include "KroZUnicode.h"
#include "LString.h"

using CP = KroZStringTypeDefine;

std::atomic<KroZStringTypeDefine::_CODEPAGE> KroZString::ms_DefaultCodePage{CP::CODEPAGE_UNSET};

namespace {

using StringLock = KroZStBlock<KroZBlockSemaphoreX>;
using StringPairLock = KroZStBlockMulti<KroZBlockSemaphoreX>;

constexpr int kFormatBufferBytes = 102400;

// Formatting stages its text in one process-wide buffer, so formattings run one at a time.
struct FormatStage {
    KroZSemaphoreX lock;
    char temp[kFormatBufferBytes];
};

FormatStage& Stage()
{
    static FormatStage stage;
    return stage;
}

char UpperByte(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 0x20) : c;
}

char LowerByte(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 0x20) : c;
}

// strncmp over the upper-cased bytes of both texts.
int CompareUpper(char const* a, char const* b, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const unsigned char ca = static_cast<unsigned char>(UpperByte(a[i]));
        const unsigned char cb = static_cast<unsigned char>(UpperByte(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            break;
    }
    return 0;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Whether `bytes` bytes from a character boundary end on one, so that a match never takes half
// of a two-byte character.
bool EndsOnBoundary(char const* text, size_t bytes, KroZTextScanRule rule)
{
    size_t i = 0;
    while (i < bytes && text[i] != '\0')
        i += static_cast<size_t>(KroZTextCharBytes(text + i, rule));
    return i == bytes;
}

int Length(char const* text)
{
    return static_cast<int>(std::strlen(text));
}

// Whether `p` points into the zero-terminated block `block`.
bool LiesIn(char const* block, char const* p)
{
    if (block == nullptr || p == nullptr)
        return false;
    std::less_equal<char const*> le;
    return le(block, p) && le(p, block + std::strlen(block));
}

} // namespace

KroZString::KroZString(_CODEPAGE cp)
    : m_buff(m_local_buff), m_nHashValue(-1), m_buff_prev(nullptr), m_CodePage(cp), m_bInitCodePage(false)
{
    m_local_buff[0] = '\0';
    const _CODEPAGE defaultCodePage = ms_DefaultCodePage.load(std::memory_order_relaxed);
    const _CODEPAGE label = (cp == CP::CODEPAGE_ENGINE_DEFAULT) ? defaultCodePage : cp;
    if (cp != CP::CODEPAGE_UNSET && defaultCodePage != CP::CODEPAGE_UNSET)
        SetCodePage(label);
    else
        m_CodePage = label;
}

KroZString::KroZString(char const* text, int maxBytes, _CODEPAGE cp)
    : m_buff(m_local_buff), m_nHashValue(-1), m_buff_prev(nullptr), m_CodePage(cp), m_bInitCodePage(false)
{
    m_local_buff[0] = '\0';
    if (cp == CP::CODEPAGE_ENGINE_DEFAULT)
        m_CodePage = ms_DefaultCodePage.load(std::memory_order_relaxed);
    m_bInitCodePage = (m_CodePage != CP::CODEPAGE_UNSET);
    if (text != nullptr && maxBytes > 0)
        AssignBytes(text, static_cast<int>(strnlen(text, static_cast<size_t>(maxBytes))));
}

KroZString::KroZString(char ch, int count, _CODEPAGE cp)
    : KroZString(static_cast<char const*>(nullptr), 0, cp)
{
    if (count > 0) {
        _CreateBuffer(count + 1);
        std::memset(m_buff, ch, static_cast<size_t>(count));
        m_buff[count] = '\0';
    }
}

KroZString::KroZString(KroZString const& other)
    : m_buff(m_local_buff), m_nHashValue(-1), m_buff_prev(nullptr), m_CodePage(other.m_CodePage),
      m_bInitCodePage(false)
{
    m_local_buff[0] = '\0';
    StringLock otherLock(&other.m_sem, __LINE__, __FILE__);
    m_CodePage = other.m_CodePage;
    m_bInitCodePage = other.m_bInitCodePage;
    AssignBytes(other.m_buff, Length(other.m_buff));
}

KroZString::~KroZString()
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    if (IsHeap())
        delete[] m_buff;
    delete[] m_buff_prev;
    m_buff = m_local_buff;
    m_buff_prev = nullptr;
}

void KroZString::KillBuffer()
{
    if (m_buff != nullptr && IsHeap()) {
        if (m_buff_prev != m_buff)
            delete[] m_buff_prev;
        m_buff_prev = m_buff;
    }
    m_buff = nullptr;
    m_nHashValue = -1;
}

void KroZString::AdoptHeapBlock(char* block)
{
    KillBuffer();
    m_buff = block;
}

void KroZString::_CreateBuffer(int capacity)
{
    if (capacity > LOCAL_BUFFER_BYTES) {
        char* block = new char[static_cast<size_t>(capacity)];
        block[0] = '\0';
        AdoptHeapBlock(block);
    } else {
        KillBuffer();
        m_buff = m_local_buff;
        m_buff[0] = '\0';
    }
}

void KroZString::AssignBytes(char const* text, int bytes)
{
    // Retiring frees the block retired before, which may hold the text given.
    std::string kept;
    if (LiesIn(m_buff_prev, text)) {
        kept.assign(text, static_cast<size_t>(bytes));
        text = kept.data();
    }
    if (bytes + 1 <= LOCAL_BUFFER_BYTES) {
        // The retired heap block stays readable, and the inline buffer is never retired, so
        // the text can be moved after retiring.
        KillBuffer();
        std::memmove(m_local_buff, text, static_cast<size_t>(bytes));
        m_buff = m_local_buff;
    } else {
        char* block = new char[static_cast<size_t>(bytes) + 1];
        std::memcpy(block, text, static_cast<size_t>(bytes));
        AdoptHeapBlock(block);
    }
    m_buff[bytes] = '\0';
}

void KroZString::AppendBytes(char const* text, int bytes)
{
    const int length = Length(m_buff);
    const int needed = length + bytes + 1;
    if (!IsHeap() && needed <= LOCAL_BUFFER_BYTES) {
        std::memmove(m_buff + length, text, static_cast<size_t>(bytes));
        m_buff[length + bytes] = '\0';
        m_nHashValue = -1;
        return;
    }
    // The new block is filled before the old one is retired: the text may lie in it.
    char* block = new char[static_cast<size_t>(needed)];
    std::memcpy(block, m_buff, static_cast<size_t>(length));
    std::memcpy(block + length, text, static_cast<size_t>(bytes));
    block[length + bytes] = '\0';
    AdoptHeapBlock(block);
}

KroZString KroZString::Derived(char const* text, int bytes) const
{
    KroZString result(CP::CODEPAGE_UNSET);
    result.SetCodePage(m_CodePage);
    result.AssignBytes(text, bytes);
    return result;
}

void KroZString::SetCodePage(_CODEPAGE cp)
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    m_CodePage = cp;
    m_bInitCodePage = (cp != CP::CODEPAGE_UNSET);
}

void KroZString::InitCodePage() const
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    if (m_bInitCodePage)
        return;
    m_CodePage = ms_DefaultCodePage.load(std::memory_order_relaxed);
    m_bInitCodePage = (m_CodePage != CP::CODEPAGE_UNSET);
}

KroZStringTypeDefine::_CODEPAGE KroZString::GetCodePage() const
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    return m_CodePage;
}

bool KroZString::IsInitCodePage() const
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    return m_bInitCodePage;
}

int16_t KroZString::ConvertInto(KroZString& out, _CODEPAGE to, _CODEPAGE from) const
{
    out = *this;
    if (from == CP::CODEPAGE_UNSET)
        from = (out.m_CodePage == CP::CODEPAGE_UNSET) ? CP::CODEPAGE_SYSTEM : out.m_CodePage;
    if (to == from)
        return 0;
    const KroZString source(out);
    const int16_t status = KroZUnicode::MBCS2MBCS(&out, to, source.m_buff, from, 1);
    if (status != 0)
        out.Empty();
    out.SetCodePage(to);
    return status;
}

KroZString KroZString::Convert(_CODEPAGE to, _CODEPAGE from) const
{
    KroZString result(CP::CODEPAGE_UNSET);
    ConvertInto(result, to, from);
    return result;
}

KroZString& KroZString::operator=(char const* text)
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    if (text == nullptr)
        AssignBytes("", 0);
    else
        AssignBytes(text, Length(text));
    return *this;
}

KroZString& KroZString::operator=(KroZString const& other)
{
    if (&other == this)
        return *this;
    StringPairLock locks(&m_sem, &other.m_sem, __LINE__, __FILE__);
    AssignBytes(other.m_buff, Length(other.m_buff));
    m_CodePage = other.m_CodePage;
    m_bInitCodePage = other.m_bInitCodePage;
    m_nHashValue = -1;
    return *this;
}

void KroZString::SetString(char const* text, int count)
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    if (text == nullptr || count <= 0)
        AssignBytes("", 0);
    else
        AssignBytes(text, static_cast<int>(strnlen(text, static_cast<size_t>(count))));
}

void KroZString::CopyFromPStr(unsigned char const* pstr)
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    AssignBytes(reinterpret_cast<char const*>(pstr + 1), pstr[0]);
}

LStr255 KroZString::AsPStr() const
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    return LStr255(m_buff);
}

void KroZString::Format(char const* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
}

void KroZString::FormatV(char const* fmt, va_list args)
{
    FormatStage& stage = Stage();
    KroZStBlock<KroZSemaphoreX> formatLock(&stage.lock, __LINE__, __FILE__);
    // Bounded: a longer text is cut at the end of the staging buffer.
    int length = std::vsnprintf(stage.temp, sizeof stage.temp, fmt, args);
    if (length < 0) {
        length = 0;
        stage.temp[0] = '\0';
    }
    length = std::min(length, kFormatBufferBytes - 1);
    StringLock lock(&m_sem, __LINE__, __FILE__);
    AssignBytes(stage.temp, length);
    formatLock.Unlock();
}

char* KroZString::GetBuffer(int minBytes)
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    const int length = Length(m_buff);
    if (length >= minBytes)
        return m_buff;
    char* block = new char[static_cast<size_t>(minBytes) + 1]();
    std::memcpy(block, m_buff, static_cast<size_t>(length));
    AdoptHeapBlock(block);
    return m_buff;
}

char* KroZString::GetBufferSetLength(int length)
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    length = std::max(length, 0);
    const int oldLength = Length(m_buff);
    if (!IsHeap() && length < LOCAL_BUFFER_BYTES) {
        if (length > oldLength)
            std::memset(m_buff + oldLength, 0, static_cast<size_t>(length - oldLength));
        m_buff[length] = '\0';
        m_nHashValue = -1;
        return m_buff;
    }
    char* block = new char[static_cast<size_t>(length) + 1]();
    std::memcpy(block, m_buff, static_cast<size_t>(std::min(length, oldLength)));
    AdoptHeapBlock(block);
    return m_buff;
}

void KroZString::ReleaseBuffer(int)
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    m_nHashValue = -1;
}

char KroZString::GetAt(int pos) const
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    if (pos < 0 || pos > Length(m_buff))
        return '\0';
    return m_buff[pos];
}

int KroZString::GetLength() const
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    return Length(m_buff);
}

void KroZString::Empty()
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    _CreateBuffer(1);
}

bool KroZString::IsEmpty() const
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    return m_buff[0] == '\0';
}

KroZString::operator char const*() const
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    return m_buff;
}

KroZString& KroZString::operator+=(char ch)
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    AppendBytes(&ch, 1);
    return *this;
}

KroZString& KroZString::operator+=(char const* text)
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    AppendBytes(text, Length(text));
    return *this;
}

KroZString& KroZString::operator+=(KroZString const& other)
{
    InitCodePage();
    const _CODEPAGE mine = GetCodePage();
    const _CODEPAGE theirs = other.GetCodePage();
    if (mine != theirs && mine != CP::CODEPAGE_UNSET && theirs != CP::CODEPAGE_UNSET) {
        // A text this code page cannot hold appends nothing.
        KroZString converted(CP::CODEPAGE_UNSET);
        converted.SetCodePage(mine);
        const KroZString source(other);
        KroZUnicode::MBCS2MBCS(&converted, mine, source.m_buff, theirs, 1);
        StringLock lock(&m_sem, __LINE__, __FILE__);
        AppendBytes(converted.m_buff, Length(converted.m_buff));
        return *this;
    }
    StringPairLock locks(&m_sem, &other.m_sem, __LINE__, __FILE__);
    AppendBytes(other.m_buff, Length(other.m_buff));
    return *this;
}

KroZString operator+(KroZString const& s, char const* text)
{
    KroZString result(s);
    result += text;
    return result;
}

KroZString operator+(KroZString const& a, KroZString const& b)
{
    KroZString result(a);
    result += b;
    return result;
}

KroZString operator+(KroZString const& s, char ch)
{
    KroZString result(s);
    result += KroZString(ch, 1, s.GetCodePage());
    return result;
}

KroZString operator+(char const* text, KroZString const& s)
{
    KroZString result(text, 0x7FFFFFFF, s.GetCodePage());
    result += s;
    return result;
}

KroZString operator+(char ch, KroZString const& s)
{
    KroZString result(ch, 1, s.GetCodePage());
    result += s;
    return result;
}

int KroZString::Compare(char const* text) const
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    return std::strcmp(text, m_buff);
}

int KroZString::CompareNoCase(char const* text) const
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    return CompareUpper(text, m_buff, SIZE_MAX);
}

int KroZString::CompareNoCaseR(char const* text) const
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    return CompareUpper(m_buff, text, SIZE_MAX);
}

int KroZString::strnicmp(char const* a, char const* b, int count)
{
    return count <= 0 ? 0 : CompareUpper(a, b, static_cast<size_t>(count));
}

int KroZString::strpcmp(char const* text, char const* prefix, int* prefixLength)
{
    const int length = Length(prefix);
    if (prefixLength != nullptr)
        *prefixLength = length;
    return std::strncmp(text, prefix, static_cast<size_t>(length));
}

int KroZString::strpicmp(char const* text, char const* prefix, int* prefixLength)
{
    const int length = Length(prefix);
    if (prefixLength != nullptr)
        *prefixLength = length;
    return strnicmp(text, prefix, length);
}

int KroZString::strlen(char const* text)
{
    return Length(text);
}

bool operator==(KroZString const& s, char const* text)
{
    return s.Compare(text) == 0;
}

bool operator!=(KroZString const& s, char const* text)
{
    return !(s == text);
}

bool operator==(char const* text, KroZString const& s)
{
    return s == text;
}

bool operator!=(char const* text, KroZString const& s)
{
    return !(s == text);
}

bool operator==(KroZString const& a, KroZString const& b)
{
    KroZString right(KroZStringTypeDefine::CODEPAGE_UNSET);
    const KroZStringTypeDefine::_CODEPAGE label = a.GetCodePage();
    if (label == b.GetCodePage())
        right = b;
    else if (b.ConvertInto(right, label, KroZStringTypeDefine::CODEPAGE_UNSET) != 0)
        return false;
    return a == static_cast<char const*>(right);
}

bool operator!=(KroZString const& a, KroZString const& b)
{
    return !(a == b);
}

int KroZString::Find(char const* text, int start) const
{
    if (text == nullptr || text[0] == '\0' || start < 0)
        return -1;
    StringLock lock(&m_sem, __LINE__, __FILE__);
    if (start > Length(m_buff))
        return -1;
    char const* found = std::strstr(m_buff + start, text);
    return found == nullptr ? -1 : static_cast<int>(found - m_buff);
}

int KroZString::Find(char const* text) const
{
    return Find(text, 0);
}

int KroZString::Find(char ch) const
{
    char const text[2] = {ch, '\0'};
    return Find(text, 0);
}

int KroZString::FindOneOf(char const* set) const
{
    if (set == nullptr || set[0] == '\0')
        return -1;
    StringLock lock(&m_sem, __LINE__, __FILE__);
    const size_t pos = std::strcspn(m_buff, set);
    return m_buff[pos] == '\0' ? -1 : static_cast<int>(pos);
}

int KroZString::ReverseFind(char ch) const
{
    if (ch == '\0')
        return -1;
    StringLock lock(&m_sem, __LINE__, __FILE__);
    char const* found = std::strrchr(m_buff, ch);
    return found == nullptr ? -1 : static_cast<int>(found - m_buff);
}

KroZString KroZString::SpanExcluding(char const* set) const
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    return Derived(m_buff, static_cast<int>(std::strcspn(m_buff, set)));
}

KroZString KroZString::Left(int count) const
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    return Derived(m_buff, std::clamp(count, 0, Length(m_buff)));
}

KroZString KroZString::Right(int count) const
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    const int length = Length(m_buff);
    const int taken = std::clamp(count, 0, length);
    return Derived(m_buff + length - taken, taken);
}

KroZString KroZString::Mid(int start) const
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    const int length = Length(m_buff);
    const int from = std::clamp(start, 0, length);
    return Derived(m_buff + from, length - from);
}

KroZString KroZString::Mid(int start, int count) const
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    const int length = Length(m_buff);
    const int from = std::clamp(start, 0, length);
    return Derived(m_buff + from, std::clamp(count, 0, length - from));
}

void KroZString::TrimLeft()
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    int skip = 0;
    while (IsBlank(m_buff[skip]))
        ++skip;
    if (skip == 0)
        return;
    const int rest = Length(m_buff) - skip;
    if (!IsHeap()) {
        std::memmove(m_buff, m_buff + skip, static_cast<size_t>(rest) + 1);
        m_nHashValue = -1;
        return;
    }
    char* block = new char[static_cast<size_t>(rest) + 1];
    std::memcpy(block, m_buff + skip, static_cast<size_t>(rest) + 1);
    AdoptHeapBlock(block);
}

void KroZString::TrimRight()
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    int length = Length(m_buff);
    while (length > 0 && IsBlank(m_buff[length - 1]))
        --length;
    m_buff[length] = '\0';
    m_nHashValue = -1;
}

void KroZString::TrimRight(char ch)
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    int length = Length(m_buff);
    while (length > 0 && m_buff[length - 1] == ch)
        --length;
    m_buff[length] = '\0';
    m_nHashValue = -1;
}

void KroZString::TrimLeftRight()
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    TrimRight();
    TrimLeft();
}

int KroZString::Remove(unsigned short ch)
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    const KroZTextScanRule rule = KroZTextScanRuleFor(m_CodePage);
    const int length = Length(m_buff);
    char* block = new char[static_cast<size_t>(length) + 1];
    int written = 0;
    int count = 0;
    for (int i = 0; m_buff[i] != '\0';) {
        const int bytes = KroZTextCharBytes(m_buff + i, rule);
        const unsigned char b0 = static_cast<unsigned char>(m_buff[i]);
        const bool match = ch < 256
            ? (bytes == 1 && b0 == ch)
            : (bytes == 2 && b0 == (ch >> 8) && static_cast<unsigned char>(m_buff[i + 1]) == (ch & 0xFF));
        if (match) {
            ++count;
        } else {
            std::memcpy(block + written, m_buff + i, static_cast<size_t>(bytes));
            written += bytes;
        }
        i += bytes;
    }
    block[written] = '\0';
    AdoptHeapBlock(block);
    return count;
}

int KroZString::Replace(char const* from, char const* to)
{
    if (from == nullptr || from[0] == '\0')
        return 0;
    if (to == nullptr)
        to = "";
    StringLock lock(&m_sem, __LINE__, __FILE__);
    const KroZTextScanRule rule = KroZTextScanRuleFor(m_CodePage);
    const size_t fromLength = std::strlen(from);
    std::string result;
    int count = 0;
    size_t pos = 0;
    for (size_t i = 0; m_buff[i] != '\0';) {
        if (std::strncmp(m_buff + i, from, fromLength) == 0 && EndsOnBoundary(m_buff + i, fromLength, rule)) {
            result.append(m_buff + pos, i - pos);
            result.append(to);
            ++count;
            i += fromLength;
            pos = i;
        } else {
            i += static_cast<size_t>(KroZTextCharBytes(m_buff + i, rule));
        }
    }
    if (count > 0) {
        result.append(m_buff + pos);
        AssignBytes(result.data(), static_cast<int>(result.size()));
    }
    return count;
}

int KroZString::RemoveDoubleQuatation()
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    const int length = Length(m_buff);
    if (length < 2 || m_buff[0] != '"' || m_buff[length - 1] != '"')
        return 0;
    AssignBytes(m_buff + 1, length - 2);
    return 1;
}

void KroZString::MakeUpper()
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    for (char* p = m_buff; *p != '\0'; ++p)
        *p = UpperByte(*p);
    m_nHashValue = -1;
}

void KroZString::MakeLower()
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    for (char* p = m_buff; *p != '\0'; ++p)
        *p = LowerByte(*p);
    m_nHashValue = -1;
}

int KroZString::CalcHashValue(char const* text)
{
    if (text == nullptr)
        return 0;
    uint8_t hash = 0;
    for (char const* p = text; *p != '\0'; ++p)
        hash ^= static_cast<uint8_t>(UpperByte(*p));
    return hash;
}

void KroZString::UpdateHashValue()
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    m_nHashValue = m_buff[0] == '\0' ? -1 : CalcHashValue(m_buff);
}

int KroZString::GetHashValue() const
{
    StringLock lock(&m_sem, __LINE__, __FILE__);
    return m_nHashValue;
}

KroZString KroZString::ConvHex2Ascii(unsigned char value, _CODEPAGE cp)
{
    KroZString result(CP::CODEPAGE_UNSET);
    result.SetCodePage(cp);
    if (value < 16) {
        const char digit = static_cast<char>(value < 10 ? '0' + value : 'A' + value - 10);
        result.AssignBytes(&digit, 1);
    }
    return result;
}

unsigned char KroZString::ConvAscii2Hex(char const* text)
{
    if (text == nullptr)
        return 255;
    const char c = text[0];
    if (c >= '0' && c <= '9')
        return static_cast<unsigned char>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<unsigned char>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned char>(c - 'a' + 10);
    return 255;
}
