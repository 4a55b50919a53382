#include "CRgn.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

HIShapeRef ShapeOf(const CRgn* region)
{
    return region ? region->m_pShape : nullptr;
}

} // namespace

CRgn::CRgn()
{
    m_hSelf = this;
}

CRgn::~CRgn()
{
    CFRelease(m_pShape);
}

void CRgn::Install(HIShapeRef shape)
{
    HIShapeRef old = m_pShape;
    m_pShape = shape;
    CFRelease(old);
}

void CRgn::DeleteObject()
{
    Install(nullptr);
}

int CRgn::CreateRectRgn(int x1, int y1, int x2, int y2)
{
    const double left = std::min(x1, x2), right = std::max(x1, x2);
    const double top = std::min(y1, y2), bottom = std::max(y1, y2);
    const CGRect rect = CGRectMake(left, top, right - left, bottom - top);
    HIShapeRef shape = HIShapeCreateWithRect(&rect);
    if (!shape)
        return 0;
    Install(shape);
    return 1;
}

int CRgn::SetRectRgn(int x1, int y1, int x2, int y2)
{
    return CreateRectRgn(x1, y1, x2, y2);
}

int CRgn::CreateRectRgnIndirect(const tagRECT* rect)
{
    if (!rect)
        return 0;
    return CreateRectRgn(int32_t(rect->left), int32_t(rect->top), int32_t(rect->right), int32_t(rect->bottom));
}

int CRgn::SetRectRgn(const tagRECT* rect)
{
    return CreateRectRgnIndirect(rect);
}

int CRgn::CreatePolygonRgn(tagPOINT*, int, int)
{
    return 0;
}

int CRgn::CreatePolyPolygonRgn(tagPOINT*, int*, int, int)
{
    return 0;
}

int CRgn::CombineRgn(CRgn* first, CRgn* second, int mode)
{
    HIShapeRef a = ShapeOf(first);
    HIShapeRef b = ShapeOf(second);
    // A copy of one source, or nothing when it has no shape.
    auto copyOf = [this](HIShapeRef source) {
        if (!source) {
            Install(nullptr);
            return GetRegionStatus();
        }
        HIShapeRef copy = HIShapeCreateCopy(source);
        if (!copy)
            return 0;
        Install(copy);
        return GetRegionStatus();
    };
    auto install = [this](HIShapeRef result) {
        if (!result)
            return 0;
        Install(result);
        return GetRegionStatus();
    };
    switch (mode) {
    case RGN_AND:
        if (!a || !b)
            return copyOf(nullptr);
        return install(HIShapeCreateIntersection(a, b));
    case RGN_OR:
    case RGN_XOR: {
        if (!a)
            return copyOf(b);
        if (!b)
            return copyOf(a);
        if (mode == RGN_OR) {
            HIShapeRef result = HIShapeCreateUnion(a, b);
            return result ? install(result) : GetRegionStatus();
        }
        HIShapeRef both = HIShapeCreateIntersection(a, b);
        if (!both)
            return 0;
        HIShapeRef either = HIShapeCreateUnion(a, b);
        if (!either) {
            CFRelease(both);
            return 0;
        }
        HIShapeRef result = HIShapeCreateDifference(either, both);
        CFRelease(both);
        CFRelease(either);
        if (result)
            Install(result);
        return GetRegionStatus();
    }
    case RGN_DIFF:
        if (!a)
            return copyOf(nullptr);
        if (!b)
            return copyOf(a);
        return install(HIShapeCreateDifference(a, b));
    case RGN_COPY:
        return copyOf(a);
    default:
        return 0;
    }
}

int CRgn::CopyRgn(CRgn* source)
{
    return CombineRgn(source, nullptr, RGN_COPY);
}

CRgn* CRgn::DupRgn() const
{
    CRgn* copy = new (std::nothrow) CRgn;
    if (copy)
        copy->CombineRgn(const_cast<CRgn*>(this), nullptr, RGN_COPY);
    return copy;
}

int CRgn::OffsetRgn(int dx, int dy)
{
    if (!m_pShape)
        return 1;
    HIMutableShapeRef moved = HIShapeCreateMutableCopy(m_pShape);
    if (!moved)
        return 0;
    HIShapeRef result = nullptr;
    if (HIShapeOffset(moved, double(float(dx)), double(float(dy))) == noErr)
        result = HIShapeCreateCopy(moved);
    CFRelease(moved);
    if (!result)
        return 0;
    Install(result);
    return GetRegionStatus();
}

int CRgn::OffsetRgn(tagPOINT offset)
{
    return OffsetRgn(offset.x, offset.y);
}

int CRgn::PtInRegion(int x, int y) const
{
    const CGPoint point = CGPointMake(x, y);
    return m_pShape && HIShapeContainsPoint(m_pShape, &point) ? 1 : 0;
}

int CRgn::PtInRegion(tagPOINT point) const
{
    return PtInRegion(point.x, point.y);
}

int CRgn::RectInRgn(const tagRECT* rect) const
{
    if (!m_pShape || !rect)
        return 0;
    const double left = int32_t(rect->left), top = int32_t(rect->top);
    const CGRect r = CGRectMake(left, top, double(int32_t(rect->right)) - left, double(int32_t(rect->bottom)) - top);
    if (HIShapeIntersectsRect(m_pShape, &r))
        return 1;
    return HIShapeContainsPoint(m_pShape, &r.origin) ? 1 : 0;
}

tagRECT CRgn::Bounds() const
{
    CGRect b;
    HIShapeGetBounds(m_pShape, &b);
    return tagRECT{int64_t(b.origin.x), int64_t(b.origin.y), int64_t(b.origin.x + b.size.width),
                   int64_t(b.origin.y + b.size.height)};
}

int CRgn::GetRgnBox(tagRECT* rect) const
{
    if (rect)
        *rect = Bounds();
    return GetRegionStatus();
}

int CRgn::GetRegionStatus() const
{
    if (HIShapeIsEmpty(m_pShape))
        return NULLREGION;
    return HIShapeIsRectangular(m_pShape) ? SIMPLEREGION : COMPLEXREGION;
}

int CRgn::GetRegionData(_RGNDATA* record, int size) const
{
    if (!record)
        return int(sizeof(_RGNDATA));
    if (size < int(sizeof(_RGNDATA)))
        return 0;
    const tagRECT box = Bounds();
    const bool empty = box.left == box.right && box.top == box.bottom;
    _RGNDATA data = {};
    data.rdh = {sizeof(_RGNDATAHEADER), 1, empty ? 0u : 1u, sizeof(tagRECT), box};
    std::memcpy(data.Buffer, &box, sizeof(box));
    std::memcpy(record, &data, sizeof(data));
    return empty ? 1 : 2;
}

int CRgn::EqualRgn(CRgn* other) const
{
    HIShapeRef theirs = ShapeOf(other);
    if (m_pShape == theirs)
        return 1;
    if (!m_pShape)
        return HIShapeIsEmpty(theirs) ? 1 : 0;
    if (!theirs)
        return HIShapeIsEmpty(m_pShape) ? 1 : 0;
    // Both ways: a region inside a larger one is not equal to it.
    HIShapeRef mineOnly = HIShapeCreateDifference(m_pShape, theirs);
    HIShapeRef theirsOnly = HIShapeCreateDifference(theirs, m_pShape);
    const int equal = mineOnly && theirsOnly && HIShapeIsEmpty(mineOnly) && HIShapeIsEmpty(theirsOnly) ? 1 : 0;
    CFRelease(mineOnly);
    CFRelease(theirsOnly);
    return equal;
}

HIShapeRef CRgn::CreateCopyShape() const
{
    return m_pShape ? HIShapeCreateCopy(m_pShape) : nullptr;
}

void CRgn::Adopt(HIShapeRef shape)
{
    Install(shape);
}
