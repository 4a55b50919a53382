#pragma once
// HIShape stand-in: an area of the plane held as a cairo region, a set of whole-pixel
// rectangles. Shapes are counted objects released with CFRelease; a shape made by a Create call
// never changes, a mutable copy can be moved.
//
// Rectangles handed in are rounded outwards to whole pixels. Edges are kept within +-2^30, so that
// no width, height or move can overflow cairo's 32-bit coordinates: a shape that would reach
// further is refused (a null shape, or paramErr for a move).

#include "CFBase.h"
#include "CoreGraphics.h"
#include "MacTypes.h"

struct _cairo_region;

using HIShapeRef = const struct __HIShape*;
using HIMutableShapeRef = struct __HIShape*;

struct __HIShape : __CFType {
    ~__HIShape() override;
    _cairo_region* m_region = nullptr;
};

inline constexpr int32_t kHIShapeCoordinateLimit = 1 << 30;

// Each returns a new shape the caller releases, or null when it cannot be made (a null argument,
// a rectangle beyond the limit, or memory).
HIShapeRef HIShapeCreateEmpty();
HIShapeRef HIShapeCreateWithRect(const CGRect* rect);
HIShapeRef HIShapeCreateCopy(HIShapeRef shape);
HIMutableShapeRef HIShapeCreateMutableCopy(HIShapeRef shape);
HIShapeRef HIShapeCreateIntersection(HIShapeRef a, HIShapeRef b);
HIShapeRef HIShapeCreateUnion(HIShapeRef a, HIShapeRef b);
// a minus b.
HIShapeRef HIShapeCreateDifference(HIShapeRef a, HIShapeRef b);

// Null counts as empty.
Boolean HIShapeIsEmpty(HIShapeRef shape);
// One rectangle exactly.
Boolean HIShapeIsRectangular(HIShapeRef shape);
// Whether the pixel holding the point belongs to the shape.
Boolean HIShapeContainsPoint(HIShapeRef shape, const CGPoint* point);
// Whether the shape and the rectangle share a pixel; an empty rectangle meets nothing.
Boolean HIShapeIntersectsRect(HIShapeRef shape, const CGRect* rect);
// The bounds written to and returned as `bounds`; the zero rectangle for an empty shape.
CGRect* HIShapeGetBounds(HIShapeRef shape, CGRect* bounds);
// Moves the shape by whole pixels: paramErr for a null shape, a fractional or non-finite offset,
// or one that would take an edge beyond the limit; the shape is unchanged then.
OSStatus HIShapeOffset(HIMutableShapeRef shape, CGFloat dx, CGFloat dy);
// The cairo region of the shape, owned by it.
const _cairo_region* HIShapeGetCairoRegion(HIShapeRef shape);
