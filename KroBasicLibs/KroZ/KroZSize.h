#pragma once
// An integer extent, width then height.

#include <cstdint>

struct _KROZSIZE {
    int32_t cx;
    int32_t cy;
};

struct KroZSize : _KROZSIZE {
    constexpr KroZSize() : _KROZSIZE{0, 0} {}
    constexpr KroZSize(int32_t w, int32_t h) : _KROZSIZE{w, h} {}
    constexpr KroZSize(const _KROZSIZE& s) : _KROZSIZE(s) {}
};
