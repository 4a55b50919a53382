#include "Views.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

thread_local std::vector<NSGraphicsContext*> t_Focus;

template <class T>
void Record(std::vector<T>& records, const T& value)
{
    try {
        records.push_back(value);
    } catch (const std::bad_alloc&) {
        // A record the view cannot keep is dropped; drawing goes on.
    }
}

int RoundToPixel(double v, int limit)
{
    if (!std::isfinite(v))
        return 0;
    return int(std::clamp(std::nearbyint(v), -double(limit), double(limit)));
}

} // namespace

NSGraphicsContext* NSGraphicsContext::currentContext()
{
    return t_Focus.empty() ? nullptr : t_Focus.back();
}

bool NSGraphicsContext::Push(NSGraphicsContext* context)
{
    try {
        t_Focus.push_back(context);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void NSGraphicsContext::Pop(NSGraphicsContext* context)
{
    const auto it = std::find(t_Focus.rbegin(), t_Focus.rend(), context);
    if (it != t_Focus.rend())
        t_Focus.erase(std::next(it).base());
}

NSRect NSView::convertRect(NSRect rect, const NSView* toView) const
{
    // Into the window: bounds origin off, frame origin on; out of it, the reverse.
    rect.origin.x += m_frame.origin.x - m_bounds.origin.x;
    rect.origin.y += m_frame.origin.y - m_bounds.origin.y;
    if (toView) {
        rect.origin.x -= toView->m_frame.origin.x - toView->m_bounds.origin.x;
        rect.origin.y -= toView->m_frame.origin.y - toView->m_bounds.origin.y;
    }
    return rect;
}

OffscreenView::OffscreenView(int width, int height)
    : NSView(NSMakeRect(0, 0, std::max(width, 0), std::max(height, 0))), m_width(std::max(width, 0)),
      m_height(std::max(height, 0))
{
    if (m_width == 0 || m_height == 0)
        return;
    m_context = CGBitmapContextCreate(nullptr, size_t(m_width), size_t(m_height), 8, 0, nullptr,
                                      kCGBitmapNativeARGB32);
    m_graphics = new (std::nothrow) NSGraphicsContext(m_context);
    if (!m_graphics) {
        CGContextRelease(m_context);
        m_context = nullptr;
    }
}

OffscreenView::~OffscreenView()
{
    while (m_focusDepth > 0)
        unlockFocus();
    delete m_graphics;
    CGContextRelease(m_context);
}

NSRect OffscreenView::visibleRect() const
{
    return m_visibleSet ? NSIntersectionRect(m_visible, bounds()) : bounds();
}

bool OffscreenView::lockFocus()
{
    if (!m_context || !PushFocus(m_graphics))
        return false;
    CGContextSaveGState(m_context);
    const NSRect b = bounds();
    if (b.size.width > 0 && b.size.height > 0)
        CGContextScaleCTM(m_context, m_width / b.size.width, m_height / b.size.height);
    CGContextTranslateCTM(m_context, -b.origin.x, -b.origin.y);
    ++m_focusDepth;
    return true;
}

void OffscreenView::unlockFocus()
{
    if (m_focusDepth == 0)
        return;
    --m_focusDepth;
    CGContextRestoreGState(m_context);
    PopFocus(m_graphics);
}

void OffscreenView::setNeedsDisplayInRect(NSRect rect)
{
    Record(m_invalidated, rect);
}

void OffscreenView::scrollRect(NSRect rect, NSSize by)
{
    Record(m_scrolls, Scroll{rect, by});
    if (!m_context)
        return;
    // In pixels from the top: the source rows and columns, then where they go.
    const NSRect b = bounds();
    const int left = RoundToPixel(rect.origin.x - b.origin.x, m_width);
    const int right = RoundToPixel(rect.origin.x + rect.size.width - b.origin.x, m_width);
    const int top = m_height - RoundToPixel(rect.origin.y + rect.size.height - b.origin.y, m_height);
    const int bottom = m_height - RoundToPixel(rect.origin.y - b.origin.y, m_height);
    const int dx = RoundToPixel(by.width, m_width);
    const int dy = -RoundToPixel(by.height, m_height);
    // The source clipped to the pixels, then to where its destination stays inside them.
    const int sl = std::max({left, 0, -dx});
    const int sr = std::min({right, m_width, m_width - dx});
    const int st = std::max({top, 0, -dy});
    const int sb = std::min({bottom, m_height, m_height - dy});
    if (sl >= sr || st >= sb)
        return;
    uint8_t* pixels = data();
    const size_t stride = bytesPerRow();
    const size_t rowBytes = size_t(sr - sl) * 4;
    auto move = [&](int y) {
        std::memmove(pixels + size_t(y + dy) * stride + size_t(sl + dx) * 4, pixels + size_t(y) * stride + size_t(sl) * 4,
                     rowBytes);
    };
    // Rows moving down are copied bottom first, so that none is overwritten before it is read.
    if (dy > 0) {
        for (int y = sb - 1; y >= st; --y)
            move(y);
    } else {
        for (int y = st; y < sb; ++y)
            move(y);
    }
    cairo_surface_mark_dirty(cairo_get_target(CGContextGetCairo(m_context)));
}

uint8_t* OffscreenView::data()
{
    if (!m_context)
        return nullptr;
    CGContextFlush(m_context);
    return static_cast<uint8_t*>(CGBitmapContextGetData(m_context));
}

size_t OffscreenView::bytesPerRow() const
{
    return CGBitmapContextGetBytesPerRow(m_context);
}

uint32_t OffscreenView::pixel(int x, int yFromTop)
{
    const uint8_t* pixels = data();
    if (!pixels || x < 0 || x >= m_width || yFromTop < 0 || yFromTop >= m_height)
        return 0;
    uint32_t v;
    std::memcpy(&v, pixels + size_t(yFromTop) * bytesPerRow() + size_t(x) * 4, 4);
    return v;
}

void OffscreenView::clearRecords()
{
    m_invalidated.clear();
    m_scrolls.clear();
}
