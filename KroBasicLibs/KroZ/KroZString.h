#pragma once
// The engine's text: a zero-terminated byte string that knows its code page, guards itself with
// its own recursive lock, keeps texts of up to 127 bytes inline and keeps its previous heap block
// alive for one more replacement, so that a string can be rebuilt from its own text.

#include <atomic>
#include <cstdarg>
#include <cstdint>

#include "KroZSemaphoreX.h"

class LStr255;

struct KroZStringTypeDefine {
    enum _CODEPAGE : int32_t {
        CODEPAGE_ENGINE_DEFAULT = -3,  // replaced by KroZString::ms_DefaultCodePage at construction
        CODEPAGE_UNSET = -2,           // the code page of the text is not known
        CODEPAGE_SYSTEM = -1,          // the system text encoding; a leading 0x01 marks UniShiftJIS
        CODEPAGE_SHIFT_JIS = 932,
        CODEPAGE_WINDOWS_LATIN1 = 1252,
        CODEPAGE_MAC_ROMAN = 10000,
        CODEPAGE_UTF8 = 65001,
        CODEPAGE_UNISHIFTJIS = 65530,  // the UniShiftJIS form without its mark
    };
};

class KroZString {
public:
    using _CODEPAGE = KroZStringTypeDefine::_CODEPAGE;

    enum : int { LOCAL_BUFFER_BYTES = 128 };

    // The engine default; -2 until engine start sets 65001. Tests reset it.
    static std::atomic<_CODEPAGE> ms_DefaultCodePage;

    explicit KroZString(_CODEPAGE cp = KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
    KroZString(char const* text, int maxBytes = 0x7FFFFFFF,
               _CODEPAGE cp = KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
    KroZString(char ch, int count, _CODEPAGE cp = KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT);
    KroZString(KroZString const& other);
    ~KroZString();

    void SetCodePage(_CODEPAGE cp);
    void InitCodePage() const;
    _CODEPAGE GetCodePage() const;
    bool IsInitCodePage() const;
    // A copy converted to `to` from `from` (-2 means this string's own label).
    KroZString Convert(_CODEPAGE to, _CODEPAGE from = KroZStringTypeDefine::CODEPAGE_UNSET) const;

    KroZString& operator=(char const* text);
    KroZString& operator=(KroZString const& other);
    void SetString(char const* text, int count);
    void CopyFromPStr(unsigned char const* pstr);
    LStr255 AsPStr() const;
    void Format(char const* fmt, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(char const* fmt, va_list args) __attribute__((format(printf, 2, 0)));
    // Direct write access; returns with the lock released (the caller must not share the
    // string meanwhile).
    char* GetBuffer(int minBytes);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int length = -1);
    char GetAt(int pos) const;
    int GetLength() const;
    void Empty();
    bool IsEmpty() const;
    // Valid until the buffer has been replaced twice or the string is destroyed.
    operator char const*() const;

    KroZString& operator+=(char ch);
    KroZString& operator+=(char const* text);
    KroZString& operator+=(KroZString const& other);

    // Argument first: positive when the argument sorts after the text.
    int Compare(char const* text) const;
    int CompareNoCase(char const* text) const;
    // Text first: positive when the text sorts after the argument.
    int CompareNoCaseR(char const* text) const;
    static int strnicmp(char const* a, char const* b, int count);
    static int strpcmp(char const* text, char const* prefix, int* prefixLength);
    static int strpicmp(char const* text, char const* prefix, int* prefixLength);
    static int strlen(char const* text);

    int Find(char const* text, int start) const;
    int Find(char const* text) const;
    int Find(char ch) const;
    int FindOneOf(char const* set) const;
    int ReverseFind(char ch) const;
    KroZString SpanExcluding(char const* set) const;

    KroZString Left(int count) const;
    KroZString Right(int count) const;
    KroZString Mid(int start) const;
    KroZString Mid(int start, int count) const;
    void TrimLeft();
    void TrimRight();
    void TrimRight(char ch);
    void TrimLeftRight();
    // Removes a byte (below 256) or a two-byte character (lead << 8 | trail), scanning on the
    // character boundaries of the string's code page.
    int Remove(unsigned short ch);
    // Replaces matches that start and end on character boundaries of the string's code page.
    int Replace(char const* from, char const* to);
    int RemoveDoubleQuatation();
    void MakeUpper();
    void MakeLower();

    static int CalcHashValue(char const* text);
    void UpdateHashValue();
    int GetHashValue() const;
    static KroZString ConvHex2Ascii(unsigned char value, _CODEPAGE cp);
    static unsigned char ConvAscii2Hex(char const* text);

    // Path helpers: '\' and '/' are both separators; an added separator is always '\'.
    static char const* BaseName(char const* path, _CODEPAGE cp);
    static KroZString RemoveLastBackSlash(char const* path, _CODEPAGE cp);
    static KroZString AppendLastBackSlash(char const* path, _CODEPAGE cp);
    static KroZString GetFileName(char const* path, unsigned char cutExt, _CODEPAGE cp);
    static KroZString GetExtName(char const* path, unsigned char withDot, _CODEPAGE cp);

private:
    void KillBuffer();
    void _CreateBuffer(int capacity);
    // Replaces the text with `bytes` bytes of `text`; `text` may lie in this string's buffers.
    void AssignBytes(char const* text, int bytes);
    void AppendBytes(char const* text, int bytes);
    void AdoptHeapBlock(char* block);
    bool IsHeap() const { return m_buff != m_local_buff; }
    KroZString Derived(char const* text, int bytes) const;
    // Convert into `out`; 0, or a failure status with `out` empty and labelled `to`.
    int16_t ConvertInto(KroZString& out, _CODEPAGE to, _CODEPAGE from) const;

    char* m_buff;                          // guarded by m_sem
    int32_t m_nHashValue;                  // guarded by m_sem
    char m_local_buff[LOCAL_BUFFER_BYTES]; // guarded by m_sem
    mutable KroZBlockSemaphoreX m_sem;
    char* m_buff_prev;                     // guarded by m_sem
    mutable _CODEPAGE m_CodePage;          // guarded by m_sem
    mutable bool m_bInitCodePage;          // guarded by m_sem

    friend bool operator==(KroZString const& a, KroZString const& b);
};

KroZString operator+(KroZString const& s, char const* text);
KroZString operator+(KroZString const& a, KroZString const& b);
KroZString operator+(KroZString const& s, char ch);
KroZString operator+(char const* text, KroZString const& s);
KroZString operator+(char ch, KroZString const& s);

bool operator==(KroZString const& s, char const* text);
bool operator!=(KroZString const& s, char const* text);
bool operator==(char const* text, KroZString const& s);
bool operator!=(char const* text, KroZString const& s);
bool operator==(KroZString const& a, KroZString const& b);
bool operator!=(KroZString const& a, KroZString const& b);
