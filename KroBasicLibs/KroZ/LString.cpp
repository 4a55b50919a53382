#include "LString.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned int kMaxChars = 255;

// Stands in for a missing caller buffer: a string over it holds nothing and never writes.
unsigned char g_EmptyBuffer[1] = {0};

// Builds a text in a scratch buffer, so that a source inside the string's own buffer
// survives until the result is stored.
struct Scratch {
    unsigned char bytes[kMaxChars];
    unsigned int length = 0;

    void Add(const void* p, unsigned int n)
    {
        n = std::min(n, kMaxChars - length);
        if (n > 0 && p != nullptr)
            std::memcpy(bytes + length, p, n);
        length += p != nullptr ? n : 0;
    }
};

int16_t CompareFolded(const unsigned char* a, const unsigned char* b, unsigned char na, unsigned char nb,
                      bool bFoldCase)
{
    const unsigned int n = std::min(na, nb);
    for (unsigned int i = 0; i < n; ++i) {
        unsigned char ca = a[i];
        unsigned char cb = b[i];
        if (bFoldCase) {
            if (ca >= 'A' && ca <= 'Z')
                ca = static_cast<unsigned char>(ca - 'A' + 'a');
            if (cb >= 'A' && cb <= 'Z')
                cb = static_cast<unsigned char>(cb - 'A' + 'a');
        }
        if (ca != cb)
            return ca > cb ? 1 : -1;
    }
    if (na == nb)
        return 0;
    return na > nb ? 1 : -1;
}

// Start and count of the part at a 1-based position: 0 counts as 1, a position past the end
// gives nothing, the count is cut at the end.
struct Span {
    unsigned int start;  // 0-based
    unsigned int count;
};

Span PartOf(unsigned int nLength, unsigned char nPos, unsigned char nCount)
{
    const unsigned int pos = nPos == 0 ? 1 : nPos;
    if (pos > nLength)
        return {nLength, 0};
    return {pos - 1, std::min<unsigned int>(nCount, nLength - pos + 1)};
}

}  // namespace

LString::LString(short nMaxLength, unsigned char* pText) : LString(nMaxLength, pText, ToolboxCompareText) {}

LString::LString(short nMaxLength, unsigned char* pText, CompareFunc pCompare)
    : m_nMaxLength(pText != nullptr && nMaxLength > 0 ? static_cast<uint16_t>(nMaxLength) : 0),
      m_pText(pText != nullptr ? pText : g_EmptyBuffer),
      m_pCompareFunc(pCompare != nullptr ? pCompare : ToolboxCompareText)
{
}

LString::~LString() = default;

unsigned char LString::MaxLength() const
{
    return m_nMaxLength < 1 ? 0 : static_cast<unsigned char>(std::min<unsigned int>(m_nMaxLength - 1u, kMaxChars));
}

void LString::SetBytes(const void* pBytes, unsigned int nLength)
{
    if (m_nMaxLength < 1)
        return;
    const unsigned int n = pBytes != nullptr ? std::min<unsigned int>(nLength, MaxLength()) : 0;
    if (n > 0)
        std::memmove(m_pText + 1, pBytes, n);
    m_pText[0] = static_cast<unsigned char>(n);
}

int16_t LString::Compare(const void* pFirst, unsigned char nFirstLength, const void* pSecond,
                         unsigned char nSecondLength) const
{
    return m_pCompareFunc(pFirst, pSecond, nFirstLength, nSecondLength);
}

LString& LString::Assign(const void* pBytes, unsigned char nLength)
{
    SetBytes(pBytes, nLength);
    return *this;
}

LString& LString::LoadFromPtr(const void* pBytes, unsigned char nLength)
{
    return Assign(pBytes, nLength);
}

LString& LString::Assign(const unsigned char* pPStr)
{
    if (pPStr == nullptr)
        SetBytes(nullptr, 0);
    else
        SetBytes(pPStr + 1, pPStr[0]);
    return *this;
}

LString& LString::Assign(unsigned char c)
{
    SetBytes(&c, 1);
    return *this;
}

LString& LString::Assign(char** hText)
{
    if (hText == nullptr || *hText == nullptr) {
        SetBytes(nullptr, 0);
        return *this;
    }
    const Size nSize = GetHandleSize(hText);
    SetBytes(*hText, nSize > 0 ? static_cast<unsigned int>(std::min<Size>(nSize, kMaxChars)) : 0);
    return *this;
}

LString& LString::Assign(unsigned int nFourChar)
{
    SetBytes(&nFourChar, sizeof nFourChar);
    return *this;
}

LString& LString::Assign(const LString& other, unsigned char nPos, unsigned char nCount)
{
    const Span span = PartOf(other.Length(), nPos, nCount);
    SetBytes(other.TextPtr() + span.start, span.count);
    return *this;
}

LString& LString::Assign(double value, char style, short digits)
{
    const decform form{style, 0, digits};
    decimal dec;
    num2dec(&form, value, &dec);
    char text[DECSTROUTLEN];
    dec2str(&form, &dec, text);
    SetBytes(text, static_cast<unsigned int>(std::strlen(text)));
    return *this;
}

LString& LString::Assign(long double value, char style, short digits)
{
    return Assign(static_cast<double>(value), style, digits);
}

LString& LString::Append(const void* pBytes, unsigned char nLength)
{
    Scratch s;
    s.Add(TextPtr(), Length());
    s.Add(pBytes, nLength);
    SetBytes(s.bytes, s.length);
    return *this;
}

LString& LString::Append(unsigned char c)
{
    if (Length() < MaxLength())
        Append(&c, 1);
    return *this;
}

LString& LString::Insert(const void* pBytes, unsigned char nLength, unsigned char nPos)
{
    const unsigned int len = Length();
    const unsigned int at = std::min<unsigned int>(nPos == 0 ? 0 : nPos - 1u, len);
    const unsigned int n = std::min<unsigned int>(nLength, MaxLength() - std::min<unsigned int>(len, MaxLength()));
    Scratch s;
    s.Add(TextPtr(), at);
    s.Add(pBytes, n);
    s.Add(TextPtr() + at, len - at);
    SetBytes(s.bytes, s.length);
    return *this;
}

LString& LString::Remove(unsigned char nPos, unsigned char nCount)
{
    const Span span = PartOf(Length(), nPos, nCount);
    if (span.count == 0)
        return *this;
    Scratch s;
    s.Add(TextPtr(), span.start);
    s.Add(TextPtr() + span.start + span.count, Length() - span.start - span.count);
    SetBytes(s.bytes, s.length);
    return *this;
}

LString& LString::Replace(unsigned char nPos, unsigned char nCount, const void* pBytes, unsigned char nLength)
{
    Scratch insert;
    insert.Add(pBytes, nLength);
    Remove(nPos, nCount);
    return Insert(insert.bytes, static_cast<unsigned char>(insert.length), nPos);
}

LStr255 LString::operator()(unsigned char nPos, unsigned char nCount) const
{
    const Span span = PartOf(Length(), nPos, nCount);
    return LStr255(TextPtr() + span.start, static_cast<unsigned char>(span.count));
}

LString::operator unsigned int() const
{
    unsigned char bytes[4] = {0, 0, 0, 0};
    const unsigned int n = std::min<unsigned int>(Length(), 4);
    std::memcpy(bytes + (4 - n), TextPtr(), n);
    unsigned int value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

unsigned char LString::Find(const void* pBytes, unsigned char nLength, unsigned char nStartPos) const
{
    if (pBytes == nullptr && nLength > 0)
        return 0;
    const int len = Length();
    const int last = len + 1 - nLength;
    for (int pos = std::max<int>(nStartPos, 1); pos <= last; ++pos) {
        if (Compare(TextPtr() + pos - 1, nLength, pBytes, nLength) == 0)
            return static_cast<unsigned char>(pos);
    }
    return 0;
}

unsigned char LString::ReverseFind(const void* pBytes, unsigned char nLength, unsigned char nStartPos) const
{
    if (pBytes == nullptr && nLength > 0)
        return 0;
    const int len = Length();
    for (int pos = std::min<int>(nStartPos, len + 1 - nLength); pos >= 1; --pos) {
        if (Compare(TextPtr() + pos - 1, nLength, pBytes, nLength) == 0)
            return static_cast<unsigned char>(pos);
    }
    return 0;
}

unsigned int LString::FindWithin(const void* pText, unsigned int nTextLength, unsigned int nStartPos) const
{
    const unsigned int len = Length();
    if (pText == nullptr || len > nTextLength)
        return 0;
    const unsigned char* text = static_cast<const unsigned char*>(pText);
    for (unsigned int pos = std::max(nStartPos, 1u); pos <= nTextLength + 1 - len; ++pos) {
        if (Compare(text + pos - 1, static_cast<unsigned char>(len), TextPtr(), static_cast<unsigned char>(len)) == 0)
            return pos;
    }
    return 0;
}

unsigned int LString::ReverseFindWithin(const void* pText, unsigned int nTextLength, unsigned int nStartPos) const
{
    const unsigned int len = Length();
    if (pText == nullptr || len > nTextLength)
        return 0;
    const unsigned char* text = static_cast<const unsigned char*>(pText);
    for (unsigned int pos = std::min(nStartPos, nTextLength + 1 - len); pos >= 1; --pos) {
        if (Compare(text + pos - 1, static_cast<unsigned char>(len), TextPtr(), static_cast<unsigned char>(len)) == 0)
            return pos;
    }
    return 0;
}

bool LString::BeginsWith(const void* pBytes, unsigned char nLength) const
{
    return Length() >= nLength && (pBytes != nullptr || nLength == 0) &&
           Compare(TextPtr(), nLength, pBytes, nLength) == 0;
}

bool LString::EndsWith(const void* pBytes, unsigned char nLength) const
{
    return Length() >= nLength && (pBytes != nullptr || nLength == 0) &&
           Compare(TextPtr() + Length() - nLength, nLength, pBytes, nLength) == 0;
}

int16_t LString::ToolboxCompareText(const void* pFirst, const void* pSecond, unsigned char nFirstLength,
                                    unsigned char nSecondLength)
{
    return CompareBytes(pFirst, pSecond, nFirstLength, nSecondLength);
}

int16_t LString::CompareBytes(const void* pFirst, const void* pSecond, unsigned char nFirstLength,
                              unsigned char nSecondLength)
{
    return CompareFolded(static_cast<const unsigned char*>(pFirst), static_cast<const unsigned char*>(pSecond),
                         nFirstLength, nSecondLength, false);
}

int16_t LString::CompareIgnoringCase(const void* pFirst, const void* pSecond, unsigned char nFirstLength,
                                     unsigned char nSecondLength)
{
    return CompareFolded(static_cast<const unsigned char*>(pFirst), static_cast<const unsigned char*>(pSecond),
                         nFirstLength, nSecondLength, true);
}

unsigned char LString::CStringLength(const char* pCStr)
{
    return pCStr == nullptr ? 0 : static_cast<unsigned char>(strnlen(pCStr, kMaxChars));
}

unsigned char* LString::CToPStr(char* pCStr)
{
    if (pCStr == nullptr)
        return nullptr;
    const unsigned char n = CStringLength(pCStr);
    std::memmove(pCStr + 1, pCStr, n);
    pCStr[0] = static_cast<char>(n);
    return reinterpret_cast<unsigned char*>(pCStr);
}

char* LString::PToCStr(unsigned char* pPStr)
{
    if (pPStr == nullptr)
        return nullptr;
    const unsigned char n = pPStr[0];
    std::memmove(pPStr, pPStr + 1, n);
    pPStr[n] = 0;
    return reinterpret_cast<char*>(pPStr);
}

unsigned char* LString::CopyPStr(const unsigned char* pSource, unsigned char* pDest, short nDestSize)
{
    if (pDest == nullptr || nDestSize < 1)
        return pDest;
    const unsigned int n = pSource == nullptr ? 0 : std::min<unsigned int>(pSource[0], nDestSize - 1u);
    if (n > 0)
        std::memmove(pDest + 1, pSource + 1, n);
    pDest[0] = static_cast<unsigned char>(n);
    return pDest;
}

unsigned char* LString::AppendPStr(unsigned char* pBase, const unsigned char* pAppend, short nBaseSize)
{
    if (pBase == nullptr || pAppend == nullptr || nBaseSize < 1)
        return pBase;
    const unsigned int room = std::min<unsigned int>(nBaseSize - 1u, kMaxChars);
    const unsigned int have = std::min<unsigned int>(pBase[0], room);
    const unsigned int n = std::min<unsigned int>(pAppend[0], room - have);
    if (n > 0)
        std::memmove(pBase + 1 + have, pAppend + 1, n);
    pBase[0] = static_cast<unsigned char>(have + n);
    return pBase;
}

void LString::PStrToFourCharCode(const unsigned char* pPStr, unsigned int& nFourChar)
{
    unsigned char bytes[4] = {0, 0, 0, 0};
    if (pPStr != nullptr)
        std::memcpy(bytes, pPStr + 1, std::min<unsigned int>(pPStr[0], 4));
    std::memcpy(&nFourChar, bytes, sizeof nFourChar);
}

void LString::FourCharCodeToPStr(unsigned int nFourChar, unsigned char* pPStr)
{
    if (pPStr == nullptr)
        return;
    std::memcpy(pPStr + 1, &nFourChar, sizeof nFourChar);
    pPStr[0] = 4;
}

long double LString::StringToLongDouble(const unsigned char*, const NumFormatString&, const NumberParts&,
                                        signed char* pResult)
{
    if (pResult != nullptr)
        *pResult = 0;
    return 0;
}

LStr255::LStr255() : LString(sizeof m_Buffer, m_Buffer)
{
    m_Buffer[0] = 0;
}

LStr255::LStr255(const LStr255& other) : LString(sizeof m_Buffer, m_Buffer, other.GetCompareFunc())
{
    SetBytes(other.TextPtr(), other.Length());
}

LStr255::LStr255(const LString& other) : LString(sizeof m_Buffer, m_Buffer, other.GetCompareFunc())
{
    SetBytes(other.TextPtr(), other.Length());
}

LStr255::LStr255(unsigned char c) : LStr255()
{
    Assign(c);
}

LStr255::LStr255(char c) : LStr255()
{
    Assign(static_cast<unsigned char>(c));
}

LStr255::LStr255(const void* pBytes, unsigned char nLength) : LStr255()
{
    Assign(pBytes, nLength);
}

LStr255::LStr255(const char* pCStr) : LStr255()
{
    SetBytes(pCStr, CStringLength(pCStr));
}

LStr255::LStr255(const unsigned char* pPStr) : LStr255()
{
    Assign(pPStr);
}

LStr255::LStr255(char** hText) : LStr255()
{
    Assign(hText);
}

LStr255::LStr255(unsigned int nFourChar) : LStr255()
{
    Assign(nFourChar);
}

LStr255::LStr255(double value, char style, short digits) : LStr255()
{
    Assign(value, style, digits);
}

LStr255::LStr255(long double value, char style, short digits) : LStr255()
{
    Assign(value, style, digits);
}

LStr255& LStr255::operator=(const LStr255& other)
{
    SetBytes(other.TextPtr(), other.Length());
    return *this;
}

LStr255& LStr255::operator=(const LString& other)
{
    SetBytes(other.TextPtr(), other.Length());
    return *this;
}

LStringRef::LStringRef(short nMaxLength, unsigned char* pText) : LString(nMaxLength, pText) {}

void LStringRef::SetStringRef(unsigned short nMaxLength, unsigned char* pText)
{
    m_nMaxLength = pText != nullptr ? nMaxLength : 0;
    m_pText = pText != nullptr ? pText : g_EmptyBuffer;
}

LStr255 operator+(const LString& left, const LString& right)
{
    LStr255 result(left);
    result.Append(right.TextPtr(), right.Length());
    return result;
}

LStr255 operator+(const LString& left, const unsigned char* pRight)
{
    LStr255 result(left);
    if (pRight != nullptr)
        result.Append(pRight + 1, pRight[0]);
    return result;
}

LStr255 operator+(const unsigned char* pLeft, const LString& right)
{
    LStr255 result(pLeft);
    result.Append(right.TextPtr(), right.Length());
    return result;
}

LStr255 operator+(const LString& left, unsigned char right)
{
    LStr255 result(left);
    result.Append(right);
    return result;
}

LStr255 operator+(unsigned char left, const LString& right)
{
    LStr255 result(left);
    result.Append(right.TextPtr(), right.Length());
    return result;
}
