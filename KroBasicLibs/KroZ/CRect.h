#pragma once
// The Windows-style 32-bit rectangle over tagRECT, with its QuickDraw conversions. The record's
// fields are the platform's long, but coordinates stay within 32 bits: widths, heights,
// intersections and unions are computed on the low 32 bits. Right and bottom are exclusive for
// the area tests and inclusive for PtInRect, as the portable code expects.

#include "KroYWinTypes.h"
#include "QuickDrawTypes.h"

class CRect : public tagRECT {
public:
    CRect() : tagRECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : tagRECT{l, t, r, b} {}
    CRect(const tagRECT& rect) : tagRECT(rect) {}
    // A null record gives the empty rectangle.
    CRect(const tagRECT* pRect) : tagRECT(pRect ? *pRect : tagRECT{0, 0, 0, 0}) {}
    CRect(tagPOINT topLeft, tagPOINT bottomRight) : tagRECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}
    CRect(tagPOINT topLeft, tagSIZE size)
        : tagRECT{topLeft.x, topLeft.y, int64_t(topLeft.x) + size.cx, int64_t(topLeft.y) + size.cy}
    {
    }
    CRect(const Rect& rect) : tagRECT{rect.left, rect.top, rect.right, rect.bottom} {}
    CRect(const CRect& other) = default;
    CRect& operator=(const CRect& other) = default;
    CRect& operator=(const tagRECT& rect);

    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void SetRect(int l, int t, int r, int b);
    void SetMacRect(const Rect& rect);
    // Valid while the object lives; the contents change with the next call.
    const Rect* GetMacRect() const;

    int Width() const;
    int Height() const;
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(int(left), int(top)); }
    CPoint BottomRight() const { return CPoint(int(right), int(bottom)); }
    CPoint CenterPoint() const;

    bool IsRectEmpty() const { return left == right || top == bottom; }
    bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    bool PtInRect(tagPOINT point) const;
    void NormalizeRect();

    void InflateRect(int dx, int dy) { InflateRect(dx, dy, dx, dy); }
    void InflateRect(tagSIZE size) { InflateRect(size.cx, size.cy); }
    // A null record moves nothing, here and in the operators that take one.
    void InflateRect(const tagRECT* pAmounts);
    void InflateRect(int l, int t, int r, int b);
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(tagSIZE size) { InflateRect(-size.cx, -size.cy); }
    void DeflateRect(const tagRECT* pAmounts);
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void OffsetRect(int dx, int dy);
    void OffsetRect(tagPOINT point) { OffsetRect(point.x, point.y); }
    void OffsetRect(tagSIZE size) { OffsetRect(size.cx, size.cy); }

    CRect operator+(tagPOINT point) const;
    CRect operator+(tagSIZE size) const;
    CRect operator-(tagPOINT point) const;
    CRect operator-(tagSIZE size) const;
    void operator+=(tagPOINT point) { OffsetRect(point); }
    void operator+=(tagSIZE size) { OffsetRect(size); }
    void operator-=(tagPOINT point) { OffsetRect(-point.x, -point.y); }
    void operator-=(tagSIZE size) { OffsetRect(-size.cx, -size.cy); }
    CRect operator+(const tagRECT* pAmounts) const;
    CRect operator-(const tagRECT* pAmounts) const;
    void operator+=(const tagRECT* pAmounts) { InflateRect(pAmounts); }
    void operator-=(const tagRECT* pAmounts) { DeflateRect(pAmounts); }

    // The common part with positive width and height, else all zeros.
    CRect operator&(const tagRECT& other) const;
    void operator&=(const tagRECT& other) { *this = *this & other; }
    // The bounding rectangle (empty operands included), all zeros when it has no area.
    CRect operator|(const tagRECT& other) const;
    void operator|=(const tagRECT& other) { *this = *this | other; }
    // As operator&, but a common part of zero width or height is kept (true). A null argument
    // gives false and leaves the object as it is.
    bool IntersectRect(CRect* pRect1, CRect* pRect2);
    // As operator|, but a bounding rectangle of zero width or height is kept (true). A null
    // argument gives false and leaves the object as it is.
    bool UnionRect(const tagRECT* pRect1, const tagRECT* pRect2);

    bool operator==(const tagRECT& other) const;
    bool operator!=(const tagRECT& other) const { return !(*this == other); }

private:
    mutable Rect m_MacRect{0, 0, 0, 0};
};
