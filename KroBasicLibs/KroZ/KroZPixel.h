#pragma once
// Pixel records in memory order.

#include <cstdint>

// 8 bits per channel: blue, green, red, alpha.
struct _KROZPIXEL32 {
    uint8_t b;
    uint8_t g;
    uint8_t r;
    uint8_t a;
};

// 16 bits per channel: blue, green, red.
struct _KROZPIXEL48 {
    uint16_t b;
    uint16_t g;
    uint16_t r;
};

// 16 bits per channel: blue, green, red, alpha.
struct _KROZPIXEL64 {
    uint16_t b;
    uint16_t g;
    uint16_t r;
    uint16_t a;
};

// Doubles: blue, green, red.
struct _KROZPIXEL192F {
    double b;
    double g;
    double r;
};

// CIE lightness L* x 256 and the CIE 1976 chromaticity measured from the white point,
// (u' - u'w) x 65536 and (v' - v'w) x 65536.
struct _KROZPIXEL48UCS {
    uint16_t l;
    int16_t u;
    int16_t v;
};

// CIE L* x 256, a* x 128, b* x 128.
struct _KROZPIXEL48LAB {
    uint16_t l;
    int16_t a;
    int16_t b;
};

// A lightness and two chroma differences, (B - G) / 2 and (R - G) / 2.
struct _KROZPIXEL48LCC {
    uint16_t l;
    int16_t c1;
    int16_t c2;
};
