#include "KroYPathSpecBasicFunctions.h"


#include "KroYWinFunctions.h"
#include "KroZTextScan.h"
#include "KroZUnicode.h"

std::atomic<KroYPathSpecBasicFunctions::FuncMakeUpSlushPathString>
    KroYPathSpecBasicFunctions::m_pFuncMakeUpSlushPathString{nullptr};
std::atomic<KroYPathSpecBasicFunctions::FuncMakeUpBackSlushPathString>
    KroYPathSpecBasicFunctions::m_pFuncMakeUpBackSlushPathString{nullptr};

namespace {

// Every '\' that is a character of its own becomes '/'. A Shift-JIS second byte of 0x5C stays.
void BackSlashesToSlashes(KroZString& text)
{
    const int length = text.GetLength();
    if (length == 0)
        return;
    const KroZTextScanRule rule = KroZTextScanRuleFor(text.GetCodePage());
    char* buffer = text.GetBuffer(length);
    for (char* p = buffer; *p != '\0';) {
        const int bytes = KroZTextCharBytes(p, rule);
        if (bytes == 1 && *p == '\\')
            *p = '/';
        p += bytes;
    }
    text.ReleaseBuffer(length);
}

int FindLast(char const* text, char ch)
{
    if (text == nullptr)
        return -1;
    return KroZString(text).ReverseFind(ch);
}

} // namespace

int16_t KroYPathSpecBasicFunctions::MakeUpSlushPathString(KroZString* out, char const* in, unsigned char flag)
{
    if (const FuncMakeUpSlushPathString hook = m_pFuncMakeUpSlushPathString.load())
        return hook(out, in, flag);
    *out = in;
    BackSlashesToSlashes(*out);
    return 0;
}

int16_t KroYPathSpecBasicFunctions::MakeUpSlushPathString(KroZString& out, KroZString const& in)
{
    out = in;
    BackSlashesToSlashes(out);
    return 0;
}

int16_t KroYPathSpecBasicFunctions::MakeUpBackSlushPathString(KroZString* out, char const* in)
{
    if (const FuncMakeUpBackSlushPathString hook = m_pFuncMakeUpBackSlushPathString.load())
        return hook(out, in);
    *out = KroZString(in, 0x7FFFFFFF, out->GetCodePage());
    int length = out->GetLength();
    if (length == 0)
        return 0;
    char* buffer = out->GetBuffer(length);
    if (buffer[length - 1] == '/')
        buffer[--length] = '\0';
    // '/' is never the second byte of a double-byte character, so a plain byte walk is exact.
    for (char* p = buffer; *p != '\0'; ++p) {
        if (*p == '/')
            *p = '\\';
    }
    out->ReleaseBuffer(length);
    return 0;
}

KroZString KroYPathSpecBasicFunctions::AddLastSlash(KroZString const& text)
{
    KroZString result(text);
    const int length = result.GetLength();
    if (length > 0 && result.GetAt(length - 1) != '/')
        result += '/';
    return result;
}

int KroYPathSpecBasicFunctions::FindLastDirectory(char const* text)
{
    return FindLast(text, '/');
}

int KroYPathSpecBasicFunctions::FindExtension(char const* text)
{
    return FindLast(text, '.');
}

int KroYPathSpecBasicFunctions::ComparePathName(char const* a, char const* b)
{
    if (a == nullptr || b == nullptr)
        return 1;
    return EqualPathNames(a, b) ? 1 : 0;
}

bool KroYPathSpecBasicFunctions::EqualPathNames(char const* a, char const* b)
{
    return stricmp(a, b) == 0;
}

CFStringRef KroYPathSpecBasicFunctions::CreateStringRef(char const* text, int codePage)
{
    if (text != nullptr && *text == '\0')
        return CFStringCreateWithCharacters(nullptr, nullptr, 0);
    return KroZUnicode::CreateStringRefWithMBCS(text, codePage);
}

int KroYPathSpecBasicFunctions::CompareStringRef(CFStringRef a, CFStringRef b)
{
    if (a == nullptr || b == nullptr)
        return 0;
    return a->m_units == b->m_units ? 1 : 0;
}
