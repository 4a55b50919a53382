#pragma once
// NSView stand-in. A view has a frame in its window and bounds in its own y-up coordinates. An
// on-screen view needs the window system, which the user-interface layer brings: until it
// derives its own views, a plain NSView has nothing visible, cannot draw and cannot take the
// focus, and marking or scrolling its content does nothing.
//
// OffscreenView is a real view over a cairo image surface: it is always visible and drawable,
// takes the focus on the calling thread, records the rectangles marked for display and the
// scrolls it is asked for, and moves its pixels when scrolled.

#include <cstdint>
#include <vector>

#include "CoreGraphics.h"

using NSRect = CGRect;
using NSPoint = CGPoint;
using NSSize = CGSize;

inline constexpr NSRect NSZeroRect = CGRectZero;
constexpr NSRect NSMakeRect(CGFloat x, CGFloat y, CGFloat w, CGFloat h) { return CGRectMake(x, y, w, h); }
inline NSRect NSIntersectionRect(NSRect a, NSRect b) { return CGRectIntersection(a, b); }
inline bool NSIsEmptyRect(NSRect r) { return CGRectIsEmpty(r); }

class NSView;

// The drawing context of the view focused last on this thread.
class NSGraphicsContext {
public:
    explicit NSGraphicsContext(CGContextRef port) : m_port(port) {}
    NSGraphicsContext(const NSGraphicsContext&) = delete;
    NSGraphicsContext& operator=(const NSGraphicsContext&) = delete;

    // Null when no view holds the focus on this thread.
    static NSGraphicsContext* currentContext();
    CGContextRef graphicsPort() const { return m_port; }
    void flushGraphics() { CGContextFlush(m_port); }

private:
    friend class NSView;
    // false when the focus stack cannot grow.
    static bool Push(NSGraphicsContext* context);
    static void Pop(NSGraphicsContext* context);

    CGContextRef m_port;
};

class NSView {
public:
    NSView() = default;
    explicit NSView(NSRect frame) : m_frame(frame), m_bounds(NSMakeRect(0, 0, frame.size.width, frame.size.height)) {}
    NSView(const NSView&) = delete;
    NSView& operator=(const NSView&) = delete;
    virtual ~NSView() = default;

    NSRect frame() const { return m_frame; }
    void setFrame(NSRect frame) { m_frame = frame; }
    NSRect bounds() const { return m_bounds; }
    void setBounds(NSRect bounds) { m_bounds = bounds; }

    // The part of the bounds not hidden by the window's edges or other views.
    virtual NSRect visibleRect() const { return NSZeroRect; }
    virtual bool canDraw() const { return false; }
    // Makes the view's context current on this thread with the bounds as user space; false when
    // the view cannot draw. Each successful call is ended by unlockFocus.
    virtual bool lockFocus() { return false; }
    virtual void unlockFocus() {}
    virtual void setNeedsDisplayInRect(NSRect) {}
    // Moves the content of the rectangle (bounds coordinates) by the offset.
    virtual void scrollRect(NSRect, NSSize) {}

    // From this view's bounds to the other view's, through the window (null: to the window).
    NSRect convertRect(NSRect rect, const NSView* toView) const;

protected:
    static bool PushFocus(NSGraphicsContext* context) { return NSGraphicsContext::Push(context); }
    static void PopFocus(NSGraphicsContext* context) { NSGraphicsContext::Pop(context); }

private:
    NSRect m_frame = NSZeroRect;
    NSRect m_bounds = NSZeroRect;
};

class OffscreenView : public NSView {
public:
    struct Scroll {
        NSRect rect;
        NSSize by;
    };

    // A transparent view of whole pixels; it cannot draw when the pixels cannot be had.
    OffscreenView(int width, int height);
    ~OffscreenView() override;

    NSRect visibleRect() const override;
    bool canDraw() const override { return m_context != nullptr; }
    bool lockFocus() override;
    void unlockFocus() override;
    void setNeedsDisplayInRect(NSRect rect) override;
    void scrollRect(NSRect rect, NSSize by) override;

    // Narrows what is visible (as a covering window would); the bounds when not set.
    void setVisibleRect(NSRect rect) { m_visible = rect; m_visibleSet = true; }

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Native premultiplied words, rows from the top.
    uint8_t* data();
    size_t bytesPerRow() const;
    uint32_t pixel(int x, int yFromTop);
    // Focus is held now (nested locks count).
    int focusDepth() const { return m_focusDepth; }

    const std::vector<NSRect>& invalidatedRects() const { return m_invalidated; }
    const std::vector<Scroll>& scrolls() const { return m_scrolls; }
    void clearRecords();

private:
    int m_width;
    int m_height;
    CGContextRef m_context = nullptr;
    NSGraphicsContext* m_graphics = nullptr;
    int m_focusDepth = 0;
    NSRect m_visible = NSZeroRect;
    bool m_visibleSet = false;
    std::vector<NSRect> m_invalidated;
    std::vector<Scroll> m_scrolls;
};
