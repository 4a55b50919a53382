// Shadings, shapes, clipping and pixel transfer of KroMCGContext.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "CFScopedRelease.h"
#include "CGShading.h"
#include "KroMBitmapContext.h"
#include "KroMCGContext.h"
#include "KroZBuffer.h"
#include "KroZMath.h"
#include "KroZPtrArray.h"
#include "KroZStDeleter.h"
#include "KroZTccb.h"
#include "KroZTccbTools.h"
#include "KroZTccbPixelsIO.h"
#include "Views.h"

namespace {

using Orientation = KroZTccbPixelsIO::_ORIENTATION;

using SpaceHolder = CFScopedRelease<CGColorSpaceRef, CGColorSpaceRelease>;

KroZRectW ToRectW(CGRect r)
{
    return KroZRectW(r.origin.x, r.origin.y, r.origin.x + r.size.width, r.origin.y + r.size.height);
}

CGRect ToCGRect(const KroZRectW& r)
{
    return CGRectMake(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

bool HasArea(const KroZRectW& r)
{
    return r.left < r.right && r.top < r.bottom;
}

void ClipToPieces(CGContextRef context, const std::vector<KroZRectW>& pieces)
{
    KroZBuffer<CGRect> rects;
    const int32_t count = int32_t(std::min<size_t>(pieces.size(), size_t(std::numeric_limits<int32_t>::max())));
    if (count > 0 && !rects.NewFunc(count, 1)) {
        // Without room for the rectangles nothing may show rather than everything.
        CGContextClipToRects(context, nullptr, 0);
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        rects.m_pBuffer[i] = ToCGRect(pieces[size_t(i)]);
    CGContextClipToRects(context, rects.m_pBuffer, size_t(count));
}

bool Is32BitImage(const KroZTccb* image)
{
    return image && image->GetPixelBytes() == 4;
}

bool AreaBytes(const KroZRect& area, size_t* rowBytes, size_t* bytes)
{
    if (area.IsEmpty())
        return false;
    const uint64_t width = uint64_t(int64_t(area.right) - area.left);
    const uint64_t height = uint64_t(int64_t(area.bottom) - area.top);
    if (width > (uint64_t(std::numeric_limits<int32_t>::max()) / 4) || height > std::numeric_limits<size_t>::max() / (width * 4))
        return false;
    *rowBytes = size_t(width * 4);
    *bytes = size_t(width * 4 * height);
    return true;
}

// Ends a pixel access that is still open when the caller leaves early.
struct AccessHolder {
    AccessHolder() = default;
    AccessHolder(const AccessHolder&) = delete;
    AccessHolder& operator=(const AccessHolder&) = delete;
    ~AccessHolder()
    {
        if (open)
            io.EndAccess(nullptr);
    }
    KROZSTATUS Begin(KroZTccb* image, Orientation orientation, bool write, const KroZRect& area)
    {
        const KROZSTATUS status = io.BeginAccess(image, orientation, write ? 1 : 0, &area, 1);
        open = status == 0;
        return status;
    }
    KROZSTATUS End()
    {
        open = false;
        return io.EndAccess(nullptr);
    }
    KroZTccbPixelsIO io;
    bool open = false;
};

void Dispose(KroZTccb* image)
{
    image->DisposeMySelf();
}

// A duplicate image disposed of when the holder ends.
using DuplicateHolder = CFScopedRelease<KroZTccb*, Dispose>;

} // namespace

// ---- shading ----

int16_t KroMCGContext::DrawShadingHSV(CGContextRef context, CGColorSpaceRef space, CGRect clip,
                                      const double* startHSV, const double* endHSV, CGPoint start, CGPoint end)
{
    if (!context || !startHSV || !endHSV)
        return -1;
    SpaceHolder made(space ? nullptr : CGColorSpaceCreateDeviceRGB());
    if (!space && !made.Get())
        return -1;
    CGContextSaveGState(context);
    double colours[8];
    std::copy(startHSV, startHSV + 4, colours);
    std::copy(endHSV, endHSV + 4, colours + 4);
    static constexpr double kDomain[2] = {0.0, 1.0};
    static constexpr double kRange[8] = {0.0, 1.0, 0.0, 1.0, 0.0, 1.0, 0.0, 1.0};
    static constexpr CGFunctionCallbacks kCallbacks = {0, &KroMCGContext::evaluate, nullptr};
    CGFunctionRef function = CGFunctionCreate(colours, 1, kDomain, 4, kRange, &kCallbacks);
    CGShadingRef shading =
        function ? CGShadingCreateAxial(space ? space : made.Get(), start, end, function, false, false) : nullptr;
    int16_t status = -1;
    if (shading) {
        CGContextBeginPath(context);
        CGContextClipToRect(context, clip);
        CGContextDrawShading(context, shading);
        status = 0;
    }
    CGShadingRelease(shading);
    CGFunctionRelease(function);
    CGContextRestoreGState(context);
    return status;
}

void KroMCGContext::evaluate(void* info, const double* in, double* out)
{
    const auto* colours = static_cast<const double*>(info);
    const double t = in[0];
    double hsv[4];
    for (int k = 0; k < 3; ++k)
        hsv[k] = colours[k] + (colours[4 + k] - colours[k]) * t;
    hsv[3] = 1.0;
    HSV2RGB(hsv, out);
    out[3] = 1.0;
}

void KroMCGContext::HSV2RGB(const double* hsv, double* rgb)
{
    double hue = std::isfinite(hsv[0]) ? std::fmod(hsv[0], 360.0) : 0.0;
    if (hue < 0.0)
        hue += 360.0;
    const double s = hsv[1], v = hsv[2];
    double sector = hue / 60.0;
    int i = int(std::floor(sector + KroZMath::m_allowance));
    // Just below 360 the allowance carries the sector round to the first.
    if (i >= 6) {
        i -= 6;
        sector -= 6.0;
    }
    const double f = sector - i;
    const double p = v * (1.0 - s);
    const double x = i % 2 == 0 ? v * (1.0 - s * (1.0 - f)) : v * (1.0 - s * f);
    const double sectors[6][3] = {{v, x, p}, {x, v, p}, {p, v, x}, {p, x, v}, {x, p, v}, {v, p, x}};
    rgb[0] = sectors[i][0];
    rgb[1] = sectors[i][1];
    rgb[2] = sectors[i][2];
    rgb[3] = hsv[3];
}

void KroMCGContext::RGB2HSV(const double* rgb, double* hsv, double saturationFactor, double valueFactor)
{
    const double r = rgb[0], g = rgb[1], b = rgb[2];
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double delta = max - min;
    const double s = max != 0.0 ? delta / max : 0.0;
    double rc = 0.0, gc = 0.0, bc = 0.0;
    if (delta != 0.0) {
        rc = (max - r) / delta;
        gc = (max - g) / delta;
        bc = (max - b) / delta;
    }
    double hue;
    if (r == max)
        hue = 60.0 * (bc - gc);
    else if (g == max)
        hue = 60.0 * (2.0 + rc - bc);
    else
        hue = 60.0 * (4.0 + gc - rc);
    if (hue < 0.0)
        hue += 360.0;
    hsv[0] = hue;
    hsv[1] = std::min(s * saturationFactor, 1.0);
    hsv[2] = std::min(max * valueFactor, 1.0);
    hsv[3] = rgb[3];
}

// ---- shapes and clipping ----

int16_t KroMCGContext::AddRoundRectPath(CGContextRef context, CGRect rect, int32_t radius)
{
    const double x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height, r = radius;
    CGContextMoveToPoint(context, x, y + r);
    CGContextAddArcToPoint(context, x, y, x + r, y, r);
    CGContextAddArcToPoint(context, x + w, y, x + w, y + r, r);
    CGContextAddArcToPoint(context, x + w, y + h, x + w - r, y + h, r);
    CGContextAddArcToPoint(context, x, y + h, x, y, r);
    CGContextClosePath(context);
    return 0;
}

int16_t KroMCGContext::FillRect(CGContextRef context, CGRect rect, double red, double green, double blue,
                                double alpha)
{
    SpaceHolder space(CGColorSpaceCreateDeviceRGB());
    if (!space.Get())
        return -1;
    CGContextSetFillColorSpace(context, space.Get());
    CGContextSetRGBFillColor(context, red, green, blue, alpha);
    CGContextFillRect(context, rect);
    return 0;
}

int KroMCGContext::SubtractRect(const KroZRectW& a, const KroZRectW& e, KroZRectW pieces[4])
{
    if (!HasArea(a) || !HasArea(e) || e.left >= a.right || a.left >= e.right || e.top >= a.bottom ||
        a.top >= e.bottom) {
        pieces[0] = a;
        return 1;
    }
    const double top = std::max(a.top, e.top);
    const double bottom = std::min(a.bottom, e.bottom);
    int n = 0;
    if (e.top > a.top && a.bottom > e.top)
        pieces[n++] = KroZRectW(a.left, a.top, a.right, e.top);
    if (e.left > a.left && a.right > e.left)
        pieces[n++] = KroZRectW(a.left, top, e.left, bottom);
    if (a.right > e.right && e.right > a.left)
        pieces[n++] = KroZRectW(e.right, top, a.right, bottom);
    if (a.bottom > e.bottom && e.bottom > a.top)
        pieces[n++] = KroZRectW(a.left, e.bottom, a.right, a.bottom);
    return n;
}

void KroMCGContext::ClipExcludeRect(CGContextRef context, CGRect excluded, CGRect area)
{
    KroZRectW pieces[4];
    const int n = SubtractRect(ToRectW(area), ToRectW(excluded), pieces);
    try {
        ClipToPieces(context, std::vector<KroZRectW>(pieces, pieces + n));
    } catch (const std::bad_alloc&) {
        CGContextClipToRects(context, nullptr, 0);
    }
}

void KroMCGContext::ClipExcludeRect(CGContextRef context, NSView* view, KroZPtrArray* items)
try {
    if (!view)
        return;
    std::vector<KroZRectW> rects{ToRectW(view->bounds())};
    const int count = items ? items->GetSize() : 0;
    for (int k = 0; k < count; ++k) {
        const auto* item = static_cast<const KroMCGClipItem*>(items->GetAt(k));
        if (!item || !item->m_pView)
            continue;
        const CGRect bounds = item->m_pView->bounds();
        if (NSIsEmptyRect(bounds))
            continue;
        const KroZRectW e = ToRectW(item->m_pView->convertRect(bounds, view));
        std::vector<KroZRectW> next;
        for (const KroZRectW& r : rects) {
            const double width = std::min(r.right, e.right) - std::max(r.left, e.left);
            const double height = std::min(r.bottom, e.bottom) - std::max(r.top, e.top);
            // A sliver thinner than the allowance does not split the rectangle.
            if (width <= KroZMath::m_allowance || height <= KroZMath::m_allowance) {
                next.push_back(r);
                continue;
            }
            KroZRectW pieces[4];
            const int n = SubtractRect(r, e, pieces);
            next.insert(next.end(), pieces, pieces + n);
        }
        rects.swap(next);
    }
    ClipToPieces(context, rects);
} catch (const std::bad_alloc&) {
    // Without room for the pieces nothing may show rather than everything.
    CGContextClipToRects(context, nullptr, 0);
}

// ---- pixel transfer ----

int16_t KroMCGContext::DrawTccb(CGContextRef context, KroZTccb* image, KroZRect source, KroZPoint dest, double scale,
                                double opacity)
{
    size_t rowBytes = 0, bytes = 0;
    if (!context || !Is32BitImage(image) || !AreaBytes(source, &rowBytes, &bytes) ||
        bytes > size_t(std::numeric_limits<int32_t>::max()))
        return -1;
    const int32_t width = source.right - source.left;
    const int32_t height = source.bottom - source.top;
    // Out-of-range opacities would wrap the 8-bit alpha.
    const double weight = std::isfinite(opacity) ? std::clamp(opacity, 0.0, 1.0) : 0.0;
    CGContextSaveGState(context);
    CGContextSetShouldAntialias(context, false);
    int16_t status = -1;
    KroZBuffer<unsigned char> pixels;
    if (pixels.NewFunc(int32_t(bytes), 1)) {
        AccessHolder reader;
        status = reader.Begin(image, KroZTccbPixelsIO::_ORIENTATION(4), false, source);
        for (int32_t y = 0; status == 0 && y < height; ++y) {
            unsigned char* row = pixels.m_pBuffer + size_t(y) * rowBytes;
            status = reader.io.GetPixels(row);
            for (size_t x = 0; status == 0 && x < rowBytes; x += 4) {
                const unsigned a = unsigned(row[x + 3] * weight);
                row[x] = uint8_t(row[x] * a / 255);
                row[x + 1] = uint8_t(row[x + 1] * a / 255);
                row[x + 2] = uint8_t(row[x + 2] * a / 255);
                row[x + 3] = uint8_t(a);
            }
        }
        if (reader.open) {
            const KROZSTATUS ended = reader.End();
            if (status == 0)
                status = ended;
        }
    }
    if (status == 0) {
        SpaceHolder space(CGColorSpaceCreateDeviceRGB());
        CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, pixels.m_pBuffer, bytes, nullptr);
        CGImageRef picture = CGImageCreate(size_t(width), size_t(height), 8, 32, rowBytes, space.Get(),
                                           kCGBitmapNativeARGB32, provider, nullptr, false, kCGRenderingIntentDefault);
        if (picture) {
            const CGRect to = CGRectMake(dest.x, double(dest.y) - 1.0, double(float(width * scale)),
                                         double(float(height * scale)));
            CGContextDrawImage(context, to, picture);
        } else {
            status = -1;
        }
        CGImageRelease(picture);
        CGDataProviderRelease(provider);
    }
    CGContextSetShouldAntialias(context, true);
    CGContextRestoreGState(context);
    return status;
}

int16_t KroMCGContext::CopyImage2Tccb(CGContextRef context, KroZTccb* image, KroZRect area)
{
    const auto* data = static_cast<const unsigned char*>(CGBitmapContextGetData(context));
    const size_t width = CGBitmapContextGetWidth(context);
    const size_t height = CGBitmapContextGetHeight(context);
    if (!data || !Is32BitImage(image) ||
        (CGBitmapContextGetBitmapInfo(context) & kCGBitmapAlphaInfoMask) != kCGImageAlphaPremultipliedFirst ||
        area.IsEmpty() || int64_t(area.right) - area.left != int64_t(width) ||
        int64_t(area.bottom) - area.top != int64_t(height))
        return -1;
    const size_t stride = CGBitmapContextGetBytesPerRow(context);
    CGContextFlush(context);
    AccessHolder writer;
    if (writer.Begin(image, KroZTccbPixelsIO::_ORIENTATION(1), true, area) != 0)
        return -1;
    // The context's words are already blue, green, red, alpha in memory: rows go over as they are.
    KROZSTATUS status = 0;
    for (size_t y = 0; status == 0 && y < height; ++y)
        status = writer.io.SetPixels(data + y * stride);
    const KROZSTATUS ended = writer.End();
    return status != 0 ? status : ended;
}

int16_t KroMCGContext::GetIconImage(IconRef icon, KroZTccb* image, KroZRect area)
{
    if (!Is32BitImage(image) || area.IsEmpty())
        return -1;
    DuplicateHolder mask(image->DupTccb(-1, 0, nullptr));
    if (!mask.Get())
        return -1;
    static constexpr _KROZPIXEL32 kWhite = {255, 255, 255, 255};
    KroZStDeleter<KroMBitmapContext> canvas(
        KroMBitmapContext::CreateBitmapContext(area.right - area.left, area.bottom - area.top, &kWhite, nullptr));
    if (!canvas.Get() || !canvas->m_pCGContext)
        return -1;
    // The icon fills the canvas, whatever the area's place in the image.
    const CGRect plot = CGRectMake(0.0, 0.0, canvas->m_nWidth, canvas->m_nHeight);
    static constexpr RGBColor kLabel = {65535, 65535, 65535};
    if (PlotIconRefInContext(canvas->m_pCGContext, &plot, kAlignNone, kTransformNone, &kLabel, kPlotIconRefNoImage,
                             icon) != noErr)
        return -1;
    int16_t status = CopyImage2Tccb(canvas->m_pCGContext, mask.Get(), area);
    if (status != 0)
        return status;
    if (PlotIconRefInContext(canvas->m_pCGContext, &plot, kAlignNone, kTransformNone, &kLabel, kPlotIconRefNoMask,
                             icon) != noErr)
        return -1;
    if ((status = CopyImage2Tccb(canvas->m_pCGContext, image, area)) != 0)
        return status;
    // Alpha becomes 255 minus the mask's first byte; blue, green and red stay.
    KroZRect maskArea = area;
    return KroZTccbTools::XchgChannelData(image, area, KroZTccbTools::XCHG_SAME, KroZTccbTools::XCHG_SAME,
                                          KroZTccbTools::XCHG_SAME, KroZTccbTools::XCHG_OTHER_INVERTED, mask.Get(),
                                          &maskArea, 0);
}
