#pragma once
// Rectangles with real edges, for geometry that is not aligned to pixels: an image outline after
// distortion, a layer's valid area in display coordinates, a polygon's bounding box. A rectangle
// covers left <= x < right and top <= y < bottom, y growing downward.

#include "KroZRect.h"
#include "KroZVector2.h"

#include <cstdint>

struct _KROZRECTW {
    double left;
    double top;
    double right;
    double bottom;
};

// One edge of an outline for the inside-rectangle search: start, unit direction and length.
struct KroZFig2LineP {
    double x = 0.0;
    double y = 0.0;
    double dx = 1.0;
    double dy = 0.0;
    double length = 0.0;
};

class KroZRectW : public _KROZRECTW {
public:
    constexpr KroZRectW() : _KROZRECTW{0.0, 0.0, 0.0, 0.0} {}
    constexpr KroZRectW(double l, double t, double r, double b) : _KROZRECTW{l, t, r, b} {}
    constexpr KroZRectW(const _KROZRECTW& r) : _KROZRECTW(r) {}
    KroZRectW(const KroZRectW&) = default;
    KroZRectW& operator=(const KroZRectW&) = default;
    virtual ~KroZRectW() = default;

    double Width() const { return right - left; }
    double Height() const { return bottom - top; }

    void ZoomRect(double sx, double sy);

    // Bounding rectangle of the points; -1 for fewer than two points or a width or height not
    // above the tolerance. dst is untouched on failure.
    static int16_t CalcIncludeRect(_KROZRECTW* dst, const _KROZVECTOR2* pts, int count);
    // Shrinks the start rectangle (or the bounding rectangle) until no point lies strictly inside,
    // cutting at each point on the side that keeps the most area. Only the points are tested.
    static int16_t CalcInsideRect(_KROZRECTW* dst, const _KROZVECTOR2* pts, int count,
                                  const _KROZRECTW* start = nullptr);
    // The largest rectangle of width/height ratio aspect inside the outline, found by climbing
    // from the centre (default the middle of the bounding rectangle).
    static int16_t CalcInsideRect2(_KROZRECTW* dst, const _KROZVECTOR2* pts, int count, double aspect,
                                   const _KROZVECTOR2* centre = nullptr);

    // Smallest integer rectangle containing r, and largest inside it; a value within the
    // tolerance of an integer counts as that integer, and the results saturate.
    static KroZRect CalcKroZRectInclude(const _KROZRECTW& r);
    KroZRect GetKroZRectInclude() const { return CalcKroZRectInclude(*this); }
    static KroZRect CalcKroZRectInside(const _KROZRECTW& r);
    KroZRect GetKroZRectInside() const { return CalcKroZRectInside(*this); }

    // The 32-byte record inside an open container-file session: left, top, right, bottom.
    template <class File> int16_t ReadFrom(File* file);
    template <class File> int16_t WriteTo(File* file) const;
};

template <class File> int16_t KroZRectW::ReadFrom(File* file)
{
    return file->Read(static_cast<_KROZRECTW*>(this), sizeof(_KROZRECTW));
}

template <class File> int16_t KroZRectW::WriteTo(File* file) const
{
    return file->Write(static_cast<const _KROZRECTW*>(this), sizeof(_KROZRECTW));
}
