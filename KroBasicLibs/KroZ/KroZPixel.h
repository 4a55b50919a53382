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
