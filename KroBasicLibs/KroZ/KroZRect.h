#pragma once
// Integer points and rectangles used for image regions throughout the engine.
// Right and bottom are exclusive; a rectangle is empty when left >= right or top >= bottom.

#include <cstdint>

struct _KROZPOINT {
    int32_t x;
    int32_t y;
};

struct _KROZRECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

struct KroZPoint : _KROZPOINT {
    constexpr KroZPoint() : _KROZPOINT{0, 0} {}
    constexpr KroZPoint(int32_t px, int32_t py) : _KROZPOINT{px, py} {}
    constexpr KroZPoint(const _KROZPOINT& p) : _KROZPOINT(p) {}
};

struct KroZRect : _KROZRECT {
    constexpr KroZRect() : _KROZRECT{0, 0, 0, 0} {}
    constexpr KroZRect(int32_t l, int32_t t, int32_t r, int32_t b) : _KROZRECT{l, t, r, b} {}
    constexpr KroZRect(const _KROZRECT& r) : _KROZRECT(r) {}

    constexpr bool IsEmpty() const { return left >= right || top >= bottom; }
};

constexpr bool KroZRectIsEmpty(const _KROZRECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// Rectangles that only share an edge do not overlap.
constexpr bool KroZRectOverlaps(const _KROZRECT& a, const _KROZRECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
