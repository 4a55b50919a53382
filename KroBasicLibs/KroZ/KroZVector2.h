#pragma once
// A 2-D point or direction, x then y: the point type of curves, polygons, mappings and transforms.

#include "KroZString.h"

#include <cstddef>
#include <cstdint>

struct _KROZVECTOR2 {
    double x;
    double y;
};

class KroZVector2 : public _KROZVECTOR2 {
public:
    constexpr KroZVector2() : _KROZVECTOR2{0.0, 0.0} {}
    constexpr KroZVector2(double px, double py) : _KROZVECTOR2{px, py} {}
    constexpr KroZVector2(const _KROZVECTOR2& v) : _KROZVECTOR2(v) {}

    KroZVector2 operator+(const _KROZVECTOR2& b) const { return {x + b.x, y + b.y}; }
    KroZVector2 operator-(const _KROZVECTOR2& b) const { return {x - b.x, y - b.y}; }
    KroZVector2 operator*(double s) const { return {x * s, y * s}; }
    double Dot(const _KROZVECTOR2& b) const { return x * b.x + y * b.y; }
    double Length() const;

    // The 16-byte record inside an open container-file session: x and y as they lie in memory.
    template <class File> int16_t ReadFrom(File* file);
    template <class File> int16_t WriteTo(File* file) const;

    // atan2(y, x); 0 for the zero vector.
    double Xang() const;
    // Angle of the line along the vector against the x axis (or y axis), folded into
    // [-pi/2, pi/2]; XYangMin is whichever of the two is smaller in magnitude, XangMin on a tie.
    double XangMin() const;
    double YangMin() const;
    double XYangMin() const;

    static KroZVector2 ConvRectangular2Polar(const _KROZVECTOR2& v);
    // Whether p lies on the infinite line through a and b, within the absolute tolerance.
    static bool IsExistOnLine(const _KROZVECTOR2& a, const _KROZVECTOR2& p, const _KROZVECTOR2& b);
    // Distance to b at most this vector's length times the tolerance.
    bool IsSameAllowance(const _KROZVECTOR2& b) const;

    // Prints x and y with format (default "(%8.3f, %8.3f)") into a buffer of size bytes; the
    // character count, or -1 when the format does not print exactly two doubles.
    int FormatStr(void* buffer, size_t size, const void* format = nullptr) const;
    // The same text as an engine string; empty when the format is refused.
    KroZString FormatString(const void* format = nullptr) const;
};

template <class File> int16_t KroZVector2::ReadFrom(File* file)
{
    return file->Read(static_cast<_KROZVECTOR2*>(this), sizeof(_KROZVECTOR2));
}

template <class File> int16_t KroZVector2::WriteTo(File* file) const
{
    return file->Write(static_cast<const _KROZVECTOR2*>(this), sizeof(_KROZVECTOR2));
}
