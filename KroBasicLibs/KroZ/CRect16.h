#pragma once
// The 16-bit point, size and rectangle over the QuickDraw records themselves, so that they pass to
// and from the platform's drawing records without copying. All arithmetic is 16-bit and wraps.
//
// CRect16 keeps two habits of its own that callers rely on: += and -= with a point or a size
// inflate and deflate instead of moving, and the four-value InflateRect and DeflateRect take the
// bottom amount before the right amount.

#include <cstdint>

#include "QuickDrawGeometry.h"
#include "QuickDrawTypes.h"

class CSize16 : public SDimension16 {
public:
    CSize16() : SDimension16{0, 0} {}
    CSize16(short width, short height) : SDimension16{width, height} {}
    CSize16(SDimension16 size) : SDimension16(size) {}
    CSize16(Point point) : SDimension16{point.h, point.v} {}

    bool operator==(SDimension16 other) const { return width == other.width && height == other.height; }
    bool operator!=(SDimension16 other) const { return !(*this == other); }
    void operator+=(SDimension16 other);
    void operator-=(SDimension16 other);
    Point operator+(Point point) const;
    // Each field is this size minus the point's coordinate.
    Point operator-(Point point) const;
    SDimension16 operator+(SDimension16 other) const;
    SDimension16 operator-(SDimension16 other) const;
    SDimension16 operator-() const;
};

class CPoint16 : public Point {
public:
    CPoint16() : Point{0, 0} {}
    // Horizontal first, as the 32-bit point.
    CPoint16(short x, short y) : Point{y, x} {}
    CPoint16(Point point) : Point(point) {}
    CPoint16(SDimension16 size) : Point{size.height, size.width} {}

    void Offset(short dx, short dy);
    void Offset(Point point) { Offset(point.h, point.v); }
    void Offset(SDimension16 size) { Offset(size.width, size.height); }

    bool operator==(Point other) const { return h == other.h && v == other.v; }
    bool operator!=(Point other) const { return !(*this == other); }
    void operator+=(Point point) { Offset(point); }
    void operator+=(SDimension16 size) { Offset(size); }
    void operator-=(Point point);
    void operator-=(SDimension16 size);
    Point operator+(Point point) const;
    Point operator+(SDimension16 size) const;
    Point operator-(SDimension16 size) const;
    Point operator-() const;
    SDimension16 operator-(Point point) const;
};

class CRect16 : public Rect {
public:
    CRect16() : Rect{0, 0, 0, 0} {}
    // Arguments in the Windows order.
    CRect16(short l, short t, short r, short b) : Rect{t, l, b, r} {}
    CRect16(Point topLeft, Point bottomRight) : Rect{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h} {}
    CRect16(Point topLeft, SDimension16 size);
    CRect16(const Rect& rect) : Rect(rect) {}

    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void SetRect(short l, short t, short r, short b);
    void SetRect(Point topLeft, Point bottomRight);
    void CopyRect(const Rect& rect) { *static_cast<Rect*>(this) = rect; }
    operator const Rect*() const { return this; }

    short Width() const { return short(right - left); }
    short Height() const { return short(bottom - top); }
    SDimension16 Size() const { return SDimension16{Width(), Height()}; }
    Point TopLeft() const { return Point{top, left}; }
    Point BottomRight() const { return Point{bottom, right}; }
    Point CenterPoint() const;

    bool IsRectEmpty() const { return left == right || top == bottom; }
    bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    bool PtInRect(Point point) const;
    void NormalizeRect();

    void InflateRect(short dx, short dy) { InflateRect(dx, dy, dy, dx); }
    void InflateRect(SDimension16 size) { InflateRect(size.width, size.height); }
    void InflateRect(const Rect& amounts) { InflateRect(amounts.left, amounts.top, amounts.bottom, amounts.right); }
    // Left, top, then bottom before right.
    void InflateRect(short l, short t, short b, short r);
    void DeflateRect(short dx, short dy) { DeflateRect(dx, dy, dy, dx); }
    void DeflateRect(SDimension16 size) { DeflateRect(size.width, size.height); }
    void DeflateRect(const Rect& amounts) { DeflateRect(amounts.left, amounts.top, amounts.bottom, amounts.right); }
    void DeflateRect(short l, short t, short b, short r);
    void OffsetRect(short dx, short dy);
    void OffsetRect(SDimension16 size) { OffsetRect(size.width, size.height); }
    void OffsetRect(Point point) { OffsetRect(point.h, point.v); }

    void operator+=(Point point) { InflateRect(point.h, point.v); }
    void operator+=(SDimension16 size) { InflateRect(size); }
    void operator+=(const Rect& amounts) { InflateRect(amounts); }
    void operator-=(Point point) { DeflateRect(point.h, point.v); }
    void operator-=(SDimension16 size) { DeflateRect(size); }
    void operator-=(const Rect& amounts) { DeflateRect(amounts); }

    bool EqualRect(const Rect& other) const;
    bool operator==(const Rect& other) const { return EqualRect(other); }
    bool operator!=(const Rect& other) const { return !EqualRect(other); }

    // QuickDraw's union and section, stored in this object.
    bool UnionRect(const Rect& rect1, const Rect& rect2);
    bool IntersectRect(const Rect& rect1, const Rect& rect2);
    void operator|=(const Rect& other);
    void operator&=(const Rect& other);
};
