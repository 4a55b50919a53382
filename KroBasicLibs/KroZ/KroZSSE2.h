#pragma once
// The 128-bit constant vectors the engine's SSE2 paths load. They read as zeros until Init, which
// the core library's start-up runs once before any SSE2 path. Fast paths assume SSE2 without
// asking the processor (every x86-64 processor has it).

#include <emmintrin.h>

#include <cstdint>

#include "KroZString.h"

class KroZSSE2 {
public:
    // Lanes 3, 2, 1, 0 of 32 bits, as in the names.
    static __m128i m_zero;
    static __m128i m_x32u0x00000001;
    static __m128i m_x32u0x00000002;
    static __m128i m_x32uINT16UMAX;
    static __m128i m_x32uINT32UMAX;
    static __m128i m_mask0010;
    static __m128i m_mask0011;
    static __m128i m_mask0101;
    static __m128i m_mask1010;
    static __m128i m_00000000_00000000_00000000_00008000;
    static __m128i m_00000000_00000000_00000000_0000FFFF;
    static __m128i m_00000000_00000000_0000FFFF_00000000;
    static __m128i m_00000000_0000FFFF_00000000_00000000;
    static __m128i m_00000000_0000FFFF_0000FFFF_0000FFFF;
    static __m128i m_0000FFFF_0000FFFF_0000FFFF_0000FFFF;

    static int16_t Init();
    // The eight 16-bit lanes, unsigned, from lane 7 down to lane 0, through the printf-style
    // format (the default one for null), which must take eight unsigned values.
    static KroZString FormatStringXMM(const __m128i& value, const char* pFormat);
};
