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

// 16 bits per channel, in the colour-channel order of _KROZPIXEL32.
struct _KROZPIXEL48 {
    uint16_t b;
    uint16_t g;
    uint16_t r;
};
