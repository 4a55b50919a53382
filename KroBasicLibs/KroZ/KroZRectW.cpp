#include "KroZRectW.h"

#include "KroZMath.h"
#include "KroZNoThrowAlloc.h"

#include <algorithm>
#include <cmath>
#include <vector>

static_assert(sizeof(_KROZRECTW) == 32, "the stored record is four doubles");

namespace {

constexpr double kAllowance = KroZMath::m_allowance;
constexpr double kRayStart = 1000000.0;

bool IsDegenerate(double width, double height)
{
    return !(width > 0 && width > kAllowance && height > 0 && height > kAllowance);
}

bool BoundingRect(KroZRectW* r, const _KROZVECTOR2* pts, int count)
{
    KroZRectW b(pts[0].x, pts[0].y, pts[0].x, pts[0].y);
    for (int i = 1; i < count; ++i) {
        b.left = std::min(b.left, pts[i].x);
        b.top = std::min(b.top, pts[i].y);
        b.right = std::max(b.right, pts[i].x);
        b.bottom = std::max(b.bottom, pts[i].y);
    }
    if (IsDegenerate(b.Width(), b.Height()))
        return false;
    *r = b;
    return true;
}

// Edge k runs from point k to point k + 1 and the last back to point 0, unless the outline is
// already closed by a repeated first point.
std::vector<KroZFig2LineP> BuildEdges(const _KROZVECTOR2* pts, int count)
{
    const KroZVector2 first(pts[0]);
    const bool closed = (KroZVector2(pts[count - 1]) - first).Length() <= kAllowance * first.Length();
    const int edges = closed ? count - 1 : count;
    std::vector<KroZFig2LineP> lines(static_cast<size_t>(edges));
    for (int k = 0; k < edges; ++k) {
        const KroZVector2 a(pts[k]);
        const KroZVector2 d = KroZVector2(pts[(k + 1) % count]) - a;
        const double len = d.Length();
        if (len == 0.0)
            continue;
        lines[static_cast<size_t>(k)] = {a.x, a.y, d.x / len, d.y / len, len};
    }
    return lines;
}

// The nearest crossing of the ray from c along (e, g) with any edge; (0, 0) when none.
KroZVector2 RayHit(const std::vector<KroZFig2LineP>& edges, const KroZVector2& c, double e, double g)
{
    double best = kRayStart;
    KroZVector2 hit(0, 0);
    for (const KroZFig2LineP& s : edges) {
        const double sx = s.x - c.x;
        const double sy = s.y - c.y;
        const double t = e * s.dy - g * s.dx;
        double u, v;
        if (t != 0.0) {
            u = (s.dy * sx - s.dx * sy) / t;
            v = (sx * g - sy * e) / t;
            if (!(u > 0) && !(std::fabs(u) <= kAllowance))
                continue;
        } else {
            if (s.dy * sx - s.dx * sy != 0.0)
                continue;
            u = 0.0;
            v = std::fabs(s.dx) > std::fabs(s.dy) ? -sx / s.dx : -sy / s.dy;
        }
        const double slack = std::fabs(v * kAllowance);
        if (v >= -slack && v <= s.length + slack && u < best) {
            best = u;
            hit = c + KroZVector2(e, g) * u;
        }
    }
    return hit;
}

// The rectangle spanned by the four rays from c towards the corners of a rectangle of ratio r.
KroZRectW DiagonalRayRect(const std::vector<KroZFig2LineP>& edges, const KroZVector2& c, double r)
{
    const double n = std::sqrt(r * r + 1.0);
    const KroZVector2 p0 = RayHit(edges, c, -r / n, -1.0 / n);
    const KroZVector2 p1 = RayHit(edges, c, r / n, -1.0 / n);
    const KroZVector2 p2 = RayHit(edges, c, r / n, 1.0 / n);
    const KroZVector2 p3 = RayHit(edges, c, -r / n, 1.0 / n);
    return {std::max(p0.x, p3.x), std::max(p0.y, p1.y), std::min(p1.x, p2.x), std::min(p2.y, p3.y)};
}

// Area of the largest rectangle of ratio r inside a w x h rectangle.
double Score(const KroZRectW& rect, double r)
{
    const double w = rect.Width();
    const double h = rect.Height();
    return w > r * h ? h * h * r : w * w / r;
}

} // namespace

void KroZRectW::ZoomRect(double sx, double sy)
{
    left *= sx;
    right *= sx;
    top *= sy;
    bottom *= sy;
}

int16_t KroZRectW::CalcIncludeRect(_KROZRECTW* dst, const _KROZVECTOR2* pts, int count)
{
    if (count <= 1)
        return -1;
    KroZRectW b;
    if (!BoundingRect(&b, pts, count))
        return -1;
    *dst = b;
    return 0;
}

int16_t KroZRectW::CalcInsideRect(_KROZRECTW* dst, const _KROZVECTOR2* pts, int count, const _KROZRECTW* start)
{
    if (count < 2)
        return -1;
    KroZRectW r;
    if (start)
        r = *start;
    else if (!BoundingRect(&r, pts, count))
        return -1;
    for (int i = 0; i < count; ++i) {
        const double x = pts[i].x;
        const double y = pts[i].y;
        if (!(r.left <= x && x < r.right && r.top <= y && y < r.bottom))
            continue;
        const double w = r.Width();
        const double h = r.Height();
        const double above = (y - r.top) * w;
        const double right = (r.right - x) * h;
        const double left = (x - r.left) * h;
        const double below = (r.bottom - y) * w;
        if (above >= below && above >= left && above >= right)
            r.bottom = y;
        else if (below >= above && below >= left && below >= right)
            r.top = y;
        else if (left >= above && left >= below && left >= right)
            r.right = x;
        else
            r.left = x;
    }
    *dst = r;
    return 0;
}

int16_t KroZRectW::CalcInsideRect2(_KROZRECTW* dst, const _KROZVECTOR2* pts, int count, double aspect,
                                   const _KROZVECTOR2* centre)
{
    if (count <= 1)
        return -1;
    KroZRectW bounds;
    if (!BoundingRect(&bounds, pts, count))
        return -1;
    KroZVector2 c = centre ? KroZVector2(*centre)
                           : KroZVector2(bounds.left + bounds.Width() / 2, bounds.top + bounds.Height() / 2);
    std::vector<KroZFig2LineP> edges;
    if (!KroZTryAllocate([&] { edges = BuildEdges(pts, count); }))
        return -1;

    const KroZRectW first = DiagonalRayRect(edges, c, aspect);
    if (IsDegenerate(first.Width(), first.Height()))
        return -1;
    KroZRectW best;
    const int16_t status = CalcInsideRect(&best, pts, count, &first);
    if (status != 0)
        return status;

    double score = Score(best, aspect);
    const double longer = std::max(best.Width(), best.Height());
    const double stepX = best.Width() / longer;
    const double stepY = best.Height() / longer;
    const double threshold = 1.0 + 1.0 / longer;
    for (;;) {
        const KroZVector2 tries[4] = {{c.x, c.y - stepY}, {c.x, c.y + stepY}, {c.x - stepX, c.y}, {c.x + stepX, c.y}};
        double passScore = score;
        KroZRectW passRect = best;
        KroZVector2 passCentre = c;
        for (const KroZVector2& t : tries) {
            const KroZRectW ray = DiagonalRayRect(edges, t, aspect);
            if (IsDegenerate(ray.Width(), ray.Height()))
                continue;
            KroZRectW inside;
            CalcInsideRect(&inside, pts, count, &ray);
            const double s = Score(inside, aspect);
            if (s > passScore) {
                passScore = s;
                passRect = inside;
                passCentre = t;
            }
        }
        // A gain below the threshold is discarded; a NaN ratio ends the climb as well.
        if (!(passScore / score >= threshold))
            break;
        best = passRect;
        score = passScore;
        c = passCentre;
    }
    *dst = best;
    return 0;
}

KroZRect KroZRectW::CalcKroZRectInclude(const _KROZRECTW& r)
{
    return {KroZMath::SaturateINT32S(std::floor(r.left + kAllowance)),
            KroZMath::SaturateINT32S(std::floor(r.top + kAllowance)),
            KroZMath::SaturateINT32S(std::ceil(r.right - kAllowance)),
            KroZMath::SaturateINT32S(std::ceil(r.bottom - kAllowance))};
}

KroZRect KroZRectW::CalcKroZRectInside(const _KROZRECTW& r)
{
    return {KroZMath::SaturateINT32S(std::ceil(r.left - kAllowance)),
            KroZMath::SaturateINT32S(std::ceil(r.top - kAllowance)),
            KroZMath::SaturateINT32S(std::floor(r.right + kAllowance)),
            KroZMath::SaturateINT32S(std::floor(r.bottom + kAllowance))};
}
