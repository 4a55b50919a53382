#include "CoreGraphics.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

struct CGContextState {
    CGFloat fill[4] = {0.0, 0.0, 0.0, 1.0};
    CGFloat stroke[4] = {0.0, 0.0, 0.0, 1.0};
    CGAffineTransform textMatrix = CGAffineTransformIdentity;
    CGPoint textPosition = CGPointZero;
    CGTextDrawingMode textMode = kCGTextFill;
};

struct CGContext : __CFType {
    ~CGContext() override
    {
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
        std::free(m_ownedPixels);
    }

    cairo_t* m_cr = nullptr;
    cairo_surface_t* m_surface = nullptr;
    // Maps the y-up pixel space onto cairo's y-down device space; its own inverse.
    cairo_matrix_t m_flip{};
    CGContextState m_state;
    std::vector<CGContextState> m_saved;
    // Bitmap contexts only.
    bool m_bitmap = false;
    CGBitmapInfo m_bitmapInfo = 0;
    void* m_ownedPixels = nullptr;
};

namespace {

constexpr size_t kCairoMaxSide = 32767;

bool Finite(CGRect r)
{
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

bool Invertible(const cairo_matrix_t& m)
{
    const double det = m.xx * m.yy - m.xy * m.yx;
    return std::isfinite(det) && det != 0.0 && std::isfinite(m.x0) && std::isfinite(m.y0);
}

// Applies a change to the user space only when the result stays invertible: cairo would
// otherwise stop drawing for good.
template <class Change>
void ChangeCTM(CGContextRef context, Change change)
{
    if (!context)
        return;
    cairo_matrix_t m;
    cairo_get_matrix(context->m_cr, &m);
    change(&m);
    if (Invertible(m))
        cairo_set_matrix(context->m_cr, &m);
}

void SetSource(CGContextRef context, const CGFloat* rgba)
{
    cairo_set_source_rgba(context->m_cr, rgba[0], rgba[1], rgba[2], rgba[3]);
}

// The rectangle as the path to paint; false without a context or for edges that are not finite.
bool RectanglePath(CGContextRef context, CGRect rect)
{
    if (!context || !Finite(rect))
        return false;
    cairo_new_path(context->m_cr);
    cairo_rectangle(context->m_cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    return true;
}

void CopyComponents(CGFloat* to, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
    to[0] = red;
    to[1] = green;
    to[2] = blue;
    to[3] = alpha;
}

uint32_t Load32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Native words with the skipped byte made opaque alpha, four at a time: the block transfer of the
// tiled display runs through here and must keep up with a plain copy.
void CopyOpaqueNative(const uint8_t* src, uint32_t* dst, size_t count)
{
    using Words = uint32_t __attribute__((vector_size(16)));
    constexpr Words kAlpha = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        Words w;
        std::memcpy(&w, src + 4 * i, sizeof(w));
        w |= kAlpha;
        std::memcpy(dst + i, &w, sizeof(w));
    }
    for (; i < count; ++i)
        dst[i] = Load32(src + 4 * i) | 0xFF000000u;
}

uint8_t Premultiply(uint8_t c, uint8_t a)
{
    return uint8_t((unsigned(c) * a + 127) / 255);
}

CGBitmapInfo AlphaOf(CGBitmapInfo info)
{
    return info & kCGBitmapAlphaInfoMask;
}

bool IsOpaque(const CGImage& image)
{
    const CGBitmapInfo alpha = AlphaOf(image.m_bitmapInfo);
    return alpha == kCGImageAlphaNone || alpha == kCGImageAlphaNoneSkipFirst || alpha == kCGImageAlphaNoneSkipLast;
}

bool IsNativeLayout(const CGImage& image)
{
    const CGBitmapInfo alpha = AlphaOf(image.m_bitmapInfo);
    return image.m_bitsPerPixel == 32 && (image.m_bitmapInfo & kCGBitmapByteOrderMask) == kCGBitmapByteOrder32Little &&
           (alpha == kCGImageAlphaPremultipliedFirst || alpha == kCGImageAlphaNoneSkipFirst);
}

// One row of the image as native premultiplied words.
void ConvertRow(const CGImage& image, const uint8_t* src, uint32_t* dst, size_t count)
{
    const CGBitmapInfo alpha = AlphaOf(image.m_bitmapInfo);
    if (IsNativeLayout(image)) {
        if (alpha == kCGImageAlphaNoneSkipFirst) {
            CopyOpaqueNative(src, dst, count);
        } else {
            std::memcpy(dst, src, count * 4);
        }
        return;
    }
    if (image.m_bitsPerPixel == 24) {
        for (size_t i = 0; i < count; ++i, src += 3)
            dst[i] = 0xFF000000u | uint32_t(src[0]) << 16 | uint32_t(src[1]) << 8 | src[2];
        return;
    }
    const bool first = alpha == kCGImageAlphaPremultipliedFirst || alpha == kCGImageAlphaFirst ||
                       alpha == kCGImageAlphaNoneSkipFirst;
    const bool little = (image.m_bitmapInfo & kCGBitmapByteOrderMask) == kCGBitmapByteOrder32Little;
    // Byte positions of alpha, red, green and blue: a big-endian word is A R G B or R G B A in
    // memory, a little-endian one the reverse.
    int ia = first ? 0 : 3, ir = first ? 1 : 0, ig = first ? 2 : 1, ib = first ? 3 : 2;
    if (little) {
        ia = 3 - ia, ir = 3 - ir, ig = 3 - ig, ib = 3 - ib;
    }
    const bool skip = alpha == kCGImageAlphaNoneSkipFirst || alpha == kCGImageAlphaNoneSkipLast;
    const bool straight = alpha == kCGImageAlphaFirst || alpha == kCGImageAlphaLast;
    for (size_t i = 0; i < count; ++i, src += 4) {
        const uint8_t a = skip ? 255 : src[ia];
        uint8_t r = src[ir], g = src[ig], b = src[ib];
        if (straight) {
            r = Premultiply(r, a), g = Premultiply(g, a), b = Premultiply(b, a);
        }
        dst[i] = uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    }
}

const uint8_t* ImageRow(const CGImage& image, size_t row)
{
    return static_cast<const uint8_t*>(image.m_provider->m_data) + row * image.m_bytesPerRow;
}

bool NearInteger(double v)
{
    return std::isfinite(v) && std::fabs(v - std::nearbyint(v)) < 1e-9 && std::fabs(v) < 1e9;
}

// Copies an opaque image placed at whole pixels without scaling straight into the pixels, row by
// row, inside the clip. False when the placement, the target or the clip does not allow it.
bool CopyRows(CGContextRef context, const CGImage& image, const cairo_matrix_t& m)
{
    cairo_surface_t* target = context->m_surface;
    if (!IsOpaque(image) || cairo_get_operator(context->m_cr) != CAIRO_OPERATOR_OVER ||
        cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    const cairo_format_t format = cairo_image_surface_get_format(target);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)
        return false;
    if (std::fabs(m.xx - 1.0) > 1e-12 || m.xy != 0.0 || m.yx != 0.0 || std::fabs(std::fabs(m.yy) - 1.0) > 1e-12 ||
        !NearInteger(m.x0) || !NearInteger(m.y0))
        return false;

    cairo_save(context->m_cr);
    cairo_identity_matrix(context->m_cr);
    cairo_rectangle_list_t* clips = cairo_copy_clip_rectangle_list(context->m_cr);
    cairo_restore(context->m_cr);
    if (clips->status != CAIRO_STATUS_SUCCESS) {
        cairo_rectangle_list_destroy(clips);
        return false;
    }

    const int64_t x0 = int64_t(std::nearbyint(m.x0));
    const int64_t y0 = int64_t(std::nearbyint(m.y0));
    const bool upward = m.yy < 0.0;
    const int64_t width = int64_t(image.m_width);
    const int64_t height = int64_t(image.m_height);
    // Device rows the image covers: row v lands on y0 + v, or y0 - 1 - v when y is flipped.
    const int64_t top = upward ? y0 - height : y0;
    const int64_t surfaceWidth = cairo_image_surface_get_width(target);
    const int64_t surfaceHeight = cairo_image_surface_get_height(target);
    const int64_t stride = cairo_image_surface_get_stride(target);

    cairo_surface_flush(target);
    uint8_t* pixels = cairo_image_surface_get_data(target);
    for (int i = 0; i < clips->num_rectangles; ++i) {
        const cairo_rectangle_t& c = clips->rectangles[i];
        const int64_t cl = std::max<int64_t>({int64_t(std::ceil(c.x)), x0, 0});
        const int64_t ct = std::max<int64_t>({int64_t(std::ceil(c.y)), top, 0});
        const int64_t cr = std::min<int64_t>({int64_t(std::floor(c.x + c.width)), x0 + width, surfaceWidth});
        const int64_t cb = std::min<int64_t>({int64_t(std::floor(c.y + c.height)), top + height, surfaceHeight});
        if (cl >= cr || ct >= cb)
            continue;
        for (int64_t y = ct; y < cb; ++y) {
            const int64_t v = upward ? y0 - 1 - y : y - y0;
            const uint8_t* src = ImageRow(image, size_t(v)) + size_t(cl - x0) * (image.m_bitsPerPixel / 8);
            auto* dst = reinterpret_cast<uint32_t*>(pixels + y * stride + cl * 4);
            ConvertRow(image, src, dst, size_t(cr - cl));
        }
        cairo_surface_mark_dirty_rectangle(target, int(cl), int(ct), int(cr - cl), int(cb - ct));
    }
    cairo_rectangle_list_destroy(clips);
    return true;
}

// A cairo surface over the image: its own bytes when they are in a cairo layout, else a
// converted copy in `copy`, which the caller frees after the surface. Null when memory is short.
cairo_surface_t* ImageSurface(const CGImage& image, void** copy)
{
    *copy = nullptr;
    const auto* data = static_cast<const uint8_t*>(image.m_provider->m_data);
    if (IsNativeLayout(image) && image.m_bytesPerRow % 4 == 0 && reinterpret_cast<uintptr_t>(data) % 4 == 0) {
        const cairo_format_t format =
            AlphaOf(image.m_bitmapInfo) == kCGImageAlphaNoneSkipFirst ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
        // cairo only reads a source surface.
        return cairo_image_surface_create_for_data(const_cast<uint8_t*>(data), format, int(image.m_width),
                                                   int(image.m_height), int(image.m_bytesPerRow));
    }
    const size_t rowBytes = image.m_width * 4;
    auto* pixels = static_cast<uint8_t*>(std::malloc(rowBytes * image.m_height));
    if (!pixels)
        return nullptr;
    for (size_t v = 0; v < image.m_height; ++v)
        ConvertRow(image, ImageRow(image, v), reinterpret_cast<uint32_t*>(pixels + v * rowBytes), image.m_width);
    *copy = pixels;
    return cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, int(image.m_width), int(image.m_height),
                                               int(rowBytes));
}

CGContextRef WrapSurface(cairo_surface_t* surface)
{
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    cairo_t* cr = cairo_create(surface);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        return nullptr;
    }
    auto* context = new (std::nothrow) CGContext;
    if (!context) {
        cairo_destroy(cr);
        return nullptr;
    }
    context->m_cr = cr;
    context->m_surface = cairo_surface_reference(surface);
    cairo_matrix_init(&context->m_flip, 1.0, 0.0, 0.0, -1.0, 0.0, cairo_image_surface_get_height(surface));
    cairo_set_matrix(cr, &context->m_flip);
    // Core Graphics strokes one unit wide by default, cairo two.
    cairo_set_line_width(cr, 1.0);
    return context;
}

} // namespace

CGRect CGRectStandardize(CGRect rect)
{
    if (rect.size.width < 0.0) {
        rect.origin.x += rect.size.width;
        rect.size.width = -rect.size.width;
    }
    if (rect.size.height < 0.0) {
        rect.origin.y += rect.size.height;
        rect.size.height = -rect.size.height;
    }
    return rect;
}

bool CGRectIsEmpty(CGRect rect)
{
    return !(rect.size.width > 0.0 && rect.size.height > 0.0) || !Finite(rect);
}

CGRect CGRectIntersection(CGRect a, CGRect b)
{
    a = CGRectStandardize(a);
    b = CGRectStandardize(b);
    const CGFloat left = std::max(a.origin.x, b.origin.x);
    const CGFloat bottom = std::max(a.origin.y, b.origin.y);
    const CGFloat right = std::min(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const CGFloat top = std::min(a.origin.y + a.size.height, b.origin.y + b.size.height);
    if (!(right > left && top > bottom))
        return CGRectZero;
    return CGRectMake(left, bottom, right - left, top - bottom);
}

bool CGRectEqualToRect(CGRect a, CGRect b)
{
    return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
           a.size.height == b.size.height;
}

CGFloat CGRectGetMinX(CGRect rect) { return CGRectStandardize(rect).origin.x; }
CGFloat CGRectGetMinY(CGRect rect) { return CGRectStandardize(rect).origin.y; }
CGFloat CGRectGetMaxX(CGRect rect)
{
    rect = CGRectStandardize(rect);
    return rect.origin.x + rect.size.width;
}
CGFloat CGRectGetMaxY(CGRect rect)
{
    rect = CGRectStandardize(rect);
    return rect.origin.y + rect.size.height;
}
CGFloat CGRectGetWidth(CGRect rect) { return std::fabs(rect.size.width); }
CGFloat CGRectGetHeight(CGRect rect) { return std::fabs(rect.size.height); }

CGColorSpaceRef CGColorSpaceCreateDeviceRGB()
{
    return new (std::nothrow) CGColorSpace;
}

CGColorSpaceRef CGColorSpaceRetain(CGColorSpaceRef space)
{
    CFRetain(space);
    return space;
}

void CGColorSpaceRelease(CGColorSpaceRef space)
{
    CFRelease(space);
}

CGColorRef CGColorCreate(CGColorSpaceRef space, const CGFloat* components)
{
    if (!space || !components)
        return nullptr;
    auto* color = new (std::nothrow) CGColor;
    if (color)
        std::copy(components, components + 4, color->m_components);
    return color;
}

void CGColorRelease(CGColorRef color)
{
    CFRelease(color);
}

CGDataProvider::~CGDataProvider()
{
    if (m_release)
        m_release(m_info, m_data, m_size);
}

CGDataProviderRef CGDataProviderCreateWithData(void* info, const void* data, size_t size,
                                               CGDataProviderReleaseDataCallback release)
{
    auto* provider = new (std::nothrow) CGDataProvider;
    if (!provider)
        return nullptr;
    provider->m_info = info;
    provider->m_data = data;
    provider->m_size = size;
    provider->m_release = release;
    return provider;
}

void CGDataProviderRelease(CGDataProviderRef provider)
{
    CFRelease(provider);
}

CGImage::~CGImage()
{
    CFRelease(m_provider);
    CFRelease(m_space);
}

CGImageRef CGImageCreate(size_t width, size_t height, size_t bitsPerComponent, size_t bitsPerPixel,
                         size_t bytesPerRow, CGColorSpaceRef space, CGBitmapInfo bitmapInfo,
                         CGDataProviderRef provider, const CGFloat*, bool, CGColorRenderingIntent)
{
    if (!provider || !provider->m_data || bitsPerComponent != 8 || width == 0 || height == 0 ||
        width > kCairoMaxSide || height > kCairoMaxSide)
        return nullptr;
    const CGBitmapInfo alpha = bitmapInfo & kCGBitmapAlphaInfoMask;
    const CGBitmapInfo order = bitmapInfo & kCGBitmapByteOrderMask;
    if (bitsPerPixel == 24) {
        if (alpha != kCGImageAlphaNone || order != kCGBitmapByteOrderDefault)
            return nullptr;
    } else if (bitsPerPixel == 32) {
        if (alpha == kCGImageAlphaNone || alpha > kCGImageAlphaNoneSkipFirst ||
            (order != kCGBitmapByteOrderDefault && order != kCGBitmapByteOrder32Little &&
             order != kCGBitmapByteOrder32Big))
            return nullptr;
    } else {
        return nullptr;
    }
    // Sides below 2^15 keep these products far inside size_t.
    const size_t pixelRow = width * (bitsPerPixel / 8);
    if (bytesPerRow < pixelRow || bytesPerRow > std::numeric_limits<size_t>::max() / height)
        return nullptr;
    if (provider->m_size < bytesPerRow * (height - 1) + pixelRow)
        return nullptr;
    auto* image = new (std::nothrow) CGImage;
    if (!image)
        return nullptr;
    image->m_width = width;
    image->m_height = height;
    image->m_bitsPerPixel = bitsPerPixel;
    image->m_bytesPerRow = bytesPerRow;
    image->m_bitmapInfo = bitmapInfo;
    image->m_provider = static_cast<CGDataProviderRef>(const_cast<void*>(CFRetain(provider)));
    image->m_space = static_cast<CGColorSpaceRef>(const_cast<void*>(CFRetain(space)));
    return image;
}

CGImageRef CGImageRetain(CGImageRef image)
{
    CFRetain(image);
    return image;
}

void CGImageRelease(CGImageRef image)
{
    CFRelease(image);
}

size_t CGImageGetWidth(CGImageRef image) { return image ? image->m_width : 0; }
size_t CGImageGetHeight(CGImageRef image) { return image ? image->m_height : 0; }

CGContextRef CGContextCreateWithCairoSurface(cairo_surface_t* surface)
{
    return WrapSurface(surface);
}

cairo_t* CGContextGetCairo(CGContextRef context)
{
    return context ? context->m_cr : nullptr;
}

CGContextRef CGContextRetain(CGContextRef context)
{
    CFRetain(context);
    return context;
}

void CGContextRelease(CGContextRef context)
{
    CFRelease(context);
}

void CGContextSaveGState(CGContextRef context)
{
    if (!context)
        return;
    try {
        context->m_saved.push_back(context->m_state);
    } catch (const std::bad_alloc&) {
        // The matching restore finds nothing to pop and leaves the state as it is.
        return;
    }
    cairo_save(context->m_cr);
}

void CGContextRestoreGState(CGContextRef context)
{
    if (!context || context->m_saved.empty())
        return;
    context->m_state = context->m_saved.back();
    context->m_saved.pop_back();
    cairo_restore(context->m_cr);
}

void CGContextTranslateCTM(CGContextRef context, CGFloat tx, CGFloat ty)
{
    ChangeCTM(context, [&](cairo_matrix_t* m) { cairo_matrix_translate(m, tx, ty); });
}

void CGContextScaleCTM(CGContextRef context, CGFloat sx, CGFloat sy)
{
    ChangeCTM(context, [&](cairo_matrix_t* m) { cairo_matrix_scale(m, sx, sy); });
}

void CGContextRotateCTM(CGContextRef context, CGFloat angle)
{
    ChangeCTM(context, [&](cairo_matrix_t* m) { cairo_matrix_rotate(m, angle); });
}

void CGContextConcatCTM(CGContextRef context, CGAffineTransform t)
{
    ChangeCTM(context, [&](cairo_matrix_t* m) {
        cairo_matrix_t change;
        cairo_matrix_init(&change, t.a, t.b, t.c, t.d, t.tx, t.ty);
        cairo_matrix_multiply(m, &change, m);
    });
}

CGAffineTransform CGContextGetCTM(CGContextRef context)
{
    if (!context)
        return CGAffineTransformIdentity;
    cairo_matrix_t m;
    cairo_get_matrix(context->m_cr, &m);
    cairo_matrix_multiply(&m, &m, &context->m_flip);
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

void CGContextSetFillColorWithColor(CGContextRef context, CGColorRef color)
{
    if (context && color)
        std::copy(color->m_components, color->m_components + 4, context->m_state.fill);
}

void CGContextSetStrokeColorWithColor(CGContextRef context, CGColorRef color)
{
    if (context && color)
        std::copy(color->m_components, color->m_components + 4, context->m_state.stroke);
}

void CGContextSetRGBFillColor(CGContextRef context, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
    if (context)
        CopyComponents(context->m_state.fill, red, green, blue, alpha);
}

void CGContextSetRGBStrokeColor(CGContextRef context, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
{
    if (context)
        CopyComponents(context->m_state.stroke, red, green, blue, alpha);
}

void CGContextSetLineWidth(CGContextRef context, CGFloat width)
{
    if (context && std::isfinite(width) && width >= 0.0)
        cairo_set_line_width(context->m_cr, width);
}

void CGContextSetShouldAntialias(CGContextRef context, bool shouldAntialias)
{
    if (context)
        cairo_set_antialias(context->m_cr, shouldAntialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void CGContextSetFillColorSpace(CGContextRef, CGColorSpaceRef) {}

void CGContextBeginPath(CGContextRef context)
{
    if (context)
        cairo_new_path(context->m_cr);
}

void CGContextMoveToPoint(CGContextRef context, CGFloat x, CGFloat y)
{
    if (context && std::isfinite(x) && std::isfinite(y))
        cairo_move_to(context->m_cr, x, y);
}

void CGContextAddLineToPoint(CGContextRef context, CGFloat x, CGFloat y)
{
    if (context && std::isfinite(x) && std::isfinite(y))
        cairo_line_to(context->m_cr, x, y);
}

void CGContextAddArcToPoint(CGContextRef context, CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2, CGFloat radius)
{
    if (!context || !std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2) ||
        !std::isfinite(radius))
        return;
    cairo_t* cr = context->m_cr;
    if (!cairo_has_current_point(cr)) {
        cairo_move_to(cr, x1, y1);
        return;
    }
    double x0, y0;
    cairo_get_current_point(cr, &x0, &y0);
    // Unit directions from the corner toward the current point and toward the end point.
    double ax = x0 - x1, ay = y0 - y1, bx = x2 - x1, by = y2 - y1;
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    const double cross = ax * by - ay * bx;
    if (radius == 0.0 || la == 0.0 || lb == 0.0 || std::fabs(cross) <= 1e-12 * la * lb) {
        cairo_line_to(cr, x1, y1);
        return;
    }
    ax /= la, ay /= la, bx /= lb, by /= lb;
    radius = std::fabs(radius);
    const double half = std::acos(std::clamp(ax * bx + ay * by, -1.0, 1.0)) / 2.0;
    const double along = radius / std::tan(half);
    const double tx1 = x1 + ax * along, ty1 = y1 + ay * along;
    const double tx2 = x1 + bx * along, ty2 = y1 + by * along;
    double mx = ax + bx, my = ay + by;
    const double lm = std::hypot(mx, my);
    mx /= lm, my /= lm;
    const double toCentre = radius / std::sin(half);
    const double cx = x1 + mx * toCentre, cy = y1 + my * toCentre;
    const double start = std::atan2(ty1 - cy, tx1 - cx);
    const double end = std::atan2(ty2 - cy, tx2 - cx);
    cairo_line_to(cr, tx1, ty1);
    // The short way round: the turn from the first tangent to the second.
    if (cross < 0.0)
        cairo_arc(cr, cx, cy, radius, start, end);
    else
        cairo_arc_negative(cr, cx, cy, radius, start, end);
}

void CGContextClosePath(CGContextRef context)
{
    if (context && cairo_has_current_point(context->m_cr))
        cairo_close_path(context->m_cr);
}

bool CGContextIsPathEmpty(CGContextRef context)
{
    return !context || !cairo_has_current_point(context->m_cr);
}

CGRect CGContextGetPathBoundingBox(CGContextRef context)
{
    if (CGContextIsPathEmpty(context))
        return CGRectZero;
    double x1, y1, x2, y2;
    cairo_path_extents(context->m_cr, &x1, &y1, &x2, &y2);
    return CGRectStandardize(CGRectMake(x1, y1, x2 - x1, y2 - y1));
}

void CGContextFillPath(CGContextRef context)
{
    if (!context)
        return;
    SetSource(context, context->m_state.fill);
    cairo_fill(context->m_cr);
}

void CGContextStrokePath(CGContextRef context)
{
    if (!context)
        return;
    SetSource(context, context->m_state.stroke);
    cairo_stroke(context->m_cr);
}

void CGContextFillRect(CGContextRef context, CGRect rect)
{
    if (!RectanglePath(context, rect))
        return;
    SetSource(context, context->m_state.fill);
    cairo_fill(context->m_cr);
}

void CGContextStrokeRect(CGContextRef context, CGRect rect)
{
    if (!RectanglePath(context, rect))
        return;
    SetSource(context, context->m_state.stroke);
    cairo_stroke(context->m_cr);
}

void CGContextClearRect(CGContextRef context, CGRect rect)
{
    if (!RectanglePath(context, rect))
        return;
    cairo_save(context->m_cr);
    cairo_set_operator(context->m_cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(context->m_cr);
    cairo_restore(context->m_cr);
}

void CGContextClipToRect(CGContextRef context, CGRect rect)
{
    if (!context)
        return;
    if (!Finite(rect))
        rect = CGRectZero;
    cairo_rectangle(context->m_cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_clip(context->m_cr);
}

void CGContextClipToRects(CGContextRef context, const CGRect* rects, size_t count)
{
    if (!context)
        return;
    cairo_new_path(context->m_cr);
    for (size_t i = 0; rects && i < count; ++i) {
        if (Finite(rects[i]))
            cairo_rectangle(context->m_cr, rects[i].origin.x, rects[i].origin.y, rects[i].size.width,
                            rects[i].size.height);
    }
    // Overlapping rectangles must not cancel each other as they would under the even-odd rule;
    // an empty path clips everything away.
    const cairo_fill_rule_t rule = cairo_get_fill_rule(context->m_cr);
    cairo_set_fill_rule(context->m_cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(context->m_cr);
    cairo_set_fill_rule(context->m_cr, rule);
}

CGRect CGContextGetClipBoundingBox(CGContextRef context)
{
    if (!context)
        return CGRectZero;
    double x1, y1, x2, y2;
    cairo_clip_extents(context->m_cr, &x1, &y1, &x2, &y2);
    return CGRectStandardize(CGRectMake(x1, y1, x2 - x1, y2 - y1));
}

void CGContextFlush(CGContextRef context)
{
    if (context)
        cairo_surface_flush(context->m_surface);
}

void CGContextSetTextMatrix(CGContextRef context, CGAffineTransform matrix)
{
    if (context)
        context->m_state.textMatrix = matrix;
}

CGAffineTransform CGContextGetTextMatrix(CGContextRef context)
{
    return context ? context->m_state.textMatrix : CGAffineTransformIdentity;
}

void CGContextSetTextPosition(CGContextRef context, CGFloat x, CGFloat y)
{
    if (context)
        context->m_state.textPosition = CGPointMake(x, y);
}

CGPoint CGContextGetTextPosition(CGContextRef context)
{
    return context ? context->m_state.textPosition : CGPointZero;
}

void CGContextSetTextDrawingMode(CGContextRef context, CGTextDrawingMode mode)
{
    if (context)
        context->m_state.textMode = mode;
}

CGTextDrawingMode CGContextGetTextDrawingMode(CGContextRef context)
{
    return context ? context->m_state.textMode : kCGTextFill;
}

CGFloat CGContextGetLineWidth(CGContextRef context)
{
    return context ? cairo_get_line_width(context->m_cr) : 1.0;
}

void CGContextGetFillComponents(CGContextRef context, CGFloat rgba[4])
{
    if (context)
        std::copy(context->m_state.fill, context->m_state.fill + 4, rgba);
    else
        CopyComponents(rgba, 0.0, 0.0, 0.0, 1.0);
}

void CGContextGetStrokeComponents(CGContextRef context, CGFloat rgba[4])
{
    if (context)
        std::copy(context->m_state.stroke, context->m_state.stroke + 4, rgba);
    else
        CopyComponents(rgba, 0.0, 0.0, 0.0, 1.0);
}

void CGContextDrawImage(CGContextRef context, CGRect rect, CGImageRef image)
{
    if (!context || !image || CGRectIsEmpty(rect))
        return;
    cairo_t* cr = context->m_cr;
    // Image space: row 0 along the rectangle's top, one unit per pixel.
    cairo_save(cr);
    cairo_translate(cr, rect.origin.x, rect.origin.y + rect.size.height);
    cairo_scale(cr, rect.size.width / double(image->m_width), -rect.size.height / double(image->m_height));
    cairo_matrix_t placement;
    cairo_get_matrix(cr, &placement);
    cairo_restore(cr);
    if (!Invertible(placement) || CopyRows(context, *image, placement))
        return;

    void* copy = nullptr;
    cairo_surface_t* source = ImageSurface(*image, &copy);
    if (source && cairo_surface_status(source) == CAIRO_STATUS_SUCCESS) {
        cairo_save(cr);
        cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
        cairo_clip(cr);
        cairo_set_matrix(cr, &placement);
        cairo_set_source_surface(cr, source, 0.0, 0.0);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_surface_destroy(source);
    std::free(copy);
}

CGContextRef CGBitmapContextCreate(void* data, size_t width, size_t height, size_t bitsPerComponent,
                                   size_t bytesPerRow, CGColorSpaceRef, CGBitmapInfo bitmapInfo)
{
    const CGBitmapInfo alpha = bitmapInfo & kCGBitmapAlphaInfoMask;
    if (bitsPerComponent != 8 || (bitmapInfo & kCGBitmapByteOrderMask) != kCGBitmapByteOrder32Little ||
        (alpha != kCGImageAlphaPremultipliedFirst && alpha != kCGImageAlphaNoneSkipFirst) || width == 0 ||
        height == 0 || width > kCairoMaxSide || height > kCairoMaxSide)
        return nullptr;
    const cairo_format_t format = alpha == kCGImageAlphaNoneSkipFirst ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
    if (bytesPerRow == 0)
        bytesPerRow = size_t(cairo_format_stride_for_width(format, int(width)));
    if (bytesPerRow < width * 4 || bytesPerRow % 4 != 0 || bytesPerRow > size_t(std::numeric_limits<int>::max()) ||
        bytesPerRow > std::numeric_limits<size_t>::max() / height)
        return nullptr;
    void* owned = nullptr;
    if (!data) {
        owned = std::calloc(height, bytesPerRow);
        if (!owned)
            return nullptr;
        data = owned;
    }
    cairo_surface_t* surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(data), format,
                                                                   int(width), int(height), int(bytesPerRow));
    CGContextRef context = WrapSurface(surface);
    cairo_surface_destroy(surface);
    if (!context) {
        std::free(owned);
        return nullptr;
    }
    context->m_bitmap = true;
    context->m_bitmapInfo = bitmapInfo;
    context->m_ownedPixels = owned;
    return context;
}

void* CGBitmapContextGetData(CGContextRef context)
{
    return context && context->m_bitmap ? cairo_image_surface_get_data(context->m_surface) : nullptr;
}

size_t CGBitmapContextGetWidth(CGContextRef context)
{
    return context && context->m_bitmap ? size_t(cairo_image_surface_get_width(context->m_surface)) : 0;
}

size_t CGBitmapContextGetHeight(CGContextRef context)
{
    return context && context->m_bitmap ? size_t(cairo_image_surface_get_height(context->m_surface)) : 0;
}

size_t CGBitmapContextGetBytesPerRow(CGContextRef context)
{
    return context && context->m_bitmap ? size_t(cairo_image_surface_get_stride(context->m_surface)) : 0;
}

CGBitmapInfo CGBitmapContextGetBitmapInfo(CGContextRef context)
{
    return context && context->m_bitmap ? context->m_bitmapInfo : 0;
}

CGImageRef CGBitmapContextCreateImage(CGContextRef context)
{
    if (!context || !context->m_bitmap)
        return nullptr;
    cairo_surface_flush(context->m_surface);
    const size_t bytes = CGBitmapContextGetBytesPerRow(context) * CGBitmapContextGetHeight(context);
    void* copy = std::malloc(bytes);
    if (!copy)
        return nullptr;
    std::memcpy(copy, CGBitmapContextGetData(context), bytes);
    CGDataProviderRef provider =
        CGDataProviderCreateWithData(nullptr, copy, bytes, [](void*, const void* data, size_t) {
            std::free(const_cast<void*>(data));
        });
    if (!provider) {
        std::free(copy);
        return nullptr;
    }
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    CGImageRef image = CGImageCreate(CGBitmapContextGetWidth(context), CGBitmapContextGetHeight(context), 8, 32,
                                     CGBitmapContextGetBytesPerRow(context), space, context->m_bitmapInfo, provider,
                                     nullptr, false, kCGRenderingIntentDefault);
    CGColorSpaceRelease(space);
    CGDataProviderRelease(provider);
    return image;
}
