#pragma once
// Core Graphics stand-in over cairo. Geometry records are real-valued with y growing upwards, as
// on the Mac: a context's user space starts with its origin at the bottom-left corner of its
// pixels, and the flip to cairo's downward device space is kept here, never by callers.
//
// Contexts, colour spaces, colours, data providers and images are counted objects released with
// CFRelease or their own release function. A context carries what cairo does not keep itself
// (fill and stroke colours apart, text matrix, text position, text drawing mode); all of it is
// saved and restored with the cairo state by CGContextSaveGState and CGContextRestoreGState.
//
// Bitmap pixels are cairo's ARGB32 layout: 32-bit words of premultiplied alpha, red, green and
// blue in the processor's byte order, so B, G, R, A in memory on this little-endian system
// (kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "CFBase.h"

using CGFloat = double;

struct CGPoint {
    CGFloat x;
    CGFloat y;
};

struct CGSize {
    CGFloat width;
    CGFloat height;
};

struct CGRect {
    CGPoint origin;
    CGSize size;
};

// x' = a x + c y + tx, y' = b x + d y + ty.
struct CGAffineTransform {
    CGFloat a, b, c, d, tx, ty;
};

inline constexpr CGRect CGRectZero{{0.0, 0.0}, {0.0, 0.0}};
inline constexpr CGPoint CGPointZero{0.0, 0.0};
inline constexpr CGAffineTransform CGAffineTransformIdentity{1.0, 0.0, 0.0, 1.0, 0.0, 0.0};

constexpr CGPoint CGPointMake(CGFloat x, CGFloat y) { return {x, y}; }
constexpr CGSize CGSizeMake(CGFloat width, CGFloat height) { return {width, height}; }
constexpr CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat width, CGFloat height) { return {{x, y}, {width, height}}; }

// The same rectangle with a non-negative width and height.
CGRect CGRectStandardize(CGRect rect);
// True for a zero or negative width or height, and for not-a-number edges.
bool CGRectIsEmpty(CGRect rect);
// The common part of the two; CGRectZero when they do not overlap.
CGRect CGRectIntersection(CGRect a, CGRect b);
bool CGRectEqualToRect(CGRect a, CGRect b);
CGFloat CGRectGetMinX(CGRect rect);
CGFloat CGRectGetMinY(CGRect rect);
CGFloat CGRectGetMaxX(CGRect rect);
CGFloat CGRectGetMaxY(CGRect rect);
CGFloat CGRectGetWidth(CGRect rect);
CGFloat CGRectGetHeight(CGRect rect);

// Colour spaces: only device RGB exists here.
using CGColorSpaceRef = struct CGColorSpace*;
struct CGColorSpace : __CFType {};
CGColorSpaceRef CGColorSpaceCreateDeviceRGB();
CGColorSpaceRef CGColorSpaceRetain(CGColorSpaceRef space);
void CGColorSpaceRelease(CGColorSpaceRef space);

// A colour of red, green, blue and alpha components between 0 and 1.
using CGColorRef = struct CGColor*;
struct CGColor : __CFType {
    CGFloat m_components[4] = {0.0, 0.0, 0.0, 1.0};
};
// Four components (red, green, blue, alpha); null without a space or components.
CGColorRef CGColorCreate(CGColorSpaceRef space, const CGFloat* components);
void CGColorRelease(CGColorRef color);

// Bitmap layouts.
using CGBitmapInfo = uint32_t;
enum : CGBitmapInfo {
    kCGImageAlphaNone = 0,
    kCGImageAlphaPremultipliedLast = 1,
    kCGImageAlphaPremultipliedFirst = 2,
    kCGImageAlphaLast = 3,
    kCGImageAlphaFirst = 4,
    kCGImageAlphaNoneSkipLast = 5,
    kCGImageAlphaNoneSkipFirst = 6,
    kCGBitmapAlphaInfoMask = 0x1F,
    kCGBitmapByteOrderDefault = 0,
    kCGBitmapByteOrder32Little = 2 << 12,
    kCGBitmapByteOrder32Big = 4 << 12,
    kCGBitmapByteOrderMask = 0x7000,
};
// Our native layout, that of _KROZPIXEL32.
inline constexpr CGBitmapInfo kCGBitmapNativeARGB32 = kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little;

using CGColorRenderingIntent = int32_t;
enum : CGColorRenderingIntent { kCGRenderingIntentDefault = 0 };

// Bytes lent by their owner; the callback, when given, is called once when the provider ends.
using CGDataProviderReleaseDataCallback = void (*)(void* info, const void* data, size_t size);
using CGDataProviderRef = struct CGDataProvider*;
struct CGDataProvider : __CFType {
    ~CGDataProvider() override;
    void* m_info = nullptr;
    const void* m_data = nullptr;
    size_t m_size = 0;
    CGDataProviderReleaseDataCallback m_release = nullptr;
};
CGDataProviderRef CGDataProviderCreateWithData(void* info, const void* data, size_t size,
                                               CGDataProviderReleaseDataCallback release);
void CGDataProviderRelease(CGDataProviderRef provider);

// An image over a provider's bytes, read in place. 8 bits per component: 32 bits per pixel in any
// of the four byte arrangements of alpha (or a skipped byte) first or last, little or big byte
// order, or 24 bits of red, green and blue without alpha.
using CGImageRef = struct CGImage*;
struct CGImage : __CFType {
    ~CGImage() override;
    size_t m_width = 0;
    size_t m_height = 0;
    size_t m_bitsPerPixel = 0;
    size_t m_bytesPerRow = 0;
    CGBitmapInfo m_bitmapInfo = 0;
    CGDataProviderRef m_provider = nullptr;
    CGColorSpaceRef m_space = nullptr;
};
// Null for a layout other than those above, a zero size, rows shorter than a pixel row or a
// provider holding fewer bytes than the rows need.
CGImageRef CGImageCreate(size_t width, size_t height, size_t bitsPerComponent, size_t bitsPerPixel,
                         size_t bytesPerRow, CGColorSpaceRef space, CGBitmapInfo bitmapInfo,
                         CGDataProviderRef provider, const CGFloat* decode, bool shouldInterpolate,
                         CGColorRenderingIntent intent);
CGImageRef CGImageRetain(CGImageRef image);
void CGImageRelease(CGImageRef image);
size_t CGImageGetWidth(CGImageRef image);
size_t CGImageGetHeight(CGImageRef image);

enum CGTextDrawingMode : int32_t {
    kCGTextFill,
    kCGTextStroke,
    kCGTextFillStroke,
    kCGTextInvisible,
    kCGTextFillClip,
    kCGTextStrokeClip,
    kCGTextFillStrokeClip,
    kCGTextClip,
};

using CGContextRef = struct CGContext*;
struct CGContextState;
struct _cairo;
struct _cairo_surface;

// A context over a cairo image surface (ARGB32 or RGB24), which it keeps referenced, with its
// y-up user space over the surface's pixels; null when cairo cannot draw on the surface.
CGContextRef CGContextCreateWithCairoSurface(_cairo_surface* surface);
// The cairo state behind the context, for the drawing layers built on it.
_cairo* CGContextGetCairo(CGContextRef context);

CGContextRef CGContextRetain(CGContextRef context);
void CGContextRelease(CGContextRef context);

// A restore without a matching save does nothing.
void CGContextSaveGState(CGContextRef context);
void CGContextRestoreGState(CGContextRef context);

void CGContextTranslateCTM(CGContextRef context, CGFloat tx, CGFloat ty);
void CGContextScaleCTM(CGContextRef context, CGFloat sx, CGFloat sy);
void CGContextRotateCTM(CGContextRef context, CGFloat angle);
void CGContextConcatCTM(CGContextRef context, CGAffineTransform transform);
// The user space as the context's y-up pixel space sees it (identity for a new context).
CGAffineTransform CGContextGetCTM(CGContextRef context);

void CGContextSetFillColorWithColor(CGContextRef context, CGColorRef color);
void CGContextSetStrokeColorWithColor(CGContextRef context, CGColorRef color);
void CGContextSetRGBFillColor(CGContextRef context, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
void CGContextSetRGBStrokeColor(CGContextRef context, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha);
void CGContextSetLineWidth(CGContextRef context, CGFloat width);

// Pixels are antialiased unless switched off; saved with the state.
void CGContextSetShouldAntialias(CGContextRef context, bool shouldAntialias);

// Only device RGB exists, so the fill colour space is accepted and changes nothing.
void CGContextSetFillColorSpace(CGContextRef context, CGColorSpaceRef space);

// Paths in user space. A path is consumed by the operation that paints or clips with it.
void CGContextBeginPath(CGContextRef context);
void CGContextMoveToPoint(CGContextRef context, CGFloat x, CGFloat y);
void CGContextAddLineToPoint(CGContextRef context, CGFloat x, CGFloat y);
// A line from the current point toward (x1, y1), then an arc of the radius tangent to that line
// and to the line from (x1, y1) to (x2, y2). A straight line to (x1, y1) when the three points
// are collinear or the radius is 0.
void CGContextAddArcToPoint(CGContextRef context, CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2, CGFloat radius);
void CGContextClosePath(CGContextRef context);
bool CGContextIsPathEmpty(CGContextRef context);
// Bounds of the current path; CGRectZero without one.
CGRect CGContextGetPathBoundingBox(CGContextRef context);
void CGContextFillPath(CGContextRef context);
void CGContextStrokePath(CGContextRef context);

void CGContextFillRect(CGContextRef context, CGRect rect);
void CGContextStrokeRect(CGContextRef context, CGRect rect);
// Makes the rectangle transparent.
void CGContextClearRect(CGContextRef context, CGRect rect);
void CGContextClipToRect(CGContextRef context, CGRect rect);
// Clips to the union of the rectangles; no rectangles leave nothing drawable.
void CGContextClipToRects(CGContextRef context, const CGRect* rects, size_t count);
// The clip's bounds in user space.
CGRect CGContextGetClipBoundingBox(CGContextRef context);
// Finishes pending drawing so that the pixels can be read.
void CGContextFlush(CGContextRef context);

void CGContextSetTextMatrix(CGContextRef context, CGAffineTransform matrix);
CGAffineTransform CGContextGetTextMatrix(CGContextRef context);
void CGContextSetTextPosition(CGContextRef context, CGFloat x, CGFloat y);
CGPoint CGContextGetTextPosition(CGContextRef context);
void CGContextSetTextDrawingMode(CGContextRef context, CGTextDrawingMode mode);
CGTextDrawingMode CGContextGetTextDrawingMode(CGContextRef context);
CGFloat CGContextGetLineWidth(CGContextRef context);
// The current fill and stroke colours as red, green, blue, alpha, for the drawing layers built on
// the context (glyphs, shadings); opaque black without a context.
void CGContextGetFillComponents(CGContextRef context, CGFloat rgba[4]);
void CGContextGetStrokeComponents(CGContextRef context, CGFloat rgba[4]);

// Draws the image scaled into the rectangle, its first row along the rectangle's top (its
// largest y in user space). An opaque image placed at whole pixels without scaling is copied
// row by row into the pixels the clip holds whole.
void CGContextDrawImage(CGContextRef context, CGRect rect, CGImageRef image);

// A context over a pixel buffer in the native layout (kCGBitmapNativeARGB32) or the same without
// alpha (kCGImageAlphaNoneSkipFirst | kCGBitmapByteOrder32Little). With null data the context
// owns a zeroed buffer; bytesPerRow 0 takes the tightest row. Null for other layouts, sizes
// beyond cairo's or rows that are too short or not a multiple of 4 bytes.
CGContextRef CGBitmapContextCreate(void* data, size_t width, size_t height, size_t bitsPerComponent,
                                   size_t bytesPerRow, CGColorSpaceRef space, CGBitmapInfo bitmapInfo);
// Null, or 0, for a context that is not a bitmap context.
void* CGBitmapContextGetData(CGContextRef context);
size_t CGBitmapContextGetWidth(CGContextRef context);
size_t CGBitmapContextGetHeight(CGContextRef context);
size_t CGBitmapContextGetBytesPerRow(CGContextRef context);
CGBitmapInfo CGBitmapContextGetBitmapInfo(CGContextRef context);
// An image of a copy of the context's pixels now; null when memory is short.
CGImageRef CGBitmapContextCreateImage(CGContextRef context);
