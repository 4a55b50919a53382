#pragma once
// A plain integer size: width, then height.

#include <cstdint>

struct KroZSize {
    constexpr KroZSize() : cx(0), cy(0) {}
    constexpr KroZSize(int32_t width, int32_t height) : cx(width), cy(height) {}
    constexpr bool operator==(KroZSize const& other) const { return cx == other.cx && cy == other.cy; }
    constexpr bool operator!=(KroZSize const& other) const { return !(*this == other); }

    int32_t cx;
    int32_t cy;
};
