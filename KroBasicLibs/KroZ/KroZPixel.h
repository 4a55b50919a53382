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
