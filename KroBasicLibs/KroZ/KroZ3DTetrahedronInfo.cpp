#include "KroZ3DTetrahedronInfo.h"

#include "KroZFigTetrahedron.h"

namespace {

int Wrap(int i)
{
    return i & 3;
}

bool IsTriangleHit(int r)
{
    return r == 0 || r == 1 || r == 10 || r == 11 || r == 12;
}

// The differences V - p of the vertices not matching any of the excluded points (the vertex
// as reference); the number written, at most 3.
int Differences(const KroZVector3 (&vertices)[4], const KroZVector3* excluded, int excludedCount, KroZVector3* out)
{
    int n = 0;
    for (const KroZVector3& vertex : vertices) {
        bool skip = false;
        for (int e = 0; e < excludedCount; ++e)
            skip = skip || vertex.IsSameAllowance(excluded[e]);
        if (!skip && n < 3)
            out[n++] = vertex - excluded[0];
    }
    return n;
}

} // namespace

bool KroZ3DTetrahedronInfo::IsSameTriangle(const KroZVector3& a0, const KroZVector3& a1, const KroZVector3& a2,
                                           const KroZVector3& b0, const KroZVector3& b1, const KroZVector3& b2)
{
    const KroZVector3* b[3] = {&b0, &b1, &b2};
    for (int j = 0; j < 3; ++j) {
        if (!a0.IsSameAllowance(*b[j]))
            continue;
        const KroZVector3& x = *b[(j + 1) % 3];
        const KroZVector3& y = *b[(j + 2) % 3];
        if ((a1.IsSameAllowance(x) && a2.IsSameAllowance(y)) || (a1.IsSameAllowance(y) && a2.IsSameAllowance(x)))
            return true;
    }
    return false;
}

void KroZ3DTetrahedronInfo::CalcEquation(const KroZVector3& v0, const KroZVector3& v1, const KroZVector3& v2,
                                         const KroZVector3& v3, int i0, int i1, int i2, int i3)
{
    m_nIndex[0] = i0;
    m_nIndex[1] = i1;
    m_nIndex[2] = i2;
    m_nIndex[3] = i3;
    m_vec[0] = v0;
    m_vec[1] = v1;
    m_vec[2] = v2;
    m_vec[3] = v3;
    for (int k = 0; k < 4; ++k) {
        m_plane[k].CalcEquation(m_vec[k], m_vec[Wrap(k + 1)], m_vec[Wrap(k + 2)], m_nIndex[k], m_nIndex[Wrap(k + 1)],
                                m_nIndex[Wrap(k + 2)]);
    }
}

int KroZ3DTetrahedronInfo::IsCrossInrernal(const KroZ3DTetrahedronInfo& other) const
{
    for (int k = 0; k < 4; ++k) {
        const KroZ3DPlaneEquation& face = m_plane[k];
        const KroZVector3 n = face.Normal();
        for (const KroZ3DPlaneEquation& theirs : other.m_plane) {
            for (const KroZ3DLine& edge : theirs.m_line) {
                const double den = n.Dot(edge.m_vecDir);
                if (den == 0.0)
                    continue;
                const double t = (face.m_dD - n.Dot(edge.m_vecStart)) / den;
                if (!(t > 0.0 && t < 1.0))
                    continue;
                const KroZVector3 x = edge.m_vecStart + edge.m_vecDir * t;
                if (IsTriangleHit(KroZFigTetrahedron::CalcTriangleInternal3D(m_vec[k], m_vec[Wrap(k + 1)],
                                                                            m_vec[Wrap(k + 2)], x, n)))
                    return 1;
            }
        }
    }
    return 0;
}

int KroZ3DTetrahedronInfo::CompareArea(const KroZ3DTetrahedronInfo& other) const
{
    for (int k = 0; k < 4; ++k) {
        for (int m = 0; m < 4; ++m) {
            if (!IsSameTriangle(m_vec[k], m_vec[Wrap(k + 1)], m_vec[Wrap(k + 2)], other.m_vec[m],
                                other.m_vec[Wrap(m + 1)], other.m_vec[Wrap(m + 2)]))
                continue;
            const int mine = m_plane[k].CalcUpDown(m_vec[Wrap(k + 3)]);
            const int theirs = m_plane[k].CalcUpDown(other.m_vec[Wrap(m + 3)]);
            return (mine != 0 && mine == theirs) ? 1 : -1;
        }
    }
    return 0;
}

int KroZ3DTetrahedronInfo::IsCalcVector(const KroZ3DTetrahedronInfo& other, const KroZVector3& p) const
{
    KroZVector3 a[3];
    KroZVector3 b[3];
    if (Differences(m_vec, &p, 1, a) != 3)
        return -1;
    const int bCount = Differences(other.m_vec, &p, 1, b);
    const double det = KroZ3DDet(a[0], a[1], a[2]);
    if (det == 0.0)
        return -1;
    bool onFace[3] = {false, false, false};
    for (int m = 0; m < bCount; ++m) {
        const KroZVector3 c = KroZFigTetrahedron::SolveBasis(a[0], a[1], a[2], det, b[m]);
        if (c.v[0] < 0.0 || c.v[1] < 0.0 || c.v[2] < 0.0)
            continue;
        const int positive = (c.v[0] > 0.0) + (c.v[1] > 0.0) + (c.v[2] > 0.0);
        if (positive == 3)
            return 1;
        if (positive == 2) {
            for (int f = 0; f < 3; ++f)
                onFace[f] = onFace[f] || c.v[f] == 0.0;
        }
    }
    return (onFace[0] + onFace[1] + onFace[2]) >= 2 ? 1 : -1;
}

int KroZ3DTetrahedronInfo::IsCalcVector(const KroZ3DTetrahedronInfo& other, const KroZVector3& p,
                                        const KroZVector3& r) const
{
    const KroZVector3 excluded[2] = {p, r};
    KroZVector3 a[3];
    KroZVector3 b[3];
    a[0] = r - p;
    if (Differences(m_vec, excluded, 2, a + 1) != 2)
        return 0;
    const int bCount = Differences(other.m_vec, excluded, 2, b);
    const double det = KroZ3DDet(a[0], a[1], a[2]);
    if (det == 0.0)
        return 0;
    for (int m = 0; m < bCount && m < 2; ++m) {
        const KroZVector3 c = KroZFigTetrahedron::SolveBasis(a[0], a[1], a[2], det, b[m]);
        if (c.v[0] >= 0.0 && c.v[1] >= 0.0 && c.v[2] >= 0.0)
            return 1;
    }
    return 0;
}

int KroZ3DTetrahedronInfo::MatchingVertices(const KroZ3DTetrahedronInfo& other, KroZVector3* last) const
{
    int count = 0;
    for (const KroZVector3& mine : m_vec) {
        for (const KroZVector3& theirs : other.m_vec) {
            if (mine.IsSameAllowance(theirs)) {
                ++count;
                *last = mine;
            }
        }
    }
    return count;
}

bool KroZ3DTetrahedronInfo::IsPointMatch(const KroZ3DTetrahedronInfo& other, KroZVector3* out) const
{
    return MatchingVertices(other, out) == 1;
}

bool KroZ3DTetrahedronInfo::IsPointMatch(const KroZ3DTetrahedronInfo& other, KroZVector3* out1,
                                         KroZVector3* out2) const
{
    static constexpr int kPairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    for (const auto& mine : kPairs) {
        const KroZVector3& vi = m_vec[mine[0]];
        const KroZVector3& vj = m_vec[mine[1]];
        for (const auto& theirs : kPairs) {
            const KroZVector3& wk = other.m_vec[theirs[0]];
            const KroZVector3& wl = other.m_vec[theirs[1]];
            if ((vi.IsSameAllowance(wk) && vj.IsSameAllowance(wl)) ||
                (vi.IsSameAllowance(wl) && vj.IsSameAllowance(wk))) {
                *out1 = vi;
                *out2 = vj;
                return true;
            }
        }
    }
    return false;
}

int KroZ3DTetrahedronInfo::CompareTriV(const KroZ3DTetrahedronInfo& other) const
{
    const int shared = CompareArea(other);
    if (shared == 1)
        return 1;
    if (shared == -1)
        return 0;

    for (const KroZ3DPlaneEquation& face : m_plane) {
        for (int k = 0; k < 4; ++k) {
            if (face.IsCross(other.m_vec[k], other.m_vec[Wrap(k + 1)], other.m_vec[Wrap(k + 2)],
                             other.m_vec[Wrap(k + 3)]) == 13 &&
                face.CompareEqu(other.m_plane[k]) == 1)
                return 1;
        }
    }

    if (IsCrossInrernal(other) == 1 || other.IsCrossInrernal(*this) == 1)
        return 1;

    KroZVector3 p;
    if (MatchingVertices(other, &p) == 1 && (IsCalcVector(other, p) == 1 || other.IsCalcVector(*this, p) == 1))
        return 1;
    return 0;
}
