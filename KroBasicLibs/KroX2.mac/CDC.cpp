#include "CDC.h"

#include <algorithm>
#include <mutex>
#include <new>

#include "Gestalt.h"
#include "KroMCocoa.h"
#include "KroZNoThrowAlloc.h"
#include "Views.h"

HiResCGContext* CDC::s_HiResCGContextSeed = nullptr;

namespace {

std::mutex& SeedLock()
{
    static std::mutex lock;
    return lock;
}

HiResCGContext* CloneSeed()
{
    std::lock_guard<std::mutex> hold(SeedLock());
    return CDC::s_HiResCGContextSeed ? CDC::s_HiResCGContextSeed->Clone() : nullptr;
}

// Edges of an engine rectangle as 32-bit integers; empty intersections become (0, 0, 0, 0).
struct Edges {
    int64_t left, top, right, bottom;

    bool Empty() const { return right <= left || bottom <= top; }
};

Edges Low32(const tagRECT& r)
{
    return {int32_t(r.left), int32_t(r.top), int32_t(r.right), int32_t(r.bottom)};
}

Edges Intersect(const Edges& a, const Edges& b)
{
    const Edges r = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                     std::min(a.bottom, b.bottom)};
    return r.Empty() ? Edges{0, 0, 0, 0} : r;
}

_KROZRECT Narrow(const Edges& e)
{
    return {int32_t(e.left), int32_t(e.top), int32_t(e.right), int32_t(e.bottom)};
}

// The parts of I that D does not cover, top, left, right, bottom; I itself when the two do not
// overlap. Returns the number written.
int ExposedStrips(const Edges& i, const Edges& d, Edges* strips)
{
    const bool overlap =
        !i.Empty() && !d.Empty() && i.right > d.left && i.left < d.right && i.bottom > d.top && i.top < d.bottom;
    if (!overlap) {
        strips[0] = i;
        return 1;
    }
    int n = 0;
    const int64_t top = std::max(i.top, d.top), bottom = std::min(i.bottom, d.bottom);
    if (i.top < d.top)
        strips[n++] = {i.left, i.top, i.right, d.top};
    if (i.left < d.left)
        strips[n++] = {i.left, top, d.left, bottom};
    if (d.right < i.right)
        strips[n++] = {d.right, top, i.right, bottom};
    if (d.bottom < i.bottom)
        strips[n++] = {i.left, d.bottom, i.right, i.bottom};
    return n;
}

} // namespace

CDC::CDC(NSView* view) : m_hSelfDC(this), m_pView(view) {}

CDC::CDC(OpaqueGrafPtr* port, CGContextRef context, NSView* view)
    : m_hSelfDC(this), m_pGrafPort(port), m_pCGContext(CGContextRetain(context)), m_pView(view)
{
}

CDC::~CDC()
{
    DeleteDC();
    CGColorSpaceRelease(m_pColorSpace);
    CFRelease(m_pShape);
    FlushCGContectBuffer();
    delete m_pHiResContext;
}

CDC* CDC::DupDC() const
{
    CDC* copy = KroZNewNoThrow<CDC>(m_pView);
    if (!copy)
        return nullptr;
    copy->m_pGrafPort = m_pGrafPort;
    copy->m_BoundsRect = m_BoundsRect;
    copy->m_pCGContext = CGContextRetain(m_pCGContext);
    copy->SetColorSpace(m_pColorSpace);
    copy->m_pShape = m_pShape ? HIShapeCreateCopy(m_pShape) : nullptr;
    copy->m_bHiRes = m_bHiRes;
    copy->m_pHiResContext = m_pHiResContext ? m_pHiResContext->Clone() : nullptr;
    return copy;
}

int CDC::DeleteDC()
{
    if (m_bPortHeld) {
        releaseGraphicPort();
    } else {
        CGContextRelease(m_pCGContext);
        m_pCGContext = nullptr;
    }
    return 1;
}

int CDC::GetDeviceCaps(int index) const
{
    switch (index) {
    case 0: {
        SInt32 version = 0;
        return Gestalt(0x7174696D /* 'qtim' */, &version) == noErr ? int(version & 0xFFFF) : 0;
    }
    case 2:
        return 1;
    case 12:
        return 32;
    case 14:
        return 4;
    case 38:
        return 0x801;
    default:
        return 0;
    }
}

int CDC::SetBoundsRect(tagRECT const* rect, unsigned int)
{
    if (rect)
        m_BoundsRect = KroZRect(int32_t(rect->left), int32_t(rect->top), int32_t(rect->right), int32_t(rect->bottom));
    return 0;
}

int CDC::GetBoundsRect(tagRECT* rect, unsigned int) const
{
    if (rect)
        *rect = {m_BoundsRect.left, m_BoundsRect.top, m_BoundsRect.right, m_BoundsRect.bottom};
    return 0;
}

void CDC::Reset(OpaqueGrafPtr* port)
{
    m_hSelfDC = this;
    m_pGrafPort = port;
}

void CDC::SyncGrafPort(OpaqueGrafPtr* port)
{
    m_pGrafPort = port;
}

void CDC::SetColorSpace(CGColorSpaceRef space)
{
    CGColorSpaceRef old = m_pColorSpace;
    m_pColorSpace = CGColorSpaceRetain(space);
    CGColorSpaceRelease(old);
}

void CDC::SetHiresCGContextSeed(const HiResCGContext* seed)
{
    HiResCGContext* fresh = seed ? seed->Clone() : nullptr;
    HiResCGContext* old = nullptr;
    {
        std::lock_guard<std::mutex> hold(SeedLock());
        old = s_HiResCGContextSeed;
        s_HiResCGContextSeed = fresh;
    }
    delete old;
}

// ---- Drawing ----

void CDC::FillSolidRectWithAlpha(int x, int y, int width, int height, unsigned int color, unsigned char useAlpha)
{
    if (!m_pCGContext)
        return;
    CGContextSaveGState(m_pCGContext);
    CGColorSpaceRef made = m_pColorSpace ? nullptr : CGColorSpaceCreateDeviceRGB();
    const CGFloat components[4] = {(color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                                   ((color >> 16) & 0xFF) / 255.0, useAlpha ? (color >> 24) / 255.0 : 1.0};
    CGColorRef fill = CGColorCreate(m_pColorSpace ? m_pColorSpace : made, components);
    if (fill) {
        CGContextSetFillColorWithColor(m_pCGContext, fill);
        CGContextFillRect(m_pCGContext, CGRectMake(x, double(y) - 1, width, height));
    }
    CGColorRelease(fill);
    CGColorSpaceRelease(made);
    CGContextRestoreGState(m_pCGContext);
}

void CDC::FillSolidRect(int x, int y, int width, int height, unsigned int color)
{
    FillSolidRectWithAlpha(x, y, width, height, color, 0);
}

void CDC::FillSolidRect(tagRECT const* rect, unsigned int color)
{
    if (rect)
        FillSolidRect(int32_t(rect->left), int32_t(rect->top), int32_t(rect->right - rect->left),
                      int32_t(rect->bottom - rect->top), color);
}

void CDC::FillSolidRectWin(tagRECT const* rect, unsigned int color)
{
    FillSolidRect(rect, color);
}

void CDC::FillSolidRectWin(int x, int y, int width, int height, unsigned int color)
{
    FillSolidRect(x, y, width, height, color);
}

unsigned int CDC::SetPixelWithAlpha(int x, int y, unsigned int color, unsigned char useAlpha)
{
    FillSolidRectWithAlpha(x, y, 1, 1, color, useAlpha);
    return color;
}

unsigned int CDC::SetPixel(int x, int y, unsigned int color)
{
    return SetPixelWithAlpha(x, y, color, 0);
}

unsigned int CDC::SetPixel(tagPOINT point, unsigned int color)
{
    return SetPixel(point.x, point.y, color);
}

// ---- Port and coordinate system ----

int CDC::getGraphicPort(const KroZRect* clip)
{
    if (m_bPortHeld || m_pCGContext || !m_pView)
        return -1;
    HiResCGContext* provider = m_bHiRes ? CloneSeed() : nullptr;
    if (provider) {
        provider->BeginContext(m_pView, clip);
        CGContextRef context = provider->GetContext();
        if (!context) {
            // The provider began a context that nothing will end otherwise.
            provider->EndContext();
            delete provider;
            return -1;
        }
        m_pHiResContext = provider;
        m_pCGContext = context;
        m_BoundsRect = provider->GetBounds();
    } else {
        m_pCGContext = KroMCocoa::GetCGContextForNSView(m_pView, clip);
    }
    if (!m_pCGContext)
        return -1;
    m_bPortHeld = true;
    return 0;
}

void CDC::GivePortBack()
{
    if (m_pHiResContext) {
        m_pHiResContext->EndContext();
        delete m_pHiResContext;
        m_pHiResContext = nullptr;
    } else {
        CGContextFlush(m_pCGContext);
        KroMCocoa::ReleaseCGContextForNSView(m_pView);
    }
    m_bPortHeld = false;
    m_pCGContext = nullptr;
}

int CDC::releaseGraphicPort()
{
    if (!m_bPortHeld || !m_pView)
        return -1;
    GivePortBack();
    return 0;
}

double CDC::ViewHeight() const
{
    return m_pView ? m_pView->bounds().size.height : 0.0;
}

int CDC::prepareCGContext4BitBlt()
{
    const int status = getGraphicPort(nullptr);
    if (status != 0)
        return status;
    if (!m_pCGContext)
        return -1;
    const double h = m_pHiResContext ? double(m_BoundsRect.bottom) - m_BoundsRect.top : ViewHeight();
    CGContextTranslateCTM(m_pCGContext, 0, h - 1);
    CGContextScaleCTM(m_pCGContext, 1, -1);
    return 0;
}

void CDC::setScaleAndTranslateCTM4CDC()
{
    if (!m_pView || !m_pCGContext)
        return;
    CGContextTranslateCTM(m_pCGContext, 0, ViewHeight() - 1);
    CGContextScaleCTM(m_pCGContext, 1, -1);
}

// ---- The view ----

void CDC::InvalidateRect(const KroZRect& rect)
{
    if (!m_pView)
        return;
    const KroZRect v = KroMCocoa::GetBoundsRect(m_pView);
    const KroZRect flipped = KroMCocoa::XferCGContextRect(rect, v);
    m_pView->setNeedsDisplayInRect(
        KroMCocoa::Z2NS(KroZRectW(flipped.left, flipped.top, flipped.right, flipped.bottom)));
}

void CDC::InvalidateRect(KroZRectList list)
{
    for (int i = 0; m_pView && i < list.GetNum(); ++i)
        InvalidateRect(KroZRect(list.Get(i)));
}

int CDC::ScrollDC(int dx, int dy, tagRECT const* scroll, tagRECT const* clip, KroZRectList* update)
{
    if (!m_pView)
        return 0;
    if (m_bPortHeld)
        GivePortBack();
    if (m_pCGContext || !scroll || !clip)
        return 0;
    const double h = ViewHeight();
    const Edges c = Low32(*clip);
    const Edges i = Intersect(Low32(*scroll), c);
    const Edges d = Intersect({i.left + dx, i.top + dy, i.right + dx, i.bottom + dy}, c);

    if (NSGraphicsContext* current = NSGraphicsContext::currentContext())
        current->flushGraphics();
    m_pView->scrollRect(NSMakeRect(double(d.left - dx), h - double(d.bottom - dy), double(d.right - d.left),
                                   double(d.bottom - d.top)),
                        NSSize{double(dx), -double(dy)});
    if (NSGraphicsContext* current = NSGraphicsContext::currentContext())
        current->flushGraphics();
    if (!update)
        return 0;

    Edges strips[4];
    const int count = ExposedStrips(i, d, strips);
    for (int n = 0; n < count; ++n) {
        try {
            update->InsBottom(Narrow(strips[n]));
        } catch (const std::bad_alloc&) {
            // The caller redraws less than it should; no strip is invented.
            break;
        }
    }
    return 0;
}

// ---- Scratch buffers ----

unsigned char* CDC::CreateCGContectBuffer(unsigned int size)
{
    if (!m_pCGContext || size == 0)
        return nullptr;
    if (m_BufferList.Ins(0, KroZBuffer<unsigned char>()) != KROZ_OK)
        return nullptr;
    if (size > unsigned(INT32_MAX))
        return nullptr;
    return m_BufferList.Get(0)->m_Value.NewFunc(int32_t(size), 1);
}

void CDC::FlushCGContectBuffer()
{
    while (m_BufferList.DelTop() == KROZ_OK) {
    }
}

// ---- Operations without effect on this platform ----

CFont* CDC::GetCurrentFont() const { return nullptr; }
int CDC::Attach(CWnd*) { return 0; }
CWnd* CDC::GetWindow() const { return nullptr; }
int CDC::CreateDC(char const*, char const*, char const*, void const*) { return 0; }
int CDC::CreateCompatibleDC(CDC*) { return 0; }
int CDC::SaveDC() { return 0; }
int CDC::RestoreDC(int) { return 0; }
int CDC::ResetDC(_devicemodeA const*) { return 0; }
CPoint CDC::GetBrushOrg() const { return CPoint(); }
CPoint CDC::SetBrushOrg(int, int) { return CPoint(); }
CPoint CDC::SetBrushOrg(tagPOINT) { return CPoint(); }
CGdiObject* CDC::SelectStockObject(int) { return nullptr; }
CPen* CDC::SelectObject(CPen*) { return nullptr; }
CBrush* CDC::SelectObject(CBrush*) { return nullptr; }
CFont* CDC::SelectObject(CFont*) { return nullptr; }
CBitmap* CDC::SelectObject(CBitmap*) { return nullptr; }
int CDC::SelectObject(CRgn*) { return 0; }
CGdiObject* CDC::SelectObject(CGdiObject*) { return nullptr; }
unsigned int CDC::GetNearestColor(unsigned int) const { return 0; }
CPalette* CDC::SelectPalette(CPalette*, signed char) { return nullptr; }
unsigned int CDC::RealizePalette() { return 0; }
void CDC::UpdateColors() {}
unsigned int CDC::GetBkColor() const { return 0; }
int CDC::GetBkMode() const { return 0; }
int CDC::GetPolyFillMode() const { return 0; }
int CDC::GetROP2() const { return 0; }
int CDC::GetStretchBltMode() const { return 0; }
unsigned int CDC::GetTextColor() const { return 0; }
unsigned int CDC::SetBkColor(unsigned int) { return 0; }
int CDC::SetBkMode(int) { return 0; }
int CDC::SetPolyFillMode(int) { return 0; }
int CDC::SetROP2(int) { return 0; }
int CDC::SetStretchBltMode(int) { return 0; }
unsigned int CDC::SetTextColor(unsigned int) { return 0; }
int CDC::GetMapMode() const { return 0; }
CPoint CDC::GetViewportOrg() const { return CPoint(); }
int CDC::SetMapMode(int) { return 0; }
CPoint CDC::SetViewportOrg(int, int) { return CPoint(); }
CPoint CDC::SetViewportOrg(tagPOINT) { return CPoint(); }
CPoint CDC::OffsetViewportOrg(int, int) { return CPoint(); }
CSize CDC::GetViewportExt() const { return CSize(); }
CSize CDC::SetViewportExt(int, int) { return CSize(); }
CSize CDC::SetViewportExt(tagSIZE) { return CSize(); }
CSize CDC::ScaleViewportExt(int, int, int, int) { return CSize(); }
CPoint CDC::GetWindowOrg() const { return CPoint(); }
CPoint CDC::SetWindowOrg(int, int) { return CPoint(); }
CPoint CDC::SetWindowOrg(tagPOINT) { return CPoint(); }
CPoint CDC::OffsetWindowOrg(int, int) { return CPoint(); }
CSize CDC::GetWindowExt() const { return CSize(); }
CSize CDC::SetWindowExt(int, int) { return CSize(); }
CSize CDC::SetWindowExt(tagSIZE) { return CSize(); }
CSize CDC::ScaleWindowExt(int, int, int, int) { return CSize(); }
void CDC::DPtoLP(tagPOINT*, int) const {}
void CDC::DPtoLP(tagRECT*) const {}
void CDC::DPtoLP(tagSIZE*) const {}
void CDC::LPtoDP(tagPOINT*, int) const {}
void CDC::LPtoDP(tagRECT*) const {}
void CDC::LPtoDP(tagSIZE*) const {}
void CDC::DPtoHIMETRIC(tagSIZE*) const {}
void CDC::LPtoHIMETRIC(tagSIZE*) const {}
void CDC::HIMETRICtoDP(tagSIZE*) const {}
void CDC::HIMETRICtoLP(tagSIZE*) const {}
int CDC::FillRgn(CRgn*, CBrush*) { return 0; }
int CDC::FrameRgn(CRgn*, CBrush*, int, int) { return 0; }
int CDC::InvertRgn(CRgn*) { return 0; }
int CDC::PaintRgn(CRgn*) { return 0; }
int CDC::GetClipBox(tagRECT*) const { return 0; }
int CDC::PtVisible(int, int) const { return 0; }
int CDC::PtVisible(tagPOINT) const { return 0; }
int CDC::RectVisible(tagRECT const*) const { return 0; }
int CDC::SelectClipRgn(CRgn*) { return 0; }
int CDC::ExcludeClipRect(int, int, int, int) { return 0; }
int CDC::ExcludeClipRect(tagRECT const*) { return 0; }
int CDC::ExcludeUpdateRgn(CWnd*) { return 0; }
int CDC::IntersectClipRect(int, int, int, int) { return 0; }
int CDC::IntersectClipRect(tagRECT const*) { return 0; }
int CDC::OffsetClipRgn(int, int) { return 0; }
int CDC::OffsetClipRgn(tagSIZE) { return 0; }
int CDC::SelectClipRgn(CRgn*, int) { return 0; }
CPoint CDC::GetCurrentPosition() const { return CPoint(); }
CPoint CDC::MoveTo(int, int) { return CPoint(); }
CPoint CDC::MoveTo(tagPOINT) { return CPoint(); }
int CDC::LineTo(int, int) { return 0; }
int CDC::LineTo(tagPOINT) { return 0; }
int CDC::Arc(int, int, int, int, int, int, int, int) { return 0; }
int CDC::Arc(tagRECT const*, tagPOINT, tagPOINT) { return 0; }
int CDC::Polyline(tagPOINT*, int) { return 0; }
int CDC::AngleArc(int, int, int, float, float) { return 0; }
int CDC::ArcTo(int, int, int, int, int, int, int, int) { return 0; }
int CDC::ArcTo(tagRECT const*, tagPOINT, tagPOINT) { return 0; }
int CDC::GetArcDirection() const { return 0; }
int CDC::SetArcDirection(int) { return 0; }
int CDC::PolyDraw(tagPOINT const*, unsigned char const*, int) { return 0; }
int CDC::PolylineTo(tagPOINT const*, int) { return 0; }
int CDC::PolyPolyline(tagPOINT const*, unsigned int const*, int) { return 0; }
int CDC::PolyBezier(tagPOINT const*, int) { return 0; }
int CDC::PolyBezierTo(tagPOINT const*, int) { return 0; }
void CDC::InvertRect(tagRECT const*) {}
void CDC::DrawFocusRect(tagRECT const*) {}
int CDC::Ellipse(int, int, int, int) { return 0; }
int CDC::Ellipse(tagRECT const*) { return 0; }
int CDC::Rectangle(int, int, int, int) { return 0; }
int CDC::Rectangle(tagRECT const*) { return 0; }
int CDC::RoundRect(int, int, int, int, int, int) { return 0; }
int CDC::RoundRect(tagRECT const*, tagPOINT) { return 0; }
int CDC::BitBlt(int, int, int, int, CDC*, int, int, unsigned int) { return 0; }
int CDC::StretchBlt(int, int, int, int, CDC*, int, int, int, int, unsigned int) { return 0; }
int CDC::BitBltGWorld(int, int, int, int, KroMGWorld32*, int, int, unsigned int) { return 0; }
unsigned int CDC::GetPixel(int, int) const { return 0; }
unsigned int CDC::GetPixel(tagPOINT) const { return 0; }
int CDC::FloodFill(int, int, unsigned int) { return 0; }
int CDC::ExtFloodFill(int, int, unsigned int, unsigned int) { return 0; }
int CDC::MaskBlt(int, int, int, int, CDC*, int, int, CBitmap&, int, int, unsigned int) { return 0; }
int CDC::PlgBlt(tagPOINT*, CDC*, int, int, int, int, CBitmap&, int, int) { return 0; }
int CDC::SetPixelV(int, int, unsigned int) { return 0; }
int CDC::SetPixelV(tagPOINT, unsigned int) { return 0; }
int CDC::TextOut(int, int, char const*, int) { return 0; }
int CDC::TextOut(int, int, KroZString const&) { return 0; }
int CDC::ExtTextOut(int, int, unsigned int, tagRECT const*, char const*, unsigned int, int*) { return 0; }
int CDC::ExtTextOut(int, int, unsigned int, tagRECT const*, KroZString const&, int*) { return 0; }
CSize CDC::TabbedTextOut(int, int, char const*, int, int, int*, int) { return CSize(); }
CSize CDC::TabbedTextOut(int, int, KroZString const&, int, int*, int) { return CSize(); }
int CDC::DrawText(char const*, int, tagRECT*, unsigned int) { return 0; }
int CDC::DrawText(KroZString const&, tagRECT*, unsigned int) { return 0; }
CSize CDC::GetTextExtent(char const*, int) const { return CSize(); }
CSize CDC::GetTextExtent(KroZString const&) const { return CSize(); }
CSize CDC::GetOutputTextExtent(char const*, int) const { return CSize(); }
CSize CDC::GetOutputTextExtent(KroZString const&) const { return CSize(); }
CSize CDC::GetTabbedTextExtent(char const*, int, int, int*) const { return CSize(); }
CSize CDC::GetTabbedTextExtent(KroZString const&, int, int*) const { return CSize(); }
CSize CDC::GetOutputTabbedTextExtent(char const*, int, int, int*) const { return CSize(); }
CSize CDC::GetOutputTabbedTextExtent(KroZString const&, int, int*) const { return CSize(); }
int CDC::GrayString(CBrush*, signed char (*)(CDC*, unsigned long long, int), unsigned long long, int, int, int, int,
                    int)
{
    return 0;
}
unsigned int CDC::GetTextAlign() const { return 0; }
unsigned int CDC::SetTextAlign(unsigned int) { return 0; }
int CDC::GetTextFace(int, char*) const { return 0; }
int CDC::GetTextFace(KroZString&) const { return 0; }
int CDC::GetTextMetrics(tagTEXTMETRICA*) const { return 0; }
int CDC::GetOutputTextMetrics(tagTEXTMETRICA*) const { return 0; }
int CDC::SetTextJustification(int, int) { return 0; }
int CDC::GetTextCharacterExtra() const { return 0; }
int CDC::SetTextCharacterExtra(int) { return 0; }
int CDC::ScrollDC(int, int, tagRECT const*, tagRECT const*, CRgn*, tagRECT*) { return 0; }
void CDC::Draw3dRect(tagRECT const*, unsigned int, unsigned int) {}
void CDC::Draw3dRect(int, int, int, int, unsigned int, unsigned int) {}
KroMGWorld32* CDC::CreateNewCompatibleGWorld32(bool) { return nullptr; }
void CDC::CopyGWorld32ToBitmap(KroMGWorld32*) {}
void CDC::QDFlushPortBuffer() {}
