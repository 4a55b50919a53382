#include "KroGEnvTextScan.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool KroGEnvTextScan::ParseInt(char const*& p, int& value)
{
    char* end = nullptr;
    const long long read = std::strtoll(p, &end, 10);
    if (end == p)
        return false;
    value = read > INT_MAX ? INT_MAX : read < INT_MIN ? INT_MIN : static_cast<int>(read);
    p = end;
    return true;
}

int KroGEnvTextScan::ReadIntList(char const* text, int* values, int max)
{
    int count = 0;
    char const* p = text;
    while (count < max) {
        int value = 0;
        char const* q = p;
        if (!ParseInt(q, value))
            value = 0;
        values[count++] = value;
        p = std::strchr(p, ',');
        if (p == nullptr)
            break;
        ++p;
    }
    return count;
}

int KroGEnvTextScan::CountPieces(char const* text)
{
    if (text == nullptr || text[0] == '\0')
        return 0;
    int pieces = 1;
    for (char const* p = text; *p != '\0' && pieces < INT_MAX; ++p)
        pieces += *p == ',' ? 1 : 0;
    return pieces;
}

KroZRect KroGEnvTextScan::ScanRect(char const* text)
{
    int v[4] = {0, 0, 0, 0};
    char const* p = text;
    for (int i = 0; i < 4 && ParseInt(p, v[i]); ++i) {
        if (*p != ',')
            break;
        ++p;
    }
    return KroZRect(v[0], v[1], v[2], v[3]);
}

bool KroGEnvTextScan::ParseHex(char const* text, unsigned int& value)
{
    char* end = nullptr;
    const unsigned long long read = std::strtoull(text, &end, 16);
    if (end == text)
        return false;
    value = read > UINT_MAX ? UINT_MAX : static_cast<unsigned int>(read);
    return true;
}

std::string KroGEnvTextScan::FormatRect(KroZRect const& rect)
{
    char text[64];
    std::snprintf(text, sizeof text, "%d, %d, %d, %d", rect.left, rect.top, rect.right, rect.bottom);
    return text;
}
