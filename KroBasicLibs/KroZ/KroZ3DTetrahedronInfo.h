#pragma once
// A tetrahedron V0 V1 V2 V3 of indexed source points, the cell of the 3D colour transform's mesh.
// Face k is (V[k], V[k+1], V[k+2]) (indices modulo 4); V[k+3] is the vertex opposite it.
// Records are plain values, copied whole into and out of lists.

#include <cstdint>

#include "KroZ3DPlaneEquation.h"

class KroZ3DTetrahedronInfo {
public:
    // Stores the vertices and indices and computes the four faces; a degenerate face gets zero
    // coefficients and keeps its previous edges and indices.
    void CalcEquation(const KroZVector3& v0, const KroZVector3& v1, const KroZVector3& v2, const KroZVector3& v3,
                      int i0, int i1, int i2, int i3);

    // 1 when an edge of one of the other's faces pierces one of this tetrahedron's faces.
    int IsCrossInrernal(const KroZ3DTetrahedronInfo& other) const;
    // 0 without a shared face; for the first shared face, 1 when both lie on the same side of
    // it, -1 otherwise.
    int CompareArea(const KroZ3DTetrahedronInfo& other) const;
    // For tetrahedra sharing only the vertex p: 1 when the other reaches into this one's corner
    // at p, else -1.
    int IsCalcVector(const KroZ3DTetrahedronInfo& other, const KroZVector3& p) const;
    // Around a shared edge pr: 1 when the other reaches into this one's wedge, else 0.
    int IsCalcVector(const KroZ3DTetrahedronInfo& other, const KroZVector3& p, const KroZVector3& r) const;
    // True when exactly one vertex pair matches; *out gets this one's vertex of every match.
    bool IsPointMatch(const KroZ3DTetrahedronInfo& other, KroZVector3* out) const;
    // True with this one's two vertices of the first shared edge.
    bool IsPointMatch(const KroZ3DTetrahedronInfo& other, KroZVector3* out1, KroZVector3* out2) const;
    // 1 when the two overlap and may not both belong to one mesh, 0 when they may.
    int CompareTriV(const KroZ3DTetrahedronInfo& other) const;

    // Whether triangle (a0, a1, a2) has the corners of (b0, b1, b2) in any order; a's corners are
    // the reference of every relative comparison.
    static bool IsSameTriangle(const KroZVector3& a0, const KroZVector3& a1, const KroZVector3& a2,
                               const KroZVector3& b0, const KroZVector3& b1, const KroZVector3& b2);

    int32_t m_nPriority = 0;
    int32_t m_nPick = 0;
    int32_t m_nIndex[4] = {0, 0, 0, 0};
    KroZVector3 m_vec[4];
    KroZ3DPlaneEquation m_plane[4];

private:
    int MatchingVertices(const KroZ3DTetrahedronInfo& other, KroZVector3* last) const;
};
