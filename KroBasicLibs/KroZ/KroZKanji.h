#pragma once
// Shift-JIS byte classes.

#include <array>
#include <cstdint>

class KroZKanji {
public:
    enum : uint8_t {
        KC_ASCII_GRAPHIC = 1 | 2,     // 0x21-0x7E
        KC_LEAD = 4,                  // 0x81-0x9F, 0xE0-0xFC
        KC_TRAIL = 8,                 // 0x40-0x7E, 0x80-0xFC
        KC_HIGH_GRAPHIC = 16 | 32,    // 0xA1-0xFE
        KC_LOW = 64 | 128,            // 0x01-0x5E
    };

    static const std::array<uint8_t, 256> m_kc_table;

    static bool IsLeadByte(unsigned char byte) { return (m_kc_table[byte] & KC_LEAD) != 0; }
    // Position of the first `ch` in the text that is not the second byte of a two-byte
    // character; -1 when there is none.
    static int jstrfind(char* text, char ch);
    // Compares character by character: single-byte characters without regard to letter case,
    // longer ones exactly. Characters are delimited by the rule of `codePage` (Shift-JIS pairs
    // only for Shift-JIS text); -3 means the engine default. The difference of the first
    // differing bytes, 0 when equal, INT_MAX when either text is null.
    static int jstricmp(char const* a, char const* b, int codePage = -3);
};
