#pragma once
// Tells, for a byte inside a text, whether it is a single-byte character or the first or second
// byte of a two-byte character. Only Shift-JIS text has two-byte characters here; for every other
// script each byte stands alone.

#include <cstdint>

class KroMEncoding {
public:
    enum : int16_t {
        SCRIPT_SYSTEM = -1,  // the script of the system text encoding
        SCRIPT_ROMAN = 0,
        SCRIPT_JAPANESE = 1,
    };
    enum : uint8_t {
        BYTE_LEAD = 255,    // can start a two-byte character
        BYTE_SINGLE = 1,    // cannot be the second byte of one
        BYTE_TRAIL = 0,     // can be the second byte of one
    };

    explicit KroMEncoding(int16_t script);

    // -1: the byte starts a two-byte character; 0: a single-byte character (or a second byte the
    // table rejects); 1: the second byte of a two-byte character.
    int NCharacterByteType(const char* text, int index) const;

    bool HasByteTypeTable() const { return m_bFoundTable != 0; }

private:
    uint8_t m_ByteType[256];
    uint8_t m_bFoundTable;
};
