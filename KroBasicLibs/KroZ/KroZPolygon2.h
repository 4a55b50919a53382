#pragma once
// The engine's closed 2-D polygon: vertices in order, the edge from the last back to the first
// closing it. It answers where a horizontal or vertical line crosses the outline (the primitive
// under scan-line filling and the point-in-region test), and its bounding and inside rectangles.
// A polygon is changed by one thread at a time; threads that share one only read it.

#include "KroZRect.h"
#include "KroZRectW.h"
#include "KroZVector2.h"

#include <cstdint>
#include <vector>

struct _KROZPIXEL32;
class KroZTccb;

class KroZPolygon2 {
public:
    KroZPolygon2() = default;
    KroZPolygon2(const KroZPolygon2&) = default;
    KroZPolygon2& operator=(const KroZPolygon2&) = default;
    KroZPolygon2(KroZPolygon2&&) noexcept = default;
    KroZPolygon2& operator=(KroZPolygon2&&) noexcept = default;
    virtual ~KroZPolygon2() = default;

    int GetNum() const { return static_cast<int>(m_Vertices.size()); }
    // Vertex i; (0, 0) outside 0 .. n-1.
    _KROZVECTOR2 Get(int i) const;
    // Replaces vertex i; false outside 0 .. n-1.
    bool Set(int i, const _KROZVECTOR2& v);
    const _KROZVECTOR2* Data() const { return m_Vertices.data(); }
    void InsTop(const _KROZVECTOR2& v);
    void InsBottom(const _KROZVECTOR2& v);
    void DelAll() { m_Vertices.clear(); }

    void OffsetPolygon(int dx, int dy);

    // Crossings of the outline with the horizontal line at y (x values) or the vertical line at x
    // (y values), ascending, into out; the count, or -1 as soon as more than max exist.
    // Fewer than 3 vertices have no crossings.
    int CalcCrossPoint(double y, double* out, int max) const;
    int CalcCrossPointV(double x, double* out, int max) const;
    // Inside when between the ends of a crossing span at the point's height; ends count.
    bool PtInRegion(const _KROZVECTOR2& p) const;

    // Bounding rectangle and a rectangle inside; the all-zero rectangle when they cannot be made.
    KroZRectW GetIncludeRectW() const;
    KroZRect GetIncludeRect() const;
    KroZRectW GetInsideRectW() const;
    KroZRect GetInsideRect() const;

    // Inside an open container-file session: the vertex count (32-bit), then each vertex's
    // 16-byte record. Reading replaces the vertices; a failed read keeps those read so far.
    template <class File> int16_t ReadFrom(File* file);
    template <class File> int16_t WriteTo(File* file) const;

    // Self-crossing tests and coarse outlines. The outline forms change this polygon, which one
    // thread changes at a time.

    // Whether the edge from vertex i (or from moved, when given, as if vertex i stood there)
    // crosses a non-adjacent edge; with moved also the edge arriving at it. False for fewer than
    // 4 vertices or i outside them. Ends within 0.01 of a crossing do not count.
    bool HasCrossPoint(int i, const _KROZVECTOR2* pMoved) const;
    // Whether any edge crosses a non-adjacent edge.
    bool HasCrossPoint() const;

    // Replaces this polygon by a coarse outline of src with at most maxPoints vertices, sampled on
    // horizontal lines (byY set) or vertical ones; a copy when src is small enough. 0, or -1 with
    // this polygon unchanged.
    int16_t SetIncludeRough(const KroZPolygon2& src, int maxPoints, uint8_t byY);
    // Replaces this polygon by a coarse outline around the points, banded along y (byY set) or x.
    // 0, or -1 with this polygon unchanged.
    int16_t SetIncludeRough(const _KROZVECTOR2* pPoints, int count, int maxPoints, uint8_t byY);
    // Draws each edge as an arrow towards the next vertex, coordinates scaled and rounded; nothing
    // for fewer than 3 vertices. 0.
    int16_t DebugDrawTccb(KroZTccb* pTccb, const _KROZPIXEL32& color, double scale) const;

private:
    std::vector<_KROZVECTOR2> m_Vertices;
};

template <class File> int16_t KroZPolygon2::ReadFrom(File* file)
{
    m_Vertices.clear();
    int32_t count = 0;
    int16_t status = file->Read(&count, sizeof count);
    if (status != 0)
        return status;
    // Vertices are appended one read at a time, so a corrupt count costs no more than the bytes
    // that are really there.
    for (int32_t k = 0; k < count; ++k) {
        KroZVector2 v;
        status = v.ReadFrom(file);
        if (status != 0)
            return status;
        m_Vertices.push_back(v);
    }
    return 0;
}

template <class File> int16_t KroZPolygon2::WriteTo(File* file) const
{
    const int32_t count = GetNum();
    int16_t status = file->Write(&count, sizeof count);
    for (int32_t k = 0; status == 0 && k < count; ++k)
        status = KroZVector2(m_Vertices[static_cast<size_t>(k)]).WriteTo(file);
    return status;
}
