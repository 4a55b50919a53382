// Path helpers of the engine string. '\' and '/' separate path components; separators are found
// on the character boundaries of the path's code page, so that the second byte of a Shift-JIS
// character (which may be 0x5C) is never taken for one, and UTF-8 text is not cut by the
// Shift-JIS lead-byte ranges, which its own bytes overlap.

#include <cstring>

#include "KroZString.h"
#include "KroZTextScan.h"

using CP = KroZStringTypeDefine;

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Whether the last byte of the text is a character of its own that separates.
bool EndsInSeparator(char const* text, KroZTextScanRule rule)
{
    char const* last = nullptr;
    for (char const* p = text; *p != '\0';) {
        last = p;
        p += KroZTextCharBytes(p, rule);
    }
    return last != nullptr && last[1] == '\0' && IsSeparator(*last);
}

KroZString Labelled(char const* text, KroZStringTypeDefine::_CODEPAGE cp)
{
    KroZString result(text, 0x7FFFFFFF, CP::CODEPAGE_UNSET);
    result.SetCodePage(cp);
    return result;
}

// Position of the last '.' that has bytes after it, or -1.
int ExtensionDot(char const* name)
{
    char const* dot = std::strrchr(name, '.');
    if (dot == nullptr || dot[1] == '\0')
        return -1;
    return static_cast<int>(dot - name);
}

} // namespace

char const* KroZString::BaseName(char const* path, _CODEPAGE cp)
{
    if (path == nullptr)
        return nullptr;
    const KroZTextScanRule rule = KroZTextScanRuleFor(cp);
    char const* base = path;
    for (char const* p = path; *p != '\0';) {
        const int bytes = KroZTextCharBytes(p, rule);
        if (bytes == 1 && IsSeparator(*p))
            base = p + 1;
        p += bytes;
    }
    return base;
}

KroZString KroZString::RemoveLastBackSlash(char const* path, _CODEPAGE cp)
{
    KroZString result = Labelled(path, cp);
    const int length = result.GetLength();
    if (length < 2)
        return result;
    if (EndsInSeparator(result, KroZTextScanRuleFor(cp)))
        result.GetBufferSetLength(length - 1);
    return result;
}

KroZString KroZString::AppendLastBackSlash(char const* path, _CODEPAGE cp)
{
    KroZString result(path, 0x7FFFFFFF, CP::CODEPAGE_ENGINE_DEFAULT);
    if (result.GetLength() < 2 || EndsInSeparator(result, KroZTextScanRuleFor(cp)))
        return result;
    result += '\\';
    return result;
}

KroZString KroZString::GetFileName(char const* path, unsigned char cutExt, _CODEPAGE cp)
{
    const KroZString trimmed = RemoveLastBackSlash(path, cp);
    KroZString name = Labelled(BaseName(trimmed, cp), cp);
    if (cutExt != 0) {
        const int dot = ExtensionDot(name);
        if (dot >= 0)
            name.GetBufferSetLength(dot);
    }
    return name;
}

KroZString KroZString::GetExtName(char const* path, unsigned char withDot, _CODEPAGE cp)
{
    const KroZString name = GetFileName(path, 0, CP::CODEPAGE_SYSTEM);
    KroZString result = Labelled("", cp);
    const int dot = ExtensionDot(name);
    if (dot < 0)
        return result;
    if (withDot != 0)
        result += ".";
    result += KroZString(static_cast<char const*>(name) + dot + 1, 0x7FFFFFFF, CP::CODEPAGE_SYSTEM);
    return result;
}
