#pragma once
// Point-in-triangle and point-in-tetrahedron tests of the tetrahedral 3D colour transform.

#include "KroZMatrix3.h"

class KroZFigTetrahedron {
public:
    // Where p, taken in the plane of triangle abc with normal n, lies: 1 inside, 0 on the border
    // (a corner, or on an edge within its bounds), 10, 11, 12 within 1e-8 of the line through
    // ab, bc, ca, -1 outside.
    static int CalcTriangleInternal3D(const KroZVector3& a, const KroZVector3& b, const KroZVector3& c,
                                      const KroZVector3& p, const KroZVector3& n);
    // x - p0 = u*(p1 - p0) + v*(p2 - p0) + w*(p3 - p0), (u, v, w) written to *uvw: 1 inside, 0 on
    // a face through p0, -1 or 2 outside; -1000 for a flat tetrahedron (nothing written).
    static int CalcTetrahedronInternal(const KroZVector3& p0, const KroZVector3& p1, const KroZVector3& p2,
                                       const KroZVector3& p3, const KroZVector3& x, KroZVector3* uvw);

    // The coordinates of q in the basis (e1, e2, e3) by Cramer's rule, det = det[e1; e2; e3] != 0.
    static KroZVector3 SolveBasis(const KroZVector3& e1, const KroZVector3& e2, const KroZVector3& e3, double det,
                                  const KroZVector3& q);
};
