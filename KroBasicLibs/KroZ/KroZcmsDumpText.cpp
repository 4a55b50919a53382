#include "KroZcmsDumpText.h"

#include <cstdio>

void KroZcmsDumpText::Add(char const* fmt, ...)
{
    char piece[512];
    va_list args;
    va_start(args, fmt);
    int const length = std::vsnprintf(piece, sizeof piece, fmt, args);
    va_end(args);
    if (length <= 0) {
        return;
    }
    m_Text.append(piece, static_cast<std::size_t>(length) < sizeof piece ? static_cast<std::size_t>(length)
                                                                           : sizeof piece - 1);
}
