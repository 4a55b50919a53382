#pragma once
// The text functions every path-specification class inherits: separators turned either way, a
// final slash made sure of, the last separator and the last dot found, path names compared.
//
// Text is walked on the character boundaries of its code page: Shift-JIS pairs a lead byte with
// the byte after it (whose value may be that of '\'), UTF-8 text is taken a whole character at a
// time, so a separator after any UTF-8 character is seen. No instance data.
#include <atomic>
#include <cstdint>
#include "CFString.h"
#include "KroZString.h"

struct KroYPathSpecTypeDefine {};

class KroYPathSpecBasicFunctions : public KroYPathSpecTypeDefine {
public:
    using FuncMakeUpSlushPathString = int16_t (*)(KroZString* out, char const* in, unsigned char flag);
    using FuncMakeUpBackSlushPathString = int16_t (*)(KroZString* out, char const* in);

    // Replacements of the two multibyte separator conversions; null (the built-in ones) at start.
    static std::atomic<FuncMakeUpSlushPathString> m_pFuncMakeUpSlushPathString;
    static std::atomic<FuncMakeUpBackSlushPathString> m_pFuncMakeUpBackSlushPathString;

    // out receives in (keeping out's code page) with every '\' character made '/'. The flag only
    // reaches a replacement. 0, or the replacement's status.
    static int16_t MakeUpSlushPathString(KroZString* out, char const* in, unsigned char flag);
    // out becomes a copy of in (its code page too) with every '\' character made '/'.
    static int16_t MakeUpSlushPathString(KroZString& out, KroZString const& in);
    // out receives in (in out's code page) without one final '/', every '/' made '\'.
    static int16_t MakeUpBackSlushPathString(KroZString* out, char const* in);
    // "/" appended unless the text is empty or ends in '/'.
    static KroZString AddLastSlash(KroZString const& text);
    // Byte index of the last '/' or '.'; -1 when there is none or the text is null.
    static int FindLastDirectory(char const* text);
    static int FindExtension(char const* text);
    // 1 when equal without regard to letter case (a null text equals anything), else 0.
    static int ComparePathName(char const* a, char const* b);
    // Equal without regard to letter case. Names on this system are bytes and need not be valid
    // text: two texts that cannot be read as text are equal only when their bytes are.
    static bool EqualPathNames(char const* a, char const* b);
    // A new string of the system (the caller releases it) from text in the code page; null when
    // the text is null or not valid there. An empty text gives an empty string.
    static CFStringRef CreateStringRef(char const* text, int codePage);
    // 1 when both are present and equal unit for unit, else 0.
    static int CompareStringRef(CFStringRef a, CFStringRef b);
};
