#pragma once
// The Windows-style device context of the engine's display code. It draws into a Core Graphics
// context that is either its own (handed to the constructor, or taken over by DupDC) or borrowed
// from its view's focus while the view's port is held. What the display really uses works: solid
// fills with or without alpha, single pixels, the device capabilities, the bounds rectangle,
// the view's port, a flipped coordinate system for block transfers, scrolling and invalidating
// the view, duplication and scratch buffers. Every other operation exists with a fixed neutral
// result (0, null, an empty point or size, or no effect) so that portable code runs unchanged.
//
// Colours hold red in bits 0-7, green in 8-15, blue in 16-23 and an alpha in 24-31 that only the
// alpha forms use, when their flag is set. Engine rectangles are integer, y growing downwards;
// after prepareCGContext4BitBlt a fill at (x, y, w, h) covers rows y to y + h - 1 from the top.
//
// One thread uses a context at a time; it takes no lock of its own.

#include <cstdint>

#include "CGdiObject.h"
#include "CoreGraphics.h"
#include "HIShape.h"
#include "KroYWinTypes.h"
#include "KroZBuffer.h"
#include "KroZList.h"
#include "KroZRect.h"
#include "KroZRectList.h"
#include "KroZString.h"

class CBitmap;
class CBrush;
class CFont;
class CPalette;
class CPen;
class CRgn;
class CWnd;
class KroMGWorld32;
class NSView;
struct OpaqueGrafPtr;
struct _devicemodeA;
struct tagTEXTMETRICA;

// A provider of high-resolution drawing contexts. None is installed in this system; the device
// context only calls these operations, in this order of use.
class HiResCGContext {
public:
    HiResCGContext() = default;
    HiResCGContext(const HiResCGContext&) = delete;
    HiResCGContext& operator=(const HiResCGContext&) = delete;

    // A new provider the caller owns.
    virtual HiResCGContext* Clone() const = 0;
    virtual ~HiResCGContext() = default;
    virtual void BeginContext(NSView* view, const KroZRect* clip) = 0;
    // Where to draw between BeginContext and EndContext; null when there is nowhere.
    virtual CGContextRef GetContext() = 0;
    virtual void EndContext() = 0;
    virtual KroZRect GetBounds() const = 0;
};

class CDC : public CObject {
public:
    explicit CDC(NSView* view = nullptr);
    // A context that is not null is retained and becomes the context's own.
    CDC(OpaqueGrafPtr* port, CGContextRef context, NSView* view);
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    ~CDC() override;

    // A copy the caller owns: same port, view, bounds, context (retained again), colour space and
    // high-resolution flag, a copy of the shape, a clone of the provider, the port not held and no
    // buffers. Null when memory is short.
    virtual CDC* DupDC() const;
    virtual CFont* GetCurrentFont() const;
    virtual int Attach(CWnd* window);
    virtual CWnd* GetWindow() const;
    virtual int CreateDC(char const* driver, char const* device, char const* output, void const* init);
    virtual int CreateCompatibleDC(CDC* dc);
    // Gives the port back when it is held, else releases the own context; 1.
    virtual int DeleteDC();
    virtual int SaveDC();
    virtual int RestoreDC(int saved);
    // 0 driver version, 2 technology (1), 12 bits per pixel (32), 14 planes (4), 38 raster
    // capabilities (0x801: block transfer, stretched block transfer); 0 for every other index.
    virtual int GetDeviceCaps(int index) const;
    virtual int SetBoundsRect(tagRECT const* rect, unsigned int flags);
    virtual int GetBoundsRect(tagRECT* rect, unsigned int flags) const;
    virtual int ResetDC(_devicemodeA const* mode);
    virtual CPoint GetBrushOrg() const;
    virtual CPoint SetBrushOrg(int x, int y);
    virtual CPoint SetBrushOrg(tagPOINT point);
    virtual CGdiObject* SelectStockObject(int index);
    virtual CPen* SelectObject(CPen* pen);
    virtual CBrush* SelectObject(CBrush* brush);
    virtual CFont* SelectObject(CFont* font);
    virtual CBitmap* SelectObject(CBitmap* bitmap);
    virtual int SelectObject(CRgn* region);
    virtual CGdiObject* SelectObject(CGdiObject* object);
    virtual unsigned int GetNearestColor(unsigned int color) const;
    virtual CPalette* SelectPalette(CPalette* palette, signed char forceBackground);
    virtual unsigned int RealizePalette();
    virtual void UpdateColors();
    virtual unsigned int GetBkColor() const;
    virtual int GetBkMode() const;
    virtual int GetPolyFillMode() const;
    virtual int GetROP2() const;
    virtual int GetStretchBltMode() const;
    virtual unsigned int GetTextColor() const;
    virtual unsigned int SetBkColor(unsigned int color);
    virtual int SetBkMode(int mode);
    virtual int SetPolyFillMode(int mode);
    virtual int SetROP2(int mode);
    virtual int SetStretchBltMode(int mode);
    virtual unsigned int SetTextColor(unsigned int color);
    virtual int GetMapMode() const;
    virtual CPoint GetViewportOrg() const;
    virtual int SetMapMode(int mode);
    virtual CPoint SetViewportOrg(int x, int y);
    virtual CPoint SetViewportOrg(tagPOINT point);
    virtual CPoint OffsetViewportOrg(int dx, int dy);
    virtual CSize GetViewportExt() const;
    virtual CSize SetViewportExt(int cx, int cy);
    virtual CSize SetViewportExt(tagSIZE size);
    virtual CSize ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom);
    virtual CPoint GetWindowOrg() const;
    virtual CPoint SetWindowOrg(int x, int y);
    virtual CPoint SetWindowOrg(tagPOINT point);
    virtual CPoint OffsetWindowOrg(int dx, int dy);
    virtual CSize GetWindowExt() const;
    virtual CSize SetWindowExt(int cx, int cy);
    virtual CSize SetWindowExt(tagSIZE size);
    virtual CSize ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom);
    virtual void DPtoLP(tagPOINT* points, int count) const;
    virtual void DPtoLP(tagRECT* rect) const;
    virtual void DPtoLP(tagSIZE* size) const;
    virtual void LPtoDP(tagPOINT* points, int count) const;
    virtual void LPtoDP(tagRECT* rect) const;
    virtual void LPtoDP(tagSIZE* size) const;
    virtual void DPtoHIMETRIC(tagSIZE* size) const;
    virtual void LPtoHIMETRIC(tagSIZE* size) const;
    virtual void HIMETRICtoDP(tagSIZE* size) const;
    virtual void HIMETRICtoLP(tagSIZE* size) const;
    virtual int FillRgn(CRgn* region, CBrush* brush);
    virtual int FrameRgn(CRgn* region, CBrush* brush, int width, int height);
    virtual int InvertRgn(CRgn* region);
    virtual int PaintRgn(CRgn* region);
    virtual int GetClipBox(tagRECT* rect) const;
    virtual int PtVisible(int x, int y) const;
    virtual int PtVisible(tagPOINT point) const;
    virtual int RectVisible(tagRECT const* rect) const;
    virtual int SelectClipRgn(CRgn* region);
    virtual int ExcludeClipRect(int x1, int y1, int x2, int y2);
    virtual int ExcludeClipRect(tagRECT const* rect);
    virtual int ExcludeUpdateRgn(CWnd* window);
    virtual int IntersectClipRect(int x1, int y1, int x2, int y2);
    virtual int IntersectClipRect(tagRECT const* rect);
    virtual int OffsetClipRgn(int dx, int dy);
    virtual int OffsetClipRgn(tagSIZE size);
    virtual int SelectClipRgn(CRgn* region, int mode);
    virtual CPoint GetCurrentPosition() const;
    virtual CPoint MoveTo(int x, int y);
    virtual CPoint MoveTo(tagPOINT point);
    virtual int LineTo(int x, int y);
    virtual int LineTo(tagPOINT point);
    virtual int Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    virtual int Arc(tagRECT const* rect, tagPOINT start, tagPOINT end);
    virtual int Polyline(tagPOINT* points, int count);
    virtual int AngleArc(int x, int y, int radius, float start, float sweep);
    virtual int ArcTo(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    virtual int ArcTo(tagRECT const* rect, tagPOINT start, tagPOINT end);
    virtual int GetArcDirection() const;
    virtual int SetArcDirection(int direction);
    virtual int PolyDraw(tagPOINT const* points, unsigned char const* types, int count);
    virtual int PolylineTo(tagPOINT const* points, int count);
    virtual int PolyPolyline(tagPOINT const* points, unsigned int const* counts, int polylines);
    virtual int PolyBezier(tagPOINT const* points, int count);
    virtual int PolyBezierTo(tagPOINT const* points, int count);
    virtual void InvertRect(tagRECT const* rect);
    virtual void DrawFocusRect(tagRECT const* rect);
    virtual int Ellipse(int x1, int y1, int x2, int y2);
    virtual int Ellipse(tagRECT const* rect);
    virtual int Rectangle(int x1, int y1, int x2, int y2);
    virtual int Rectangle(tagRECT const* rect);
    virtual int RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    virtual int RoundRect(tagRECT const* rect, tagPOINT corner);
    virtual int BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, unsigned int rop);
    virtual int StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                           int widthSource, int heightSource, unsigned int rop);
    virtual int BitBltGWorld(int x, int y, int width, int height, KroMGWorld32* source, int xSource, int ySource,
                             unsigned int rop);
    virtual unsigned int GetPixel(int x, int y) const;
    virtual unsigned int GetPixel(tagPOINT point) const;
    // A 1x1 opaque fill; the colour.
    virtual unsigned int SetPixel(int x, int y, unsigned int color);
    virtual unsigned int SetPixel(tagPOINT point, unsigned int color);
    virtual unsigned int SetPixelWithAlpha(int x, int y, unsigned int color, unsigned char useAlpha);
    virtual int FloodFill(int x, int y, unsigned int color);
    virtual int ExtFloodFill(int x, int y, unsigned int color, unsigned int type);
    virtual int MaskBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, CBitmap& mask,
                        int xMask, int yMask, unsigned int rop);
    virtual int PlgBlt(tagPOINT* points, CDC* source, int xSource, int ySource, int width, int height,
                       CBitmap& mask, int xMask, int yMask);
    virtual int SetPixelV(int x, int y, unsigned int color);
    virtual int SetPixelV(tagPOINT point, unsigned int color);
    virtual int TextOut(int x, int y, char const* text, int count);
    virtual int TextOut(int x, int y, KroZString const& text);
    virtual int ExtTextOut(int x, int y, unsigned int options, tagRECT const* rect, char const* text,
                           unsigned int count, int* widths);
    virtual int ExtTextOut(int x, int y, unsigned int options, tagRECT const* rect, KroZString const& text,
                           int* widths);
    virtual CSize TabbedTextOut(int x, int y, char const* text, int count, int tabs, int* tabStops, int origin);
    virtual CSize TabbedTextOut(int x, int y, KroZString const& text, int tabs, int* tabStops, int origin);
    virtual int DrawText(char const* text, int count, tagRECT* rect, unsigned int format);
    virtual int DrawText(KroZString const& text, tagRECT* rect, unsigned int format);
    virtual CSize GetTextExtent(char const* text, int count) const;
    virtual CSize GetTextExtent(KroZString const& text) const;
    virtual CSize GetOutputTextExtent(char const* text, int count) const;
    virtual CSize GetOutputTextExtent(KroZString const& text) const;
    virtual CSize GetTabbedTextExtent(char const* text, int count, int tabs, int* tabStops) const;
    virtual CSize GetTabbedTextExtent(KroZString const& text, int tabs, int* tabStops) const;
    virtual CSize GetOutputTabbedTextExtent(char const* text, int count, int tabs, int* tabStops) const;
    virtual CSize GetOutputTabbedTextExtent(KroZString const& text, int tabs, int* tabStops) const;
    virtual int GrayString(CBrush* brush, signed char (*output)(CDC*, unsigned long long, int),
                           unsigned long long data, int count, int x, int y, int width, int height);
    virtual unsigned int GetTextAlign() const;
    virtual unsigned int SetTextAlign(unsigned int flags);
    virtual int GetTextFace(int count, char* face) const;
    virtual int GetTextFace(KroZString& face) const;
    virtual int GetTextMetrics(tagTEXTMETRICA* metrics) const;
    virtual int GetOutputTextMetrics(tagTEXTMETRICA* metrics) const;
    virtual int SetTextJustification(int extra, int breaks);
    virtual int GetTextCharacterExtra() const;
    virtual int SetTextCharacterExtra(int extra);
    // Does nothing here: 0, the region untouched.
    virtual int ScrollDC(int dx, int dy, tagRECT const* scroll, tagRECT const* clip, CRgn* update, tagRECT* bounds);
    // Moves the view's pixels of scroll within clip by (dx, dy) and appends the exposed strips to
    // the update list; gives a held port back first; does nothing with an own context, without a
    // view or without both rectangles. 0.
    virtual int ScrollDC(int dx, int dy, tagRECT const* scroll, tagRECT const* clip, KroZRectList* update);
    virtual void FillSolidRect(tagRECT const* rect, unsigned int color);
    virtual void FillSolidRect(int x, int y, int width, int height, unsigned int color);
    // Fills (x, y - 1, width, height) of the context; nothing without a context.
    virtual void FillSolidRectWithAlpha(int x, int y, int width, int height, unsigned int color,
                                        unsigned char useAlpha);
    virtual void FillSolidRectWin(tagRECT const* rect, unsigned int color);
    virtual void FillSolidRectWin(int x, int y, int width, int height, unsigned int color);
    virtual void Draw3dRect(tagRECT const* rect, unsigned int topLeft, unsigned int bottomRight);
    virtual void Draw3dRect(int x, int y, int width, int height, unsigned int topLeft, unsigned int bottomRight);
    virtual KroMGWorld32* CreateNewCompatibleGWorld32(bool keepPixels);
    virtual void CopyGWorld32ToBitmap(KroMGWorld32* world);
    virtual void Reset(OpaqueGrafPtr* port);
    virtual void SyncGrafPort(OpaqueGrafPtr* port);
    virtual void QDFlushPortBuffer();

    // Releases the held colour space and holds the given one, retained (null: none).
    void SetColorSpace(CGColorSpaceRef space);
    // A new scratch buffer at the front of the list, owned by the context; null without a context,
    // for size 0 or when the bytes cannot be had (the empty element then stays in the list).
    unsigned char* CreateCGContectBuffer(unsigned int size);
    void FlushCGContectBuffer();
    // Acquires the view's drawing context, clipped to the clip when given: 0, or -1 when the port
    // is held already, there is an own context, no view, or nothing to draw on.
    int getGraphicPort(const KroZRect* clip = nullptr);
    // 0, or -1 when no port is held or there is no view.
    int releaseGraphicPort();
    // getGraphicPort without a clip, then the flip: 0, or -1.
    int prepareCGContext4BitBlt();
    // Translates by (0, view height - 1) and scales by (1, -1).
    void setScaleAndTranslateCTM4CDC();
    // Marks engine rectangles of the view for display.
    void InvalidateRect(const KroZRect& rect);
    void InvalidateRect(KroZRectList list);

    // Destroys the present seed; the new one is a clone of the argument (null: none).
    static void SetHiresCGContextSeed(const HiResCGContext* seed);

    CDC* m_hSelfDC;
    OpaqueGrafPtr* m_pGrafPort = nullptr;
    CGContextRef m_pCGContext = nullptr;
    KroZRect m_BoundsRect;
    CGColorSpaceRef m_pColorSpace = nullptr;
    HIShapeRef m_pShape = nullptr;
    KroZListTemplate<KroZBuffer<unsigned char>> m_BufferList;
    NSView* m_pView = nullptr;
    bool m_bPortHeld = false;
    bool m_bHiRes = false;
    HiResCGContext* m_pHiResContext = nullptr;

    // Guarded by the seed lock of SetHiresCGContextSeed, which getGraphicPort takes to clone it.
    static HiResCGContext* s_HiResCGContextSeed;

private:
    // Gives a held port back: ends the provider, or flushes and unlocks the view's focus.
    void GivePortBack();
    double ViewHeight() const;
};
