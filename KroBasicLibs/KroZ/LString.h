#pragma once
// Length-prefixed strings: byte 0 holds the length (0 .. 255), the characters follow. The
// platform's resources store their texts this way and the engine string hands its text out
// in this form. Positions are 1-based byte positions. Every search and comparison goes
// through the string's comparison function, so one class serves several orderings.

#include <cstdint>

#include "DecimalConversion.h"
#include "MemoryHandles.h"

class LStr255;

class LString {
public:
    // (first text, second text, first length, second length) -> negative, 0 or positive.
    using CompareFunc = int16_t (*)(const void*, const void*, unsigned char, unsigned char);

    LString(short nMaxLength, unsigned char* pText);
    LString(short nMaxLength, unsigned char* pText, CompareFunc pCompare);
    virtual ~LString() = 0;

    unsigned char Length() const { return m_pText[0]; }
    unsigned char MaxLength() const;  // characters the buffer holds
    const unsigned char* TextPtr() const { return m_pText + 1; }
    operator const unsigned char*() const { return m_pText; }
    CompareFunc GetCompareFunc() const { return m_pCompareFunc; }
    void SetCompareFunc(CompareFunc pCompare) { m_pCompareFunc = pCompare; }

    // Each change returns the string and cuts its result to MaxLength().
    LString& Assign(const void* pBytes, unsigned char nLength);
    LString& LoadFromPtr(const void* pBytes, unsigned char nLength);
    LString& Assign(const unsigned char* pPStr);   // null gives empty
    LString& Assign(unsigned char c);
    LString& Assign(char** hText);                 // a memory handle's bytes; null gives empty
    LString& Assign(unsigned int nFourChar);       // the value's bytes in memory order
    // Part of another string; a position past its end or a count of 0 gives empty.
    LString& Assign(const LString& other, unsigned char nPos, unsigned char nCount);
    LString& Assign(double value, char style, short digits);
    LString& Assign(long double value, char style, short digits);

    LString& Append(const void* pBytes, unsigned char nLength);
    LString& Append(unsigned char c);
    // Before nPos (0 counts as 1; past the end appends), as much as there is room for.
    LString& Insert(const void* pBytes, unsigned char nLength, unsigned char nPos);
    // From nPos (0 counts as 1; past the end changes nothing), the count cut at the end.
    LString& Remove(unsigned char nPos, unsigned char nCount);
    LString& Replace(unsigned char nPos, unsigned char nCount, const void* pBytes, unsigned char nLength);

    // The part at nPos with nCount characters (the rules of Remove), with the default order.
    LStr255 operator()(unsigned char nPos, unsigned char nCount) const;
    // The first four characters in memory order; a shorter text fills the last bytes.
    operator unsigned int() const;

    // 1-based positions, 0 when not found.
    unsigned char Find(const void* pBytes, unsigned char nLength, unsigned char nStartPos = 1) const;
    unsigned char ReverseFind(const void* pBytes, unsigned char nLength, unsigned char nStartPos = 255) const;
    // This string inside a text of nTextLength bytes.
    unsigned int FindWithin(const void* pText, unsigned int nTextLength, unsigned int nStartPos = 1) const;
    unsigned int ReverseFindWithin(const void* pText, unsigned int nTextLength,
                                   unsigned int nStartPos = 0xFFFFFFFFu) const;
    bool BeginsWith(const void* pBytes, unsigned char nLength) const;
    bool EndsWith(const void* pBytes, unsigned char nLength) const;

    // The default order: the platform's texts compare byte by byte.
    static int16_t ToolboxCompareText(const void* pFirst, const void* pSecond, unsigned char nFirstLength,
                                      unsigned char nSecondLength);
    static int16_t CompareBytes(const void* pFirst, const void* pSecond, unsigned char nFirstLength,
                                unsigned char nSecondLength);
    // Bytes with ASCII letters folded to one case.
    static int16_t CompareIgnoringCase(const void* pFirst, const void* pSecond, unsigned char nFirstLength,
                                       unsigned char nSecondLength);

    static unsigned char CStringLength(const char* pCStr);
    static unsigned char* CToPStr(char* pCStr);
    static char* PToCStr(unsigned char* pPStr);
    // nDestSize counts the length byte; the text is cut to fit.
    static unsigned char* CopyPStr(const unsigned char* pSource, unsigned char* pDest, short nDestSize);
    static unsigned char* AppendPStr(unsigned char* pBase, const unsigned char* pAppend, short nBaseSize);
    // Characters past the text's length count as zero bytes.
    static void PStrToFourCharCode(const unsigned char* pPStr, unsigned int& nFourChar);
    static void FourCharCodeToPStr(unsigned int nFourChar, unsigned char* pPStr);
    // Reads no number: returns 0 and clears the flag.
    static long double StringToLongDouble(const unsigned char* pPStr, const NumFormatString& format,
                                          const NumberParts& parts, signed char* pResult);

protected:
    // Copies refer to the same buffer; only LStringRef wants that.
    LString(const LString&) = default;
    LString& operator=(const LString&) = default;

    void SetBytes(const void* pBytes, unsigned int nLength);
    int16_t Compare(const void* pFirst, unsigned char nFirstLength, const void* pSecond,
                    unsigned char nSecondLength) const;

    uint16_t m_nMaxLength;  // buffer bytes, length byte included
    unsigned char* m_pText;
    CompareFunc m_pCompareFunc;
};

// A string with its own 255-character buffer.
class LStr255 : public LString {
public:
    LStr255();
    LStr255(const LStr255& other);
    LStr255(const LString& other);
    explicit LStr255(unsigned char c);
    explicit LStr255(char c);
    LStr255(const void* pBytes, unsigned char nLength);
    LStr255(const char* pCStr);             // cut to 255; null gives empty
    LStr255(const unsigned char* pPStr);    // null gives empty
    explicit LStr255(char** hText);
    explicit LStr255(unsigned int nFourChar);
    LStr255(double value, char style, short digits);
    LStr255(long double value, char style, short digits);
    ~LStr255() override = default;

    // Copies the text, keeping this string's order.
    LStr255& operator=(const LStr255& other);
    LStr255& operator=(const LString& other);

private:
    unsigned char m_Buffer[256];
};

// A string over a buffer someone else owns; copies refer to the same buffer.
class LStringRef : public LString {
public:
    LStringRef(short nMaxLength, unsigned char* pText);
    LStringRef(const LStringRef&) = default;
    LStringRef& operator=(const LStringRef&) = default;
    ~LStringRef() override = default;

    void SetStringRef(unsigned short nMaxLength, unsigned char* pText);
};

// The left operand, then as much of the right as fits in 255 characters; the order is the
// left string's, or the default one when the left operand is not a string.
LStr255 operator+(const LString& left, const LString& right);
LStr255 operator+(const LString& left, const unsigned char* pRight);
LStr255 operator+(const unsigned char* pLeft, const LString& right);
LStr255 operator+(const LString& left, unsigned char right);
LStr255 operator+(unsigned char left, const LString& right);
