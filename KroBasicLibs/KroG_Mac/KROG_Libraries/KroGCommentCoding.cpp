#include "KroGCommentCoding.h"

#include <string>

#include "KroYWinFunctions.h"
#include "KroZNoThrowAlloc.h"
#include "TextEncoding.h"

namespace {

bool SystemHasLeadBytes() { return TextEncodingIsShiftJIS(CFStringGetSystemEncoding()); }

bool IsLead(bool leadBytes, unsigned char byte) { return leadBytes && IsDBCSLeadByte(byte); }

KroZString Tagged(KroZString const& like, std::string const& bytes)
{
    KroZString result(like.GetCodePage());
    result.SetString(bytes.data(), static_cast<int>(bytes.size()));
    return result;
}

}  // namespace

KroZString KroGEncodeComment(KroZString const& text)
{
    const bool leadBytes = SystemHasLeadBytes();
    char const* p = text;
    std::string out;
    bool trail = false;
    const bool done = KroZTryAllocate([&] {
        for (; *p != '\0'; ++p) {
            const unsigned char b = static_cast<unsigned char>(*p);
            if (trail) {
                out += *p;
                trail = false;
            } else if (IsLead(leadBytes, b)) {
                out += *p;
                trail = true;
            } else if (b == '\r') {
                out += "\\r";
            } else if (b == '\n') {
                out += "\\n";
            } else if (b == '\\') {
                out += "\\\\";
            } else {
                out += *p;
            }
        }
    });
    return done ? Tagged(text, out) : KroZString(text.GetCodePage());
}

KroZString KroGDecodeComment(KroZString const& text)
{
    const bool leadBytes = SystemHasLeadBytes();
    char const* p = text;
    std::string out;
    bool skip = false;
    bool trail = false;
    bool afterCR = false;
    const bool done = KroZTryAllocate([&] {
        for (; *p != '\0'; ++p) {
            const unsigned char b = static_cast<unsigned char>(p[0]);
            const char n = p[1];
            if (skip) {
                skip = false;
            } else if (trail) {
                out += p[0];
                trail = false;
                afterCR = false;
            } else if (IsLead(leadBytes, b)) {
                out += p[0];
                afterCR = false;
                trail = true;
            } else if (b != '\\') {
                out += p[0];
                afterCR = false;
            } else if (n == 'n') {
                // "\r\n" is one line break: the CR has given it already.
                if (!afterCR)
                    out += "\r\n";
                afterCR = false;
                skip = true;
            } else if (n == 'r') {
                out += "\r\n";
                afterCR = true;
                skip = true;
            } else if (n == '\\') {
                out += '\\';
                afterCR = false;
                skip = true;
            }
        }
    });
    return done ? Tagged(text, out) : KroZString(text.GetCodePage());
}
