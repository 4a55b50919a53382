#include "CRect16.h"

#include <utility>

namespace {

// 16-bit results wrap, as the records' arithmetic does.
int16_t Wrap(int value)
{
    return int16_t(value);
}

} // namespace

void CSize16::operator+=(SDimension16 other)
{
    width = Wrap(width + other.width), height = Wrap(height + other.height);
}

void CSize16::operator-=(SDimension16 other)
{
    width = Wrap(width - other.width), height = Wrap(height - other.height);
}

Point CSize16::operator+(Point point) const
{
    return Point{Wrap(point.v + height), Wrap(point.h + width)};
}

Point CSize16::operator-(Point point) const
{
    return Point{Wrap(height - point.v), Wrap(width - point.h)};
}

SDimension16 CSize16::operator+(SDimension16 other) const
{
    return SDimension16{Wrap(width + other.width), Wrap(height + other.height)};
}

SDimension16 CSize16::operator-(SDimension16 other) const
{
    return SDimension16{Wrap(width - other.width), Wrap(height - other.height)};
}

SDimension16 CSize16::operator-() const
{
    return SDimension16{Wrap(-width), Wrap(-height)};
}

void CPoint16::Offset(short dx, short dy)
{
    h = Wrap(h + dx), v = Wrap(v + dy);
}

void CPoint16::operator-=(Point point)
{
    Offset(Wrap(-point.h), Wrap(-point.v));
}

void CPoint16::operator-=(SDimension16 size)
{
    Offset(Wrap(-size.width), Wrap(-size.height));
}

Point CPoint16::operator+(Point point) const
{
    return Point{Wrap(v + point.v), Wrap(h + point.h)};
}

Point CPoint16::operator+(SDimension16 size) const
{
    return Point{Wrap(v + size.height), Wrap(h + size.width)};
}

Point CPoint16::operator-(SDimension16 size) const
{
    return Point{Wrap(v - size.height), Wrap(h - size.width)};
}

Point CPoint16::operator-() const
{
    return Point{Wrap(-v), Wrap(-h)};
}

SDimension16 CPoint16::operator-(Point point) const
{
    return SDimension16{Wrap(h - point.h), Wrap(v - point.v)};
}

CRect16::CRect16(Point topLeft, SDimension16 size)
    : Rect{topLeft.v, topLeft.h, Wrap(topLeft.v + size.height), Wrap(topLeft.h + size.width)}
{
}

void CRect16::SetRect(short l, short t, short r, short b)
{
    top = t, left = l, bottom = b, right = r;
}

void CRect16::SetRect(Point topLeft, Point bottomRight)
{
    SetRect(topLeft.h, topLeft.v, bottomRight.h, bottomRight.v);
}

Point CRect16::CenterPoint() const
{
    return Point{Wrap(top + Height() / 2), Wrap(left + Width() / 2)};
}

bool CRect16::PtInRect(Point point) const
{
    return left <= point.h && point.h <= right && top <= point.v && point.v <= bottom;
}

void CRect16::NormalizeRect()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

void CRect16::InflateRect(short l, short t, short b, short r)
{
    left = Wrap(left - l), top = Wrap(top - t), bottom = Wrap(bottom + b), right = Wrap(right + r);
}

void CRect16::DeflateRect(short l, short t, short b, short r)
{
    left = Wrap(left + l), top = Wrap(top + t), bottom = Wrap(bottom - b), right = Wrap(right - r);
}

void CRect16::OffsetRect(short dx, short dy)
{
    left = Wrap(left + dx), right = Wrap(right + dx), top = Wrap(top + dy), bottom = Wrap(bottom + dy);
}

bool CRect16::EqualRect(const Rect& other) const
{
    return top == other.top && left == other.left && bottom == other.bottom && right == other.right;
}

bool CRect16::UnionRect(const Rect& rect1, const Rect& rect2)
{
    ::UnionRect(&rect1, &rect2, this);
    return true;
}

bool CRect16::IntersectRect(const Rect& rect1, const Rect& rect2)
{
    return ::SectRect(&rect1, &rect2, this) != 0;
}

void CRect16::operator|=(const Rect& other)
{
    ::UnionRect(&other, this, this);
}

void CRect16::operator&=(const Rect& other)
{
    ::SectRect(&other, this, this);
}
