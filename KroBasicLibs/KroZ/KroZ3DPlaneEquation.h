#pragma once
// A triangle P0 P1 P2 of indexed points and the plane a*x + b*y + c*z = d through it. The normal
// (a, b, c) = (P1 - P0) x (P2 - P0) is not normalised and follows the corner order; the corners
// are the start points of the three edges.

#include <cstdint>

#include "KroZ3DLine.h"

class KroZ3DPlaneEquation {
public:
    // 1 for collinear or coincident points: the coefficients become zero and the edges and
    // indices stay as they were. 0 otherwise.
    int CalcEquation(const KroZVector3& p0, const KroZVector3& p1, const KroZVector3& p2, int i0, int i1, int i2);

    KroZVector3 Normal() const { return {m_dA, m_dB, m_dC}; }
    KroZVector3 Corner(int i) const { return m_line[i].m_vecStart; }

    double CalcEquValue(const KroZVector3& p) const;
    // The exact side of p: 1 above, 0 on, -1 below the plane.
    int CalcUpDown(const KroZVector3& p) const;
    // -1000 all four on the plane; -1 all strictly on one side; 13, 12, 11, 10 when exactly the
    // triples (1,2,3), (1,2,4), (1,3,4), (2,3,4) lie on it (first that applies); else 1.
    int IsCross(const KroZVector3& p1, const KroZVector3& p2, const KroZVector3& p3, const KroZVector3& p4) const;
    // 1 with *t where the line meets the plane; parallel: 0 when the start lies on it, else -1.
    int IsCrossPoint(const KroZ3DLine& line, double* t) const;
    // 1 when an edge of this triangle and an edge of the other cross strictly inside both.
    int CompareEqu(const KroZ3DPlaneEquation& other) const;

    double m_dA = 0.0;
    double m_dB = 0.0;
    double m_dC = 0.0;
    double m_dD = 0.0;
    KroZ3DLine m_line[3];  // P0->P1, P1->P2, P2->P0
    int32_t m_nIndex[3] = {0, 0, 0};
};
