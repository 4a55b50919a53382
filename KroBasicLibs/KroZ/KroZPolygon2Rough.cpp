#include "KroZPolygon2.h"

#include <cmath>
#include <cstdlib>

#include "KroZBuffer.h"
#include "KroZDebug.h"

namespace {

const char* const kSourcePath = "KroBasicLibs/KroZ/KroZPolygon2Rough";

// Shared and nearly shared end points stay within this margin, in coordinate units.
constexpr double kEndMargin = 0.01;

struct Segment {
    _KROZVECTOR2 origin;
    _KROZVECTOR2 direction;  // unit length
    double length;
};

// False for a segment of zero length, which crosses nothing.
bool MakeSegment(const _KROZVECTOR2& a, const _KROZVECTOR2& b, Segment* s)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    s->length = std::sqrt(dx * dx + dy * dy);
    if (s->length == 0)
        return false;
    s->origin = a;
    s->direction = {dx / s->length, dy / s->length};
    return true;
}

bool Crosses(const Segment& first, const Segment& other)
{
    const _KROZVECTOR2& d = first.direction;
    const _KROZVECTOR2& e = other.direction;
    const double cross = d.x * e.y - d.y * e.x;
    if (cross == 0)
        return false;
    const double wx = other.origin.x - first.origin.x;
    const double wy = other.origin.y - first.origin.y;
    const double s = (e.y * wx - e.x * wy) / cross;
    const double t = (d.y * wx - wy * d.x) / cross;
    return s > kEndMargin && first.length - s > kEndMargin && t > kEndMargin && other.length - t > kEndMargin;
}

// Tests the segment against the edges starting at vertices from + 0 .. from + count - 1 (mod n).
bool CrossesEdges(const KroZPolygon2& polygon, const Segment& first, int from, int count)
{
    const int n = polygon.GetNum();
    for (int k = 0; k < count; ++k) {
        const int start = (from + k) % n;
        Segment edge;
        if (MakeSegment(polygon.Get(start), polygon.Get((start + 1) % n), &edge) && Crosses(first, edge))
            return true;
    }
    return false;
}

int comp_func_XY_for_SetIncludeRough(const void* a, const void* b)
{
    const _KROZVECTOR2& p = *static_cast<const _KROZVECTOR2*>(a);
    const _KROZVECTOR2& q = *static_cast<const _KROZVECTOR2*>(b);
    if (p.x != q.x)
        return p.x < q.x ? -1 : 1;
    if (p.y != q.y)
        return p.y < q.y ? -1 : 1;
    return 0;
}

int comp_func_YX_for_SetIncludeRough(const void* a, const void* b)
{
    const _KROZVECTOR2& p = *static_cast<const _KROZVECTOR2*>(a);
    const _KROZVECTOR2& q = *static_cast<const _KROZVECTOR2*>(b);
    if (p.y != q.y)
        return p.y < q.y ? -1 : 1;
    if (p.x != q.x)
        return p.x < q.x ? -1 : 1;
    return 0;
}

// The sort coordinate (key) and the other one (cross value) of a point.
struct Axes {
    bool byY;
    double Key(const _KROZVECTOR2& p) const { return byY ? p.y : p.x; }
    double Cross(const _KROZVECTOR2& p) const { return byY ? p.x : p.y; }
    _KROZVECTOR2 Point(double key, double cross) const
    {
        return byY ? _KROZVECTOR2{cross, key} : _KROZVECTOR2{key, cross};
    }
};

// One pass of the point-set outline with target vertex count t.
void BuildBands(KroZPolygon2* target, const _KROZVECTOR2* p, int last, int t, const Axes& axes)
{
    const _KROZVECTOR2& first = p[0];
    const _KROZVECTOR2& lastPoint = p[last];
    target->DelAll();
    target->InsBottom(first);
    int b = 1;
    if (axes.Key(p[1]) == axes.Key(first)) {
        while (axes.Key(p[b]) == axes.Key(first) && b < last)
            ++b;
    }
    if (b >= 2)
        target->InsTop(p[b - 1]);
    const int h = t / 2;
    const double span = axes.Key(lastPoint) - axes.Key(first);
    for (int i = 1; i <= h - 1; ++i) {
        const double bound = i == h - 1 ? axes.Key(lastPoint) : axes.Key(first) + i * span / (h - 1);
        if (b >= last || !(axes.Key(p[b]) < bound))
            continue;
        const _KROZVECTOR2* least = nullptr;
        const _KROZVECTOR2* most = nullptr;
        double leastCross = 1e10;
        double mostCross = -1e10;
        for (; b < last && axes.Key(p[b]) < bound; ++b) {
            if (axes.Cross(p[b]) < leastCross)
                least = &p[b], leastCross = axes.Cross(p[b]);
            if (axes.Cross(p[b]) > mostCross)
                most = &p[b], mostCross = axes.Cross(p[b]);
        }
        if (most != nullptr)
            target->InsTop(*most);
        if (least != nullptr && most != nullptr && mostCross > leastCross)
            target->InsBottom(*least);
    }
    if (b < last)
        target->InsBottom(p[b]);
    target->InsTop(lastPoint);
}

}  // namespace

bool KroZPolygon2::HasCrossPoint(int i, const _KROZVECTOR2* pMoved) const
{
    const KroZPolygon2& polygon = *this;
    const int n = polygon.GetNum();
    if (n < 4 || i < 0 || i >= n)
        return false;
    const int j = (i + 1) % n;
    Segment first;
    if (MakeSegment(pMoved != nullptr ? *pMoved : polygon.Get(i), polygon.Get(j), &first) &&
        CrossesEdges(polygon, first, i + 2, n - 3))
        return true;
    if (pMoved == nullptr)
        return false;
    Segment second;
    return MakeSegment(polygon.Get((i + n - 1) % n), *pMoved, &second) && CrossesEdges(polygon, second, i + 1, n - 3);
}

bool KroZPolygon2::HasCrossPoint() const
{
    for (int i = 0; i < GetNum(); ++i) {
        if (HasCrossPoint(i, nullptr))
            return true;
    }
    return false;
}

int16_t KroZPolygon2::SetIncludeRough(const KroZPolygon2& src, int maxPoints, uint8_t byY)
{
    KroZPolygon2* const pTarget = this;
    if (pTarget == &src) {
        const KroZPolygon2 copy(src);
        return SetIncludeRough(copy, maxPoints, byY);
    }
    const int m = src.GetNum();
    if (m <= maxPoints) {
        *pTarget = src;
        return 0;
    }
    if (maxPoints < 4)
        return -1;
    const Axes axes{byY != 0};
    int lowest = 0;
    int highest = 0;
    for (int k = 1; k < m; ++k) {
        if (axes.Key(src.Get(k)) < axes.Key(src.Get(lowest)))
            lowest = k;
        if (axes.Key(src.Get(k)) > axes.Key(src.Get(highest)))
            highest = k;
    }
    const double low = axes.Key(src.Get(lowest));
    const double high = axes.Key(src.Get(highest));
    if (!(high - low > 0))
        return -1;
    pTarget->DelAll();
    pTarget->InsBottom(src.Get(lowest));
    const int h = maxPoints / 2;
    double crossings[128];
    for (int i = 1; i <= h - 1; ++i) {
        const double line = low + i * (high - low) / h;
        const int count =
            axes.byY ? src.CalcCrossPoint(line, crossings, 128) : src.CalcCrossPointV(line, crossings, 128);
        if (count >= 2) {
            pTarget->InsTop(axes.Point(line, crossings[count - 1]));
            pTarget->InsBottom(axes.Point(line, crossings[0]));
        }
    }
    pTarget->InsTop(src.Get(highest));
    return 0;
}

int16_t KroZPolygon2::SetIncludeRough(const _KROZVECTOR2* pPoints, int count, int maxPoints, uint8_t byY)
{
    KroZPolygon2* const pTarget = this;
    if (pPoints == nullptr || count <= 2 || maxPoints <= 2)
        return -1;
    if (count == 3) {
        const _KROZVECTOR2 three[3] = {pPoints[0], pPoints[1], pPoints[2]};
        pTarget->DelAll();
        for (const _KROZVECTOR2& p : three)
            pTarget->InsBottom(p);
        return 0;
    }
    if (maxPoints == 3)
        return -1;
    KroZBuffer<_KROZVECTOR2> work;
    _KROZVECTOR2* p = work.NewFunc(count, 1);
    if (p == nullptr)
        return -1;
    for (int k = 0; k < count; ++k)
        p[k] = pPoints[k];
    const Axes axes{byY != 0};
    std::qsort(p, static_cast<size_t>(count), sizeof *p,
               axes.byY ? comp_func_YX_for_SetIncludeRough : comp_func_XY_for_SetIncludeRough);
    const int last = count - 1;
    if (!(axes.Key(p[last]) - axes.Key(p[0]) > 0))
        return -1;
    int t = maxPoints;
    for (;;) {
        BuildBands(pTarget, p, last, t, axes);
        if (maxPoints >= pTarget->GetNum())
            return 0;
        // A retry of a retry means the band estimate was poor; worth counting, not reporting.
        KroZDebug::Assert(t == maxPoints, kSourcePath, __LINE__, nullptr, 1);
        t -= pTarget->GetNum() - maxPoints;
    }
}
