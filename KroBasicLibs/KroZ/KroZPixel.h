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
