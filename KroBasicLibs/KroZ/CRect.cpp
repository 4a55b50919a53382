#include "CRect.h"

#include <algorithm>

namespace {

// The low 32 bits of the edges, on which the rectangle arithmetic works.
struct Edges {
    int32_t left, top, right, bottom;

    explicit Edges(const tagRECT& r) : left(int32_t(r.left)), top(int32_t(r.top)), right(int32_t(r.right)), bottom(int32_t(r.bottom)) {}
    Edges(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}

    CRect ToRect() const { return CRect(left, top, right, bottom); }
};

int32_t Difference(int64_t high, int64_t low)
{
    return int32_t(uint32_t(uint64_t(high) - uint64_t(low)));
}

Edges Common(const Edges& a, const Edges& b)
{
    return Edges(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom));
}

Edges Bounds(const Edges& a, const Edges& b)
{
    return Edges(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
}

} // namespace

CRect& CRect::operator=(const tagRECT& rect)
{
    left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    return *this;
}

void CRect::SetRect(int l, int t, int r, int b)
{
    left = l, top = t, right = r, bottom = b;
}

void CRect::SetMacRect(const Rect& rect)
{
    SetRect(rect.left, rect.top, rect.right, rect.bottom);
}

const Rect* CRect::GetMacRect() const
{
    m_MacRect = Rect{int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
    return &m_MacRect;
}

int CRect::Width() const
{
    return Difference(right, left);
}

int CRect::Height() const
{
    return Difference(bottom, top);
}

CPoint CRect::CenterPoint() const
{
    return CPoint(int32_t(left) + Width() / 2, int32_t(top) + Height() / 2);
}

bool CRect::PtInRect(tagPOINT point) const
{
    return left <= point.x && point.x <= right && top <= point.y && point.y <= bottom;
}

void CRect::NormalizeRect()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

void CRect::InflateRect(const tagRECT* pAmounts)
{
    if (!pAmounts)
        return;
    InflateRect(int(pAmounts->left), int(pAmounts->top), int(pAmounts->right), int(pAmounts->bottom));
}

void CRect::InflateRect(int l, int t, int r, int b)
{
    left -= l, top -= t, right += r, bottom += b;
}

void CRect::DeflateRect(const tagRECT* pAmounts)
{
    if (!pAmounts)
        return;
    DeflateRect(int(pAmounts->left), int(pAmounts->top), int(pAmounts->right), int(pAmounts->bottom));
}

void CRect::OffsetRect(int dx, int dy)
{
    left += dx, right += dx, top += dy, bottom += dy;
}

CRect CRect::operator+(tagPOINT point) const
{
    CRect moved(*this);
    moved.OffsetRect(point);
    return moved;
}

CRect CRect::operator+(tagSIZE size) const
{
    CRect moved(*this);
    moved.OffsetRect(size);
    return moved;
}

CRect CRect::operator-(tagPOINT point) const
{
    CRect moved(*this);
    moved -= point;
    return moved;
}

CRect CRect::operator-(tagSIZE size) const
{
    CRect moved(*this);
    moved -= size;
    return moved;
}

CRect CRect::operator+(const tagRECT* pAmounts) const
{
    CRect inflated(*this);
    inflated.InflateRect(pAmounts);
    return inflated;
}

CRect CRect::operator-(const tagRECT* pAmounts) const
{
    CRect deflated(*this);
    deflated.DeflateRect(pAmounts);
    return deflated;
}

CRect CRect::operator&(const tagRECT& other) const
{
    const Edges common = Common(Edges(*this), Edges(other));
    if (common.left >= common.right || common.top >= common.bottom)
        return CRect();
    return common.ToRect();
}

CRect CRect::operator|(const tagRECT& other) const
{
    const Edges bounds = Bounds(Edges(*this), Edges(other));
    if (bounds.left >= bounds.right || bounds.top >= bounds.bottom)
        return CRect();
    return bounds.ToRect();
}

bool CRect::IntersectRect(CRect* pRect1, CRect* pRect2)
{
    if (!pRect1 || !pRect2)
        return false;
    const Edges common = Common(Edges(*pRect1), Edges(*pRect2));
    if (common.right < common.left || common.bottom < common.top) {
        SetRectEmpty();
        return false;
    }
    *this = common.ToRect();
    return true;
}

bool CRect::UnionRect(const tagRECT* pRect1, const tagRECT* pRect2)
{
    if (!pRect1 || !pRect2)
        return false;
    const Edges bounds = Bounds(Edges(*pRect1), Edges(*pRect2));
    if (bounds.right < bounds.left || bounds.bottom < bounds.top) {
        SetRectEmpty();
        return false;
    }
    *this = bounds.ToRect();
    return true;
}

bool CRect::operator==(const tagRECT& other) const
{
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
}
