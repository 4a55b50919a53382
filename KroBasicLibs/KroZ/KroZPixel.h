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

// A 32-bit colour as the drawing operations take it.
struct KroZPixel32 : _KROZPIXEL32 {
    constexpr KroZPixel32() : _KROZPIXEL32{0, 0, 0, 0} {}
    constexpr KroZPixel32(uint8_t pb, uint8_t pg, uint8_t pr, uint8_t pa) : _KROZPIXEL32{pb, pg, pr, pa} {}
    constexpr KroZPixel32(const _KROZPIXEL32& p) : _KROZPIXEL32(p) {}
};

// 8 bits per channel without alpha: blue, green, red.
struct _KROZPIXEL24 {
    uint8_t b;
    uint8_t g;
    uint8_t r;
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

static_assert(sizeof(_KROZPIXEL32) == 4 && sizeof(_KROZPIXEL24) == 3 && sizeof(_KROZPIXEL48) == 6 &&
                  sizeof(_KROZPIXEL64) == 8,
              "pixel records are packed");

// Four double channels in the order of _KROZPIXEL64: blue, green, red, fourth channel.
struct _KROZPIXEL256F {
    double b;
    double g;
    double r;
    double a;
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

// 16 bits per channel: blue, green, red, with value construction.
class KroZPixel48 : public _KROZPIXEL48 {
public:
    constexpr KroZPixel48() : _KROZPIXEL48{0, 0, 0} {}
    constexpr KroZPixel48(uint16_t b_, uint16_t g_, uint16_t r_) : _KROZPIXEL48{b_, g_, r_} {}
};

// Signed 16 bits per channel: blue, green, red.
struct _KROZPIXEL48S {
    int16_t b;
    int16_t g;
    int16_t r;
};

class KroZPixel48S : public _KROZPIXEL48S {
public:
    constexpr KroZPixel48S() : _KROZPIXEL48S{0, 0, 0} {}
    constexpr KroZPixel48S(int16_t b_, int16_t g_, int16_t r_) : _KROZPIXEL48S{b_, g_, r_} {}
};

// A pixel's blue, green and red followed by the average of its neighbourhood in the same order.
struct _KROZPIXEL96AVG {
    uint16_t b;
    uint16_t g;
    uint16_t r;
    uint16_t ab;
    uint16_t ag;
    uint16_t ar;
};
