#pragma once
// The engine's text conversions: code-page bytes to and from UTF-16, code page to code page
// through UTF-16, Core Foundation strings, and the UniShiftJIS form, which carries any UTF-16 text
// in bytes that keep ASCII as it is and never hold a zero byte, so that it fits an engine string.
//
// Conversions are strict: a text the target cannot hold fails with -1 and the destination keeps
// its text and its label.

#include <cstdint>

#include "CFString.h"
#include "KroZString.h"

class KroZStringUni16;

class KroZUnicode {
public:
    enum : unsigned char { UNISHIFTJIS_MARK = 0x01 };

    // UTF-16 text into `dstBytes` bytes of UTF-8 (code page 65001) or the code page's encoding.
    static int16_t WideCharToMultiByte(unsigned short const* src, char* dst, int dstBytes, unsigned char flag,
                                       int codePage, unsigned int reserved);
    // Byte text in the code page's encoding into `dstBytes` bytes of UTF-16; the number of units
    // written goes through `units` when it is not null.
    static int16_t MultiByteToWideChar(char const* src, unsigned short* dst, int dstBytes, int* units, int codePage,
                                       unsigned int reserved);

    static int16_t MBCS2Unicode(KroZStringUni16* uni, char const* text, int codePage);
    static int16_t UniShiftJIS2Unicode(KroZStringUni16* uni, char const* text);
    static int16_t MarkedUniShiftJIS2Unicode(KroZStringUni16* uni, char const* text);
    static bool IsMarkedUniShiftJIS(char const* text);

    static int16_t MBCS2MBCS(KroZString* dst, int dstCodePage, char const* src, int srcCodePage, unsigned char flag);
    template <class S>
    static int16_t Unicode2MBCS_T(S* dst, unsigned short const* units, unsigned char flag, int codePage);
    static int16_t Unicode2MBCS(KroZString* dst, unsigned short const* units, unsigned char flag, int codePage);
    static int16_t Unicode2MarkedUniShiftJIS(KroZString* dst, unsigned short const* units);
    static int16_t MarkedUniShiftJIS2MBCS(KroZString* dst, char const* text, int codePage);

    // The caller owns and releases the result; null when the bytes are not valid in the encoding.
    static CFStringRef CreateStringRefWithMBCS(char const* text, int codePage);
    // Labelled with the engine default, whatever code page is asked for.
    static KroZString StringRef2MBCS(__CFString const* string, int codePage);

    // Diagnostic report of the characters a code page can represent.
    static int16_t MakeUpCharterCodeTable(KroZString* report, int codePage, KroZString* list,
                                          unsigned char* hasTwoByte);

private:
    static void AppendUniShiftJIS(KroZString& dst, unsigned short const* units);
};

extern template int16_t KroZUnicode::Unicode2MBCS_T<KroZString>(KroZString*, unsigned short const*, unsigned char,
                                                                int);
