#include "HIShape.h"

#include <cairo.h>

#include <cmath>
#include <new>

namespace {

bool WithinLimit(double v)
{
    return v >= -double(kHIShapeCoordinateLimit) && v <= double(kHIShapeCoordinateLimit);
}

// Takes over the region; null when it is in an error state or memory is short.
HIMutableShapeRef Wrap(cairo_region_t* region)
{
    if (cairo_region_status(region) != CAIRO_STATUS_SUCCESS) {
        cairo_region_destroy(region);
        return nullptr;
    }
    auto* shape = new (std::nothrow) __HIShape;
    if (!shape) {
        cairo_region_destroy(region);
        return nullptr;
    }
    shape->m_region = region;
    return shape;
}

HIMutableShapeRef Copy(HIShapeRef shape)
{
    return shape ? Wrap(cairo_region_copy(shape->m_region)) : nullptr;
}

template <class Operation>
HIShapeRef Combine(HIShapeRef a, HIShapeRef b, Operation operation)
{
    if (!a || !b)
        return nullptr;
    HIMutableShapeRef result = Copy(a);
    if (result && operation(result->m_region, b->m_region) != CAIRO_STATUS_SUCCESS) {
        CFRelease(result);
        return nullptr;
    }
    return result;
}

// The whole pixels the real rectangle touches; false beyond the limit or for non-finite edges.
bool PixelRect(CGRect rect, cairo_rectangle_int_t* pixels)
{
    rect = CGRectStandardize(rect);
    const double left = std::floor(rect.origin.x);
    const double top = std::floor(rect.origin.y);
    const double right = std::ceil(rect.origin.x + rect.size.width);
    const double bottom = std::ceil(rect.origin.y + rect.size.height);
    if (!WithinLimit(left) || !WithinLimit(top) || !WithinLimit(right) || !WithinLimit(bottom))
        return false;
    *pixels = {int(left), int(top), int(right - left), int(bottom - top)};
    return true;
}

} // namespace

__HIShape::~__HIShape()
{
    cairo_region_destroy(m_region);
}

HIShapeRef HIShapeCreateEmpty()
{
    return Wrap(cairo_region_create());
}

HIShapeRef HIShapeCreateWithRect(const CGRect* rect)
{
    cairo_rectangle_int_t pixels;
    if (!rect || !PixelRect(*rect, &pixels))
        return nullptr;
    return Wrap(cairo_region_create_rectangle(&pixels));
}

HIShapeRef HIShapeCreateCopy(HIShapeRef shape)
{
    return Copy(shape);
}

HIMutableShapeRef HIShapeCreateMutableCopy(HIShapeRef shape)
{
    return Copy(shape);
}

HIShapeRef HIShapeCreateIntersection(HIShapeRef a, HIShapeRef b)
{
    return Combine(a, b, cairo_region_intersect);
}

HIShapeRef HIShapeCreateUnion(HIShapeRef a, HIShapeRef b)
{
    return Combine(a, b, cairo_region_union);
}

HIShapeRef HIShapeCreateDifference(HIShapeRef a, HIShapeRef b)
{
    return Combine(a, b, cairo_region_subtract);
}

Boolean HIShapeIsEmpty(HIShapeRef shape)
{
    return !shape || cairo_region_is_empty(shape->m_region);
}

Boolean HIShapeIsRectangular(HIShapeRef shape)
{
    return shape && cairo_region_num_rectangles(shape->m_region) == 1;
}

Boolean HIShapeContainsPoint(HIShapeRef shape, const CGPoint* point)
{
    if (!shape || !point)
        return false;
    const double x = std::floor(point->x);
    const double y = std::floor(point->y);
    if (!WithinLimit(x) || !WithinLimit(y))
        return false;
    return cairo_region_contains_point(shape->m_region, int(x), int(y));
}

Boolean HIShapeIntersectsRect(HIShapeRef shape, const CGRect* rect)
{
    if (!shape || !rect || CGRectIsEmpty(CGRectStandardize(*rect)))
        return false;
    CGRect clamped = CGRectStandardize(*rect);
    const double limit = kHIShapeCoordinateLimit;
    // Nothing of a shape lies beyond the limit, so the part of the rectangle out there is dropped.
    clamped = CGRectIntersection(clamped, CGRectMake(-limit, -limit, 2 * limit, 2 * limit));
    cairo_rectangle_int_t pixels;
    if (CGRectIsEmpty(clamped) || !PixelRect(clamped, &pixels))
        return false;
    return cairo_region_contains_rectangle(shape->m_region, &pixels) != CAIRO_REGION_OVERLAP_OUT;
}

CGRect* HIShapeGetBounds(HIShapeRef shape, CGRect* bounds)
{
    if (!bounds)
        return nullptr;
    *bounds = CGRectZero;
    if (shape && !cairo_region_is_empty(shape->m_region)) {
        cairo_rectangle_int_t extents;
        cairo_region_get_extents(shape->m_region, &extents);
        *bounds = CGRectMake(extents.x, extents.y, extents.width, extents.height);
    }
    return bounds;
}

OSStatus HIShapeOffset(HIMutableShapeRef shape, CGFloat dx, CGFloat dy)
{
    if (!shape || !std::isfinite(dx) || !std::isfinite(dy) || dx != std::floor(dx) || dy != std::floor(dy))
        return paramErr;
    if (!cairo_region_is_empty(shape->m_region)) {
        cairo_rectangle_int_t e;
        cairo_region_get_extents(shape->m_region, &e);
        if (!WithinLimit(e.x + dx) || !WithinLimit(e.y + dy) || !WithinLimit(double(e.x) + e.width + dx) ||
            !WithinLimit(double(e.y) + e.height + dy))
            return paramErr;
    }
    cairo_region_translate(shape->m_region, int(dx), int(dy));
    return noErr;
}

const cairo_region_t* HIShapeGetCairoRegion(HIShapeRef shape)
{
    return shape ? shape->m_region : nullptr;
}
