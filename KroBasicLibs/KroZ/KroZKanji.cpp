#include "KroZKanji.h"

#include <array>
#include <cctype>
#include <climits>

#include "KroZString.h"
#include "KroZTextScan.h"

namespace {

constexpr bool In(int byte, int first, int last)
{
    return byte >= first && byte <= last;
}

constexpr std::array<uint8_t, 256> BuildClassTable()
{
    std::array<uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        uint8_t c = 0;
        if (In(b, 0x21, 0x7E))
            c |= KroZKanji::KC_ASCII_GRAPHIC;
        if (In(b, 0x81, 0x9F) || In(b, 0xE0, 0xFC))
            c |= KroZKanji::KC_LEAD;
        if (In(b, 0x40, 0x7E) || In(b, 0x80, 0xFC))
            c |= KroZKanji::KC_TRAIL;
        if (In(b, 0xA1, 0xFE))
            c |= KroZKanji::KC_HIGH_GRAPHIC;
        if (In(b, 0x01, 0x5E))
            c |= KroZKanji::KC_LOW;
        table[b] = c;
    }
    return table;
}

} // namespace

constinit const std::array<uint8_t, 256> KroZKanji::m_kc_table = BuildClassTable();

int KroZKanji::jstrfind(char* text, char ch)
{
    if (text == nullptr)
        return -1;
    for (int i = 0; text[i] != '\0'; ++i) {
        if (text[i] == ch)
            return i;
        if (IsLeadByte(static_cast<unsigned char>(text[i])) && text[i + 1] != '\0')
            ++i;
    }
    return -1;
}

int KroZKanji::jstricmp(char const* a, char const* b, int codePage)
{
    if (a == nullptr || b == nullptr)
        return INT_MAX;
    if (codePage == KroZStringTypeDefine::CODEPAGE_ENGINE_DEFAULT)
        codePage = KroZString::ms_DefaultCodePage.load();
    const KroZTextScanRule rule = KroZTextScanRuleFor(codePage);
    while (*a != '\0' || *b != '\0') {
        const int aBytes = KroZTextCharBytes(a, rule);
        const int bBytes = KroZTextCharBytes(b, rule);
        if (aBytes <= 1 && bBytes <= 1) {
            const int ac = std::toupper(static_cast<unsigned char>(*a));
            const int bc = std::toupper(static_cast<unsigned char>(*b));
            if (ac != bc)
                return ac - bc;
        } else {
            const int bytes = aBytes > bBytes ? aBytes : bBytes;
            for (int i = 0; i < bytes; ++i) {
                if (a[i] != b[i])
                    return static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]);
            }
        }
        a += aBytes;
        b += bBytes;
    }
    return 0;
}
