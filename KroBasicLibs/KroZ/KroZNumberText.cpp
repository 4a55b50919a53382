#include "KroZNumberText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The end of the conversion starting at p (just after its '%'), or null when it is not a double
// conversion.
const char* SkipDoubleConversion(const char* p)
{
    while (*p && std::strchr("-+ #0", *p))
        ++p;
    while (*p >= '0' && *p <= '9')
        ++p;
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
    }
    if (*p == 'l')
        ++p;
    if (!*p || !std::strchr("fFeEgGaA", *p))
        return nullptr;
    return p + 1;
}

// Walks the format, calling segment(begin, end) for each piece that holds one conversion and
// ends after it; the text after the last conversion is the final piece with no conversion.
template <class Segment>
int WalkConversions(const char* format, Segment segment)
{
    int found = 0;
    const char* begin = format;
    for (const char* p = format; *p;) {
        if (*p != '%') {
            ++p;
            continue;
        }
        if (p[1] == '%') {
            p += 2;
            continue;
        }
        const char* end = SkipDoubleConversion(p + 1);
        if (!end)
            return -1;
        segment(begin, end, found);
        ++found;
        begin = p = end;
    }
    segment(begin, begin + std::strlen(begin), -1);
    return found;
}

void AppendPrinted(std::string* text, const std::string& piece, double value)
{
    char work[256];
    const int n = std::snprintf(work, sizeof work, piece.c_str(), value);
    if (n <= 0)
        return;
    if (static_cast<size_t>(n) < sizeof work) {
        text->append(work, static_cast<size_t>(n));
        return;
    }
    std::string wide(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(wide.data(), wide.size(), piece.c_str(), value);
    text->append(wide.data(), static_cast<size_t>(n));
}

} // namespace

bool KroZNumberText::IsDoubleFormat(const char* format, int count)
{
    return format && WalkConversions(format, [](const char*, const char*, int) {}) == count;
}

bool KroZNumberText::Format(std::string* text, const char* format, const double* values, int count)
{
    text->clear();
    if (!IsDoubleFormat(format, count))
        return false;
    WalkConversions(format, [&](const char* begin, const char* end, int index) {
        const std::string piece(begin, end);
        // The trailing piece has no conversion; "%%" in it still needs printf to collapse.
        AppendPrinted(text, piece, index >= 0 ? values[index] : 0.0);
    });
    return true;
}

int KroZNumberText::CopyOut(const std::string& text, void* buffer, size_t size)
{
    if (buffer && size > 0) {
        const size_t n = std::min(text.size(), size - 1);
        text.copy(static_cast<char*>(buffer), n);
        static_cast<char*>(buffer)[n] = '\0';
    }
    return static_cast<int>(text.size());
}
