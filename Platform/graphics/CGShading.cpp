#include "CGShading.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr int kStopSteps = 256;

} // namespace

CGFunction::~CGFunction()
{
    if (m_callbacks.releaseInfo)
        m_callbacks.releaseInfo(m_info);
}

CGFunctionRef CGFunctionCreate(void* info, size_t domainDimension, const CGFloat* domain, size_t rangeDimension,
                               const CGFloat*, const CGFunctionCallbacks* callbacks)
{
    if (!callbacks || !callbacks->evaluate || domainDimension != 1 || rangeDimension != 4)
        return nullptr;
    auto* function = new (std::nothrow) CGFunction;
    if (!function)
        return nullptr;
    function->m_info = info;
    if (domain)
        std::copy(domain, domain + 2, function->m_domain);
    function->m_rangeDimension = rangeDimension;
    function->m_callbacks = *callbacks;
    return function;
}

void CGFunctionRelease(CGFunctionRef function)
{
    CFRelease(function);
}

CGShading::~CGShading()
{
    CFRelease(m_function);
}

CGShadingRef CGShadingCreateAxial(CGColorSpaceRef space, CGPoint start, CGPoint end, CGFunctionRef function,
                                  bool extendStart, bool extendEnd)
{
    if (!space || !function)
        return nullptr;
    auto* shading = new (std::nothrow) CGShading;
    if (!shading)
        return nullptr;
    shading->m_start = start;
    shading->m_end = end;
    shading->m_function = static_cast<CGFunctionRef>(const_cast<void*>(CFRetain(function)));
    shading->m_extendStart = extendStart;
    shading->m_extendEnd = extendEnd;
    return shading;
}

void CGShadingRelease(CGShadingRef shading)
{
    CFRelease(shading);
}

void CGContextDrawShading(CGContextRef context, CGShadingRef shading)
{
    cairo_t* cr = CGContextGetCairo(context);
    if (!cr || !shading)
        return;
    const CGShading& s = *shading;
    if (!std::isfinite(s.m_start.x) || !std::isfinite(s.m_start.y) || !std::isfinite(s.m_end.x) ||
        !std::isfinite(s.m_end.y))
        return;
    cairo_pattern_t* gradient = cairo_pattern_create_linear(s.m_start.x, s.m_start.y, s.m_end.x, s.m_end.y);
    const CGFunction& f = *s.m_function;
    for (int i = 0; i <= kStopSteps; ++i) {
        const double t = double(i) / kStopSteps;
        const CGFloat in = f.m_domain[0] + (f.m_domain[1] - f.m_domain[0]) * t;
        CGFloat out[4] = {0.0, 0.0, 0.0, 1.0};
        f.m_callbacks.evaluate(f.m_info, &in, out);
        cairo_pattern_add_color_stop_rgba(gradient, t, out[0], out[1], out[2], out[3]);
    }
    // cairo pads both ends or neither: an end that is not extended is cut off by a clip across
    // the axis at that end, a band far wider than any surface.
    cairo_pattern_set_extend(gradient, CAIRO_EXTEND_PAD);
    cairo_save(cr);
    if (!s.m_extendStart || !s.m_extendEnd) {
        const double dx = s.m_end.x - s.m_start.x, dy = s.m_end.y - s.m_start.y;
        const double length = std::hypot(dx, dy);
        constexpr double kFar = 1e6;
        const double ux = length > 0.0 ? dx / length : 1.0, uy = length > 0.0 ? dy / length : 0.0;
        const double from = s.m_extendStart ? -kFar : 0.0;
        const double to = s.m_extendEnd ? length + kFar : length;
        const double nx = -uy * kFar, ny = ux * kFar;
        cairo_new_path(cr);
        cairo_move_to(cr, s.m_start.x + ux * from + nx, s.m_start.y + uy * from + ny);
        cairo_line_to(cr, s.m_start.x + ux * to + nx, s.m_start.y + uy * to + ny);
        cairo_line_to(cr, s.m_start.x + ux * to - nx, s.m_start.y + uy * to - ny);
        cairo_line_to(cr, s.m_start.x + ux * from - nx, s.m_start.y + uy * from - ny);
        cairo_close_path(cr);
        cairo_clip(cr);
    }
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(gradient);
}
