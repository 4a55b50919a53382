#include "KroZPolygon2.h"

#include <cmath>

#include "KroZPixel.h"
#include "KroZTccbTools.h"

namespace {

constexpr int kRegionCrossings = 32;

// Inserts v before the first stored value that is strictly greater; false when out is full.
bool Record(double* out, int max, int* count, double v)
{
    if (*count >= max)
        return false;
    int i = *count;
    while (i > 0 && out[i - 1] > v) {
        out[i] = out[i - 1];
        --i;
    }
    out[i] = v;
    ++*count;
    return true;
}

// Crossings with the line where the coordinate `across` equals level; `along` is the coordinate
// recorded. A vertex on the line counts when the outline passes through it; along a run on the
// line, the far end counts when the outline returns to the side it came from.
template <class Across, class Along>
int CrossPoints(const std::vector<_KROZVECTOR2>& p, double level, double* out, int max, Across across, Along along)
{
    const int n = static_cast<int>(p.size());
    if (n < 3)
        return 0;
    int count = 0;
    double incoming = across(p[0]) - across(p[static_cast<size_t>(n - 1)]);
    for (int k = 0; k < n; ++k) {
        const _KROZVECTOR2& a = p[static_cast<size_t>(k)];
        const _KROZVECTOR2& b = p[static_cast<size_t>((k + 1) % n)];
        const double aa = across(a);
        const double ba = across(b);
        double outgoing = ba - aa;
        if (aa != level) {
            if ((aa < level && level < ba) || (ba < level && level < aa)) {
                const double v = (along(a) - along(b)) * (level - ba) / (aa - ba) + along(b);
                if (!Record(out, max, &count, v))
                    return -1;
            }
        } else if (outgoing != 0) {
            if ((outgoing < 0 && incoming < 0) || (outgoing > 0 && incoming > 0))
                if (!Record(out, max, &count, along(a)))
                    return -1;
        } else {
            if (!Record(out, max, &count, along(a)))
                return -1;
            outgoing = -incoming;
        }
        incoming = outgoing;
    }
    return count;
}

double X(const _KROZVECTOR2& v) { return v.x; }
double Y(const _KROZVECTOR2& v) { return v.y; }

} // namespace

_KROZVECTOR2 KroZPolygon2::Get(int i) const
{
    if (i < 0 || i >= GetNum())
        return {0.0, 0.0};
    return m_Vertices[static_cast<size_t>(i)];
}

bool KroZPolygon2::Set(int i, const _KROZVECTOR2& v)
{
    if (i < 0 || i >= GetNum())
        return false;
    m_Vertices[static_cast<size_t>(i)] = v;
    return true;
}

void KroZPolygon2::InsTop(const _KROZVECTOR2& v)
{
    m_Vertices.insert(m_Vertices.begin(), v);
}

void KroZPolygon2::InsBottom(const _KROZVECTOR2& v)
{
    m_Vertices.push_back(v);
}

void KroZPolygon2::OffsetPolygon(int dx, int dy)
{
    for (_KROZVECTOR2& v : m_Vertices) {
        v.x += dx;
        v.y += dy;
    }
}

int KroZPolygon2::CalcCrossPoint(double y, double* out, int max) const
{
    return CrossPoints(m_Vertices, y, out, max, Y, X);
}

int KroZPolygon2::CalcCrossPointV(double x, double* out, int max) const
{
    return CrossPoints(m_Vertices, x, out, max, X, Y);
}

bool KroZPolygon2::PtInRegion(const _KROZVECTOR2& p) const
{
    double spans[kRegionCrossings];
    const int n = CalcCrossPoint(p.y, spans, kRegionCrossings);
    for (int k = 0; k + 1 < n; k += 2)
        if (spans[k] <= p.x && p.x <= spans[k + 1])
            return true;
    return false;
}

KroZRectW KroZPolygon2::GetIncludeRectW() const
{
    KroZRectW r;
    if (KroZRectW::CalcIncludeRect(&r, m_Vertices.data(), GetNum()) != 0)
        return KroZRectW();
    return r;
}

KroZRect KroZPolygon2::GetIncludeRect() const
{
    return KroZRectW::CalcKroZRectInclude(GetIncludeRectW());
}

KroZRectW KroZPolygon2::GetInsideRectW() const
{
    KroZRectW r;
    if (KroZRectW::CalcInsideRect(&r, m_Vertices.data(), GetNum()) != 0)
        return KroZRectW();
    return r;
}

KroZRect KroZPolygon2::GetInsideRect() const
{
    return KroZRectW::CalcKroZRectInside(GetInsideRectW());
}

int16_t KroZPolygon2::DebugDrawTccb(KroZTccb* pTccb, const _KROZPIXEL32& color, double scale) const
{
    constexpr int kHeadLength = 5;
    const int n = GetNum();
    if (n <= 2)
        return 0;
    const auto at = [scale](double v) {
        const double s = std::floor(v * scale + 0.5);
        if (!(s >= -2147483648.0))
            return INT32_MIN;
        return s > 2147483647.0 ? INT32_MAX : static_cast<int32_t>(s);
    };
    for (int k = 0; k < n; ++k) {
        const _KROZVECTOR2& a = m_Vertices[static_cast<size_t>(k)];
        const _KROZVECTOR2& b = m_Vertices[static_cast<size_t>((k + 1) % n)];
        KroZTccbTools::DrawArrow(pTccb, KroZPoint(at(a.x), at(a.y)), KroZPoint(at(b.x), at(b.y)), color, kHeadLength);
    }
    return 0;
}
