#pragma once
// The standard CRC-32 (ISO-HDLC / IEEE 802.3, as zlib computes it).

#include <cstdint>

class KroZCRC32 {
public:
    // Fills m_crcTable; the CalcCRC32 forms call it once before first use.
    static void crcGen();

    // 0 for a length of 0 or less.
    static uint64_t CalcCRC32(const unsigned char* data, int length);
    // CRC of the bytes up to the terminating zero; 0 for a null text.
    static uint64_t CalcCRC32(const char* text);

    static uint64_t m_crcTable[256];
};
