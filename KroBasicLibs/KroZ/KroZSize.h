#pragma once
// An integer size: width, then height.

#include <cstdint>

struct _KROZSIZE {
    int32_t cx;
    int32_t cy;
};

struct KroZSize : _KROZSIZE {
    constexpr KroZSize() : _KROZSIZE{0, 0} {}
    constexpr KroZSize(int32_t width, int32_t height) : _KROZSIZE{width, height} {}
    constexpr KroZSize(const _KROZSIZE& s) : _KROZSIZE(s) {}
};
