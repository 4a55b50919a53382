#pragma once
// Turns a polyline into points spaced evenly along its segments, with separate step lengths for
// x and y.

#include "KroZPolygon2.h"
#include "KroZVector2.h"

#include <cstdint>

class KroZVecLine {
public:
    KroZVecLine() = default;
    virtual ~KroZVecLine() = default;

    void SetXYDist(double x, double y);
    // Steps from a to b: the distance measured in step lengths; rounded to at least 1 when round
    // is set. The last argument is not used.
    double CalcCount(const KroZVector2& a, const KroZVector2& b, uint8_t round, double unused = 0.0) const;
    // Takes the polygon's points over (it ends empty); the positions go out of date.
    int16_t SetPoints(KroZPolygon2* points);
    // Replaces vertex index; -1 above the vertex count, and an index equal to it changes nothing.
    int16_t SetPos(int index, const _KROZVECTOR2& point);
    // The next position: 0 with a position, 1 with the last vertex, -1 when there is none. A zero
    // continue flag restarts at the first vertex.
    int16_t GetPos(KroZVector2* out, short cont);
    int16_t SetAllPos();
    // Copies the positions, rebuilt when out of date, into the polygon.
    int16_t GetPoints(KroZPolygon2* out);

    KroZPolygon2 m_Points;
    KroZPolygon2 m_Pos;
    uint8_t m_bValidPos = 0;
    double m_dXDist = 1.0;
    double m_dYDist = 1.0;
    uint8_t m_bIncludeStart = 1;
    uint8_t m_bIncludeEnd = 1;
    uint8_t m_bIncludeVertex = 1;
    // Wide enough for any vertex count and any step count a double segment length can ask for,
    // so a walk always reaches its end.
    int32_t m_nSeg = 0;
    double m_dCount = 0.0;
    int64_t m_nStep = 0;
};
